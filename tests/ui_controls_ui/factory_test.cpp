/*
 * Checks the control factory: each registered class name makes a parented CustomControl that
 * reports that name and has the notify(QString,qint64,qint64) signal. Lookup ignores case and
 * accepts names with or without a leading C and trailing UI, as the cases show, while unknown
 * names make nothing. A last test checks that a window attached to a CWndUI host follows the
 * host's geometry and visibility.
 */
#include <gtest/gtest.h>

#include <QMetaMethod>
#include <memory>

#include "qt_test_app.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/custom_control_factory.h"
#include "ui/controls/wnd_host.h"
#include "update/ui/update_info_list_item.h"

namespace tavlin::ui {
namespace {

// The program registers the features' controls at start, as these tests do.
class CustomControlFactory : public ::testing::Test {
 protected:
  // Runs before every test, so registration is repeated; the count check below shows a repeat adds
  // no duplicate.
  void SetUp() override { update::RegisterUpdateControls(); }
};

TEST_F(CustomControlFactory, MakesEveryListedClassWithItsNotifySignal) {
  const QStringList names = CustomControlClassNames();
  // A control added to or dropped from registration changes this count.
  EXPECT_EQ(names.size(), 13);
  EXPECT_EQ(names.count(QStringLiteral("UpdateInfoListItemUI")), 1) << "registered once, however often asked";
  for (const QString& name : names) {
    QWidget parent;
    QWidget* made = CreateCustomControl(name, &parent);
    ASSERT_NE(made, nullptr) << name.toStdString();
    EXPECT_EQ(made->parentWidget(), &parent);
    auto* control = dynamic_cast<CustomControl*>(made);
    ASSERT_NE(control, nullptr) << name.toStdString();
    EXPECT_EQ(control->GetClass(), name);
    // Looked up by normalized signature, so each class must declare the signal with exactly these
    // parameter types.
    const int signal =
        made->metaObject()->indexOfSignal(QMetaObject::normalizedSignature("notify(QString,qint64,qint64)"));
    EXPECT_GE(signal, 0) << name.toStdString();
  }
}

TEST_F(CustomControlFactory, NamesCompareWithoutCase) {
  struct Case {
    const char* asked;
    const char* made;
  };
  const Case cases[] = {
      {"devicekeybutton", "DeviceKeyButton"},
      {"SELECTPANEL", "SelectPanel"},
      {"CDeviceKeyButtonUI", "DeviceKeyButton"},
      {"cmpdevicepowerui", "MpDevicePower"},
      {"CloudShareListItemUI", "CloudShareListItemUI"},
      {"CCloudShareListItemUI", "CloudShareListItemUI"},
      {"cupdateinfolistitemui", "UpdateInfoListItemUI"},
  };
  for (const auto& c : cases) {
    // With no parent the made control is owned here and deleted by the unique_ptr.
    std::unique_ptr<QWidget> made(CreateCustomControl(c.asked, nullptr));
    ASSERT_NE(made, nullptr) << c.asked;
    EXPECT_EQ(dynamic_cast<CustomControl*>(made.get())->GetClass(), c.made) << c.asked;
  }
  // A prefix of a known name, an empty name or the name of an unregistered class all give null.
  for (const char* unknown : {"", "Button", "DeviceKey", "LightControl", "TessaroMouseDevice"}) {
    EXPECT_EQ(CreateCustomControl(unknown, nullptr), nullptr) << unknown;
  }
}

TEST(WndHost, HostedWindowFollowsTheControl) {
  QWidget window;
  window.resize(400, 300);
  auto* host = new CWndUI(&window);
  host->setGeometry(50, 40, 120, 80);
  auto* hosted = new QWidget(&window);
  // hosted is a sibling of host under window, not its child, so it moves and hides only through
  // the host's tracking.
  host->AttachWindow(hosted);
  window.show();
  EXPECT_EQ(hosted->geometry(), QRect(50, 40, 120, 80));
  EXPECT_TRUE(hosted->isVisible());

  host->move(10, 20);
  EXPECT_EQ(hosted->geometry(), QRect(10, 20, 120, 80));
  host->hide();
  EXPECT_FALSE(hosted->isVisible());
  host->show();
  EXPECT_TRUE(hosted->isVisible());
  window.hide();
  // Hiding the top window hides hosted too, since Qt counts a widget visible only while all its
  // ancestors are.
  EXPECT_FALSE(hosted->isVisible());
}

}  // namespace
}  // namespace tavlin::ui
