#pragma once
// Creates the program's own controls by the class names the layouts use.

#include <QString>
#include <QStringList>

class QWidget;

namespace tavlin::ui {

// A new control of that class (compared without regard to case; the C++ class name such as
// "CDeviceKeyButtonUI" is accepted too), or nullptr for a class this factory does not make.
QWidget* CreateCustomControl(const QString& className, QWidget* parent);

using ControlMaker = QWidget* (*)(QWidget* parent);

// A control of a feature above this layer, made from then on by CreateCustomControl under its layout and
// C++ class names; a name already registered is kept as it is.
void RegisterCustomControl(const char* layoutName, const char* cppName, ControlMaker create);

// The layout class names CreateCustomControl knows: its own, then the registered ones in order.
QStringList CustomControlClassNames();

}  // namespace tavlin::ui
