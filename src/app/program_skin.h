#pragma once

#include <QString>

namespace tavlin::app {

// The skin of the program from its shipped folder: layouts and images, the English texts, and the skin's
// style sheet set once on the application, already scaled for the primary screen. Called before the first
// widget is made, so that every widget is styled once, as it will be shown.
void LoadProgramSkin(const QString& shippedFolder);

}  // namespace tavlin::app
