/*
 * Translates the key and replaces each %s with the file name, so /data/in/a.bin gives a.bin.
 */
#include "ui/refused_file.h"

#include <QFileInfo>

#include "ui/text_table.h"

namespace tavlin::ui {

QString RefusedFileText(const QString& key, const QString& path) {
  QString text = Texts().Translate(key);
  text.replace(QStringLiteral("%s"), QFileInfo(path).fileName());
  return text;
}

}  // namespace tavlin::ui
