// The light page: showing a device's setting, and what the device receives when the user
// changes the effect, brightness, speed, direction or colour.
#include <QAbstractButton>
#include <QComboBox>
#include <QListView>
#include <QSlider>
#include <QTest>

#include "light_page_fixture.h"
#include "lighting/ui/colour_palette.h"

namespace tavlin::lighting::testing {
namespace {

using Calls = std::vector<std::string>;
// The calls the device sees for one change: leave the synchronisation, store the record, save the
// profile, then write 0,0,1 (page, value, flag). kApplyInSync is the same sequence without
// leaving; swatch colours and the keyboard custom mode expect it.
const Calls kApplyLeavingSync{"leave sync", "set", "save", "write 0,0,1"};
const Calls kApplyInSync{"set", "save", "write 0,0,1"};

// A record to show, with the control values expected afterwards.
struct ShowCase {
  const char* what;
  profiles::LightInfoRecord light;
  int effect, brightness, speed;
  const char* red;
  const char* green;
  const char* blue;
  bool multi, firstDirection;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.what; }

class ShowFromRecord : public LightPage, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowFromRecord, PutsEveryControlInTheRecordsState) {
  const ShowCase& c = GetParam();
  Build(3, ShippedEffects(2));
  page->Show(c.light);

  EXPECT_EQ(page->EffectIndex(), c.effect);
  EXPECT_EQ(ui::Value(Control("deng_light_slider")), c.brightness);
  EXPECT_EQ(ui::Value(Control("deng_speed_slider")), c.speed);
  EXPECT_EQ(ui::Text(Control("deng_light_value")), QString::number(c.brightness));
  EXPECT_EQ(ui::Text(Control("deng_speed_value")), QString::number(c.speed));
  EXPECT_EQ(ui::Text(Control("deng_edit_R")), QLatin1String(c.red));
  EXPECT_EQ(ui::Text(Control("deng_edit_G")), QLatin1String(c.green));
  EXPECT_EQ(ui::Text(Control("deng_edit_B")), QLatin1String(c.blue));
  // The expected colour is opaque ARGB: red 255, green 0, blue 0 gives 0xFFFF0000.
  const quint32 colour = 0xFF000000u | quint32{c.light.red} << 16 | quint32{c.light.green} << 8 | c.light.blue;
  EXPECT_EQ(page->PaletteColour(), colour);
  EXPECT_EQ(ui::BkColor(Control("deng_colordp_btn")), colour);
  EXPECT_EQ(ui::IsSelected(Control("deng_7color_check")), c.multi);
  EXPECT_EQ(ui::IsSelected(Control("deng_FXL_check")), c.firstDirection);
  EXPECT_EQ(ui::IsSelected(Control("deng_FXR_check")), !c.firstDirection);
  EXPECT_TRUE(device.calls.empty()) << "showing a setting sends nothing";
}

// Direction 1 selects the first option, and any other value, 7 included, selects the second.
INSTANTIATE_TEST_SUITE_P(
    Records, ShowFromRecord,
    ::testing::Values(ShowCase{"static red", Light(3, 4, 2, 1, 0, 255, 0, 0), 3, 4, 2, "255", "0", "0", false, true},
                      ShowCase{"multicolour wave", Light(0, 1, 0, 0, 1, 12, 34, 56), 0, 1, 0, "12", "34", "56", true,
                               false},
                      // A pad reporting speed 0 is given to the page as 4 - 0.
                      ShowCase{"pad speed 0 shown as 4", Light(2, 3, 4, 0, 0, 0, 128, 255), 2, 3, 4, "0", "128", "255",
                               false, false},
                      ShowCase{"direction other than 1 is the second", Light(8, 0, 1, 7, 0, 1, 2, 3), 8, 0, 1, "1",
                               "2", "3", false, false}));

// Brightness 4 and speed 4 exceed the maxima of 2 and 3, so they show as 2 and 3; custom mode 2
// selects the third of the added items.
TEST_F(LightPage, ShowSelectsTheCustomModeAndClampsToTheSliderMaxima) {
  Build(1, ShippedEffects(0), 2, 3);
  auto* custom = qobject_cast<QComboBox*>(Control("light_combo_ZZCCmodeSelect"));
  custom->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  page->Show(Light(17, 4, 4, 0, 0, 0, 0, 0, 2));
  EXPECT_EQ(page->CustomModeIndex(), 2);
  EXPECT_EQ(page->Brightness(), 2);
  EXPECT_EQ(page->Speed(), 3);
}

// Every effect has a combo row, and effects that are not offered are hidden only in the popup
// list. The combo index therefore stays the effect's list index. The item data holds the text key,
// and the rows are 30 high.
TEST_F(LightPage, EffectListFromTheShippedFileKeepsHiddenEffectsAtTheirIndex) {
  Build(3, ShippedEffects(2));
  auto* combo = qobject_cast<QComboBox*>(Control("light_combo_modeSelect"));
  ASSERT_EQ(combo->count(), 9);
  EXPECT_EQ(combo->itemText(6), QStringLiteral("Flow"));
  EXPECT_EQ(combo->itemData(6).toString(), QStringLiteral("light_mode_flow_text"));
  EXPECT_EQ(combo->itemData(6, Qt::SizeHintRole).toSize().height(), 30);
  auto* list = qobject_cast<QListView*>(combo->view());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isRowHidden(5));  // the recorded effect is not offered
  EXPECT_FALSE(list->isRowHidden(6));

  ui::SetCurSel(combo, 7, true);
  EXPECT_EQ(device.settings.mode, 7) << "index 7 is still the eighth effect of the list";
}

// Fields the page does not show are given distinct values, so that any change to them would be
// caught.
TEST_F(LightPage, ChoosingEffectBrightnessAndSpeedSendsTheRecord) {
  Build(3, ShippedEffects(2));
  device.settings = Light(0, 0, 0, 1, 0, 9, 8, 7, 0x4A);
  device.settings.spare = {0x0D, 0x0C, 0x0B};
  device.settings.customGroup = 0x11;
  device.settings.oldLedMode = 0xEE;
  const profiles::LightInfoRecord before = device.settings;
  page->Show(device.settings);

  ui::SetCurSel(Control("light_combo_modeSelect"), 3, true);
  EXPECT_EQ(device.calls, kApplyLeavingSync);
  EXPECT_EQ(EffectOf(device.settings), (Fields{3, 0, 0, 1}));

  device.calls.clear();
  ui::SetValue(Control("deng_light_slider"), 4);
  ui::SetValue(Control("deng_speed_slider"), 1);
  EXPECT_EQ(EffectOf(device.settings), (Fields{3, 4, 1, 1}));
  EXPECT_EQ(ColourOf(device.settings), (Fields{0, 9, 8, 7}));
  // Fields the page does not show travel unchanged.
  EXPECT_EQ(device.settings.spare, before.spare);
  EXPECT_EQ(device.settings.zzccLedMode, before.zzccLedMode);
  EXPECT_EQ(device.settings.customGroup, before.customGroup);
  EXPECT_EQ(device.settings.oldLedMode, before.oldLedMode);
  // Each slider change sends its own full sequence, so two changes give two sequences.
  EXPECT_EQ(device.calls.size(), 2 * kApplyLeavingSync.size());
  EXPECT_EQ(ui::Text(Control("deng_light_value")), QStringLiteral("4"));
}

// While the slider is down, only the value label follows it; releasing sends once, with the final
// position.
TEST_F(LightPage, DraggingASliderSendsOnlyWhenReleased) {
  Build(3, ShippedEffects(2));
  page->Show(Light(0, 0, 0, 0));
  auto* slider = qobject_cast<QSlider*>(Control("deng_light_slider"));
  slider->setSliderDown(true);
  slider->setSliderPosition(3);
  EXPECT_TRUE(device.calls.empty());
  EXPECT_EQ(ui::Text(Control("deng_light_value")), QStringLiteral("3"));
  slider->setSliderDown(false);
  EXPECT_EQ(device.calls, kApplyLeavingSync);
  EXPECT_EQ(device.settings.brightness, 3);
}

struct EditCase {
  const char* edit;
  const char* typed;
  const char* shown;
  Fields colour;  // multicolour, red, green, blue; starting from red 10, green 20, blue 30, multicolour on
};

class ColourEdits : public LightPage, public ::testing::WithParamInterface<EditCase> {};

// Typing into a colour edit clamps the value to 0..255, shows the clamped value, turns multicolour
// off and sends the record.
TEST_P(ColourEdits, ClampAndSendTheChannelWithMulticolourOff) {
  const EditCase& c = GetParam();
  Build(2, ShippedEffects(1));
  page->Show(Light(0, 2, 2, 0, 1, 10, 20, 30));
  ASSERT_TRUE(page->MultiColour());

  TypeAndLeave(c.edit, QString::fromUtf8(c.typed));

  EXPECT_EQ(ui::Text(Control(c.edit)), QLatin1String(c.shown));
  EXPECT_EQ(device.calls, kApplyLeavingSync);
  EXPECT_EQ(ColourOf(device.settings), c.colour);
  EXPECT_FALSE(page->MultiColour());
  const quint32 colour = 0xFF000000u | static_cast<quint32>(c.colour[1]) << 16 |
                         static_cast<quint32>(c.colour[2]) << 8 | static_cast<quint32>(c.colour[3]);
  EXPECT_EQ(page->PaletteColour(), colour);
  EXPECT_EQ(ui::BkColor(Control("deng_colordp_btn")), colour);
}

// "300" and the overlong number clamp to 255, while empty, letters and "-7" become 0.
INSTANTIATE_TEST_SUITE_P(Typed, ColourEdits,
                         ::testing::Values(EditCase{"deng_edit_G", "300", "255", {0, 10, 255, 30}},
                                           EditCase{"deng_edit_B", "", "0", {0, 10, 20, 0}},
                                           EditCase{"deng_edit_R", "abc", "0", {0, 0, 20, 30}},
                                           EditCase{"deng_edit_R", "-7", "0", {0, 0, 20, 30}},
                                           EditCase{"deng_edit_R", "99999999999", "255", {0, 255, 20, 30}},
                                           EditCase{"deng_edit_B", "128", "128", {0, 10, 20, 128}}));

// The edit takes digits only, at most three: from "4x-1234", the x and the minus sign are refused
// and input stops after 4, 1, 2.
TEST_F(LightPage, ColourEditsAcceptThreeDigitsOnly) {
  Build(3, ShippedEffects(2));
  page->Show(Light(0, 2, 2, 0));  // an effect with a single colour
  window->show();
  auto* edit = Control("deng_edit_R");
  ui::SetText(edit, QString());
  edit->setFocus();
  QTest::keyClicks(edit, QStringLiteral("4x-1234"));
  EXPECT_EQ(ui::Text(edit), QStringLiteral("412"));
}

TEST_F(LightPage, PaletteColourReplacesTheSingleColourAndClearsMulticolour) {
  Build(3, ShippedEffects(2));
  page->Show(Light(0, 2, 2, 0, 1, 255, 255, 255));
  auto* palette = qobject_cast<CColorPaletteUI*>(Control("deng_Color_Pallet"));
  ASSERT_NE(palette, nullptr);
  // The size puts the click point inside the colour field.
  palette->resize(300, 180);
  // Near the top left corner of the field: red at full brightness.
  QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(1, 1));

  const quint32 picked = page->PaletteColour();
  // Only red at full and the opaque alpha are exact; the combined green and blue bytes must stay
  // below 0x0A0A, because the click lands just off the corner.
  EXPECT_EQ(picked & 0xFFFF0000u, 0xFFFF0000u);
  EXPECT_LT(picked & 0xFFFFu, 0x0A0Au);
  EXPECT_EQ(device.calls, kApplyLeavingSync);
  EXPECT_EQ(ColourOf(device.settings), (Fields{0, 255, static_cast<int>((picked >> 8) & 0xFF),
                                                static_cast<int>(picked & 0xFF)}));
  EXPECT_FALSE(page->MultiColour());
  EXPECT_EQ(ui::Text(Control("deng_edit_R")), QStringLiteral("255"));
  EXPECT_EQ(ui::Text(Control("deng_edit_G")), QString::number((picked >> 8) & 0xFF));
  EXPECT_EQ(ui::BkColor(Control("deng_colordp_btn")), picked);
}

// SwatchColour gives 0 for an index with no swatch, 400 here. Clicking a swatch applies the colour
// without leaving the synchronisation.
TEST_F(LightPage, SwatchColourIsAppliedWithoutLeavingTheSynchronisation) {
  Build(3, ShippedEffects(2));
  page->Show(Light(0, 2, 2, 0, 1, 10, 20, 30));
  const quint32 swatch = page->SwatchColour(6);
  ASSERT_NE(swatch, 0u);
  EXPECT_EQ(page->SwatchColour(400), 0u);

  qobject_cast<QAbstractButton*>(Control("color_option_6"))->click();

  EXPECT_EQ(device.calls, kApplyInSync);
  EXPECT_EQ(ColourOf(device.settings),
            (Fields{0, static_cast<int>((swatch >> 16) & 0xFF), static_cast<int>((swatch >> 8) & 0xFF),
                    static_cast<int>(swatch & 0xFF)}));
  EXPECT_EQ(page->PaletteColour(), swatch);
  EXPECT_FALSE(page->MultiColour());
}

// Each option click sends exactly one sequence: multicolour sets 1, the second direction sets 0
// and the first sets 1.
TEST_F(LightPage, MulticolourAndDirectionOptionsApplyOncePerChoice) {
  Build(2, ShippedEffects(1));
  page->Show(Light(0, 2, 2, 1, 0, 10, 20, 30));

  qobject_cast<QAbstractButton*>(Control("deng_7color_check"))->click();
  EXPECT_EQ(device.calls, kApplyLeavingSync);
  EXPECT_EQ(device.settings.multiColor, 1);

  device.calls.clear();
  qobject_cast<QAbstractButton*>(Control("deng_FXR_check"))->click();
  EXPECT_EQ(device.calls, kApplyLeavingSync);
  EXPECT_EQ(device.settings.direction, 0);

  device.calls.clear();
  qobject_cast<QAbstractButton*>(Control("deng_FXL_check"))->click();
  EXPECT_EQ(device.calls, kApplyLeavingSync);
  EXPECT_EQ(device.settings.direction, 1);
}

// In style 1, a custom mode choice stays in the synchronisation and changes only zzccLedMode,
// keeping spare. The scheme combo and the colour button go to the device's own callbacks, not to
// the record.
TEST_F(LightPage, KeyboardCustomModeStaysInTheSynchronisation) {
  Build(1, ShippedEffects(0));
  auto* custom = qobject_cast<QComboBox*>(Control("light_combo_ZZCCmodeSelect"));
  custom->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  device.settings = Light(17, 2, 2, 0);
  device.settings.spare = {1, 2, 3};
  page->Show(device.settings);

  ui::SetCurSel(custom, 2, true);
  EXPECT_EQ(device.calls, kApplyInSync);
  EXPECT_EQ(device.settings.zzccLedMode, 2);
  EXPECT_EQ(device.settings.spare, (std::array<uint8_t, 3>{1, 2, 3}));

  // The selection is cleared first without notifying, so that choosing index 0 afterwards is a
  // change that notifies.
  ui::SetCurSel(Control("light_combo_custommodeSelect"), -1, false);
  qobject_cast<QComboBox*>(Control("light_combo_custommodeSelect"))->addItem(QStringLiteral("scheme"));
  ui::SetCurSel(Control("light_combo_custommodeSelect"), 0, true);
  EXPECT_EQ(device.schemeChosen, 0);
  qobject_cast<QAbstractButton*>(Control("custom_bright_color_btn"))->click();
  EXPECT_EQ(device.colourEdits, 1);
}

// In style 3, the keyboard's custom mode combo and custom colour buttons send nothing.
TEST_F(LightPage, KeyboardOnlyControlsDoNothingOnOtherDevices) {
  Build(3, ShippedEffects(2));
  auto* custom = qobject_cast<QComboBox*>(Control("light_combo_ZZCCmodeSelect"));
  custom->addItems({QStringLiteral("a"), QStringLiteral("b")});
  ui::SetCurSel(custom, 1, true);
  qobject_cast<QAbstractButton*>(Control("custom_off_color_btn"))->click();
  EXPECT_TRUE(device.calls.empty());
  EXPECT_EQ(device.colourEdits, 0);
}

// Notify refuses a control outside the page even when its name matches, and refuses the same-mode
// button while same mode is not offered.
TEST_F(LightPage, NotificationsOfOtherControlsAreNotThePages) {
  Build(3, ShippedEffects(2));
  QWidget outsider;
  outsider.setObjectName(QStringLiteral("deng_light_slider"));
  EXPECT_FALSE(page->Notify({QStringLiteral("valuechanged"), &outsider, outsider.objectName(), 3, 0}));
  EXPECT_FALSE(
      page->Notify({QStringLiteral("click"), Control("deng_same_mode"), QStringLiteral("deng_same_mode")}));
  EXPECT_TRUE(device.calls.empty());
}

// With no device, a choice still updates the page but reaches no device.
TEST_F(LightPage, WithoutADeviceNothingIsSent) {
  Build(3, ShippedEffects(2));
  page->SetDevice(nullptr);
  ui::SetCurSel(Control("light_combo_modeSelect"), 2, true);
  EXPECT_EQ(page->EffectIndex(), 2);
  EXPECT_TRUE(device.calls.empty());
}

}  // namespace
}  // namespace tavlin::lighting::testing
