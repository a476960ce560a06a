/*
 * Implements the program's message box dialog and a helper that shows one and waits for the
 * answer. The constructor installs the layout with a notifier whose clicks end the dialog through
 * OnNotify, and lets the root follow the background. ShowMessageBox sets title, text, scale and
 * buttons before showing. It then runs either the modal exec or, without an owner, a local event
 * loop.
 */
#include "ui/message_box.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QStyle>

#include "ui/controls.h"
#include "ui/scale.h"
#include "ui/skin_observer.h"
#include "ui/window_layout.h"

namespace tavlin::app {

// Only warnings and above are enabled by default, so the debug message of SetDpi appears only when
// logging rules turn it on.
Q_LOGGING_CATEGORY(lcMsgWnd, "tavlin.msgwnd", QtWarningMsg)

namespace {
// The icon's look (the skin's "kind"): a warning for a box that tells, a question for one that asks.
void ShowKind(QWidget* icon, bool tells) {
  const QString kind = tells ? QStringLiteral("warning") : QStringLiteral("question");
  // Re-polishing makes style sheet rules that select on the kind property take effect; returning
  // early when the kind is unchanged avoids a needless restyle.
  if (!icon || icon->property("kind").toString() == kind) return;
  icon->setProperty("kind", kind);
  icon->style()->unpolish(icon);
  icon->style()->polish(icon);
}
}  // namespace

CMsgWnd::CMsgWnd(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("msgwnd"));
  setWindowTitle(QStringLiteral("Corvanta"));
  setModal(true);
  notifier_.SetHandler([this](const ui::Notification& n) { OnNotify(n); });
  root_ = ui::InstallWindowLayout(this, QStringLiteral("XML_MSG"), &notifier_);
  ui::FollowSkin(this, root_);
}

void CMsgWnd::SetTitle(const QString& title) {
  if (!title.isEmpty()) ui::SetText(ui::FindControl(root_, QStringLiteral("MessageTitle")), title);
}

void CMsgWnd::SetMessage(const QString& text, bool isKey) {
  if (!text.isEmpty()) ui::SetText(ui::FindControl(root_, QStringLiteral("MessageText")), text, isKey);
}

void CMsgWnd::SetButtons(int buttons) {
  QWidget* cancel = ui::FindControl(root_, QStringLiteral("cancel_btn"));
  if (buttons == 0) ui::SetVisible(cancel, false);
  if (buttons == 1) {
    ui::SetVisible(cancel, true);
    ui::SetVisible(ui::FindControl(root_, QStringLiteral("confirm_btn")), true);
  }
  // A box that only tells says why something did not happen: a warning sign, not a question mark.
  if (buttons == 0 || buttons == 1) ShowKind(ui::FindControl(root_, QStringLiteral("message_icon")), buttons == 0);
}

void CMsgWnd::SetDpi(int dpi) {
  // The box starts at 96, so asking a new box for 96 leaves the scale of all windows untouched. An
  // unaccepted value such as 100 is logged and becomes 96.
  if (dpi == dpi_) return;
  if (ui::IsAcceptedScale(dpi)) {
    dpi_ = dpi;
  } else {
    qCDebug(lcMsgWnd) << "MSG_WND DPI SET ERROR" << dpi;
    dpi_ = ui::kBaseScale;
  }
  ui::SetScaleForAllWindows(dpi_);
}

void CMsgWnd::OnNotify(const ui::Notification& n) {
  if (n.type != QLatin1String("click")) return;
  // done() ends exec or emits finished with the given result; closing and cancelling both give 0,
  // and other notification types are ignored.
  if (n.name.compare(QLatin1String("closebtn"), Qt::CaseInsensitive) == 0) return done(0);
  if (n.name.compare(QLatin1String("confirm_btn"), Qt::CaseInsensitive) == 0) return done(1);
  if (n.name.compare(QLatin1String("cancel_btn"), Qt::CaseInsensitive) == 0) return done(0);
}

unsigned ShowMessageBox(QWidget* owner, const QString& title, const QString& text, int dpi, bool textIsKey,
                        int buttons) {
  CMsgWnd box(owner);
  box.SetTitle(title);
  box.SetMessage(text, textIsKey);
  box.SetDpi(dpi);
  box.SetButtons(buttons);
  if (owner) return box.exec() == 1 ? 1u : 0u;
  // A box without an owner waits for its answer but leaves the other windows usable.
  box.setWindowModality(Qt::NonModal);
  QEventLoop loop;
  QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
  box.show();
  loop.exec();
  return box.result() == 1 ? 1u : 0u;
}

}  // namespace tavlin::app
