#include "app/program_skin.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "ui/controls/skin_image.h"
#include "ui/resource_index.h"
#include "ui/scale.h"
#include "ui/text_table.h"

namespace tavlin::app {

void LoadProgramSkin(const QString& shippedFolder) {
  ui::Skin().Load(QDir(shippedFolder).filePath(QStringLiteral("skin")));
  ui::SetSkinImageRoot(ui::Skin().SkinFolder());
  ui::Texts().Load(QDir(shippedFolder).filePath(QStringLiteral("Language/lan_en.xml")));
  QFile sheet(ui::Skin().ResolveFile(QStringLiteral("style.qss")));
  if (!sheet.open(QIODevice::ReadOnly)) return;
  // Images in the sheet are skin-relative.
  QString text = QString::fromUtf8(sheet.readAll());
  text.replace(QStringLiteral("url(\""),
               QStringLiteral("url(\"") + ui::Skin().SkinFolder() + QLatin1Char('/'));
  // The window takes the scale of the screen it opens on: the sheet is set at that scale from the start.
  ui::SetBaseStyleSheet(text, ui::FitScale(QGuiApplication::primaryScreen()));
}

}  // namespace tavlin::app
