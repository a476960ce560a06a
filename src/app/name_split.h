#pragma once

#include <QString>
#include <optional>

namespace tavlin::app {

// A member of a control family: "DPI_slider_3" is prefix "DPI_slider_" and index 3.
struct FamilyName {
  QString prefix;  // keeps the trailing underscore
  int index = 0;
};

// Splits `name` at its last underscore. A name without an underscore, or whose rest is not
// a decimal number, belongs to no family.
std::optional<FamilyName> SplitName(const QString& name);

}  // namespace tavlin::app
