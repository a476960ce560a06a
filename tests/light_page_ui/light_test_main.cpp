/*
 * Runs the light page tests inside a Qt application, using the offscreen platform unless
 * QT_QPA_PLATFORM is already set. Before any test runs, it loads the shipped skin, the English
 * texts and the style sheet, and registers the light page controls.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

#include "lighting/ui/light_control.h"
#include "ui/resource_index.h"
#include "ui/scale.h"
#include "ui/text_table.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  // The shipped skin, texts and style sheet, as the program loads them.
  tavlin::ui::Skin().Load(QStringLiteral(TAVLIN_SOURCE_DIR "/skin"));
  tavlin::ui::Texts().Load(QStringLiteral(TAVLIN_SOURCE_DIR "/data/Language/lan_en.xml"));
  QFile sheet(tavlin::ui::Skin().ResolveFile(QStringLiteral("style.qss")));
  if (sheet.open(QIODevice::ReadOnly)) {
    QString text = QString::fromUtf8(sheet.readAll());
    // Each relative url(" in the sheet gets the skin folder prepended so that its images resolve.
    text.replace(QStringLiteral("url(\""), QStringLiteral("url(\"") + tavlin::ui::Skin().SkinFolder() + '/');
    tavlin::ui::SetBaseStyleSheet(text);
  }
  tavlin::lighting::RegisterLightPageControls();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
