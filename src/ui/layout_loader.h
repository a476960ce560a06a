#pragma once

#include <QString>
#include <QWidget>

namespace tavlin::ui {

// Builds control trees from layout files (Qt Designer .ui files) of the skin folder.
// `layout` is a name of the resource index ("XML_MAIN") or a skin-relative file.
// With `tagHook`, tags of the tag table create our control classes or build their subtree
// file; without it (inside subtree files) only registered class names are resolved.
// Texts that carry a language key are translated, and option buttons that name a group are
// joined into it. Returns null when the layout cannot be read.
QWidget* BuildLayout(const QString& layout, QWidget* parent, bool tagHook = true);

// Joins every option button below `window` that names a "group" into one exclusive group
// per name (one group per window, shared by pages added later).
void JoinOptionGroups(QWidget* window);

}  // namespace tavlin::ui
