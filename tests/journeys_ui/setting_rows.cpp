/*
 * Builds the table of settings that must survive a restart, one SettingRow per control. Each row
 * pairs a change, which first picks the product in the device list and then works a named control
 * on its page or in the settings window, with up to three readings: the control itself, the
 * profile document or settings file, and the simulated product's memory or audio chip. Every
 * reader returns nothing when its control, combo, driver or value cannot be found, so an
 * unreadable place is told apart from a wrong number. The product catalogue drives the rows shared
 * by products, and SettingRows appends the groups in a fixed order, ending with the whole-memory
 * rows.
 */
#include "setting_rows.h"

#include <json/value.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/notice_choices.h"
#include "devices/key_product_driver.h"
#include "headset/audio_property_names.h"
#include "headset/simulated_audio_chip.h"
#include "macros/key_function_tables.h"
#include "products/headset/vi6533_device.h"
#include "products/keyboard/keyboard_settings_block.h"
#include "products/mouse/mouse_settings_block.h"
#include "programs/program_bindings.h"
#include "ui/controls.h"

namespace tavlin::journeys {
namespace {

using sim::Product;
using Read = std::function<std::optional<int>(ProgramRun&)>;
using Change = std::function<void(ProgramRun&)>;

// ---- the product catalogue: each product described once --------------------------------------------

struct CatalogueEntry {
  Product product;
  const char* name;
  // Where the product keeps the light settings of its active profile (byte 1 the mode, 2 brightness, 3
  // speed, 5 colour cycle, 6-8 the colour); none: its lights are a stream, not memory.
  std::optional<uint32_t> lightBlock;
};

// The keyboard's light block starts at KeyboardBlockOffset(0), the mouse's and pad's at offset 0,
// and the headset has none. AddLightRows still gives the headset its light rows, but with no
// memory reading, and AddWholeMemoryRows skips it altogether.
constexpr CatalogueEntry kCatalogue[] = {
    {Product::Keyboard, "keyboard", devices::KeyboardBlockOffset(0)},
    {Product::Mouse, "mouse", 0},
    {Product::MousePad, "pad", 0},
    {Product::Headset, "headset", std::nullopt},
};

// ---- the controls ------------------------------------------------------------------------------------

QWidget* Control(ProgramRun& run, Product product, const char* name) {
  // A product without a page gives null before any lookup; changes turn a null control into an
  // assertion failure, and reads turn it into nothing.
  devices::CTessaroUSBDevicePage* page = run.Page(product);
  return page ? ui::FindControl(page, QLatin1String(name)) : nullptr;
}

// The user works on the product's page: it is chosen in the device list first.
Change OnPage(Product product, std::function<void(ProgramRun&)> action) {
  // The product and action are captured by value because the closure is stored in the row and runs
  // long after this call returns. A failed ASSERT returns from this lambda only, so the action is
  // skipped but the caller's code goes on.
  return [product, action](ProgramRun& run) {
    ASSERT_NE(run.Select(product), nullptr) << "the product's page could not be chosen";
    action(run);
  };
}

Change Slide(Product product, const char* name, int value) {
  return OnPage(product, [=](ProgramRun& run) {
    auto* slider = qobject_cast<QSlider*>(Control(run, product, name));
    ASSERT_NE(slider, nullptr) << name;
    // QSlider clamps the value to the slider's range, so a value outside it reads back as the
    // nearest end.
    slider->setValue(value);
  });
}

Change Click(Product product, const char* name) {
  return OnPage(product, [=](ProgramRun& run) {
    auto* button = qobject_cast<QAbstractButton*>(Control(run, product, name));
    ASSERT_NE(button, nullptr) << name;
    // QAbstractButton::click does nothing on a disabled button, so this check turns a silent no-op
    // into a failure. On a checkable button the click toggles it, which is why rows expect the
    // opposite of the factory state.
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
  });
}

// Picks the row of a combo whose data is `data`.
Change Pick(Product product, const char* name, QString data) {
  return OnPage(product, [=](ProgramRun& run) {
    auto* combo = qobject_cast<QComboBox*>(Control(run, product, name));
    ASSERT_NE(combo, nullptr) << name;
    // findData gives -1 when no row carries that data, and the row is asserted to exist before it
    // is chosen.
    const int row = combo->findData(data);
    ASSERT_GE(row, 0) << name << " has no " << data.toStdString();
    ui::SetCurSel(combo, row, true);
  });
}

// Types into an edit and leaves it.
Change Type(Product product, const char* name, QString text) {
  return OnPage(product, [=](ProgramRun& run) {
    QWidget* edit = Control(run, product, name);
    ASSERT_NE(edit, nullptr) << name;
    ui::SetText(edit, text);
    // Setting the text is followed by a "killfocus" notice sent through the window's notifier,
    // standing for the user leaving the edit; this is when the page takes up what was typed.
    run.Window().Notifier().Send(QStringLiteral("killfocus"), edit);
  });
}

// The palette dialog answers `argb` when the control opens it.
Change PickColour(Product product, const char* name, quint32 argb) {
  return OnPage(product, [=](ProgramRun& run) {
    // The answer must be set before the click, because the click is what opens the palette dialog
    // that consumes it.
    run.AnswerPalette(argb);
    auto* button = qobject_cast<QAbstractButton*>(Control(run, product, name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
  });
}

// On the key page: the key is chosen on the picture, given a mouse button and written to the product.
Change AssignMouseButton(Product product, const char* key, int buttonRow) {
  return OnPage(product, [=](ProgramRun& run) {
    // The key page's tab is clicked before the key on the picture, so that the key can be found
    // and chosen there.
    for (const char* name : {"key_Op_tab", key}) {
      auto* button = qobject_cast<QAbstractButton*>(Control(run, product, name));
      ASSERT_NE(button, nullptr) << name;
      button->click();
    }
    auto* function = qobject_cast<QComboBox*>(Control(run, product, "keyset_function_combo"));
    ASSERT_NE(function, nullptr);
    // The function combo's data is the enum's integer written as decimal text, so the match works
    // only because the row's data holds that same text.
    const int row = function->findData(QString::number(static_cast<int>(macros::KeyFunction::kMouseButton)));
    ASSERT_GE(row, 0);
    ui::SetCurSel(function, row, true);
    // The mouse-button combo is chosen by row number, not by data; row 1 here is the row that
    // ShownKeyLabel compares against.
    ui::SetCurSel(Control(run, product, "keyset_mousekey_combo"), buttonRow, true);
    auto* save = qobject_cast<QAbstractButton*>(Control(run, product, "key_butt_prosave"));
    ASSERT_NE(save, nullptr);
    // Nothing is written to the product until the save button is clicked, after both combos are
    // set.
    save->click();
  });
}

// ---- where a choice shows ----------------------------------------------------------------------------

Read ShownValue(Product product, const char* name) {
  return [=](ProgramRun& run) -> std::optional<int> {
    QWidget* control = Control(run, product, name);
    if (!control) return std::nullopt;
    return ui::Value(control);
  };
}

Read ShownTicked(Product product, const char* name) {
  return [=](ProgramRun& run) -> std::optional<int> {
    QWidget* control = Control(run, product, name);
    if (!control) return std::nullopt;
    // A ticked control reads 1 and an unticked one reads 0.
    return ui::IsSelected(control) ? 1 : 0;
  };
}

Read ShownNumber(Product product, const char* name) {
  return [=](ProgramRun& run) -> std::optional<int> {
    QWidget* control = Control(run, product, name);
    if (!control) return std::nullopt;
    bool number = false;
    // The control's text is parsed as a decimal integer: "3000" gives 3000, while empty or
    // non-numeric text gives nothing instead of 0.
    const int value = ui::Text(control).toInt(&number);
    return number ? std::optional<int>(value) : std::nullopt;
  };
}

// 1 while the combo shows the row whose data is `data`.
Read ShownRow(Product product, const char* name, QString data) {
  return [=](ProgramRun& run) -> std::optional<int> {
    auto* combo = qobject_cast<QComboBox*>(Control(run, product, name));
    if (!combo) return std::nullopt;
    // The current row's data is compared as a string, giving 1 on a match and 0 otherwise.
    return combo->currentData().toString() == data ? 1 : 0;
  };
}

Read ShownColour(Product product, const char* name) {
  return [=](ProgramRun& run) -> std::optional<int> {
    QWidget* control = Control(run, product, name);
    if (!control) return std::nullopt;
    // Only the low 24 bits are kept, dropping the alpha byte: a colour picked as 0xFF102030 reads
    // back as 0x102030.
    return static_cast<int>(ui::BkColor(control) & 0xFFFFFFu);
  };
}

// 1 while the key's label on the picture is the name of mouse button row `row` (both in the language
// the window speaks).
Read ShownKeyLabel(Product product, const char* key, int row) {
  return [=](ProgramRun& run) -> std::optional<int> {
    QWidget* control = Control(run, product, key);
    auto* buttons = qobject_cast<QComboBox*>(Control(run, product, "keyset_mousekey_combo"));
    // Nothing is returned when either control is missing or the combo has no row `row`. Otherwise
    // the key's label is compared with that row's text, so both have to be in the same language.
    if (!control || !buttons || row >= buttons->count()) return std::nullopt;
    return ui::Text(control) == buttons->itemText(row) ? 1 : 0;
  };
}

// An integer of the device document of the product's profile file: "LightInfo/Red",
// "DPIStages/StageDPIs/0/StageDPIX".
Read ProfileField(Product product, std::string path) {
  // The path is split on '/'. A part beginning with a digit indexes an array, and any other part
  // is looked up in an object. For example, "DPIStages/StageDPIs/0/StageDPIX" goes through two
  // members, then element 0, then StageDPIX.
  return [=](ProgramRun& run) -> std::optional<int> {
    Json::Value value = run.ProfileDocument(product);
    size_t from = 0;
    // The test uses <=, so the last part is still read when `to` reaches the path's end; from then
    // becomes size()+1 and the loop stops.
    while (from <= path.size()) {
      const size_t to = std::min(path.find('/', from), path.size());
      const std::string part = path.substr(from, to - from);
      if (value.isArray() && !part.empty() && std::isdigit(static_cast<unsigned char>(part[0]))) {
        value = value[static_cast<Json::ArrayIndex>(std::stoi(part))];
      } else if (value.isObject()) {
        value = value[part];
      } else {
        // A missing member comes back as a null value, which is neither array nor object, so a
        // wrong path ends here or fails the integral check below.
        return std::nullopt;
      }
      from = to + 1;
    }
    if (!value.isIntegral()) return std::nullopt;
    return value.asInt();
  };
}

Read ConfigByte(Product product, uint32_t offset) {
  return [=](ProgramRun& run) -> std::optional<int> {
    // A single byte is read from the Config region at `offset`; at() throws if the read comes back
    // empty.
    return run.Device(product).ReadMemory(sim::Region::Config, offset, 1).at(0);
  };
}

Read ConfigWord(Product product, uint32_t offset) {
  return [=](ProgramRun& run) -> std::optional<int> {
    const std::vector<uint8_t> bytes = run.Device(product).ReadMemory(sim::Region::Config, offset, 2);
    // The two bytes are read low byte first: {0xB8, 0x0B} gives 0x0BB8, which is 3000.
    return bytes.at(0) | bytes.at(1) << 8;
  };
}

// The three bytes of key number `key` in the product's key table, as one number.
Read KeyTableEntry(Product product, size_t key) {
  return [=](ProgramRun& run) -> std::optional<int> {
    auto* driver = dynamic_cast<devices::KeyProductDriver*>(&run.Page(product)->Driver());
    // Nothing is returned when the page's driver does not keep a key table, when `key` is past the
    // known positions, or when that key has no position.
    if (!driver || key >= driver->keyPositions().size() || !driver->keyPositions()[key]) return std::nullopt;
    const std::vector<uint8_t> bytes =
        run.Device(product).ReadMemory(sim::Region::KeyTable, 3 * *driver->keyPositions()[key], 3);
    // The first byte is the most significant: {0x10, 0x04, 0x00} gives 0x100400.
    return bytes.at(0) << 16 | bytes.at(1) << 8 | bytes.at(2);
  };
}

// The product's memory that its profile decides (settings, key table, macros), as one number.
Read ProfileMemory(Product product) {
  return [=](ProgramRun& run) -> std::optional<int> {
    std::string bytes;
    for (const sim::Region region : {sim::Region::Config, sim::Region::KeyTable, sim::Region::Macros}) {
      // Each region is read whole with no offset or length, and the three regions are joined in a
      // fixed order before hashing.
      const std::vector<uint8_t> memory = run.Device(product).ReadMemory(region);
      bytes.append(memory.begin(), memory.end());
    }
    // The hash is masked to 31 bits so it fits a non-negative int. Equal numbers before and after
    // the restart stand for equal bytes across all three regions.
    return static_cast<int>(std::hash<std::string>{}(bytes)&0x7FFFFFFF);
  };
}

headset::SimulatedAudioChip* Chip(ProgramRun& run) {
  // The result is null unless the headset page's driver is the VI6533 device and its audio library
  // is the simulated chip.
  auto* device = dynamic_cast<headset::CTessaroVI6533Device*>(&run.Page(Product::Headset)->Driver());
  return device ? dynamic_cast<headset::SimulatedAudioChip*>(device->audio().library()) : nullptr;
}

// A level the chip holds as a fraction, in percent.
Read ChipPercent(headset::AudioFlow flow, const char* property) {
  return [=](ProgramRun& run) -> std::optional<int> {
    headset::SimulatedAudioChip* chip = Chip(run);
    const std::optional<double> value = chip ? chip->FloatValue(flow, property) : std::nullopt;
    if (!value) return std::nullopt;
    // The result is rounded rather than truncated. A level of 0.57 can multiply out to 56.999...,
    // which lround makes 57 and a plain cast would make 56.
    return static_cast<int>(std::lround(*value * 100));
  };
}

Read ChipInt(headset::AudioFlow flow, const char* property) {
  return [=](ProgramRun& run) -> std::optional<int> {
    headset::SimulatedAudioChip* chip = Chip(run);
    // The chip's own optional is passed through, so a property the chip does not hold reads as
    // nothing.
    return chip ? chip->IntValue(flow, property) : std::nullopt;
  };
}

// ---- the rows ----------------------------------------------------------------------------------------

std::string Named(Product product, const char* what) {
  // The row name is prefixed with the catalogue name, as in "mouse: speed"; a product not in the
  // catalogue gets the bare text.
  for (const CatalogueEntry& entry : kCatalogue)
    if (entry.product == product) return std::string(entry.name) + ": " + what;
  return what;
}

// The light page of every product with lights.
void AddLightRows(std::vector<SettingRow>& rows) {
  for (const CatalogueEntry& p : kCatalogue) {
    const Product product = p.product;
    // The headset's stream changes with the breathing: only a block holds still for the comparison.
    const auto block = [&p](uint32_t byte) -> Read {
      // For example, the keyboard's brightness reads the byte at KeyboardBlockOffset(0)+2. For the
      // headset an empty Read is returned, so that row has nothing in the product's memory.
      return p.lightBlock ? ConfigByte(p.product, *p.lightBlock + byte) : Read{};
    };
    const QString breathing = QStringLiteral("light_mode_breathing_text");
    // The profile and memory readings carry no expected value, so the mode only has to change both
    // places from what they held before. The speed row below comes after this one because it
    // depends on the mode chosen here.
    rows.push_back({Named(product, "light mode (light_combo_modeSelect)"),
                    Pick(product, "light_combo_modeSelect", breathing),
                    {ShownRow(product, "light_combo_modeSelect", breathing), 1},
                    {ProfileField(product, "LightInfo/SelectItem")},
                    {block(1)}});
    // One colour, not the colour cycle.
    rows.push_back({Named(product, "one colour (deng_7color_check)"),
                    Click(product, "deng_7color_check"),
                    {ShownTicked(product, "deng_7color_check"), 0},
                    {ProfileField(product, "LightInfo/MultiColor"), 0},
                    {block(5)}});
    // The expected value is 40 in the edit and in the profile, while byte 6 of the block, the
    // first colour byte, only has to change.
    rows.push_back({Named(product, "light colour (deng_edit_R)"),
                    Type(product, "deng_edit_R", QStringLiteral("40")),
                    {ShownNumber(product, "deng_edit_R"), 40},
                    {ProfileField(product, "LightInfo/Red"), 40},
                    {block(6)}});
    // Brightness 2 has to appear as the same number in the slider, the profile and block byte 2.
    rows.push_back({Named(product, "brightness (deng_light_slider)"),
                    Slide(product, "deng_light_slider", 2),
                    {ShownValue(product, "deng_light_slider"), 2},
                    {ProfileField(product, "LightInfo/Light"), 2},
                    {block(2)}});
    rows.push_back({Named(product, "speed (deng_speed_slider)"),
                    Slide(product, "deng_speed_slider", 3),
                    {ShownValue(product, "deng_speed_slider"), 3},
                    {ProfileField(product, "LightInfo/Speed"), 3},
                    {block(3)}});
  }
}

void AddMouseRows(std::vector<SettingRow>& rows) {
  constexpr Product m = Product::Mouse;
  using namespace devices::mouse_byte;
  // Stage i's byte b sits at kFirstStage + i*kMouseStageRecordSize + b; for example, stage 3's
  // colour byte 7 is kFirstStage + 2*kMouseStageRecordSize + 7.
  const auto stage = [](int i, uint32_t byte) {
    return static_cast<uint32_t>(kFirstStage + devices::kMouseStageRecordSize * static_cast<uint32_t>(i) +
                                 byte);
  };
  // The slider value, the profile's StageDPIX and the little-endian word at byte 2 of the first
  // stage record all hold the same 40.
  rows.push_back({"mouse: DPI stage 1 by its slider (DPI_slider_0)",
                  Slide(m, "DPI_slider_0", 40),
                  {ShownValue(m, "DPI_slider_0"), 40},
                  {ProfileField(m, "DPIStages/StageDPIs/0/StageDPIX"), 40},
                  {ConfigWord(m, stage(0, 2)), 40}});
  // None of the three readings has an expected value, so typing 3000 only has to change what each
  // place held before.
  rows.push_back({"mouse: DPI stage 2 typed (DPI_edit_1)",
                  Type(m, "DPI_edit_1", QStringLiteral("3000")),
                  {ShownNumber(m, "DPI_edit_1")},
                  {ProfileField(m, "DPIStages/StageDPIs/1/StageDPIX")},
                  {ConfigWord(m, stage(1, 2))}});
  // The picked colour shows as 0x102030 on the button, while the profile and stage byte 7 are
  // checked only for its middle byte, 0x20.
  rows.push_back({"mouse: DPI stage 3 colour (DPI_color_option_2)",
                  PickColour(m, "DPI_color_option_2", 0xFF102030u),
                  {ShownColour(m, "DPI_color_option_2"), 0x102030},
                  {ProfileField(m, "DPIStages/StageDPIs/2/StageColorG"), 0x20},
                  {ConfigByte(m, stage(2, 7)), 0x20}});
  // The enable box starts ticked, so the click unticks it. The profile's StageActive and stage
  // byte 0 then both read 0.
  rows.push_back({"mouse: DPI stage 4 left out (DPI_enable_check_3)",
                  Click(m, "DPI_enable_check_3"),
                  {ShownTicked(m, "DPI_enable_check_3"), 0},
                  {ProfileField(m, "DPIStages/StageDPIs/3/StageActive"), 0},
                  {ConfigByte(m, stage(3, 0)), 0}});
  // Choosing the third stage box stores index 2 in the current-stage byte; the profile's value
  // only has to change.
  rows.push_back({"mouse: DPI stage in use (DPI_select_check_2)",
                  Click(m, "DPI_select_check_2"),
                  {ShownTicked(m, "DPI_select_check_2"), 1},
                  {ProfileField(m, "DPIStages/StageActive")},
                  {ConfigByte(m, kCurrentStage), 2}});
  // The fourth report-rate option is stored as 3 in both the profile and the byte at kReportStage.
  rows.push_back({"mouse: report rate (polling_rate_option_3)",
                  Click(m, "polling_rate_option_3"),
                  {ShownTicked(m, "polling_rate_option_3"), 1},
                  {ProfileField(m, "ReportStages/StageActive"), 3},
                  {ConfigByte(m, kReportStage), 3}});
  // This row and the next three leave the device reading empty; these choices are checked only on
  // the page and in the profile.
  rows.push_back({"mouse: pointer speed (pointer_speed_slider)",
                  Slide(m, "pointer_speed_slider", 15),
                  {ShownValue(m, "pointer_speed_slider"), 15},
                  {ProfileField(m, "SystemStages/MouseSpeed"), 15},
                  {}});
  rows.push_back({"mouse: pointer precision (pointer_precision_check)",
                  Click(m, "pointer_precision_check"),
                  {ShownTicked(m, "pointer_precision_check"), 0},
                  {ProfileField(m, "SystemStages/PointerPrecision"), 0},
                  {}});
  rows.push_back({"mouse: lines per notch (scroll_speed_slider)",
                  Slide(m, "scroll_speed_slider", 7),
                  {ShownValue(m, "scroll_speed_slider"), 7},
                  {ProfileField(m, "SystemStages/WheelScorlllinse"), 7},
                  {}});
  // After the lines: choosing lines unticks it.
  rows.push_back({"mouse: one page per notch (scrolls_page_check)",
                  Click(m, "scrolls_page_check"),
                  {ShownTicked(m, "scrolls_page_check"), 1},
                  {ProfileField(m, "SystemStages/ScorllPage"), 1},
                  {}});
  rows.push_back({"mouse: double-click speed (double_click_slider)",
                  Slide(m, "double_click_slider", 700),
                  {ShownValue(m, "double_click_slider"), 700},
                  {ProfileField(m, "SystemStages/DoubleClickTime"), 700},
                  {}});
  // Both the profile's Assignment and the three-byte key-table entry for key 1 have to read
  // 0x100400 after the save.
  rows.push_back({"mouse: right button clicks the middle one (key_1)",
                  AssignMouseButton(m, "key_1", 1),
                  {ShownKeyLabel(m, "key_1", 1), 1},
                  {ProfileField(m, "KeyList/1/Assignment"), 0x100400},
                  {KeyTableEntry(m, 1), 0x100400}});
}

void AddKeyboardRows(std::vector<SettingRow>& rows) {
  constexpr Product k = Product::Keyboard;
  using namespace devices::keyboard_byte;
  // Each keyboard flag starts unticked, and one click has to set the profile field and its config
  // byte to 1.
  rows.push_back({"keyboard: Windows keys locked (winlockflag_option)",
                  Click(k, "winlockflag_option"),
                  {ShownTicked(k, "winlockflag_option"), 1},
                  {ProfileField(k, "SystemStages/WinFlag"), 1},
                  {ConfigByte(k, kWinFlag), 1}});
  rows.push_back({"keyboard: six-key mode (6flag_option)",
                  Click(k, "6flag_option"),
                  {ShownTicked(k, "6flag_option"), 1},
                  {ProfileField(k, "SystemStages/Key6Flag"), 1},
                  {ConfigByte(k, kKey6Flag), 1}});
  rows.push_back({"keyboard: W-A-S-D flag (wflag_option)",
                  Click(k, "wflag_option"),
                  {ShownTicked(k, "wflag_option"), 1},
                  {ProfileField(k, "SystemStages/WFlag"), 1},
                  {ConfigByte(k, kWFlag), 1}});
  // The third report-rate option is stored as 2 in the profile and at kPollingRate.
  rows.push_back({"keyboard: report rate (polling_rate_option_2)",
                  Click(k, "polling_rate_option_2"),
                  {ShownTicked(k, "polling_rate_option_2"), 1},
                  {ProfileField(k, "SystemStages/PollingRate"), 2},
                  {ConfigByte(k, kPollingRate), 2}});
  // The repeat delay and repeat rate rows have no device reading; they are checked on the page and
  // in the profile only.
  rows.push_back({"keyboard: repeat delay (repeat_delay_check_2)",
                  Click(k, "repeat_delay_check_2"),
                  {ShownTicked(k, "repeat_delay_check_2"), 1},
                  {ProfileField(k, "SystemStages/RepeatDelay"), 2},
                  {}});
  rows.push_back({"keyboard: repeat rate (repeat_rate_slider)",
                  Slide(k, "repeat_rate_slider", 20),
                  {ShownValue(k, "repeat_rate_slider"), 20},
                  {ProfileField(k, "SystemStages/Repeat"), 20},
                  {}});
  // KeyTableEntry indexes the driver's key positions by 63, the same number as the key's control
  // name.
  rows.push_back({"keyboard: Caps Lock clicks the middle button (key_63)",
                  AssignMouseButton(k, "key_63", 1),
                  {ShownKeyLabel(k, "key_63", 1), 1},
                  {ProfileField(k, "KeyList/63/Assignment"), 0x100400},
                  {KeyTableEntry(k, 63), 0x100400}});
}

void AddHeadsetRows(std::vector<SettingRow>& rows) {
  constexpr Product h = Product::Headset;
  // The microphone and monitoring are the system mixer's: at start the page takes what the sound card
  // holds (the desktop may have changed it), so a simulated chip back at its factory levels shows those.
  constexpr const char* kChipKeptAtStart =
      "microphone and monitoring follow the sound card at start; the simulated chip restarts at its "
      "factory levels";
  using headset::AudioFlow;
  // Passing kChipKeptAtStart as the row's known fault keeps the three microphone rows skipped with
  // that note; the equaliser row passes none and runs.
  rows.push_back({"headset: microphone level (6533_MicIn_slider)",
                  Slide(h, "6533_MicIn_slider", 57),
                  {ShownValue(h, "6533_MicIn_slider"), 57},
                  {ProfileField(h, "SystemSetStages/MicInValue"), 57},
                  {ChipPercent(AudioFlow::Input, headset::kMicLevel), 57},
                  kChipKeptAtStart});
  rows.push_back({"headset: monitoring level (6533_MicMoniter_slider)",
                  Slide(h, "6533_MicMoniter_slider", 23),
                  {ShownValue(h, "6533_MicMoniter_slider"), 23},
                  {ProfileField(h, "SystemSetStages/MicMoniterValue"), 23},
                  {ChipPercent(AudioFlow::Input, headset::kMonitorLevel), 23},
                  kChipKeptAtStart});
  // The option unticks to 0 on the page and in the profile, while the chip's mute flag reads 1:
  // the two hold opposite senses.
  rows.push_back({"headset: microphone muted (6533_MicIn_option)",
                  Click(h, "6533_MicIn_option"),
                  {ShownTicked(h, "6533_MicIn_option"), 0},
                  {ProfileField(h, "SystemSetStages/MicInSelect"), 0},
                  {ChipInt(AudioFlow::Input, headset::kMicMute), 1},
                  kChipKeptAtStart});
  // The third equaliser option is kept as 2 in the profile, and the chip only reports its
  // equaliser as enabled.
  rows.push_back({"headset: equaliser type (6533_eq_option_2)",
                  Click(h, "6533_eq_option_2"),
                  {ShownTicked(h, "6533_eq_option_2"), 1},
                  {ProfileField(h, "SystemSetStages/EqType"), 2},
                  {ChipInt(AudioFlow::Output, headset::kEnableEq), 1},
                  {}});
}

// The settings window's options: the language, kept in the program's settings.
void AddSettingsWindowRows(std::vector<SettingRow>& rows) {
  constexpr int kChosenLanguage = 0;  // Simplified Chinese; the run starts in English
  // Each read opens the settings window and closes it again. If the window could not be opened or
  // the combo is missing, shown stays empty.
  const auto language = [](ProgramRun& run) -> std::optional<int> {
    std::optional<int> shown;
    run.WithSettingsWindow([&](update::CSetWnd& settings) {
      if (auto* combo = qobject_cast<QComboBox*>(settings.Find("Language_combox_info")))
        shown = combo->currentIndex();
    });
    return shown;
  };
  // The change asserts that the window opened. The saved language has to be the fixed id 2052,
  // while the combo only has to show row 0.
  rows.push_back({"settings window: language (Language_combox_info)",
                  [](ProgramRun& run) {
                    ASSERT_TRUE(run.WithSettingsWindow([](update::CSetWnd& settings) {
                      ui::SetCurSel(settings.Find("Language_combox_info"), kChosenLanguage, true);
                    }));
                  },
                  {language, kChosenLanguage},
                  {[](ProgramRun& run) -> std::optional<int> { return run.SavedLanguageId(); }, 2052},
                  {}});
}

// The settings window's notification choices, kept in the program's settings file: each is turned from
// its default to the other state.
void AddNoticeRows(std::vector<SettingRow>& rows) {
  for (const app::NoticeChoiceRow& notice : app::kNoticeChoices) {
    // The expected value is the opposite of the default, because a single click on the box flips
    // it from its default state.
    const int chosen = notice.byDefault ? 0 : 1;
    const auto ticked = [box = notice.checkBox](ProgramRun& run) -> std::optional<int> {
      std::optional<int> shown;
      run.WithSettingsWindow([&](update::CSetWnd& settings) {
        if (auto* check = qobject_cast<QCheckBox*>(settings.Find(box))) shown = check->isChecked() ? 1 : 0;
      });
      return shown;
    };
    const auto kept = [setting = notice.setting](ProgramRun& run) -> std::optional<int> {
      // The file is opened directly in INI format. A key the file lacks reads as invalid and gives
      // nothing rather than false.
      const QVariant value = QSettings(run.SettingsFile(), QSettings::IniFormat).value(QLatin1String(setting));
      if (!value.isValid()) return std::nullopt;
      return value.toBool() ? 1 : 0;
    };
    rows.push_back({std::string("settings window: notification (") + notice.checkBox + ")",
                    [box = notice.checkBox](ProgramRun& run) {
                      ASSERT_TRUE(run.WithSettingsWindow([&](update::CSetWnd& settings) {
                        auto* check = qobject_cast<QCheckBox*>(settings.Find(box));
                        ASSERT_NE(check, nullptr) << box;
                        check->click();
                      }));
                    },
                    {ticked, chosen},
                    {kept, chosen},
                    {}});
  }
}

// A program bound to the profile the product is on, through the strip's "Programs" row.
void AddProgramRows(std::vector<SettingRow>& rows) {
  static constexpr char kProgram[] = "xonotic";
  for (const Product product : {Product::Mouse, Product::Keyboard}) {
    // The result is 1 while the bound-programs combo lists the program by name, whatever row it is
    // on.
    const auto shown = [product](ProgramRun& run) -> std::optional<int> {
      auto* bound = qobject_cast<QComboBox*>(Control(run, product, "program_binding_list"));
      if (!bound) return std::nullopt;
      return bound->findText(QLatin1String(kProgram)) >= 0 ? 1 : 0;
    };
    const auto kept = [product](ProgramRun& run) -> std::optional<int> {
      devices::CTessaroUSBDevicePage* page = run.Page(product);
      if (!page) return std::nullopt;
      // The bindings sit in the profile's folder and are keyed by the file's stem: a profile
      // "<dir>/p1.json" is looked up as "p1" in "<dir>".
      const std::filesystem::path profile = page->Driver().profile()->GetProfilePath();
      programs::ProgramBindings bindings(profile.parent_path());
      if (!bindings.Load()) return std::nullopt;
      const std::vector<std::string> bound = bindings.ProgramsOf(profile.stem().string());
      return std::find(bound.begin(), bound.end(), kProgram) != bound.end() ? 1 : 0;
    };
    rows.push_back({Named(product, "a program bound to the profile (program_add_btn)"),
                    OnPage(product,
                           [product](ProgramRun& run) {
                             auto* open = qobject_cast<QAbstractButton*>(Control(run, product, "device_programs_btn"));
                             auto* name = qobject_cast<QComboBox*>(Control(run, product, "program_name_combo"));
                             auto* add = qobject_cast<QAbstractButton*>(Control(run, product, "program_add_btn"));
                             // All three controls are checked together before any is touched, so a
                             // missing one changes nothing.
                             ASSERT_TRUE(open && name && add);
                             open->click();
                             // The name is typed into the combo's edit instead of being chosen
                             // from a list.
                             name->setEditText(QLatin1String(kProgram));
                             add->click();
                           }),
                    {shown, 1},
                    {kept, 1},
                    {}});
  }
}

// Last: after every change, each product with memory holds after the restart what it held before the quit,
// the bytes no row names included (the screen size in the mouse's block, the macros the keys run).
void AddWholeMemoryRows(std::vector<SettingRow>& rows) {
  // Only products with a light block get this row, so the headset is left out. The row has no
  // change and no expected value; it reads only the hash of the profile memory.
  for (const CatalogueEntry& p : kCatalogue)
    if (p.lightBlock)
      rows.push_back(
          {Named(p.product, "all its memory the profile decides"), {}, {}, {}, {ProfileMemory(p.product)}});
}

}  // namespace

// The order is the order of the user's changes: the whole-memory rows come last so that their hash
// covers every change the earlier rows made.
std::vector<SettingRow> SettingRows() {
  std::vector<SettingRow> rows;
  AddLightRows(rows);
  AddMouseRows(rows);
  AddKeyboardRows(rows);
  AddHeadsetRows(rows);
  AddSettingsWindowRows(rows);
  AddNoticeRows(rows);
  AddProgramRows(rows);
  AddWholeMemoryRows(rows);
  return rows;
}

}  // namespace tavlin::journeys
