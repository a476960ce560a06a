#pragma once

#include <QMenu>
#include <QString>
#include <functional>

namespace tavlin::ui {

// A popup menu built from a menu layout (skin folder, "XML/Menus/..."):
//   <Menu><MenuElement name="exit" textKey="exit_text" icon="common/menu/exit.svg"/><Separator/></Menu>
// Choosing an item calls `onChoice` with the item's name. Returns null when the file cannot
// be read; the menu belongs to `parent`.
QMenu* BuildPopupMenu(const QString& layout, QWidget* parent, std::function<void(const QString&)> onChoice);

}  // namespace tavlin::ui
