/*
 * Looks up a notification's type and sender name in a route table and returns the first matching
 * row's action, plus the family index for prefix rows.
 */
#include "app/route_table.h"

#include "files/storage.h"

namespace tavlin::app {

namespace {
QLatin1String Latin(std::string_view text) {
  return QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<int> Matches(const Route& row, const QString& name) {
  switch (row.match) {
    // Matches any name, even an empty one, with index 0.
    case NameMatch::kAny:
      return 0;
    case NameMatch::kExact:
      return name == Latin(row.name) ? std::optional<int>(0) : std::nullopt;
    case NameMatch::kNoCase:
      return name.compare(Latin(row.name), Qt::CaseInsensitive) == 0 ? std::optional<int>(0) : std::nullopt;
    case NameMatch::kPrefix: {
      // Uses the core's numbered-name split; the split prefix must equal the row's name ignoring
      // case, and its number becomes the index.
      const auto family = profiles::SplitNumberedName(name.toStdString());
      if (!family ||
          QString::fromStdString(family->first).compare(Latin(row.name), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
      }
      return family->second;
    }
  }
  // Reached only for a NameMatch value outside the enum.
  return std::nullopt;
}
}  // namespace

std::optional<RouteMatch> FindRoute(std::span<const Route> routes, const QString& type, const QString& name) {
  for (const Route& row : routes) {
    // Types compare case-sensitively; rows of any other type are skipped.
    if (type != Latin(row.type)) continue;
    if (const auto index = Matches(row, name)) return RouteMatch{row.action, *index};
  }
  return std::nullopt;
}

}  // namespace tavlin::app
