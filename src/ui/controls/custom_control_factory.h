#pragma once
// Creates the program's own controls by the class names the layouts use.

#include <QString>
#include <QStringList>

class QWidget;

namespace tavlin::ui {

// A new control of that class (compared without regard to case; the C++ class name such as
// "CDeviceKeyButtonUI" is accepted too), or nullptr for a class this factory does not make.
QWidget* CreateCustomControl(const QString& className, QWidget* parent);

// The layout class names CreateCustomControl knows, in registration order.
const QStringList& CustomControlClassNames();

}  // namespace tavlin::ui
