#pragma once

#include <QString>

namespace tavlin::app {

// The folder of the shipped files ("skin", "Font", "DefaultData", "Language"): the same folder the
// core reads its templates from (profiles::ShippedDataFolder), so the shell and the core never disagree.
QString ShippedFilesFolder();

}  // namespace tavlin::app
