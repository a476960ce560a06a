/*
 * Looks up a layout tag in kTagTable by a case-insensitive linear scan and returns the first
 * matching row, so table order decides between tags that differ only in letter case.
 */
#include "ui/tag_table.h"

#include <algorithm>
#include <cctype>

namespace tavlin::ui {

namespace {
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

const TagRow* FindTag(std::string_view tag) {
  const auto it = std::find_if(kTagTable.begin(), kTagTable.end(),
                               [tag](const TagRow& row) { return EqualNoCase(row.tag, tag); });
  return it == kTagTable.end() ? nullptr : &*it;
}

}  // namespace tavlin::ui
