#include "app/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tavlin::app {

QString ShippedFilesFolder() {
  const QString overridden = qEnvironmentVariable("TAVLIN_DATA_DIR");
  if (!overridden.isEmpty()) return overridden;
  const QDir beside(QCoreApplication::applicationDirPath());
  if (QFileInfo(beside.filePath(QStringLiteral("skin"))).isDir()) return beside.absolutePath();
  return QDir::cleanPath(beside.filePath(QStringLiteral("../share/tavlin")));
}

}  // namespace tavlin::app
