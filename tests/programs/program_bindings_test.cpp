// The bindings file of a product folder: what is bound is what the file holds, a program is bound to one
// profile at a time, and a damaged file is kept aside rather than lost.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/storage.h"
#include "profiles/temp_folder.h"
#include "programs/program_bindings.h"

namespace tavlin::programs {
namespace {

using profiles::testing::ReadBytes;
using profiles::testing::TempFolder;
using profiles::testing::WriteBytes;

// Two profile identities; the tests bind programs to one or the other, and a program bound to one
// is never bound to both.
constexpr char kGame[] = "2026_01_02_03_04_05_006";
constexpr char kWork[] = "2026_01_02_03_04_05_007";

TEST(ProgramBindings, WhatIsBoundIsWhatTheFileHoldsAfterALoad) {
  TempFolder folder;
  ProgramBindings bindings(folder.path());
  ASSERT_TRUE(bindings.Load());
  EXPECT_TRUE(bindings.All().empty());
  // The padded, lower-case name is later matched by "Xonotic" and "XONOTIC", so names compare
  // trimmed and regardless of letter case.
  ASSERT_TRUE(bindings.Bind("  xonotic ", kGame));
  ASSERT_TRUE(bindings.Bind("steam_app_570", kGame));
  ASSERT_TRUE(bindings.Bind("org.gnome.TextEditor", kWork));
  // Bound again under another spelling: the program moves to the other profile.
  ASSERT_TRUE(bindings.Bind("Xonotic", kWork));

  // A second instance reading the same folder shows that each successful Bind has already written
  // the file.
  ProgramBindings read(folder.path());
  ASSERT_TRUE(read.Load());
  // Rebinding removed the first "xonotic" entry and appended the new spelling at the end, which is
  // why it comes last.
  EXPECT_EQ(read.All(), (std::vector<ProgramBinding>{
                            {"steam_app_570", kGame}, {"org.gnome.TextEditor", kWork}, {"Xonotic", kWork}}));
  EXPECT_EQ(read.ProgramsOf(kGame), std::vector<std::string>{"steam_app_570"});
  // The file holds a "bindings" array of objects with "program" and "profileUUID" members, in the
  // order All() returns.
  const Json::Value file = profiles::ReadJson(folder.path() / kBindingsFileName);
  EXPECT_EQ(file["bindings"][0]["program"].asString(), "steam_app_570");
  EXPECT_EQ(file["bindings"][0]["profileUUID"].asString(), kGame);

  // Unbind finds the entry whatever its case; ForgetProfile then drops every binding to kGame,
  // leaving only the editor's.
  ASSERT_TRUE(read.Unbind("XONOTIC"));
  ASSERT_TRUE(read.ForgetProfile(kGame));
  ProgramBindings after(folder.path());
  ASSERT_TRUE(after.Load());
  EXPECT_EQ(after.All(), (std::vector<ProgramBinding>{{"org.gnome.TextEditor", kWork}}));
}

TEST(ProgramBindings, BlankProgramsAndPathLikeProfilesAreRefused) {
  TempFolder folder;
  ProgramBindings bindings(folder.path());
  ASSERT_TRUE(bindings.Load());
  EXPECT_FALSE(bindings.Bind("   ", kGame));
  EXPECT_FALSE(bindings.Bind("game", "../escape"));
  // Refused binds leave no file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / kBindingsFileName));
}

TEST(ProgramBindings, NamesMatchAnyOfTheProgramsNamesInTheirPlainForm) {
  TempFolder folder;
  ProgramBindings bindings(folder.path());
  ASSERT_TRUE(bindings.Load());
  ASSERT_TRUE(bindings.Bind("XLogo", kGame));
  ASSERT_TRUE(bindings.Bind("org.example.Editor.desktop", kWork));
  ASSERT_TRUE(bindings.Bind("Witcher3.exe", kWork));
  struct Case {
    std::vector<std::string> names;
    std::optional<std::string> profile;
  };
  // The ".desktop" and ".exe" endings are dropped before comparing, so "witcher3" answers
  // "Witcher3.exe"; "xlog" shows that a prefix is no match, and no names match nothing.
  const Case cases[] = {
      {{"XLogo", "xlogo", "xlogo"}, kGame},
      {{"xlogo"}, kGame},
      {{"org.example.Editor"}, kWork},
      {{"witcher3"}, kWork},
      {{"XClock", "xclock"}, std::nullopt},
      {{"xlog"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bindings.ProfileFor(MakeProgramIdentity(c.names)), c.profile) << (c.names.empty() ? "" : c.names[0]);
}

TEST(ProgramBindings, ADamagedFileIsKeptAsideAndReadsAsNoBinding) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / kBindingsFileName;
  // Cut off mid-string, so it is not valid JSON.
  const std::string damaged = "{ \"bindings\": [ { \"program\": \"xon";
  WriteBytes(file, damaged);
  ProgramBindings bindings(folder.path());
  // Load reports failure but still leaves an empty, usable set: the Bind below succeeds and the
  // damaged bytes end up unchanged under the ".broken" name.
  EXPECT_FALSE(bindings.Load());
  EXPECT_TRUE(bindings.All().empty());
  ASSERT_TRUE(bindings.Bind("xonotic", kGame));
  EXPECT_EQ(ReadBytes(folder.path() / (std::string(kBindingsFileName) + ".broken")), damaged);
  ProgramBindings read(folder.path());
  ASSERT_TRUE(read.Load());
  EXPECT_EQ(read.All().size(), 1u);
}

TEST(ProgramBindings, ElementsThatAreNotBindingsAreLeftOutAlone) {
  TempFolder folder;
  // Only "b" has a string program and a profile identity without a slash; each other element is
  // skipped, and Load still succeeds.
  WriteBytes(folder.path() / kBindingsFileName,
             R"({"bindings": [ 3, {"program": "a"}, {"program": "b", "profileUUID": "2026_x"},
                               {"program": 4, "profileUUID": "p"}, {"program": "c", "profileUUID": "a/b"} ]})");
  ProgramBindings bindings(folder.path());
  EXPECT_TRUE(bindings.Load());
  EXPECT_EQ(bindings.All(), (std::vector<ProgramBinding>{{"b", "2026_x"}}));
}

}  // namespace
}  // namespace tavlin::programs
