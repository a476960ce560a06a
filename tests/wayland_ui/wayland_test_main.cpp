#include <gtest/gtest.h>

#include <QCoreApplication>

// The tests talk to the program over the session bus and read the compositor: no window of their own.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
