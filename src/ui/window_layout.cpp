#include "ui/window_layout.h"

#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "ui/controls.h"
#include "ui/layout_loader.h"
#include "ui/notifier.h"

namespace tavlin::ui {

namespace {
// Lets the window manager move a frameless window from its drawn caption.
class CaptionDrag : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      auto* w = static_cast<QWidget*>(watched);
      if (QWindow* handle = w->window()->windowHandle()) return handle->startSystemMove();
    }
    return QObject::eventFilter(watched, event);
  }
};
}  // namespace

QWidget* InstallWindowLayout(QWidget* window, const QString& layout, Notifier* notifier) {
  auto* box = qobject_cast<QVBoxLayout*>(window->layout());
  if (!box) {
    box = new QVBoxLayout(window);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
  }
  QWidget* root = BuildLayout(layout, window);
  if (!root) return nullptr;
  box->addWidget(root);
  // A layout whose root "keepsWindowSize" fits its window: a page that asks for more room is laid
  // out in the room there is instead of growing the window past the size the program gave it.
  if (root->property("keepsWindowSize").toBool()) box->setSizeConstraint(QLayout::SetNoConstraint);
  JoinOptionGroups(window);
  if (notifier) notifier->Attach(root);
  if (QWidget* caption = FindControl(root, QStringLiteral("caption"))) {
    caption->installEventFilter(new CaptionDrag(caption));
  }
  return root;
}

}  // namespace tavlin::ui
