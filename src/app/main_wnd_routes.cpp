// The main window's notification dispatcher and the actions of its routes.
#include <QLoggingCategory>
#include <algorithm>

#include "app/main_wnd.h"
#include "lighting/ui/light_control.h"
#include "macros/ui/key_set_control.h"
#include "macros/ui/macro_control.h"
#include "macros/ui/shoot_control.h"
#include "ui/controls.h"

namespace tavlin::app {

Q_LOGGING_CATEGORY(lcRoutes, "tavlin.routes", QtWarningMsg)

namespace {
constexpr int kDpiEditMin = 200;
constexpr int kDpiEditMax = 6500;
constexpr int kChooseProfileDelayMs = 400;
}  // namespace

void CMainWnd::Notify(const ui::Notification& n) {
  // Every notification except timer ticks is logged at debug level.
  if (n.type != QLatin1String("timer")) qCDebug(lcRoutes) << n.type << n.name;
  // The strip owns its combo and menu button: the rows below for them serve pages without one.
  if (ShellDevice* device = services_.devices ? services_.devices->Current() : nullptr;
      device && device->NotifyProfileStrip(n))
    return;
  // A notification the profile strip consumed never reaches the route table, and one with no route
  // is dropped.
  if (const auto route = FindRoute(n.type, n.name)) RunRoute(*route, n);
}

void CMainWnd::RunRoute(const RouteMatch& route, const ui::Notification& n) {
  // Declared before the switch because a case label may not jump past an initialised declaration.
  ShellDevice* device = nullptr;
  switch (route.action) {
    case RouteAction::kWindowInit:
      return Initialise();
    case RouteAction::kFitOnFirstSize:
      // Only the first size notification after Initialise refits the window; earlier and later
      // ones are ignored.
      if (initialised_ && !firstSizeSeen_) {
        firstSizeSeen_ = true;
        FitToMonitor();
      }
      return;
    case RouteAction::kCloseToTray:
      return CloseToTray();
    case RouteAction::kHideWindow:
      return hide();
    case RouteAction::kToggleLightControl:
      SetLightControl(!lightControl_);
      // The signal reports the new state after the toggle, as 1 or 0.
      emit lightControlStateChanged(1, lightControl_ ? 1 : 0);
      return;
    case RouteAction::kMusicWindow:
      services_.editAudioStyles(this, audioStyles_);
      return;
    case RouteAction::kSameMode:
      return services_.devices->AdoptSameMode();
    case RouteAction::kMinimise:
      return showMinimized();
    case RouteAction::kMaximise:
      return showMaximized();
    case RouteAction::kRestore:
      return showNormal();
    case RouteAction::kOpenSettings:
      return OpenSettingsWindow(false);
    case RouteAction::kOpenSkinFrame:
      return OpenSkinFrame();
    case RouteAction::kDesktopSettings:
      services_.openDesktopSettings(route.index);
      return;
    case RouteAction::kResetDeviceToDefaults:
      device = services_.devices->Current();
      // Without a current device nothing is asked. The reset runs only when ask returns 1.
      if (device && services_.ask(this, QStringLiteral("message_text_22"), 1) == 1) {
        device->ResetToDefaults();
        audioStyles_.Reset();  // the audio light styles go back to the shipped ones with it
      }
      return;
    case RouteAction::kToggleProfileExpanded:
      if ((device = services_.devices->Current())) device->ToggleProfileExpanded();
      return;
    case RouteAction::kSelectPreviousDevice:
      return services_.devices->SelectRelative(-1);
    case RouteAction::kSelectNextDevice:
      return services_.devices->SelectRelative(1);
    case RouteAction::kChooseProfileLater:
      // Each choice restarts the 400 ms timer, so a quick run of choices applies the profile once,
      // 400 ms after the last one.
      profileTimer_.start(kChooseProfileDelayMs);
      return;
    case RouteAction::kDpiSliderToEdit:
      // The slider with index n writes its value into the edit with the same index.
      ui::SetText(Find(QStringLiteral("kelto_DPI_edit_%1").arg(route.index)),
                  QString::number(ui::Value(n.sender)));
      return;
    case RouteAction::kClampDpiEdit:
      return ClampDpiEdit(route.index);
    case RouteAction::kPickDpiColour:
      return PickDpiColour(route.index, n.sender);
    case RouteAction::kLightPage:
      // Page routes forward the notification only when there is a current device and it has that
      // page.
      if ((device = services_.devices->Current()) && device->LightPage()) device->LightPage()->Notify(n);
      return;
    case RouteAction::kKeySetPage:
      if ((device = services_.devices->Current()) && device->KeySetPage()) device->KeySetPage()->Notify(n);
      return;
    case RouteAction::kMacroPage:
      if ((device = services_.devices->Current()) && device->MacroPage()) device->MacroPage()->Notify(n);
      return;
    case RouteAction::kShootPage:
      if ((device = services_.devices->Current()) && device->ShootPage()) device->ShootPage()->Notify(n);
      return;
    case RouteAction::kDevicePage:
      if ((device = services_.devices->Current())) device->NotifyPage(n);
      return;
    case RouteAction::kSwallow:
      return;
  }
}

void CMainWnd::ClampDpiEdit(int index) {
  QWidget* edit = Find(QStringLiteral("kelto_DPI_edit_%1").arg(index));
  if (!edit) return;
  // Text that does not parse gives 0. For example, 9000 becomes 6500, while "abc" becomes 0 and is
  // clamped to 200.
  const qlonglong typed = ui::Text(edit).trimmed().toLongLong();
  const int dpi = static_cast<int>(std::clamp<qlonglong>(typed, kDpiEditMin, kDpiEditMax));
  ui::SetText(edit, QString::number(dpi));
  // The slider takes the clamped value, so the edit and the slider agree.
  ui::SetValue(Find(QStringLiteral("kelto_DPI_slider_%1").arg(index)), dpi);
}

// The stage's option shows its colour; the dialog starts from it.
void CMainWnd::PickDpiColour(int stage, QWidget* option) {
  // The type is read before the dialog, so the result can be matched against the device that is
  // current afterwards.
  const ShellDevice* device = services_.devices->Current();
  if (!device) return;
  const int type = device->Type();
  // The option's background colour is passed with its low 24 bits kept and the top byte set to
  // 0xFF.
  const std::optional<quint32> colour =
      services_.pickColour(this, 0xFF000000u | (ui::BkColor(option) & 0x00FFFFFFu));
  // The dialog ran a loop of its own: the device may have gone meanwhile, so it is looked up again.
  ShellDevice* current = services_.devices->Current();
  // A cancelled dialog gives no colour, and a device of another type after the dialog is left
  // untouched.
  if (colour && current && current->Type() == type) current->SetDpiStageColour(stage, *colour);
}

}  // namespace tavlin::app
