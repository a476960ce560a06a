#pragma once

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <memory>

namespace tavlin::app {

class CMainWnd;

// The tray icon: a left click shows or hides the main window, the menu (skin file
// "XML/Menus/menu.xml") offers the settings, About and exit; the desktop places it.
class ShellTray {
 public:
  explicit ShellTray(CMainWnd& window);
  ~ShellTray();
  QMenu* Menu() const { return menu_.get(); }
  void SetToolTip(const QString& text);
  QString ToolTip() const;

 private:
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<QSystemTrayIcon> icon_;
};

// The program's icon, drawn by the skin ("common/logo.svg").
QIcon ProgramIcon();

}  // namespace tavlin::app
