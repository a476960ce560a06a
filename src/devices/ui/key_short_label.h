#pragma once
// The label a small key cap on a device picture can hold: each part's short form ("PgDn", "↓", "L")
// where the language table has one (its key followed by "_short"), else the part itself.

#include <QString>
#include <vector>

#include "macros/key_label.h"

namespace tavlin::devices {

QString ShortLabelText(const macros::KeyLabel& label, const std::vector<QString>& macroNames);

}  // namespace tavlin::devices
