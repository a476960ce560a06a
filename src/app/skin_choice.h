#pragma once

#include <QString>
#include <optional>

#include "ui/skin_observer.h"

namespace tavlin::app {

// The background the user chose, kept in "main.ini" (section "SKINIMAGE"): "FLAGS" "1" and
// "IMAGE" for a picture, "0" and the default picture after a reset, "2" and "COLOR"
// (#AARRGGBB) for a plain colour.
inline constexpr char kDefaultBackground[] = "common/background.png";

void SaveSkinChoice(const QString& iniFile, const ui::SkinChangedParam& choice);
void SaveSkinReset(const QString& iniFile);
// The remembered background; nothing when none was chosen, it was reset, or the file is
// missing or unreadable (the layout's own background stays).
std::optional<ui::SkinChangedParam> ReadSkinChoice(const QString& iniFile);

}  // namespace tavlin::app
