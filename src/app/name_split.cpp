/*
 * Splits a control name into its prefix, through the last underscore, and its decimal suffix.
 */
#include "app/name_split.h"

namespace tavlin::app {

std::optional<FamilyName> SplitName(const QString& name) {
  const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
  if (cut < 0) return std::nullopt;
  const QStringView rest = QStringView(name).mid(cut + 1);
  // At most nine digits keep toInt within int; "x_" and "x_1234567890" both fail.
  if (rest.isEmpty() || rest.size() > 9) return std::nullopt;
  for (QChar c : rest)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  return FamilyName{name.left(cut + 1), rest.toInt()};
}

}  // namespace tavlin::app
