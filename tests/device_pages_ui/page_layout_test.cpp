// Device pages come from their layout files in the skin: a page whose layout is missing or cannot be
// read still lists its product and tells the user, and the others keep their pages.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "pad_window.h"
#include "ui/resource_index.h"
#include "ui/scale.h"

namespace tavlin::devices {
namespace {

const QString kShippedSkin = QStringLiteral(TAVLIN_SOURCE_DIR "/skin");

bool CopyFolder(const QString& from, const QString& to) {
  QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = files.next();
    const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
    if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target)) return false;
  }
  return true;
}

// A copy of the shipped skin in which the pad's page layout is replaced (or removed when `text` is
// null); the program reads it as its skin until the test ends.
class PadLayoutReplaced : public ::testing::Test {
 protected:
  void ReplacePadLayout(const char* text) {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(CopyFolder(kShippedSkin, folder_.path()));
    const QString pad = QDir(folder_.path()).filePath(QStringLiteral("XML/DeviceXml/mousepaddevice.ui"));
    ASSERT_TRUE(QFile::remove(pad));
    if (text) {
      QFile file(pad);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(text);
    }
    ASSERT_TRUE(ui::Skin().Load(folder_.path()));
  }
  void TearDown() override { ui::Skin().Load(kShippedSkin); }

  QTemporaryDir folder_;
};

struct DamageCase {
  const char* name;
  const char* layout;  // null: the file is gone
};

class PadPageLayoutDamaged : public PadLayoutReplaced, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PadPageLayoutDamaged, ThePadIsListedAndItsPageSaysItCouldNotBeLoaded) {
  ReplacePadLayout(GetParam().layout);
  PadWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->HasLayout());
  EXPECT_EQ(page->LightPage(), nullptr);
  EXPECT_EQ(page->ProfileStrip(), nullptr);
  EXPECT_TRUE(page->LightButtons().empty());
  const auto* notice = page->findChild<QLabel*>(QStringLiteral("device_page_unavailable"));
  ASSERT_NE(notice, nullptr);
  // The pad is selected: its page, saying so, comes up with the window.
  EXPECT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, PadWindow::kWaitMs));
  EXPECT_FALSE(notice->text().isEmpty());
  // The page's routes and light ticks find nothing to show, and nothing breaks.
  page->ShowSubPage(1);
  page->RepaintLights();
  EXPECT_FALSE(page->ShowFunctionPanel(1));
}

// The pad's shipped layout with its lights renamed "pad_led_N" and told their place by their user data,
// in reverse, and one more light than the pad has.
QByteArray LightsByUserData() {
  QFile shipped(kShippedSkin + QStringLiteral("/XML/DeviceXml/mousepaddevice.ui"));
  if (!shipped.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(shipped.readAll());
  for (int i = 0; i < 15; ++i)
    text.replace(QStringLiteral("name=\"light_%1\"/>").arg(i),
                 QStringLiteral("name=\"pad_led_%1\"><property name=\"userdata\" stdset=\"0\">"
                                "<string>light_%2</string></property></widget>")
                     .arg(i)
                     .arg(14 - i));
  text.replace(QStringLiteral("name=\"pad_led_0\">"),
               QStringLiteral("name=\"light_15\"/><widget class=\"DeviceKeyButton\" name=\"pad_led_0\">"));
  return text.toUtf8();
}

TEST_F(PadLayoutReplaced, LightsAreBoundByTheirUserDataAndPlacesBeyondThePadsLightsIgnored) {
  const QByteArray layout = LightsByUserData();
  ASSERT_TRUE(layout.contains("pad_led_14") && layout.contains("light_15"));
  ReplacePadLayout(layout.constData());
  PadWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->HasLayout());
  ASSERT_NE(ui::FindControl(page, QStringLiteral("light_15")), nullptr);
  ASSERT_EQ(page->LightButtons().size(), 15u);
  for (size_t i = 0; i < 15; ++i) {
    ASSERT_NE(page->LightButtons()[i], nullptr) << i;
    EXPECT_EQ(page->LightButtons()[i]->objectName(), QStringLiteral("pad_led_%1").arg(14 - i));
  }
  EXPECT_EQ(page->BindKeyButtons(), 15u);
  EXPECT_TRUE(page->KeyButtons().empty());  // the pad has no keys
}

INSTANTIATE_TEST_SUITE_P(Layouts, PadPageLayoutDamaged,
                         ::testing::Values(DamageCase{"Missing", nullptr},
                                           DamageCase{"Truncated", "<ui version=\"4.0\"><widget cl"},
                                           DamageCase{"NotALayout", "\x01\x02 binary"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PadPageLayout, ThePadsPageIsBuiltFromItsLayoutFile) {
  PadWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->HasLayout());
  ASSERT_NE(page->LightPage(), nullptr);
  ASSERT_NE(page->ProfileStrip(), nullptr);
  EXPECT_EQ(page->LightPage()->objectName(), QStringLiteral("LightControlItem"));
  EXPECT_EQ(page->ProfileStrip()->objectName(), QStringLiteral("DeviceProfileItem"));
  // The 15 lights sit on the pad's picture, beside the light page, and are bound by their names.
  auto* picture = ui::FindControl(page, QStringLiteral("device_light_panel"));
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(page->LightButtons().size(), 15u);
  for (const auto* light : page->LightButtons()) {
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->parentWidget(), picture);
    EXPECT_TRUE(picture->rect().contains(light->geometry())) << light->objectName().toStdString();
  }
  EXPECT_EQ(picture->parentWidget(), page->LightPage()->parentWidget());
  EXPECT_TRUE(ui::FindControl(page, QStringLiteral("device_page_title")));
  EXPECT_TRUE(page->LightPage()->isVisible());
}

// The pad's page, its picture beside the light page, fits the main window at its base size: nothing
// of the page is squeezed below its own height or hidden under the status bar.
TEST(PadPageLayout, FitsTheWindowAtItsBaseSize) {
  constexpr int kBaseHeight = 640;  // the main window at 1x scale
  PadWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  app::CMainWnd& main = window.Window();
  ASSERT_TRUE(QTest::qWaitFor([&] { return main.isVisible() && page->isVisible(); }, PadWindow::kWaitMs));
  ASSERT_EQ(main.Dpi(), ui::kBaseScale);
  EXPECT_EQ(main.height(), kBaseHeight);
  QWidget* status = main.Find(QStringLiteral("status_bar"));
  ASSERT_NE(status, nullptr);
  const int statusTop = status->mapTo(&main, QPoint(0, 0)).y();
  for (const char* name : {"device_page_title", "DeviceProfileItem", "device_light_panel", "LightControlItem",
                           "light_color_layout", "lighteffect_layout"}) {
    QWidget* control = ui::FindControl(page, QString::fromLatin1(name));
    ASSERT_NE(control, nullptr) << name;
    EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name;
    EXPECT_LE(control->mapTo(&main, QPoint(0, control->height())).y(), statusTop) << name;
  }
}

}  // namespace
}  // namespace tavlin::devices
