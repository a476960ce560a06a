/*
 * Creates the test program's one QApplication in a googletest global environment before the first
 * test, and deletes it after the last.
 */
#include "qt_test_app.h"

#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static, because QApplication keeps using argc and argv while it exists.
    static int argc = 1;
    static char name[] = "ui_controls_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
