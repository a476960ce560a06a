// The colour palette dialog driven by its control names: preset swatches, the user's slots kept in
// the palette document, typed red, green and blue, the multicolour switch and how it ends.
#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "../profiles/temp_folder.h"
#include "files/storage.h"
#include "light_page_fixture.h"
#include "lighting/ui/colour_palette.h"
#include "lighting/ui/colour_select_wnd.h"
#include "ui/scale.h"
#include "ui/text_table.h"

namespace tavlin::lighting::testing {
namespace {

// Template inside the source tree; every PaletteDocument in these tests pairs it with a file in
// the test's own temp folder.
const std::filesystem::path kShippedTemplate =
    std::filesystem::path(TAVLIN_SOURCE_DIR) / "data" / "DefaultData" / kPaletteFileName;

// Each test gets a fresh temp folder, so the palette file starts out absent and every test begins
// from the template alone.
class PaletteDialog : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return temp.path() / kPaletteFileName; }
  PaletteDocument Document() const { return PaletteDocument(File(), kShippedTemplate); }

  // A dialog as an opener sets it up, shown (which restores the document).
  std::unique_ptr<CColorSelectWnd> Open(quint32 colour = 0xFF102030u) {
    // Multicolour is switched off, so the 7color layout stays hidden unless a test enables it
    // afterwards.
    auto dialog = std::make_unique<CColorSelectWnd>(nullptr, Document());
    dialog->ShowColour(colour);
    dialog->EnableMultiColour(false);
    dialog->show();
    return dialog;
  }
  static QWidget* Control(const CColorSelectWnd& dialog, const QString& name) {
    return ui::FindControl(dialog.Root(), name);
  }
  static void Click(const CColorSelectWnd& dialog, const QString& name) {
    auto* button = qobject_cast<QAbstractButton*>(Control(dialog, name));
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  static QString Edit(const CColorSelectWnd& dialog, const char* channel) {
    return ui::Text(Control(dialog, QStringLiteral("color_edit_") + QLatin1String(channel)));
  }
  // Replaces an edit's text by typing, then leaves the edit.
  static void TypeAndLeave(const CColorSelectWnd& dialog, const char* channel, const QString& text) {
    auto* edit =
        qobject_cast<QLineEdit*>(Control(dialog, QStringLiteral("color_edit_") + QLatin1String(channel)));
    ASSERT_NE(edit, nullptr);
    // Clearing with a key press rather than setText lets the edit's input filtering see every key,
    // just as with a user.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    // A synthetic focus-out acts as leaving the edit; the dialog takes the typed value at that
    // point.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(edit, &leave);
  }
  static quint32 Preview(const CColorSelectWnd& dialog) {
    return ui::BkColor(Control(dialog, QStringLiteral("color_show_btn")));
  }
  // Reads the file from disk each time, so the result shows what was actually saved rather than
  // what the dialog holds.
  Json::Value StoredSlot(int n) const {
    return profiles::ReadJson(File())["coloroptioninfo"]["palletDialogcollectcoloroption"][n];
  }

  profiles::testing::TempFolder temp;
};

// Swatch 7 is 0xFF0080FF, which the edits show as red 0, green 0x80 = 128 and blue 0xFF = 255.
TEST_F(PaletteDialog, PresetSwatchGivesItsColourAndOkReturnsIt) {
  auto dialog = Open();
  Click(*dialog, QStringLiteral("color_option_7"));  // the layout's azure
  EXPECT_EQ(dialog->CurrentColour(), 0xFF0080FFu);
  EXPECT_EQ(Preview(*dialog), 0xFF0080FFu);
  EXPECT_EQ(Edit(*dialog, "r"), QStringLiteral("0"));
  EXPECT_EQ(Edit(*dialog, "g"), QStringLiteral("128"));
  EXPECT_EQ(Edit(*dialog, "b"), QStringLiteral("255"));
  const Json::Value info = profiles::ReadJson(File())["coloroptioninfo"];
  // The chosen swatch index is written to the palette file right away, next to the template's own
  // preset list.
  EXPECT_EQ(info["palletDialogcoloroption_selectitem"], 7);
  EXPECT_EQ(info["palletDialogcoloroption"],
            profiles::ReadJson(kShippedTemplate)["coloroptioninfo"]["palletDialogcoloroption"])
      << "the layout's swatches are the template's presets";

  // Clicking the chosen swatch again takes its colour back after the edits moved on.
  TypeAndLeave(*dialog, "r", QStringLiteral("9"));
  // Typing 9 into red changes only the red byte: 0xFF0080FF becomes 0xFF0980FF.
  EXPECT_EQ(dialog->CurrentColour(), 0xFF0980FFu);
  Click(*dialog, QStringLiteral("color_option_7"));
  EXPECT_EQ(dialog->CurrentColour(), 0xFF0080FFu);

  // OK accepts the dialog with result 1 and hides it, yet CurrentColour still reports the chosen
  // colour.
  Click(*dialog, QStringLiteral("okbtn"));
  EXPECT_EQ(dialog->result(), 1);
  EXPECT_EQ(dialog->CurrentColour(), 0xFF0080FFu);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PaletteDialog, UserSlotIsRememberedInThePaletteDocument) {
  {
    auto dialog = Open();
    // The template names a selected slot, so nothing is kept until the user selects one.
    Click(*dialog, QStringLiteral("color_option_0"));
    // Slot 0 stays empty because the preset click fills only a selected slot, and none has been
    // selected yet.
    EXPECT_EQ(StoredSlot(0)["UserData"], "");
    Click(*dialog, QStringLiteral("collect_color_option_3"));
    EXPECT_EQ(StoredSlot(3)["UserData"], "") << "an empty slot only becomes the selected one";
    Click(*dialog, QStringLiteral("color_option_1"));  // orange goes into slot 3 and is saved at once
    // The colour is stored as eight hex digits with alpha first, and UserData "1" marks the slot
    // as filled.
    EXPECT_EQ(StoredSlot(3)["color"], "FFFF8000");
    EXPECT_EQ(StoredSlot(3)["UserData"], "1");
    Click(*dialog, QStringLiteral("closebtn"));
    EXPECT_EQ(dialog->result(), 0);
  }
  // A second dialog on the same file shows slot 3 as orange, while slot 4, which was never filled,
  // shows white.
  auto dialog = Open(0xFF000000u);
  QWidget* slot = Control(*dialog, QStringLiteral("collect_color_option_3"));
  EXPECT_EQ(ui::BkColor(slot), 0xFFFF8000u);
  EXPECT_EQ(ui::UserData(slot), QStringLiteral("1"));
  EXPECT_EQ(ui::BkColor(Control(*dialog, QStringLiteral("collect_color_option_4"))), 0xFFFFFFFFu);
  // The slot selected last time is not selected again: a new colour leaves slot 3 as it is.
  Click(*dialog, QStringLiteral("color_option_8"));
  EXPECT_EQ(ui::BkColor(slot), 0xFFFF8000u);
  EXPECT_EQ(StoredSlot(3)["color"], "FFFF8000");

  // Clicking a filled slot loads its colour into the preview and the edits: 0xFFFF8000 gives red
  // 255 and green 128.
  Click(*dialog, QStringLiteral("collect_color_option_3"));
  EXPECT_EQ(Preview(*dialog), 0xFFFF8000u);
  EXPECT_EQ(Edit(*dialog, "r"), QStringLiteral("255"));
  EXPECT_EQ(Edit(*dialog, "g"), QStringLiteral("128"));
  Click(*dialog, QStringLiteral("okbtn"));
  EXPECT_EQ(dialog->result(), 1);
  EXPECT_EQ(dialog->CurrentColour(), 0xFFFF8000u);
}

// A click at (2, 2) picks some palette colour; the test needs only that it differs from the
// starting grey.
TEST_F(PaletteDialog, PaletteReleaseGivesItsColourEverywhere) {
  auto dialog = Open(0xFF808080u);
  auto* palette = qobject_cast<CColorPaletteUI*>(Control(*dialog, QStringLiteral("Pallet")));
  ASSERT_NE(palette, nullptr);
  QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(2, 2));
  const quint32 picked = palette->SelectedColor();
  EXPECT_NE(picked, 0xFF808080u);
  EXPECT_EQ(dialog->CurrentColour(), picked);
  EXPECT_EQ(Preview(*dialog), picked);
  // The edits are derived from the picked value: red is bits 16 to 23 and blue is the low byte.
  EXPECT_EQ(Edit(*dialog, "r"), QString::number((picked >> 16) & 0xFF));
  EXPECT_EQ(Edit(*dialog, "b"), QString::number(picked & 0xFF));
}

TEST_F(PaletteDialog, TypedChannelsAreLimitedAndTakenWhenTheEditIsLeft) {
  auto dialog = Open(0xFF102030u);
  EXPECT_EQ(Edit(*dialog, "r"), QStringLiteral("16"));
  TypeAndLeave(*dialog, "g", QStringLiteral("300"));
  EXPECT_EQ(Edit(*dialog, "g"), QStringLiteral("255"));
  // Green is clamped from 300 to 255 and replaces the 0x20 byte, so 0xFF102030 becomes 0xFF10FF30.
  EXPECT_EQ(dialog->CurrentColour(), 0xFF10FF30u);
  TypeAndLeave(*dialog, "b", QString());
  // An empty edit counts as 0 and is written back as "0".
  EXPECT_EQ(Edit(*dialog, "b"), QStringLiteral("0"));
  EXPECT_EQ(dialog->CurrentColour(), 0xFF10FF00u);
  EXPECT_EQ(Preview(*dialog), 0xFF10FF00u);
  // A sign, letters and a fourth digit are refused as they are typed.
  TypeAndLeave(*dialog, "r", QStringLiteral("-7x1234"));
  // In "-7x1234" the sign and the x are refused and the 3 and 4 are past three digits, which
  // leaves 712; clamping turns that into 255.
  EXPECT_EQ(Edit(*dialog, "r"), QStringLiteral("255"));
  EXPECT_EQ(dialog->CurrentColour(), 0xFFFFFF00u);
  TypeAndLeave(*dialog, "r", QStringLiteral("x7"));
  // Only the 7 survives, so the red byte becomes 0x07.
  EXPECT_EQ(Edit(*dialog, "r"), QStringLiteral("7"));
  EXPECT_EQ(dialog->CurrentColour(), 0xFF07FF00u);
}

// The text is typed without leaving the edit, and OK still takes it: 40 is 0x28, so 0xFF102030
// becomes 0xFF282030.
TEST_F(PaletteDialog, OkTakesAnEditThatWasNotLeftYet) {
  auto dialog = Open(0xFF102030u);
  auto* edit = qobject_cast<QLineEdit*>(Control(*dialog, QStringLiteral("color_edit_r")));
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("40"));
  Click(*dialog, QStringLiteral("okbtn"));
  EXPECT_EQ(dialog->result(), 1);
  EXPECT_EQ(dialog->CurrentColour(), 0xFF282030u);
}

TEST_F(PaletteDialog, TypedColourFillsTheSelectedSlot) {
  auto dialog = Open();
  Click(*dialog, QStringLiteral("collect_color_option_0"));
  TypeAndLeave(*dialog, "r", QStringLiteral("1"));
  // With slot 0 selected, a typed change is saved into it at once: red 1 on 0xFF102030 gives
  // FF012030.
  EXPECT_EQ(StoredSlot(0)["color"], "FF012030");
  EXPECT_EQ(StoredSlot(0)["UserData"], "1");
  EXPECT_EQ(profiles::ReadJson(File())["coloroptioninfo"]["palletDialogcollectcoloroption_selectitem"], 0);
}

// Enabling multicolour shows its layout. Choosing 7color puts a picture in the preview, and a
// later single colour clears both the picture and the 7color selection.
TEST_F(PaletteDialog, MultiColourSwitchShowsThePictureUntilAColourIsChosen) {
  auto dialog = Open();
  QWidget* layout = Control(*dialog, QStringLiteral("7color_layout"));
  EXPECT_FALSE(ui::IsVisible(layout));
  dialog->EnableMultiColour(true);
  EXPECT_TRUE(ui::IsVisible(layout));
  Click(*dialog, QStringLiteral("7color"));
  EXPECT_TRUE(dialog->MultiColour());
  EXPECT_EQ(ui::BkImage(Control(*dialog, QStringLiteral("color_show_btn"))),
            QStringLiteral("common/base1.png"));
  Click(*dialog, QStringLiteral("color_option_2"));
  EXPECT_FALSE(dialog->MultiColour());
  EXPECT_FALSE(ui::IsSelected(Control(*dialog, QStringLiteral("7color"))));
  EXPECT_TRUE(ui::BkImage(Control(*dialog, QStringLiteral("color_show_btn"))).isEmpty());
}

TEST_F(PaletteDialog, LaterAndCloseEndWithoutAColour) {
  // Each button gets a fresh dialog, because the first one has already ended when the loop moves
  // on.
  for (const char* button : {"laterbtn", "closebtn"}) {
    auto dialog = Open();
    Click(*dialog, QString::fromLatin1(button));
    EXPECT_EQ(dialog->result(), 0) << button;
  }
}

// Scale 144 is 1.5 times 96, so the 800 × 572 window at 96 becomes 1200 × 858. A value of 100 is
// refused and the scale becomes 96.
TEST_F(PaletteDialog, ScaleSizesTheWindowAndRefusesOddValues) {
  auto dialog = Open();
  dialog->SetScale(144);
  EXPECT_EQ(dialog->size(), QSize(1200, 858));
  EXPECT_EQ(ui::ScaleOfAllWindows(), 144);
  dialog->SetScale(100);
  EXPECT_EQ(dialog->Scale(), 96);
  EXPECT_EQ(dialog->size(), QSize(800, 572));
  EXPECT_EQ(ui::ScaleOfAllWindows(), 96);
}

// Every text key and tooltip key set on a control must exist in the loaded table.
TEST_F(PaletteDialog, EveryTextOfTheLayoutIsInTheLanguageTable) {
  auto dialog = Open();
  int keys = 0;
  for (QWidget* control : dialog->Root()->findChildren<QWidget*>()) {
    for (const char* property : {ui::kTextKeyProperty, ui::kTipKeyProperty}) {
      const QString key = control->property(property).toString();
      if (key.isEmpty()) continue;
      ++keys;
      EXPECT_TRUE(ui::Texts().Contains(key)) << key.toStdString();
    }
  }
  // The lower bound makes the test fail when no keys are found at all, instead of passing with
  // nothing checked.
  EXPECT_GT(keys, 10);
}

TEST_F(PaletteDialog, PickColourRunsOneDialogAndReturnsTheChoice) {
  // PickColour keeps its palette file under XDG_DATA_HOME, so the variable points at the temp
  // folder here and is restored at the end; a null old value means it was unset.
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(temp.path().string()));
  // second starts as 0 rather than nullopt, so the later check proves the nested call really
  // returned nullopt.
  std::optional<quint32> second = 0u;
  // The timer fires inside the first PickColour's modal loop. A nested call made while a dialog is
  // open returns at once, and swatch 4 followed by OK ends the outer call with 0xFF00FF00.
  QTimer::singleShot(0, [&] {
    second = PickColour(nullptr, 0xFF000000u, 96);  // returns at once: one is open
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<CColorSelectWnd*>(top); dialog && dialog->isVisible()) {
        EXPECT_FALSE(ui::IsVisible(Control(*dialog, QStringLiteral("7color_layout"))));
        Click(*dialog, QStringLiteral("color_option_4"));
        Click(*dialog, QStringLiteral("okbtn"));
      }
  });
  EXPECT_EQ(PickColour(nullptr, 0xFF112233u, 96), 0xFF00FF00u);
  EXPECT_EQ(second, std::nullopt);
  // Rejecting the dialog from outside ends the call with no colour.
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<CColorSelectWnd*>(top); dialog && dialog->isVisible()) dialog->reject();
  });
  EXPECT_EQ(PickColour(nullptr, 0xFF112233u, 96), std::nullopt) << "closed by the system";
  EXPECT_TRUE(std::filesystem::exists(temp.path() / "Corvanta" / kPaletteFileName));
  if (oldData.isNull())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", oldData);
}

}  // namespace
}  // namespace tavlin::lighting::testing
