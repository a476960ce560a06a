// The toolkit layer: layouts from the skin index, our tags, named controls, notifications,
// texts, menus and control operations.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>

#include "shell_test_env.h"
#include "ui/control_factory.h"
#include "ui/controls.h"
#include "ui/layout_loader.h"
#include "ui/notifier.h"
#include "ui/popup_menu.h"
#include "ui/resource_index.h"
#include "ui/text_table.h"
#include "ui/window_layout.h"

namespace tavlin::ui {
namespace {

// Loads the test skin and texts, registers a QLabel factory for the CCircleProgressUI tag, routes
// every notification into `seen` and installs the XML_TEST layout on `window`. TearDown removes
// the registration and reloads the shipped skin, since Skin() and Texts() are global and the other
// shell tests use the shipped ones.
class Toolkit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Skin().Load(testing::ShellTestData(QStringLiteral("skin"))));
    ASSERT_TRUE(Texts().Load(testing::ShellTestData(QStringLiteral("lan_test.xml"))));
    // Registered before the layout is built, so the ring control in XML_TEST comes from this
    // factory and carries the madeBy property.
    RegisterControlClass(QStringLiteral("CCircleProgressUI"), [](QWidget* parent) {
      auto* ring = new QLabel(parent);
      ring->setProperty("madeBy", QStringLiteral("registry"));
      return ring;
    });
    notifier.SetHandler([this](const Notification& n) { seen.push_back(n); });
    root = InstallWindowLayout(&window, QStringLiteral("XML_TEST"), &notifier);
    ASSERT_NE(root, nullptr);
  }
  void TearDown() override {
    UnregisterControlClass(QStringLiteral("CCircleProgressUI"));
    testing::LoadShippedSkin();
  }
  std::vector<QString> Types() const {
    std::vector<QString> types;
    // Each notification becomes type:name, such as click:ok_btn, so a test can compare whole
    // sequences.
    for (const Notification& n : seen) types.push_back(n.type + QLatin1Char(':') + n.name);
    return types;
  }

  QWidget window;
  Notifier notifier;
  QWidget* root = nullptr;
  std::vector<Notification> seen;
};

TEST_F(Toolkit, ResourceIndexResolvesNamesAndKeepsFilesInsideTheSkin) {
  // Layout names go through the skin index, and a backslash-separated path resolves to its file as
  // well.
  EXPECT_TRUE(Skin().ResolveLayout(QStringLiteral("XML_TEST")).endsWith(QStringLiteral("XML/test.ui")));
  EXPECT_TRUE(
      Skin().ResolveLayout(QStringLiteral("XML\\Menus\\menu.xml")).endsWith(QStringLiteral("menu.xml")));
  // XML_ESCAPE and an unknown name both resolve to an empty path.
  EXPECT_TRUE(Skin().ResolveLayout(QStringLiteral("XML_ESCAPE")).isEmpty());
  EXPECT_TRUE(Skin().ResolveLayout(QStringLiteral("XML_MISSING")).isEmpty());
  // Building from a name that does not resolve returns null instead of a widget.
  EXPECT_EQ(BuildLayout(QStringLiteral("XML_MISSING"), nullptr), nullptr);
}

TEST_F(Toolkit, AMissingSkinFolderBuildsNoWindowAndDoesNotCrash) {
  // Load fails for a missing folder and installing a layout then yields null; TearDown reloads the
  // shipped skin afterwards.
  ASSERT_FALSE(Skin().Load(QStringLiteral("/nonexistent/skin")));
  QWidget empty;
  EXPECT_EQ(InstallWindowLayout(&empty, QStringLiteral("XML_TEST"), &notifier), nullptr);
}

TEST_F(Toolkit, TagsCreateOurClassesAndBuildSubtreesWithoutNestedTags) {
  QWidget* ring = FindControl(root, QStringLiteral("ring"));
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->property("madeBy").toString(), QStringLiteral("registry"));
  QWidget* light = FindControl(root, QStringLiteral("light_set"));
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(Text(FindControl(light, QStringLiteral("light_title"))), QStringLiteral("Lights"));
  // The subtree's own nested tag is not expanded, so nested_subtree is never created.
  EXPECT_EQ(FindControl(light, QStringLiteral("nested_subtree")), nullptr);
}

TEST_F(Toolkit, UnregisteredTagsComeFromTheCustomControlsAndTheirNotificationsArrive) {
  // With the factory gone the tag falls back to a custom control, which lacks madeBy but declares
  // a notify(QString,qint64,qint64) signal.
  UnregisterControlClass(QStringLiteral("CCircleProgressUI"));
  QWidget other;
  QWidget* otherRoot = InstallWindowLayout(&other, QStringLiteral("XML_TEST"), &notifier);
  ASSERT_NE(otherRoot, nullptr);
  QWidget* ring = FindControl(otherRoot, QStringLiteral("ring"));
  ASSERT_NE(ring, nullptr);
  EXPECT_FALSE(ring->property("madeBy").isValid());
  ASSERT_GE(ring->metaObject()->indexOfSignal("notify(QString,qint64,qint64)"), 0);
  seen.clear();
  // Emitting the signal by name shows the notifier connected it: its arguments arrive as type,
  // value and detail, with the ring as sender.
  ASSERT_TRUE(QMetaObject::invokeMethod(ring, "notify", Q_ARG(QString, QStringLiteral("msenter")),
                                        Q_ARG(qint64, 5), Q_ARG(qint64, 6)));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].type, QStringLiteral("msenter"));
  EXPECT_EQ(seen[0].sender, ring);
  EXPECT_EQ(seen[0].value, 5);
  EXPECT_EQ(seen[0].detail, 6);
}

TEST_F(Toolkit, NamedControlsNotifyTheirHandler) {
  QTest::mouseClick(FindControlAs<QAbstractButton>(root, QStringLiteral("ok_btn")), Qt::LeftButton);
  FindControlAs<QSlider>(root, QStringLiteral("vol_slider"))->setValue(40);
  auto* combo = FindControlAs<QComboBox>(root, QStringLiteral("mode_combo"));
  combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
  emit combo->activated(1);
  SetSelected(FindControl(root, QStringLiteral("mode_option_1")), true);
  // The false argument suppresses the notification, so the list below has no selectchanged for
  // mode_option_0.
  SetSelected(FindControl(root, QStringLiteral("mode_option_0")), true, false);  // silently
  // Sent straight through the notifier, the value and detail pass through unchanged and the name
  // is taken from the sender, root.
  notifier.Send(QStringLiteral("click_select_end"), root, 3, 4);

  const std::vector<QString> expected{
      QStringLiteral("click:ok_btn"),          QStringLiteral("valuechanged:vol_slider"),
      QStringLiteral("itemselect:mode_combo"), QStringLiteral("selectchanged:mode_option_1"),
      QStringLiteral("click_select_end:root"),
  };
  EXPECT_EQ(Types(), expected);
  // The indices follow the expected order: the slider's 40, the combo's index 1, and the detail 4
  // sent with root.
  EXPECT_EQ(seen[1].value, 40);
  EXPECT_EQ(seen[2].value, 1);
  EXPECT_EQ(seen[4].detail, 4);
  // The silent selection still moved the group's choice.
  EXPECT_FALSE(IsSelected(FindControl(root, QStringLiteral("mode_option_1"))));
  EXPECT_EQ(Group(FindControl(root, QStringLiteral("mode_option_0"))), QStringLiteral("modes"));
}

TEST_F(Toolkit, EditsReportFocusAndReturn) {
  window.show();
  window.activateWindow();
  // Focus changes are only reported in an active window, so the test waits for activation first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* edit = FindControlAs<QLineEdit>(root, QStringLiteral("name_edit"));
  edit->setFocus();
  // Typing one character gives the single textchanged; Return and then moving focus to the slider
  // give return and killfocus.
  QTest::keyClicks(edit, QStringLiteral("x"));
  QTest::keyClick(edit, Qt::Key_Return);
  FindControl(root, QStringLiteral("vol_slider"))->setFocus();
  const auto types = Types();
  const std::vector<QString> expected{
      QStringLiteral("setfocus:name_edit"), QStringLiteral("textchanged:name_edit"),
      QStringLiteral("return:name_edit"), QStringLiteral("killfocus:name_edit")};
  std::vector<QString> editTypes;
  // Filtered to the edit's own notifications, since the slider's focus change may add others.
  for (const QString& t : types)
    if (t.endsWith(QStringLiteral(":name_edit"))) editTypes.push_back(t);
  EXPECT_EQ(editTypes, expected);
}

TEST_F(Toolkit, ControlTimersSendTimerNotificationsUntilKilled) {
  QWidget* ring = FindControl(root, QStringLiteral("ring"));
  // Timer 1001 every 5 ms; waiting for two notifications, up to 5 seconds, shows it repeats rather
  // than firing once.
  notifier.SetTimer(ring, 1001, 5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 2; }, 5000));
  notifier.KillTimer(ring, 1001);
  // KillTimer takes effect at once, as IsTimerActive reports.
  EXPECT_FALSE(notifier.IsTimerActive(ring, 1001));
  // Nothing else notified during this test, so every notification seen must be a tick from the
  // ring.
  for (const Notification& n : seen) {
    EXPECT_EQ(n.type, QStringLiteral("timer"));
    EXPECT_EQ(n.value, 1001);
    EXPECT_EQ(n.name, QStringLiteral("ring"));
  }
}

TEST_F(Toolkit, LanguageChangeReappliesEveryKeyedText) {
  QWidget* ok = FindControl(root, QStringLiteral("ok_btn"));
  // The text and tooltip come from lan_test.xml through the keys given in the layout.
  EXPECT_EQ(Text(ok), QStringLiteral("Fine"));
  EXPECT_EQ(ok->toolTip(), QStringLiteral("Press when fine"));
  // A text set directly rather than by key must survive a language change.
  SetText(FindControl(root, QStringLiteral("first_item")), QStringLiteral("literal text"));
  std::unique_ptr<QMenu> menu(BuildPopupMenu(QStringLiteral("XML/Menus/menu.xml"), nullptr, {}));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(Texts().Load(testing::ShellTestData(QStringLiteral("lan_test_fr.xml"))));
  // Set adds or replaces an entry after the load.
  Texts().Set(QStringLiteral("first_text"), QStringLiteral("Premier"));
  // ApplyTexts works per tree, so the layout root and the separate menu each need their own call.
  ApplyTexts(root);
  ApplyTexts(menu.get());
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Premier"));
  EXPECT_EQ(Text(ok), QStringLiteral("Bien"));
  EXPECT_EQ(ok->toolTip(), QStringLiteral("Appuyer"));
  EXPECT_EQ(Text(FindControl(root, QStringLiteral("first_item"))), QStringLiteral("literal text"));
}

TEST_F(Toolkit, TextTableKeepsUnknownKeysAndEmptyTexts) {
  // An unknown key translates to itself, but a key whose text is empty gives an empty string, not
  // the key.
  EXPECT_EQ(Texts().Translate(QStringLiteral("no_such_key")), QStringLiteral("no_such_key"));
  EXPECT_EQ(Texts().Translate(QStringLiteral("empty_text")), QString());
  TextTable table;
  table.Set(QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_FALSE(table.Load(QStringLiteral("/nonexistent.xml")));
  EXPECT_EQ(table.Translate(QStringLiteral("k")), QStringLiteral("v"));  // a failed load keeps the table
}

TEST_F(Toolkit, ChildrenOfContainersAndTabLayouts) {
  QWidget* list = FindControl(root, QStringLiteral("list_layout"));
  // The layout starts with one child from the skin.
  EXPECT_EQ(ChildCount(list), 1);
  auto* second = new QLabel;
  second->setObjectName(QStringLiteral("second_item"));
  ASSERT_TRUE(AddChild(list, second));
  auto* zeroth = new QLabel;
  // Inserting at 0 puts the new label ahead of the layout's own child, so the label added earlier
  // ends at index 2.
  ASSERT_TRUE(InsertChild(list, 0, zeroth));
  EXPECT_EQ(ChildCount(list), 3);
  EXPECT_EQ(ChildAt(list, 0), zeroth);
  EXPECT_EQ(ChildAt(list, 2), second);
  // A child added at run time is found by name like one from the skin.
  EXPECT_EQ(FindControl(root, QStringLiteral("second_item")), second);
  EXPECT_TRUE(RemoveChild(list, zeroth));
  EXPECT_EQ(ChildCount(list), 2);
  // A widget that is not a child of the list is refused; it is parented to `window`, which deletes
  // it.
  EXPECT_FALSE(RemoveChild(list, new QLabel(&window)));

  QWidget* pages = FindControl(root, QStringLiteral("pages"));
  EXPECT_EQ(ChildCount(pages), 2);
  // Page indices count from zero, so 1 selects the second of the two pages.
  SelectPage(pages, 1);
  EXPECT_EQ(CurrentPage(pages), 1);
}

TEST_F(Toolkit, ControlPropertiesRoundTrip) {
  QWidget* item = FindControl(root, QStringLiteral("first_item"));
  SetUserData(item, QStringLiteral("common/background.png"));
  EXPECT_EQ(UserData(item), QStringLiteral("common/background.png"));
  // ARGB 0xFF112233 becomes rgba(17,34,51,255): red 0x11 is 17, green 0x22 is 34, blue 0x33 is 51
  // and alpha 0xFF is 255.
  SetBkColor(item, 0xFF112233);
  SetBkImage(item, QStringLiteral("common/background.png"));
  EXPECT_EQ(BkColor(item), 0xFF112233u);
  EXPECT_TRUE(item->styleSheet().contains(QStringLiteral("rgba(17,34,51,255)")));
  // The picture path is made absolute under the skin folder.
  EXPECT_TRUE(item->styleSheet().contains(Skin().SkinFolder() + QStringLiteral("/common/background.png")));
  SetBkColor(item, 0);
  SetBkImage(item, QString());
  // Colour 0 and an empty picture remove both rules, leaving no style sheet.
  EXPECT_TRUE(item->styleSheet().isEmpty());
  // Sets minimum and maximum alike, so layouts cannot resize the control.
  SetFixedSize(item, 30, 20);
  EXPECT_EQ(item->minimumSize(), QSize(30, 20));
  EXPECT_EQ(item->maximumSize(), QSize(30, 20));

  QWidget* slider = FindControl(root, QStringLiteral("vol_slider"));
  SetValue(slider, 250);
  EXPECT_EQ(Value(slider), 100);  // the slider's own range holds
  QWidget* edit = FindControl(root, QStringLiteral("name_edit"));
  // On an edit SetValue writes the number as text and Value parses it back.
  SetValue(edit, 1600);
  EXPECT_EQ(Text(edit), QStringLiteral("1600"));
  EXPECT_EQ(Value(edit), 1600);

  // Null controls are ignored by every operation.
  SetText(nullptr, QStringLiteral("x"));
  SetVisible(nullptr, true);
  // Value gives 0 and CurSel -1 for a null control.
  EXPECT_EQ(Value(nullptr), 0);
  EXPECT_EQ(CurSel(nullptr), -1);
}

TEST_F(Toolkit, PopupMenuItemsReportTheirNames) {
  std::vector<QString> chosen;
  std::unique_ptr<QMenu> menu(BuildPopupMenu(QStringLiteral("XML/Menus/menu.xml"), nullptr,
                                             [&](const QString& n) { chosen.push_back(n); }));
  ASSERT_NE(menu, nullptr);
  const auto actions = menu->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("First & foremost"));
  EXPECT_TRUE(actions[1]->isSeparator());
  // Triggered out of order to show each action reports its own name, not its position; the
  // separator reports nothing.
  actions[2]->trigger();
  actions[0]->trigger();
  EXPECT_EQ(chosen, (std::vector<QString>{QStringLiteral("exit"), QStringLiteral("first_menu")}));
  // A menu file that does not resolve yields null.
  EXPECT_EQ(BuildPopupMenu(QStringLiteral("XML/Menus/none.xml"), nullptr, {}), nullptr);
}

}  // namespace
}  // namespace tavlin::ui
