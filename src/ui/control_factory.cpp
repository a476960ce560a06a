/*
 * Creates controls by class name from a process-wide registry, and falls back to the custom
 * controls' factory for classes not registered there.
 */
#include "ui/control_factory.h"

#include <QHash>

#include "ui/controls/custom_control_factory.h"

namespace tavlin::ui {

namespace {
QHash<QString, ControlCreator>& Registry() {
  // A function-local static, so the registry exists before any registration made during start-up.
  static QHash<QString, ControlCreator> registry;
  return registry;
}
}  // namespace

void RegisterControlClass(const QString& className, ControlCreator creator) {
  // QHash::insert replaces an existing entry, so registering a name again overrides the earlier
  // creator.
  Registry().insert(className, std::move(creator));
}

void UnregisterControlClass(const QString& className) { Registry().remove(className); }

QWidget* CreateControl(const QString& className, QWidget* parent) {
  const auto it = Registry().constFind(className);
  // A registered creator wins over the custom factory for the same class name.
  if (it != Registry().constEnd()) return (*it)(parent);
  return CreateCustomControl(className, parent);
}

}  // namespace tavlin::ui
