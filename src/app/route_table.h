#pragma once

#include <QString>
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace tavlin::app {

// What the main window does with a notification. Pages add their actions (and rows) here.
enum class RouteAction {
  kWindowInit,
  kFitOnFirstSize,
  kCloseToTray,
  kHideWindow,
  kToggleLightControl,
  kMinimise,
  kMaximise,
  kRestore,
  kDesktopSettings,
  kResetDeviceToDefaults,
  kToggleProfileExpanded,
  kSelectPreviousDevice,
  kSelectNextDevice,
  kChooseProfileLater,
  kDpiSliderToEdit,
  kClampDpiEdit,
  kSwallow,  // ends the notification: not passed on
};

// How a row's name matches the sender's name: the whole name without regard to case, the
// whole name exactly, or the family prefix of a split name (without regard to case; the
// index goes to the action).
enum class NameMatch { kNoCase, kExact, kPrefix, kAny };

struct Route {
  std::string_view type;
  std::string_view name;
  NameMatch match;
  RouteAction action;
};

// The routes, first match wins; types compare exactly. The rows follow the order in which
// the main window has always tried them: fixed buttons, families, then named buttons.
inline constexpr std::array<Route, 18> kRoutes{{
    {"windowinit", "", NameMatch::kAny, RouteAction::kWindowInit},
    {"windowsize", "root", NameMatch::kNoCase, RouteAction::kFitOnFirstSize},
    {"click", "closebtn", NameMatch::kNoCase, RouteAction::kCloseToTray},
    {"click", "nodevice_ok_btn", NameMatch::kNoCase, RouteAction::kHideWindow},
    {"click", "control_light_status", NameMatch::kNoCase, RouteAction::kToggleLightControl},
    {"click", "minbtn", NameMatch::kNoCase, RouteAction::kMinimise},
    {"click", "maxbtn", NameMatch::kNoCase, RouteAction::kMaximise},
    {"click", "restorebtn", NameMatch::kNoCase, RouteAction::kRestore},
    {"click", "windowdeviceset_", NameMatch::kPrefix, RouteAction::kDesktopSettings},
    {"click", "default_btn", NameMatch::kNoCase, RouteAction::kResetDeviceToDefaults},
    {"click", "profile_fun_spread_btn", NameMatch::kExact, RouteAction::kToggleProfileExpanded},
    {"click", "device_select_prev", NameMatch::kNoCase, RouteAction::kSelectPreviousDevice},
    {"click", "device_select_next", NameMatch::kNoCase, RouteAction::kSelectNextDevice},
    {"movevaluechanged", "kelto_DPI_slider_", NameMatch::kPrefix, RouteAction::kDpiSliderToEdit},
    {"itemselect", "device_profile_combo", NameMatch::kNoCase, RouteAction::kChooseProfileLater},
    {"killfocus", "kelto_DPI_edit_", NameMatch::kPrefix, RouteAction::kClampDpiEdit},
    {"click_wpremove", "", NameMatch::kAny, RouteAction::kSwallow},
    {"click_wpedit", "", NameMatch::kAny, RouteAction::kSwallow},
}};

struct RouteMatch {
  RouteAction action;
  int index = 0;  // the family index for prefix rows
};

std::optional<RouteMatch> FindRoute(std::span<const Route> routes, const QString& type, const QString& name);
inline std::optional<RouteMatch> FindRoute(const QString& type, const QString& name) {
  return FindRoute(kRoutes, type, name);
}

}  // namespace tavlin::app
