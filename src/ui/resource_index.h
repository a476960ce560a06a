#pragma once

#include <QHash>
#include <QString>

namespace tavlin::ui {

// The skin folder and its index "res.xml", which maps layout names such as "XML_MAIN"
// to files below the folder. Names that are not in the index are taken as paths relative
// to the skin folder (Windows separators are accepted).
class ResourceIndex {
 public:
  // Reads "res.xml" from `skinFolder`; a missing or broken index leaves the map empty.
  bool Load(const QString& skinFolder);

  QString SkinFolder() const { return skinFolder_; }
  // Absolute path of a layout name or skin-relative file; empty when it does not exist.
  QString ResolveLayout(const QString& nameOrFile) const;
  // Absolute path of an image or other skin file (relative paths resolve in the skin folder).
  QString ResolveFile(const QString& relativeOrAbsolute) const;
  int Size() const { return static_cast<int>(layouts_.size()); }

 private:
  QString skinFolder_;
  QHash<QString, QString> layouts_;
};

// The process-wide skin: set once at start-up, read by every window.
ResourceIndex& Skin();

}  // namespace tavlin::ui
