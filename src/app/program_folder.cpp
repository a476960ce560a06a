/*
 * Converts the core's shipped data folder path into a QString.
 */
#include "app/program_folder.h"

#include <QFile>

#include "files/storage.h"

namespace tavlin::app {

QString ShippedFilesFolder() { return QFile::decodeName(profiles::ShippedDataFolder().c_str()); }

}  // namespace tavlin::app
