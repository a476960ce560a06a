#pragma once

#include <QString>

namespace tavlin::app {

// The folder of the shipped files ("skin", "Font", "DefaultData", "Language"): beside the
// executable in a build tree, else the installed data folder. TAVLIN_DATA_DIR overrides it.
QString ShippedFilesFolder();

}  // namespace tavlin::app
