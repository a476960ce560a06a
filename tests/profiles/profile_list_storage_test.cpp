// A product folder the file system will not let us use: the list gives up and says so, and
// nothing waits forever for a free identity.
#include "profile_list_fixture.h"

namespace tavlin::profiles {
namespace {

using Names = std::vector<std::string>;

class UnusableFolder : public testing::ProfileFolder {
 public:
  // Replaces the product folder by a link to itself: every path below it fails with ELOOP.
  void MakeFolderALoop() {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_symlink(folder_.filename(), folder_);
  }
  // Replaces the product folder by a regular file.
  void MakeFolderAFile() {
    std::filesystem::remove_all(folder_);
    testing::WriteBytes(folder_, "not a folder");
  }
  // A real folder whose path leaves no room for a file name below it (ENAMETOOLONG).
  void MakeFolderTooDeep() {
    constexpr size_t kFolderLength = 4080;  // PATH_MAX is 4096; "/ProfileList.ini" and identities pass it
    constexpr size_t kStep = 150;
    std::filesystem::path deep = temp_.path();
    while (deep.native().size() + 1 + kStep <= kFolderLength - 60) deep /= std::string(kStep, 'd');
    deep /= std::string(kFolderLength - deep.native().size() - 1, 'e');
    ASSERT_EQ(deep.native().size(), kFolderLength);
    std::filesystem::create_directories(deep);
    folder_ = deep;
  }
};

struct FolderCase {
  const char* label;
  void (UnusableFolder::*make)();
};

const FolderCase kFolderCases[] = {
    {"a file", &UnusableFolder::MakeFolderAFile},
    {"a link to itself", &UnusableFolder::MakeFolderALoop},
    {"too deep for any file name", &UnusableFolder::MakeFolderTooDeep},
};

TEST_F(UnusableFolder, StartGivesUpWithNoProfileAndSaysWhy) {
  const std::filesystem::path original = folder_;
  for (const FolderCase& c : kFolderCases) {
    folder_ = original;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
    (this->*c.make)();
    ProfileList list(kKeyboard, folder_, templatePath_);
    list.SetClock([this] { return start_; });
    EXPECT_FALSE(list.Initialise()) << c.label;
    EXPECT_TRUE(list.StorageFailed()) << c.label;
    EXPECT_EQ(list.Names(), Names{}) << c.label;
    EXPECT_EQ(list.SelectedIndex(), -1) << c.label;
    EXPECT_EQ(list.CurrentIdentity(), "") << c.label;
    EXPECT_TRUE(list.CurrentProfilePath().empty()) << c.label;
    // Nothing is listed, so nothing can be changed either.
    EXPECT_FALSE(list.CreateProfile()) << c.label;
    EXPECT_FALSE(list.CopyProfile()) << c.label;
    EXPECT_EQ(list.Names(), Names{}) << c.label;
    std::filesystem::remove_all(folder_);
  }
}

TEST_F(UnusableFolder, NewProfilesGiveUpWhileTheFolderCannotBeSearched) {
  const std::filesystem::path real = temp_.path() / "real";
  std::filesystem::rename(folder_, real);
  std::filesystem::create_directory_symlink(real, folder_);
  Seed({{"one", "a"}});
  auto list = Open();
  ASSERT_EQ(list->Names(), Names{"one"});
  const std::filesystem::path source = temp_.path() / "Work.json";
  WriteJson(source, testing::Parse(R"({"profilename":"w","profileUUID":"x"})"));

  std::filesystem::remove(folder_);
  std::filesystem::create_symlink(folder_.filename(), folder_);
  EXPECT_FALSE(list->CreateProfile());
  EXPECT_TRUE(list->StorageFailed());
  EXPECT_FALSE(list->CopyProfile());
  EXPECT_TRUE(list->StorageFailed());
  EXPECT_FALSE(list->ImportProfile(source));
  EXPECT_TRUE(list->StorageFailed());
  EXPECT_EQ(list->Names(), Names{"one"});
  EXPECT_EQ(list->CurrentIdentity(), "a");

  // Once the folder can be used again, so can the list.
  std::filesystem::remove(folder_);
  std::filesystem::create_directory_symlink(real, folder_);
  EXPECT_TRUE(list->CreateProfile());
  EXPECT_FALSE(list->StorageFailed());
  EXPECT_EQ(StoredNames(), (Names{"one", "profile1"}));
}

}  // namespace
}  // namespace tavlin::profiles
