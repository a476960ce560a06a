/*
 * Saves and reads the remembered background in an INI file under three keys. Write stores the flag
 * and the picture, and either sets or removes the colour. ReadSkinChoice turns only a complete
 * picture entry or a complete colour entry back into a choice.
 */
#include "app/skin_choice.h"

#include <QSettings>

namespace tavlin::app {

namespace {
constexpr char kFlags[] = "SKINIMAGE/FLAGS";
constexpr char kImage[] = "SKINIMAGE/IMAGE";
constexpr char kColour[] = "SKINIMAGE/COLOR";
constexpr char kPictureFlag[] = "1";
constexpr char kResetFlag[] = "0";
constexpr char kColourFlag[] = "2";

// An empty file name writes nothing. sync writes the values to disk at once.
void Write(const QString& iniFile, const char* flag, const QString& image, const QString& colour) {
  if (iniFile.isEmpty()) return;
  QSettings ini(iniFile, QSettings::IniFormat);
  ini.setValue(QLatin1String(kFlags), QLatin1String(flag));
  ini.setValue(QLatin1String(kImage), image);
  if (colour.isEmpty())
    ini.remove(QLatin1String(kColour));
  else
    ini.setValue(QLatin1String(kColour), colour);
  ini.sync();
}
}  // namespace

void SaveSkinChoice(const QString& iniFile, const ui::SkinChangedParam& choice) {
  if (choice.isColour)
    return Write(iniFile, kColourFlag, QString(),
                 QStringLiteral("#%1").arg(choice.colour, 8, 16, QLatin1Char('0')).toUpper());
  Write(iniFile, kPictureFlag, choice.picture, QString());
}

void SaveSkinReset(const QString& iniFile) {
  Write(iniFile, kResetFlag, QLatin1String(kDefaultBackground), QString());
}

std::optional<ui::SkinChangedParam> ReadSkinChoice(const QString& iniFile) {
  if (iniFile.isEmpty()) return std::nullopt;
  const QSettings ini(iniFile, QSettings::IniFormat);
  if (ini.status() != QSettings::NoError) return std::nullopt;
  const QString flag = ini.value(QLatin1String(kFlags)).toString();
  if (flag == QLatin1String(kPictureFlag)) {
    const QString picture = ini.value(QLatin1String(kImage)).toString();
    if (picture.isEmpty()) return std::nullopt;
    return ui::SkinChangedParam{false, 0, picture};
  }
  if (flag == QLatin1String(kColourFlag)) {
    const QString text = ini.value(QLatin1String(kColour)).toString();
    bool ok = false;
    // The text must be '#' plus exactly eight hex digits. "#0000001A" passes; "#FFF" parses but
    // fails the length check of 9; text without '#' leaves ok false.
    const quint32 colour = text.startsWith(QLatin1Char('#')) ? text.mid(1).toUInt(&ok, 16) : 0;
    if (!ok || text.size() != 9) return std::nullopt;
    return ui::SkinChangedParam{true, colour, QString()};
  }
  // Flag "0" (reset), a missing flag or any other value gives nothing.
  return std::nullopt;
}

}  // namespace tavlin::app
