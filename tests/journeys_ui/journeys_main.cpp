#include <gtest/gtest.h>

#include <QApplication>

#include "ui/controls/skin_image.h"
#include "ui/resource_index.h"
#include "ui/text_table.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  // The program's names: what it keeps in QSettings' own place lands in the run's "Corvanta/tavlin.conf".
  QApplication::setApplicationName(QStringLiteral("tavlin"));
  QApplication::setOrganizationName(QStringLiteral("Corvanta"));
  // The shipped skin and texts, as the program loads them.
  tavlin::ui::Skin().Load(QStringLiteral(TAVLIN_SOURCE_DIR "/skin"));
  tavlin::ui::SetSkinImageRoot(tavlin::ui::Skin().SkinFolder());
  tavlin::ui::Texts().Load(QStringLiteral(TAVLIN_SOURCE_DIR "/data/Language/lan_en.xml"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
