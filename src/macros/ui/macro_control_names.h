// Control names of the macro editor.
#pragma once

namespace tavlin::macros::macro_names {

inline constexpr char kLayout[] = "XML/CustomControlXML/MacroControl.xml";
inline constexpr char kRowMenu[] = "XML/Menus/macro_action_menu.xml";
inline constexpr char kMacroFileFilter[] = "Macro Files(*.mac)";

inline constexpr char kNameList[] = "macro_name_list";
inline constexpr char kNameEdit[] = "macro_edit_macroname";
inline constexpr char kAddButton[] = "macro_btn_name_add";
inline constexpr char kDeleteButton[] = "macro_btn_name_sub";
inline constexpr char kRenameButton[] = "macro_btn_name_edit";
inline constexpr char kExportButton[] = "macro_btn_export";
inline constexpr char kImportButton[] = "macro_btn_import";
inline constexpr char kActionLayout[] = "macro_action_layout";
inline constexpr char kMoveLayout[] = "mouse_move_layout";
inline constexpr char kEventList[] = "macro_action_list";
inline constexpr char kDelayEdit[] = "macro_delay";
inline constexpr char kConstantDelayEdit[] = "macro_fixed_time_edit";
inline constexpr char kSaveButton[] = "macro_btn_save";
inline constexpr char kCancelButton[] = "macro_btn_cancel";
inline constexpr char kUpButton[] = "macro_btn_up";
inline constexpr char kDownButton[] = "macro_btn_down";
inline constexpr char kTopButton[] = "macro_btn_uptop";
inline constexpr char kBottomButton[] = "macro_btn_downbottom";
inline constexpr char kDeleteRowButton[] = "macro_btn_delete";
inline constexpr char kDeleteAllButton[] = "macro_btn_deleteall";
inline constexpr char kEmptyHint[] = "macro_events_empty_hint";
inline constexpr char kNameTab[] = "macro_name_tab";
inline constexpr char kStartButton[] = "macro_btn_starredio";
inline constexpr char kStopButton[] = "macro_btn_stopredio";
inline constexpr char kConstantOption[] = "macro_check_time";
// Says while recording where the events come from.
inline constexpr char kFocusNote[] = "macro_record_focus_note";
// Its texts: only the focused window's input; the products' own input, taken from the desktop; the
// window system's keyboard and pointer, taken by the window.
inline constexpr char kFocusNoteText[] = "macro_record_focus_note_text";
inline constexpr char kDeviceNoteText[] = "macro_record_device_note_text";
inline constexpr char kGrabNoteText[] = "macro_record_grab_note_text";

// The move buttons and the edits their distances come from.
struct MoveControl {
  const char* button;
  const char* edit;
};
inline constexpr MoveControl kMoveControls[] = {
    {"macro_inset_moveleftkey_btn", "mouse_x_left_edit"},
    {"macro_inset_moverightkey_btn", "mouse_x_right_edit"},
    {"macro_inset_moveupkey_btn", "mouse_y_up_edit"},
    {"macro_inset_movedownkey_btn", "mouse_y_down_edit"},
};

// Enabled only while a macro is selected.
inline constexpr const char* kMacroControls[] = {kActionLayout, kMoveLayout, kExportButton, kDeleteButton,
                                                 kRenameButton};

}  // namespace tavlin::macros::macro_names
