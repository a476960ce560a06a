#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace tavlin::ui {

// The program's own control classes by class name. Pages and devices register their
// classes at start-up; the loader asks here before the custom controls' own factory.
using ControlCreator = std::function<QWidget*(QWidget* parent)>;

void RegisterControlClass(const QString& className, ControlCreator creator);
void UnregisterControlClass(const QString& className);
// A new control of `className` (registered classes, then the custom controls), or null.
QWidget* CreateControl(const QString& className, QWidget* parent);

}  // namespace tavlin::ui
