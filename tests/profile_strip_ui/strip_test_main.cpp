/*
 * Runs the strip tests in a real QApplication on the offscreen platform unless one is set, with
 * the shipped skin and style loaded first.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "strip_fixture.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  tavlin::testing::LoadShippedSkinAndStyle();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
