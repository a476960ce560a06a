/*
 * A frameless About dialog built from the "AboutWnd.xml" layout, whose controls report clicks
 * through the notifier to OnNotify. OnNotify closes, minimises, maximises or restores the dialog.
 * On each window-state change ShowMaxRestore shows either the maximise button or the restore
 * button, never both. On each language change the version line is rebuilt from a translated label
 * followed by "V" and the version.
 */
#include "app/about_wnd.h"

#include <QEvent>

#include "ui/controls.h"
#include "ui/skin_observer.h"
#include "ui/window_layout.h"
#include "version.h"

namespace tavlin::app {

QString ProgramVersionText() {
  const std::string_view version = Version();
  // For a version "1.2" the text is "V1.2".
  return QStringLiteral("V") + QString::fromUtf8(version.data(), static_cast<qsizetype>(version.size()));
}

CAboutWnd::CAboutWnd(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("aboutwnd"));
  setWindowTitle(QStringLiteral("  "));
  // The handler is set before the layout is installed, because the layout is given the notifier
  // and its controls report through it.
  notifier_.SetHandler([this](const ui::Notification& n) { OnNotify(n); });
  root_ = ui::InstallWindowLayout(this, QStringLiteral("AboutWnd.xml"), &notifier_);
  ui::FollowSkin(this, root_);
  // changeEvent fires only on a change, so this call sets the button pair for the starting state.
  ShowMaxRestore();
}

void CAboutWnd::SetVersionLine() {
  // The hidden label translates the key; its text is the label of the version line.
  QWidget* translator = ui::FindControl(root_, QStringLiteral("text_test"));
  // The label is set from the key "software_rev_text", and its text is then read back in the
  // current language.
  ui::SetText(translator, QStringLiteral("software_rev_text"), true);
  ui::SetText(ui::FindControl(root_, QStringLiteral("software_ver_label")),
              ui::Text(translator) + ProgramVersionText());
}

void CAboutWnd::OnNotify(const ui::Notification& n) {
  if (n.type != QLatin1String("click")) return;
  // done(0) closes the dialog with result 0.
  if (n.name == QLatin1String("closebtn")) return done(0);
  if (n.name == QLatin1String("minbtn")) return showMinimized();
  if (n.name == QLatin1String("maxbtn")) return showMaximized();
  if (n.name == QLatin1String("restorebtn")) return showNormal();
}

void CAboutWnd::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) ShowMaxRestore();
  // The version line is rebuilt here, so it follows each switch of language.
  if (event->type() == QEvent::LanguageChange) SetVersionLine();
}

void CAboutWnd::ShowMaxRestore() {
  ui::SetVisible(ui::FindControl(root_, QStringLiteral("maxbtn")), !isMaximized());
  ui::SetVisible(ui::FindControl(root_, QStringLiteral("restorebtn")), isMaximized());
}

}  // namespace tavlin::app
