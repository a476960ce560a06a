#include "app/shell_tray.h"

#include <QGuiApplication>

#include "app/main_wnd.h"
#include "ui/popup_menu.h"
#include "ui/resource_index.h"

namespace tavlin::app {

QIcon ProgramIcon() { return QIcon(ui::Skin().ResolveFile(QStringLiteral("common/logo.svg"))); }

namespace {
// A tray that shows the icon is there now (a StatusNotifierItem host on the session bus, on any window
// system), or may come later: the X11 system tray, which Qt watches for. Elsewhere nothing could ever show
// it (Qt looks for the bus's host once), and Qt's X11 tray watch is not to be reached.
bool TrayMayShowIcon() {
  return QSystemTrayIcon::isSystemTrayAvailable() || QGuiApplication::platformName() == QLatin1String("xcb");
}
}  // namespace

ShellTray::ShellTray(CMainWnd& window) {
  menu_.reset(ui::BuildPopupMenu(QStringLiteral("XML/Menus/menu.xml"), nullptr,
                                 [&window](const QString& item) { window.OnMenuChoice(item); }));
  icon_ = std::make_unique<QSystemTrayIcon>(ProgramIcon());
  icon_->setToolTip(QStringLiteral("Corvanta"));
  if (menu_) icon_->setContextMenu(menu_.get());
  QObject::connect(icon_.get(), &QSystemTrayIcon::activated, &window,
                   [&window](QSystemTrayIcon::ActivationReason reason) {
                     if (reason == QSystemTrayIcon::Trigger) window.ToggleFromTray();
                   });
  if (TrayMayShowIcon()) icon_->show();
}

void ShellTray::SetToolTip(const QString& text) {
  if (icon_) icon_->setToolTip(text);
}

QString ShellTray::ToolTip() const { return icon_ ? icon_->toolTip() : QString(); }

ShellTray::~ShellTray() {
  if (icon_) icon_->hide();
}

}  // namespace tavlin::app
