/*
 * Test entry point for the key assignment page tests: it starts a Qt application, loads the skin
 * and English texts from the source tree, registers the page, then runs every gtest case.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "macros/ui/key_set_control.h"
#include "ui/resource_index.h"
#include "ui/text_table.h"

int main(int argc, char** argv) {
  // Keeps any platform the environment already names and falls back to offscreen, so the tests run
  // without a display.
  qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  tavlin::ui::Skin().Load(QStringLiteral(TAVLIN_SOURCE_DIR "/skin"));
  tavlin::ui::Texts().Load(QStringLiteral(TAVLIN_SOURCE_DIR "/data/Language/lan_en.xml"));
  tavlin::macros::RegisterKeySetPage();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
