/*
 * Loads the skin's layout index and resolves layout names and skin files to absolute paths. Load
 * fills the name-to-file map that ResolveLayout consults before falling back to ResolveFile.
 */
#include "ui/resource_index.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace tavlin::ui {

namespace {
QString NormaliseSeparators(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }
}  // namespace

bool ResourceIndex::Load(const QString& skinFolder) {
  skinFolder_ = QDir(skinFolder).absolutePath();
  // The map is cleared before reading, so a failed load leaves it empty while the new folder is
  // still kept.
  layouts_.clear();
  QFile file(QDir(skinFolder_).filePath(QStringLiteral("res.xml")));
  if (!file.open(QIODevice::ReadOnly)) return false;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != QLatin1String("layout")) continue;
    const auto attrs = xml.attributes();
    const QString name = attrs.value(QLatin1String("name")).toString();
    const QString path = NormaliseSeparators(attrs.value(QLatin1String("file")).toString());
    // Layout files stay inside the skin folder.
    if (!name.isEmpty() && !path.isEmpty() && !path.contains(QLatin1String("..")))
      layouts_.insert(name, path);
  }
  if (xml.hasError()) {
    layouts_.clear();
    return false;
  }
  return true;
}

QString ResourceIndex::ResolveFile(const QString& relativeOrAbsolute) const {
  const QString path = NormaliseSeparators(relativeOrAbsolute);
  if (path.isEmpty()) return {};
  if (QFileInfo(path).isAbsolute()) return path;
  return QDir(skinFolder_).filePath(path);
}

QString ResourceIndex::ResolveLayout(const QString& nameOrFile) const {
  const auto it = layouts_.constFind(nameOrFile);
  // A name missing from the index is taken as a path itself. XML_MAIN maps through res.xml, any
  // other string resolves against the skin folder, and a path that does not exist gives an empty
  // string.
  const QString path = ResolveFile(it != layouts_.constEnd() ? *it : nameOrFile);
  return QFileInfo::exists(path) ? path : QString();
}

ResourceIndex& Skin() {
  static ResourceIndex skin;
  return skin;
}

}  // namespace tavlin::ui
