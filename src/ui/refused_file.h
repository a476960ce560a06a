#pragma once
// The message for a file the program would not take: the language text of `key`, whose "%s"
// becomes the file's name (not its folder, which the user just chose and which may be long).

#include <QString>

namespace tavlin::ui {

QString RefusedFileText(const QString& key, const QString& path);

}  // namespace tavlin::ui
