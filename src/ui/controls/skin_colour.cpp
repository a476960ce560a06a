/*
 * Parses a skin colour after trimming and dropping one '#' or '0x' prefix: six hex digits gain a
 * full alpha byte ("102030" becomes 0xFF102030), eight are taken as given.
 */
#include "ui/controls/skin_colour.h"

namespace tavlin::ui {

std::optional<QRgb> ParseSkinColour(const QString& text) {
  QString digits = text.trimmed();
  if (digits.startsWith(QLatin1Char('#'))) {
    digits.remove(0, 1);
  } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    digits.remove(0, 2);
  }
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  bool ok = false;
  const uint value = digits.toUInt(&ok, 16);
  if (!ok) return std::nullopt;
  return digits.size() == 6 ? (value | 0xFF000000u) : value;
}

}  // namespace tavlin::ui
