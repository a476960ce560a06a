#pragma once
// Colours as the layouts write them: "#AARRGGBB", "#RRGGBB", "0xAARRGGBB" or bare hex digits.

#include <QRgb>
#include <QString>
#include <optional>

namespace tavlin::ui {

// Six digits are an opaque colour; eight carry alpha first. Anything else is not a colour.
std::optional<QRgb> ParseSkinColour(const QString& text);

}  // namespace tavlin::ui
