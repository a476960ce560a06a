// The strip's tabs, its menu, its creation from a layout, and how it looks.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPushButton>

#include "profiles/ui/profile_tabs.h"
#include "strip_fixture.h"
#include "ui/control_factory.h"
#include "ui/controls.h"

namespace tavlin::testing {
namespace {

using profiles::ui::kTabButtons;

// Each name in kTabButtons is looked up on the strip, so the result follows that array's order
// rather than the layout's order.
std::vector<std::string> VisibleTabs(QWidget* strip) {
  std::vector<std::string> visible;
  for (std::string_view name : kTabButtons)
    if (ui::IsVisible(
            ui::FindControl(strip, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())))))
      visible.emplace_back(name);
  return visible;
}

// Comparing this with a one-element vector proves that exactly one tab is selected.
std::vector<std::string> SelectedTabs(QWidget* strip) {
  std::vector<std::string> selected;
  for (std::string_view name : kTabButtons)
    if (ui::IsSelected(
            ui::FindControl(strip, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())))))
      selected.emplace_back(name);
  return selected;
}

// The type is passed to Open; visible lists the expected tab names in kTabButtons order.
struct TabCase {
  int type;
  std::vector<std::string> visible;
};

class TabVisibilityTest : public StripTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabVisibilityTest, DeviceTypeShowsItsTabs) {
  Open(GetParam().type);
  EXPECT_EQ(VisibleTabs(strip_.get()), GetParam().visible);
}

// Type 1 is kKeyboard and 3 is kMousePad in the fixture; each case opens a fresh strip.
INSTANTIATE_TEST_SUITE_P(
    Types, TabVisibilityTest,
    ::testing::Values(TabCase{1, {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab"}},
                      TabCase{
                          2, {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab", "cursor_Op_tab"}},
                      TabCase{3, {"deng_Op_tab"}}, TabCase{4, {"deng_Op_tab", "system_Op_tab"}},
                      TabCase{7, {"deng_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"}}));

// Open ends with SelectTab(1), which leaves "deng_Op_tab" selected before any click.
TEST_F(StripTest, ClickedTabIsShownByThePageAndSelectedAlone) {
  Open(2);
  EXPECT_EQ(SelectedTabs(strip_.get()), std::vector<std::string>{"deng_Op_tab"});
  Click("macro_Op_tab");
  // The single entry shows that the SelectTab(1) inside Open recorded no device call; only the
  // click did, asking for page 3.
  EXPECT_EQ(device_->calls, std::vector<std::string>{"ShowSubPage(3)"});
  EXPECT_EQ(SelectedTabs(strip_.get()), std::vector<std::string>{"macro_Op_tab"});
  Click("macro_Op_tab");  // a second click does not leave the page without a tab
  EXPECT_EQ(SelectedTabs(strip_.get()), std::vector<std::string>{"macro_Op_tab"});
}

// On a type 7 strip, SelectTab(8) followed by SelectTab(0) leaves only "Virtual7.1_Op_tab"
// selected, while SelectTab(1) followed by SelectTab(9) leaves nothing selected.
TEST_F(StripTest, TabOutOfRangeClearsAllButTheSurroundTab) {
  Open(7);
  strip_->SelectTab(8);
  strip_->SelectTab(0);
  EXPECT_EQ(SelectedTabs(strip_.get()), std::vector<std::string>{"Virtual7.1_Op_tab"});
  strip_->SelectTab(1);
  strip_->SelectTab(9);
  EXPECT_TRUE(SelectedTabs(strip_.get()).empty());
}

// The check is against the starting state, not a fixed value, so it holds whether the menu starts
// shown or hidden.
TEST_F(StripTest, SpreadButtonTogglesTheMenu) {
  Open();
  const bool initially = strip_->IsMenuShown();
  Click("profile_fun_spread_btn");
  EXPECT_EQ(strip_->IsMenuShown(), !initially);
  Click("profile_fun_spread_btn");
  EXPECT_EQ(strip_->IsMenuShown(), initially);
}

// The button only shares a name with the strip's add button; Notify must answer false and no
// profile may be added.
TEST_F(StripTest, NotificationsOfOtherPagesAreNotTaken) {
  Seed({"Work", "Game"});
  Open();
  QPushButton foreign;
  foreign.setObjectName(QStringLiteral("device_add_btn"));
  EXPECT_FALSE(strip_->Notify(ui::Notification{QStringLiteral("click"), &foreign, foreign.objectName()}));
  EXPECT_EQ(StoredNames().size(), 2u);
}

// The strip is built by class name through the factory, as a layout does, which needs the class to
// be registered first.
TEST(StripClass, LayoutsCreateItByClassName) {
  std::unique_ptr<QWidget> created(ui::CreateControl(QStringLiteral("CDeviceProfileUI"), nullptr));
  auto* strip = qobject_cast<profiles::ui::CDeviceProfileUI*>(created.get());
  ASSERT_NE(strip, nullptr);
  for (const char* name :
       {"device_profile_combo", "device_profile_name_edit", "profile_menu_layout", "device_add_btn",
        "device_sub_btn", "device_copy_btn", "device_import_btn", "device_export_btn", "device_reset_btn",
        "device_profile_edit_save_btn", "profile_fun_spread_btn"})
    EXPECT_NE(ui::FindControl(strip, QString::fromLatin1(name)), nullptr) << name;
  // Without Initialise there is no selection (-1) and no identity.
  EXPECT_EQ(strip->GetSelectedIndex(), -1);
  EXPECT_TRUE(strip->GetCurrentUUID().empty());
}

// Pictures of the strip for a look by eye: <build>/screenshots/profile_strip_<type>.png.
TEST_F(StripTest, RendersWithTheSkin) {
  // Selection 1 puts "FPS night" in the name field, which is wider than the other names.
  Seed({"Everyday", "FPS night", "Streaming"}, 1);
  for (int type : {2, 3, 7}) {
    Open(type);
    if (type == 3) Click("profile_fun_spread_btn");  // the pad's strip with its actions folded away
    // The width is fixed and the height comes from sizeHint, so every row of the strip is in the
    // picture.
    strip_->resize(780, strip_->sizeHint().height());
    // Drawn over the page colour of the skin, as the device page shows it.
    QImage image(strip_->size(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so it is filled first; transparent parts of the
    // strip then show the page colour.
    image.fill(QColor(0x11, 0x14, 0x19));
    strip_->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_GE(image.height(), 80) << "the profile row and the tab row";
    const QString folder = QStringLiteral(TAVLIN_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    // The file name is profile_strip_ followed by the type, e.g. profile_strip_7.png; save returns
    // false if the file cannot be written.
    EXPECT_TRUE(image.save(QStringLiteral("%1/profile_strip_%2.png").arg(folder).arg(type)));
  }
}

}  // namespace
}  // namespace tavlin::testing
