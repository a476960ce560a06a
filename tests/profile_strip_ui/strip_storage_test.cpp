// A product folder the file system will not let us use: the strip opens all the same, tells the
// user where the profiles cannot be kept, and every button stays harmless.
#include <QCoreApplication>

#include "files/storage.h"
#include "strip_fixture.h"

namespace tavlin::testing {
namespace {

class StripStorageTest : public StripTest {
 protected:
  // The product folder becomes a link to itself: every path below it fails with ELOOP.
  void LoopFolder() {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_symlink(folder_.filename(), folder_);
  }
  // The product folder becomes a link to a real folder, so that a test can break it later.
  void LinkFolder() {
    const std::filesystem::path real = temp_.path() / "real";
    std::filesystem::create_directory(real);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory_symlink(real, folder_);
  }
  // The one message told: translated words that name the folder.
  void ExpectToldAboutTheFolder() {
    ASSERT_EQ(prompts_.told.size(), 1u);
    const auto& [text, isKey] = prompts_.told[0];
    EXPECT_FALSE(isKey);
    EXPECT_TRUE(text.contains(QString::fromStdString(folder_.string()))) << text.toStdString();
    EXPECT_FALSE(text.startsWith(QStringLiteral("message_text_"))) << text.toStdString();
    prompts_.told.clear();
  }
};

TEST_F(StripStorageTest, AFolderThatCannotBeUsedAtStartIsToldAndTheStripStaysHarmless) {
  LoopFolder();
  Open();
  QCoreApplication::sendPostedEvents();  // told once the page is built, not while it is
  ExpectToldAboutTheFolder();
  EXPECT_EQ(ComboTexts(), QStringList{});
  EXPECT_EQ(strip_->GetCurrentUUID(), "");
  for (const char* button : {"device_add_btn", "device_copy_btn", "device_sub_btn", "device_reset_btn",
                             "device_import_btn", "device_export_btn"}) {
    Click(button);
  }
  TypeName(QStringLiteral("Work"));
  Click("device_profile_edit_save_btn");
  EXPECT_EQ(ComboTexts(), QStringList{});
  EXPECT_TRUE(device_->calls.empty());
  EXPECT_EQ(prompts_.dialogsOpened, 0);
}

TEST_F(StripStorageTest, NewProfilesThatCannotBeMadeAreToldAndListNothing) {
  LinkFolder();
  Seed({"Game"});
  Open();
  const std::filesystem::path source = temp_.path() / "Work.json";
  profiles::testing::WriteBytes(source, R"({"profilename":"w","profileUUID":"x"})");
  prompts_.importAnswer = QString::fromStdString(source.string());
  std::filesystem::remove(folder_);
  std::filesystem::create_symlink(folder_.filename(), folder_);

  for (const char* button : {"device_add_btn", "device_copy_btn", "device_import_btn"}) {
    Click(button);
    ExpectToldAboutTheFolder();
    EXPECT_EQ(ComboTexts(), QStringList{"Game"}) << button;
  }
  EXPECT_EQ(strip_->GetCurrentUUID(), "id0");
  EXPECT_TRUE(device_->calls.empty());
}

}  // namespace
}  // namespace tavlin::testing
