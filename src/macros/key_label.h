// The label of a key button: the names of what the key's record does, as text keys.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "macros/key_record.h"

namespace tavlin::macros {

struct KeyLabel {
  enum class Kind {
    kTexts,      // the translations of textKeys joined by "+" (none: an empty label)
    kMacroName,  // the name of macro `macro`
    kUnchanged,  // the button keeps the label it has
  };
  Kind kind = Kind::kTexts;
  std::vector<std::string_view> textKeys;
  int macro = -1;

  bool operator==(const KeyLabel&) const = default;
};

// `mouse` is true for a mouse's keys (shooting-assist sequences exist only there); `macroCount` is
// the number of macros in the list.
KeyLabel AssignmentLabel(const KeyRecord& record, bool mouse, std::size_t macroCount);

}  // namespace tavlin::macros
