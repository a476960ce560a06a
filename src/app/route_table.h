/*
 * Holds the main window's routing data: a fixed table that maps a notification type and a sender
 * name to an action, searched top to bottom by FindRoute. Each row gives a type, which is compared
 * exactly, a name, the way that name is matched and the action. The first matching row wins, so
 * the order of rows decides which action a sender gets when several rows could match. RouteMatch
 * carries the action together with the number split off a family name, so one action can serve a
 * whole numbered family of controls.
 */
#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace tavlin::app {

// What the main window does with a notification. Pages add their actions (and rows) here.
enum class RouteAction {
  // Any windowinit notification, whatever the sender.
  kWindowInit,
  // Only a windowsize notification from "root", in any case.
  kFitOnFirstSize,
  // The "closebtn" click.
  kCloseToTray,
  // The "nodevice_ok_btn" click.
  kHideWindow,
  // The "control_light_status" click.
  kToggleLightControl,
  // The "deng_same_mode" click.
  kSameMode,  // every connected product follows the current one's light effect
  // Both the "music_setting_btn" and the "music_setting_text" clicks route here.
  kMusicWindow,
  // The "minbtn" click.
  kMinimise,
  // The "maxbtn" click.
  kMaximise,
  // The "restorebtn" click.
  kRestore,
  // The "setbtn" click.
  kOpenSettings,
  // The "skinbtn" click.
  kOpenSkinFrame,
  // Clicks from the "windowdeviceset_" family; the match index tells which member was clicked.
  kDesktopSettings,
  // The "default_btn" click.
  kResetDeviceToDefaults,
  // Only the exact name "profile_fun_spread_btn" matches; the same name in another case does not.
  kToggleProfileExpanded,
  // The "device_select_prev" click.
  kSelectPreviousDevice,
  // The "device_select_next" click.
  kSelectNextDevice,
  // An itemselect from "device_profile_combo".
  kChooseProfileLater,
  // A movevaluechanged from the "kelto_DPI_slider_" family, with the slider's index.
  kDpiSliderToEdit,
  // A killfocus from the "kelto_DPI_edit_" family, with the edit's index.
  kClampDpiEdit,
  // Clicks from the "DPI_color_option_" family, with the option's index.
  kPickDpiColour,
  // Serves the colour and audio colour option families, the deng_ checks, sliders, R/G/B edits and
  // pallets, the light mode combos, the custom bright and off colour buttons and
  // "Close_bkColor_btn".
  kLightPage,   // the current device's light page handles it
  // Serves the keyset_ combos and edits and the key_butt_ buttons, all matched exactly, and the
  // "key_ComBox_check_" family.
  kKeySetPage,  // the current device's key assignment page handles it
  // Serves the macro_btn_ and macro_inset_ buttons, the macro name and action lists and the
  // "macro_delay" edit, all matched exactly.
  kMacroPage,   // the current device's macro editor handles it
  // Serves the shootdate_ buttons, the bullet prev/next buttons, the "shoot_gun_op_" and
  // "bullet_op_" families, and the bullet checks and edits.
  kShootPage,   // the current mouse's shooting-assist panel handles it
  // Serves the "key_" click family, the DPI check, slider and edit families, the polling rate and
  // settings options, the pointer, scroll, double-click and repeat controls, the flag options, the
  // keyboard light, the 6533 microphone and EQ controls, the custom EQ combo and buttons, and the
  // magic options.
  kDevicePage,  // the current device's page handles it
  // Both "click_wpremove" and "click_wpedit" end here, from any sender.
  kSwallow,     // ends the notification: not passed on
};

// How a row's name matches the sender's name: the whole name without regard to case, the
// whole name exactly, or the family prefix of a split name (without regard to case; the
// index goes to the action).
enum class NameMatch { kNoCase, kExact, kPrefix, kAny };

// One row of the table; in kRoutes every member is built from literals, so the whole table is
// constexpr.
struct Route {
  // Compared exactly with the notification's type; never empty in kRoutes, as the static_assert
  // below checks.
  std::string_view type;
  // Empty and ignored for kAny rows; for kPrefix rows it is the family prefix with its trailing
  // underscore, and it matches only when the split prefix equals it, ignoring case.
  std::string_view name;
  NameMatch match;
  // The action returned when both type and name match.
  RouteAction action;
};

// The routes, first match wins; types compare exactly. The rows follow the order in which
// the main window has always tried them: fixed buttons, families, then named buttons.
inline constexpr std::array<Route, 143> kRoutes{{
    {"windowinit", "", NameMatch::kAny, RouteAction::kWindowInit},
    {"windowsize", "root", NameMatch::kNoCase, RouteAction::kFitOnFirstSize},
    {"click", "closebtn", NameMatch::kNoCase, RouteAction::kCloseToTray},
    {"click", "nodevice_ok_btn", NameMatch::kNoCase, RouteAction::kHideWindow},
    {"click", "control_light_status", NameMatch::kNoCase, RouteAction::kToggleLightControl},
    {"click", "deng_same_mode", NameMatch::kNoCase, RouteAction::kSameMode},
    {"click", "music_setting_btn", NameMatch::kNoCase, RouteAction::kMusicWindow},
    {"click", "music_setting_text", NameMatch::kNoCase, RouteAction::kMusicWindow},
    {"click", "minbtn", NameMatch::kNoCase, RouteAction::kMinimise},
    {"click", "maxbtn", NameMatch::kNoCase, RouteAction::kMaximise},
    {"click", "restorebtn", NameMatch::kNoCase, RouteAction::kRestore},
    {"click", "setbtn", NameMatch::kNoCase, RouteAction::kOpenSettings},
    {"click", "skinbtn", NameMatch::kNoCase, RouteAction::kOpenSkinFrame},
    {"click", "color_option_", NameMatch::kPrefix, RouteAction::kLightPage},
    {"click", "windowdeviceset_", NameMatch::kPrefix, RouteAction::kDesktopSettings},
    {"click", "DPI_color_option_", NameMatch::kPrefix, RouteAction::kPickDpiColour},
    {"click", "key_", NameMatch::kPrefix, RouteAction::kDevicePage},
    {"click", "default_btn", NameMatch::kNoCase, RouteAction::kResetDeviceToDefaults},
    {"click", "profile_fun_spread_btn", NameMatch::kExact, RouteAction::kToggleProfileExpanded},
    {"click", "custom_bright_color_btn", NameMatch::kNoCase, RouteAction::kLightPage},
    {"click", "custom_off_color_btn", NameMatch::kNoCase, RouteAction::kLightPage},
    {"click", "device_select_prev", NameMatch::kNoCase, RouteAction::kSelectPreviousDevice},
    {"click", "device_select_next", NameMatch::kNoCase, RouteAction::kSelectNextDevice},
    {"selectchanged", "deng_FXL_check", NameMatch::kNoCase, RouteAction::kLightPage},
    {"selectchanged", "deng_FXR_check", NameMatch::kNoCase, RouteAction::kLightPage},
    {"selectchanged", "deng_7color_check", NameMatch::kNoCase, RouteAction::kLightPage},
    {"selectchanged", "DPI_enable_check_", NameMatch::kPrefix, RouteAction::kDevicePage},
    {"selectchanged", "DPI_select_check_", NameMatch::kPrefix, RouteAction::kDevicePage},
    {"selectchanged", "polling_rate_option_", NameMatch::kPrefix, RouteAction::kDevicePage},
    {"selectchanged", "mouse_device_seting_option_", NameMatch::kPrefix, RouteAction::kDevicePage},
    {"selectchanged", "pointer_precision_check", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"selectchanged", "scrolls_page_check", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"selectchanged", "winlockflag_option", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"selectchanged", "wflag_option", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"selectchanged", "6flag_option", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"selectchanged", "repeat_delay_check_", NameMatch::kPrefix, RouteAction::kDevicePage},
    {"click_select_end", "keyboard_device_key_light", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"valuechanged", "deng_light_slider", NameMatch::kNoCase, RouteAction::kLightPage},
    {"valuechanged", "deng_speed_slider", NameMatch::kNoCase, RouteAction::kLightPage},
    {"valuechanged", "DPI_slider_", NameMatch::kPrefix, RouteAction::kDevicePage},
    {"valuechanged", "pointer_speed_slider", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"valuechanged", "scroll_speed_slider", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"valuechanged", "double_click_slider", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"valuechanged", "repeat_rate_slider", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"movevaluechanged", "kelto_DPI_slider_", NameMatch::kPrefix, RouteAction::kDpiSliderToEdit},
    {"movevaluechanged", "DPI_slider_", NameMatch::kPrefix, RouteAction::kDevicePage},
    {"movevaluechanged", "deng_light_slider", NameMatch::kNoCase, RouteAction::kLightPage},
    {"movevaluechanged", "deng_speed_slider", NameMatch::kNoCase, RouteAction::kLightPage},
    {"itemselect", "device_profile_combo", NameMatch::kNoCase, RouteAction::kChooseProfileLater},
    {"itemselect", "light_combo_modeSelect", NameMatch::kNoCase, RouteAction::kLightPage},
    {"itemselect", "light_combo_custommodeSelect", NameMatch::kNoCase, RouteAction::kLightPage},
    {"itemselect", "light_combo_ZZCCmodeSelect", NameMatch::kNoCase, RouteAction::kLightPage},
    {"killfocus", "kelto_DPI_edit_", NameMatch::kPrefix, RouteAction::kClampDpiEdit},
    {"killfocus", "DPI_edit_", NameMatch::kPrefix, RouteAction::kDevicePage},
    {"killfocus", "deng_edit_R", NameMatch::kNoCase, RouteAction::kLightPage},
    {"killfocus", "deng_edit_G", NameMatch::kNoCase, RouteAction::kLightPage},
    {"killfocus", "deng_edit_B", NameMatch::kNoCase, RouteAction::kLightPage},
    {"colorchanged", "deng_Color_Pallet", NameMatch::kNoCase, RouteAction::kLightPage},
    {"itemselect", "light_combo_audiomodeSelect", NameMatch::kNoCase, RouteAction::kLightPage},
    {"selectchanged", "deng_7audiocolor_check", NameMatch::kNoCase, RouteAction::kLightPage},
    {"selectchanged", "audio_BkColor_check", NameMatch::kNoCase, RouteAction::kLightPage},
    {"selectchanged", "audio_FgColor_check", NameMatch::kNoCase, RouteAction::kLightPage},
    {"colorchanged", "deng_audioColor_Pallet", NameMatch::kNoCase, RouteAction::kLightPage},
    {"killfocus", "deng_audioedit_R", NameMatch::kNoCase, RouteAction::kLightPage},
    {"killfocus", "deng_audioedit_G", NameMatch::kNoCase, RouteAction::kLightPage},
    {"killfocus", "deng_audioedit_B", NameMatch::kNoCase, RouteAction::kLightPage},
    {"click", "Close_bkColor_btn", NameMatch::kNoCase, RouteAction::kLightPage},
    {"click", "audiocolor_option_", NameMatch::kPrefix, RouteAction::kLightPage},
    {"itemselect", "keyset_function_combo", NameMatch::kExact, RouteAction::kKeySetPage},
    {"itemselect", "keyset_macro_over_combo", NameMatch::kExact, RouteAction::kKeySetPage},
    {"itemselect", "keyset_mousekey_combo", NameMatch::kExact, RouteAction::kKeySetPage},
    {"itemselect", "keyset_mouseswing_combo", NameMatch::kExact, RouteAction::kKeySetPage},
    {"itemselect", "keyset_mousewheel_combo", NameMatch::kExact, RouteAction::kKeySetPage},
    {"itemselect", "keyset_mousedpi_combo", NameMatch::kExact, RouteAction::kKeySetPage},
    {"itemselect", "keyset_media_combo", NameMatch::kExact, RouteAction::kKeySetPage},
    {"itemselect", "keyset_system_combo", NameMatch::kExact, RouteAction::kKeySetPage},
    {"itemselect", "keyset_macro_combo", NameMatch::kExact, RouteAction::kKeySetPage},
    {"itemselect", "keyset_gunkey_combo", NameMatch::kExact, RouteAction::kKeySetPage},
    {"itemselect", "keyset_combokey_combo", NameMatch::kExact, RouteAction::kKeySetPage},
    {"killfocus", "keyset_mouseswing_num_edit", NameMatch::kExact, RouteAction::kKeySetPage},
    {"killfocus", "keyset_mouseswing_delay_edit", NameMatch::kExact, RouteAction::kKeySetPage},
    {"killfocus", "keyset_mouseswing_speed_edit", NameMatch::kExact, RouteAction::kKeySetPage},
    {"killfocus", "keyset_mousewheel_num_edit", NameMatch::kExact, RouteAction::kKeySetPage},
    {"killfocus", "keyset_mousewheel_delay_edit", NameMatch::kExact, RouteAction::kKeySetPage},
    {"killfocus", "keyset_mousewheel_speed_edit", NameMatch::kExact, RouteAction::kKeySetPage},
    {"killfocus", "keyset_mousefire_interval_edit", NameMatch::kExact, RouteAction::kKeySetPage},
    {"killfocus", "keyset_mousefire_num_edit", NameMatch::kExact, RouteAction::kKeySetPage},
    {"killfocus", "keyset_macro_cycle_edit", NameMatch::kExact, RouteAction::kKeySetPage},
    {"killfocus", "keyset_keyboard_text_edit", NameMatch::kExact, RouteAction::kKeySetPage},
    {"setfocus", "keyset_keyboard_text_edit", NameMatch::kExact, RouteAction::kKeySetPage},
    {"selectchanged", "key_ComBox_check_", NameMatch::kPrefix, RouteAction::kKeySetPage},
    {"click", "key_butt_keysave", NameMatch::kExact, RouteAction::kKeySetPage},
    {"click", "key_butt_keydefalut", NameMatch::kExact, RouteAction::kKeySetPage},
    {"click", "key_butt_keycancel", NameMatch::kExact, RouteAction::kKeySetPage},
    {"click", "key_butt_prosave", NameMatch::kExact, RouteAction::kKeySetPage},
    {"click", "macro_btn_name_add", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_name_sub", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_name_edit", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_starredio", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_stopredio", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_save", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_cancel", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_import", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_export", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_up", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_down", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_uptop", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_downbottom", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_delete", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_btn_deleteall", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_inset_moveleftkey_btn", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_inset_moverightkey_btn", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_inset_moveupkey_btn", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "macro_inset_movedownkey_btn", NameMatch::kExact, RouteAction::kMacroPage},
    {"itemselect", "macro_name_list", NameMatch::kExact, RouteAction::kMacroPage},
    {"itemactivate", "macro_action_list", NameMatch::kExact, RouteAction::kMacroPage},
    {"killfocus", "macro_delay", NameMatch::kExact, RouteAction::kMacroPage},
    {"click", "shootdate_save_btn", NameMatch::kExact, RouteAction::kShootPage},
    {"click", "shootdate_reset_btn", NameMatch::kExact, RouteAction::kShootPage},
    {"click", "shootdate_import_btn", NameMatch::kExact, RouteAction::kShootPage},
    {"click", "shootdate_export_btn", NameMatch::kExact, RouteAction::kShootPage},
    {"click", "bullet_selected_prev", NameMatch::kExact, RouteAction::kShootPage},
    {"click", "bullet_selected_next", NameMatch::kExact, RouteAction::kShootPage},
    {"selectchanged", "shoot_gun_op_", NameMatch::kPrefix, RouteAction::kShootPage},
    {"selectchanged", "bullet_op_", NameMatch::kPrefix, RouteAction::kShootPage},
    {"selectchanged", "bullet_x_check", NameMatch::kExact, RouteAction::kShootPage},
    {"selectchanged", "bullet_y_check", NameMatch::kExact, RouteAction::kShootPage},
    {"killfocus", "bullet_x_eidt", NameMatch::kExact, RouteAction::kShootPage},
    {"killfocus", "bullet_y_eidt", NameMatch::kExact, RouteAction::kShootPage},
    {"killfocus", "bullet_delay_eidt", NameMatch::kExact, RouteAction::kShootPage},
    {"valuechanged", "6533_MicIn_slider", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"selectchanged", "6533_MicIn_option", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"valuechanged", "6533_MicMoniter_slider", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"selectchanged", "6533_MicMoniter_option", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"selectchanged", "6533_eq_option_", NameMatch::kPrefix, RouteAction::kDevicePage},
    {"valuechanged", "6533_eq_hz_slider_", NameMatch::kPrefix, RouteAction::kDevicePage},
    {"itemselect", "custom_eq_name_combo", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"click", "hs_EQ_btn_save", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"click", "hs_EQ_btn_delete", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"selectchanged", "magic_enable_option", NameMatch::kNoCase, RouteAction::kDevicePage},
    {"selectchanged", "magic_option_", NameMatch::kPrefix, RouteAction::kDevicePage},
    {"click_wpremove", "", NameMatch::kAny, RouteAction::kSwallow},
    {"click_wpedit", "", NameMatch::kAny, RouteAction::kSwallow},
}};
// Every row is filled in: a size larger than the rows would add empty routes.
static_assert(std::none_of(kRoutes.begin(), kRoutes.end(), [](const Route& route) { return route.type.empty(); }));

// The result of FindRoute: the matched row's action and index.
struct RouteMatch {
  RouteAction action;
  // Zero for kAny, kExact and kNoCase rows, because Matches returns 0 for them.
  int index = 0;  // the family index for prefix rows
};

// Searches any span of routes and gives nullopt when no row matches both type and name, such as a
// click from an unlisted button.
std::optional<RouteMatch> FindRoute(std::span<const Route> routes, const QString& type, const QString& name);
// Searches kRoutes: type "click" with name "MINBTN" matches the "minbtn" row ignoring case and
// gives kMinimise with index 0, while type "Click" matches no row because types compare exactly.
inline std::optional<RouteMatch> FindRoute(const QString& type, const QString& name) {
  return FindRoute(kRoutes, type, name);
}

}  // namespace tavlin::app
