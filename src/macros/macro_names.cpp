/*
 * Compares and makes macro names: TrimBlanks cuts whitespace from both ends, SameName compares
 * with case folded for ASCII letters only, and FirstFreeDefaultName counts up from 1 until a
 * numbered default name matches no taken name under SameName.
 */
#include "macros/macro_names.h"

#include <algorithm>

#include "macros/macro_limits.h"

namespace tavlin::macros {
namespace {

// Only A to Z are folded; any other byte, such as part of a UTF-8 sequence, must match exactly.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view TrimBlanks(std::string_view name) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const size_t first = name.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // For "  ab " the first non-blank is at 2 and the last at 3, so the length is 3 - 2 + 1 = 2.
  return name.substr(first, name.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

std::string FirstFreeDefaultName(std::span<const std::string> taken) {
  // With n names taken, one of the numbers 1 ... n + 1 is free.
  for (size_t number = 1;; ++number) {
    std::string candidate = kDefaultNamePrefix + std::to_string(number);
    if (std::none_of(taken.begin(), taken.end(),
                     [&](const std::string& name) { return SameName(name, candidate); }))
      return candidate;
  }
}

}  // namespace tavlin::macros
