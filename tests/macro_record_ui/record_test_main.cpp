// The recording tests run the real window on a private X server, so that real keystrokes and clicks
// (sent with the XTest extension) reach it, and a second X client can check what the grab takes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "private_session.h"
#include "ui/controls/skin_image.h"
#include "ui/resource_index.h"
#include "ui/text_table.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  tavlin::testing::PrivateSession session;
  std::string error;
  if (!session.Start(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  QTemporaryDir data;
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  int status = 0;
  {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    tavlin::ui::Skin().Load(QStringLiteral(TAVLIN_SOURCE_DIR "/skin"));
    tavlin::ui::SetSkinImageRoot(tavlin::ui::Skin().SkinFolder());
    tavlin::ui::Texts().Load(QStringLiteral(TAVLIN_SOURCE_DIR "/data/Language/lan_en.xml"));
    status = RUN_ALL_TESTS();
  }
  return status;
}
