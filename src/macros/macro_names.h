// How macro names are compared and made.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tavlin::macros {

// Blanks (space, tab, line ends) removed at both ends.
std::string_view TrimBlanks(std::string_view name);

// Letter case is ignored for ASCII letters, as for profile names.
bool SameName(std::string_view a, std::string_view b);

// "macro_1", "macro_2" ...: the first number whose name no entry of `taken` has; a number freed by
// a deletion is used again.
std::string FirstFreeDefaultName(std::span<const std::string> taken);

}  // namespace tavlin::macros
