// Control names of the key assignment page.
#pragma once

namespace tavlin::macros::key_set_names {

// The page's layout file, given as a path to the layout loader rather than a control name; every
// other string here must match a control name inside that layout exactly, including its spelling,
// or the lookup for it finds nothing.
inline constexpr char kLayout[] = "XML/CustomControlXML/KeySetControl.xml";
inline constexpr char kKeyLayout[] = "keyset_layout";
inline constexpr char kEmptyHint[] = "keyset_empty_hint";
// Left out of kApplyingCombos because NotifySelection handles it separately: it first turns the
// function tabs and, for the keyboard-key function, clears the key text and the modifier options,
// then builds the choice.
inline constexpr char kFunctionCombo[] = "keyset_function_combo";
// NotifySelection selects the tab page whose index equals the chosen KeyFunction value, or page 0
// with no function chosen, so the pages must be ordered like KeyFunction.
inline constexpr char kFunctionTabs[] = "function_switch_tablayout";
// Shows the key's default record and marks it as an unapplied choice; it does not hand it on.
inline constexpr char kDefaultButton[] = "key_butt_keydefalut";
inline constexpr char kSaveButton[] = "key_butt_keysave";
inline constexpr char kCancelButton[] = "key_butt_keycancel";
// Applies a pending choice first, then calls writeToDevice, then disables the buttons.
inline constexpr char kWriteButton[] = "key_butt_prosave";

inline constexpr char kMouseKeyCombo[] = "keyset_mousekey_combo";
inline constexpr char kSwingCombo[] = "keyset_mouseswing_combo";
inline constexpr char kSwingCount[] = "keyset_mouseswing_num_edit";
inline constexpr char kSwingDelay[] = "keyset_mouseswing_delay_edit";
inline constexpr char kSwingSpeed[] = "keyset_mouseswing_speed_edit";
inline constexpr char kWheelCombo[] = "keyset_mousewheel_combo";
inline constexpr char kWheelCount[] = "keyset_mousewheel_num_edit";
inline constexpr char kWheelDelay[] = "keyset_mousewheel_delay_edit";
inline constexpr char kWheelSpeed[] = "keyset_mousewheel_speed_edit";
inline constexpr char kDpiCombo[] = "keyset_mousedpi_combo";
inline constexpr char kFireInterval[] = "keyset_mousefire_interval_edit";
inline constexpr char kFireCount[] = "keyset_mousefire_num_edit";
// Only a prefix: each modifier option's control is named with this prefix and a number, and a
// "selectchanged" name such as "key_ComBox_check_2" is split into the prefix and option 2.
inline constexpr char kModifierPrefix[] = "key_ComBox_check_";
// Gaining focus starts key capture and losing it ends capture, and eventFilter swallows key events
// only for this control, so it is deliberately absent from kApplyingEdits.
inline constexpr char kKeyText[] = "keyset_keyboard_text_edit";
inline constexpr char kCaptureNote[] = "keyset_capture_note";
inline constexpr char kMediaCombo[] = "keyset_media_combo";
inline constexpr char kSystemCombo[] = "keyset_system_combo";
inline constexpr char kMacroCombo[] = "keyset_macro_combo";
// When its selected index equals kMacroRepeatMode, the repeat-count layout below is shown; any
// other index hides it.
inline constexpr char kMacroModeCombo[] = "keyset_macro_over_combo";
inline constexpr char kMacroRepeatEdit[] = "keyset_macro_cycle_edit";
inline constexpr char kMacroRepeatLayout[] = "keyset_macro_cycle_layout";
inline constexpr char kGunCombo[] = "keyset_gunkey_combo";
inline constexpr char kComboKeyCombo[] = "keyset_combokey_combo";

// The combos whose choice applies at once, and the edits that apply when left.
inline constexpr const char* kApplyingCombos[] = {kMouseKeyCombo, kSwingCombo, kWheelCombo, kDpiCombo, kMediaCombo,
                                                  kSystemCombo,   kMacroCombo, kGunCombo,   kComboKeyCombo};
// Each of these edits, when it loses focus, takes its number into the choice through
// ChooseTypedNumber; the last edit is also rewritten with the byte value the record keeps.
inline constexpr const char* kApplyingEdits[] = {kSwingCount, kSwingDelay,   kSwingSpeed, kWheelCount,     kWheelDelay,
                                                 kWheelSpeed, kFireInterval, kFireCount,  kMacroRepeatEdit};

}  // namespace tavlin::macros::key_set_names
