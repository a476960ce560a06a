#include "ui/control_factory.h"

#include <QHash>

#if __has_include("ui/controls/custom_control_factory.h")
#include "ui/controls/custom_control_factory.h"
#define TAVLIN_HAS_CUSTOM_CONTROLS 1
#endif

namespace tavlin::ui {

namespace {
QHash<QString, ControlCreator>& Registry() {
  static QHash<QString, ControlCreator> registry;
  return registry;
}
}  // namespace

void RegisterControlClass(const QString& className, ControlCreator creator) {
  Registry().insert(className, std::move(creator));
}

void UnregisterControlClass(const QString& className) { Registry().remove(className); }

QWidget* CreateControl(const QString& className, QWidget* parent) {
  const auto it = Registry().constFind(className);
  if (it != Registry().constEnd()) return (*it)(parent);
#ifdef TAVLIN_HAS_CUSTOM_CONTROLS
  return CreateCustomControl(className, parent);
#else
  return nullptr;
#endif
}

}  // namespace tavlin::ui
