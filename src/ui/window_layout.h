#pragma once

#include <QString>
#include <QWidget>

namespace tavlin::ui {

class Notifier;

// Fills `window` with the layout `layout`: the layout's root fills the window, option groups
// are joined, every named control is attached to `notifier`, and the control named "caption"
// moves the window when dragged (our windows draw their own caption).
// Returns the layout's root, or null when the layout cannot be built (the window stays empty).
QWidget* InstallWindowLayout(QWidget* window, const QString& layout, Notifier* notifier);

}  // namespace tavlin::ui
