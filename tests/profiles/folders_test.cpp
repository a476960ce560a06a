/*
 * Checks where the per-user data root, the product folders, the program folder and the template
 * paths resolve, using a temporary home. DataFolders saves XDG_DATA_HOME and HOME, then points
 * XDG_DATA_HOME into the temporary folder so every created folder lands there. TearDown puts both
 * variables back, or unsets them if they were unset, so later tests see the original environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "files/storage.h"
#include "profiles/profile_list.h"
#include "temp_folder.h"

namespace tavlin::profiles {
namespace {

class DataFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both variables are saved before any change; HOME is only changed by the test that needs it.
    Save("XDG_DATA_HOME", savedXdg_);
    Save("HOME", savedHome_);
    setenv("XDG_DATA_HOME", (home_.path() / "data").c_str(), 1);
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", savedXdg_);
    Restore("HOME", savedHome_);
  }
  // Save leaves the optional empty when the variable is unset, so Restore unsets it instead of
  // setting it to an empty value.
  static void Save(const char* name, std::optional<std::string>& into) {
    if (const char* value = std::getenv(name)) into = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  testing::TempFolder home_;
  std::optional<std::string> savedXdg_, savedHome_;
};

// Asking for the root or a product folder also creates it; each product folder is its name
// directly under the root.
TEST_F(DataFolders, DataRootAndProductFoldersAreCreatedUnderXdgDataHome) {
  const auto root = home_.path() / "data" / "Corvanta";
  EXPECT_EQ(DataRoot(), root);
  EXPECT_TRUE(std::filesystem::is_directory(root));
  for (const char* product : {"keyboard", "mouse", "MousePad", "HD"}) {
    EXPECT_EQ(ProductFolder(product), root / product);
    EXPECT_TRUE(std::filesystem::is_directory(root / product)) << product;
  }
}

TEST_F(DataFolders, AProductsProfileListLivesInItsFolderAndUsesItsTemplate) {
  ProfileList list = ProfileList::ForProduct(2, "mouse");
  EXPECT_EQ(list.Folder(), home_.path() / "data" / "Corvanta" / "mouse");
  EXPECT_EQ(list.Template(), TemplatePath("mouse"));
  list.Initialise();
  EXPECT_TRUE(std::filesystem::exists(list.Folder() / "ProfileList.ini"));
  EXPECT_TRUE(std::filesystem::exists(list.CurrentProfilePath()));
}

// An empty or relative XDG_DATA_HOME is treated like an unset one, and the root falls back to
// HOME/.local/share.
TEST_F(DataFolders, WithoutXdgDataHomeTheRootIsUnderHome) {
  for (const char* xdg : {"", "relative/path"}) {
    setenv("XDG_DATA_HOME", xdg, 1);
    setenv("HOME", home_.path().c_str(), 1);
    EXPECT_EQ(DataRoot(), home_.path() / ".local" / "share" / "Corvanta") << xdg;
  }
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DataRoot(), home_.path() / ".local" / "share" / "Corvanta");
}

// A name that is empty, climbs up or holds a separator gives an empty path, and nothing is created
// outside the root.
TEST_F(DataFolders, AProductFolderNameThatLeavesTheRootGivesNoFolder) {
  for (const char* bad : {"", "..", "../escape", "a/b"}) EXPECT_TRUE(ProductFolder(bad).empty()) << bad;
  EXPECT_FALSE(std::filesystem::exists(home_.path() / "data" / "escape"));
}

TEST(ProgramFolders, TheBuildRunsInPlaceWithItsDefaultData) {
  const std::filesystem::path bin = std::filesystem::path(TAVLIN_BINARY_DIR) / "bin";
  EXPECT_EQ(std::filesystem::weakly_canonical(ProgramFolder()), std::filesystem::weakly_canonical(bin));
  EXPECT_EQ(std::filesystem::weakly_canonical(DefaultDataFolder()),
            std::filesystem::weakly_canonical(bin / "DefaultData"));
  EXPECT_EQ(TemplatePath("keyboard"), DefaultDataFolder() / "keyboard.Json");
  EXPECT_EQ(TemplatePath("HD"), DefaultDataFolder() / "HD.Json");
  // TemplatePath refuses a name that climbs out of the default data folder.
  EXPECT_TRUE(TemplatePath("../keyboard").empty());
}

// The data-directory variable moves the shipped folder and every template under it, while an empty
// value keeps the build's bin folder. The variable is unset at the end so other tests are
// unaffected.
TEST(ProgramFolders, TavlinDataDirMovesEveryShippedFileButAnEmptyOneDoesNot) {
  const std::filesystem::path bin = std::filesystem::path(TAVLIN_BINARY_DIR) / "bin";
  struct Case {
    const char* value;
    std::filesystem::path shipped;
  };
  for (const Case& c : {Case{"/opt/elsewhere/tavlin", "/opt/elsewhere/tavlin"}, Case{"", bin}}) {
    setenv("TAVLIN_DATA_DIR", c.value, 1);
    EXPECT_EQ(std::filesystem::weakly_canonical(ShippedDataFolder()),
              std::filesystem::weakly_canonical(c.shipped))
        << c.value;
    EXPECT_EQ(TemplatePath("mouse"), ShippedDataFolder() / "DefaultData" / "mouse.Json") << c.value;
  }
  unsetenv("TAVLIN_DATA_DIR");
}

}  // namespace
}  // namespace tavlin::profiles
