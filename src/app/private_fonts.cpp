/*
 * Registers the shipped font files with Qt's font database and keeps their ids so that Unload can
 * remove them, newest first.
 */
#include "app/private_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <array>

namespace tavlin::app {

namespace {
constexpr std::array<const char*, 4> kFontFiles{
    "Simplified_Chinese.ttf",
    "Ferrox-Regular.otf",
    "NotoSansThai-Regular.ttf",
    "NotoSansCJKtc-Regular.otf",
};
}  // namespace

int PrivateFonts::Load(const QString& fontFolder) {
  const QDir folder(fontFolder);
  for (const char* file : kFontFiles) {
    const QString path = folder.filePath(QString::fromLatin1(file));
    // Missing files are never tried; a failed add gives a negative id, which is not kept.
    if (!QFileInfo::exists(path)) continue;
    const int id = QFontDatabase::addApplicationFont(path);
    if (id >= 0) ids_.push_back(id);
  }
  // Counts every held id, so a second Load without Unload adds to the earlier total.
  return static_cast<int>(ids_.size());
}

void PrivateFonts::Unload() {
  for (auto it = ids_.rbegin(); it != ids_.rend(); ++it) QFontDatabase::removeApplicationFont(*it);
  ids_.clear();
}

}  // namespace tavlin::app
