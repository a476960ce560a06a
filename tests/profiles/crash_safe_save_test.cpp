// A profile save killed at any moment (SIGKILL, as a crash or a power cut of the program would end it)
// leaves the profile file holding either the document before the save or the one after it.

#include <gtest/gtest.h>
#include <json/value.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/storage.h"
#include "products/keyboard/keyboard_profile_data.h"
#include "temp_folder.h"

namespace tavlin::profiles::testing {
namespace {

// The two documents the child saves in turn differ in the red of their light.
constexpr int kRedA = 0x11;
constexpr int kRedB = 0x99;
constexpr int kKills = 40;

std::filesystem::path Template() {
  return std::filesystem::path(TAVLIN_SOURCE_DIR) / "data/DefaultData/keyboard.Json";
}

// Child: saves the profile over and over, alternating the two documents, and writes one byte to `ready`
// after each save. Never returns.
[[noreturn]] void SaveForever(const std::filesystem::path& profile, int ready) {
  CKeyboardProfiledata data;
  data.SetProfilePath(profile);
  data.Load(profile);
  for (unsigned n = 0;; ++n) {
    LightInfoRecord light = data.GetLightInfo();
    light.red = static_cast<uint8_t>(n % 2 ? kRedA : kRedB);
    data.SetLightInfo(light);
    if (!data.Save()) _exit(2);
    const char saved = 1;
    if (::write(ready, &saved, 1) != 1) _exit(3);
  }
}

// Lets the child finish `saves` saves and kills it at once, somewhere inside the next one.
void KillDuringSave(const std::filesystem::path& profile, int saves) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    SaveForever(profile, pipeFds[1]);
  }
  ::close(pipeFds[1]);
  char byte = 0;
  for (int i = 0; i < saves; ++i) ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1) << "the child stopped saving";
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
  ::close(pipeFds[0]);
}

TEST(CrashSafeSave, AKilledSaveLeavesTheOldOrTheNewDocument) {
  TempFolder folder;
  const auto profile = folder.path() / "2026_12_13_02_00_00_000.Json";
  Json::Value start = ReadJson(Template());
  ASSERT_TRUE(start.isObject());
  start["Device"][0]["LightInfo"]["Red"] = kRedA;
  ASSERT_TRUE(WriteJson(profile, start));
  const Json::Value unchanged = start["Device"][0]["SystemStages"];

  for (int kill = 0; kill < kKills; ++kill) {
    KillDuringSave(profile, 1 + kill % 3);
    const Json::Value document = ReadJson(profile);
    ASSERT_TRUE(document.isObject()) << "kill " << kill << " left a broken profile:\n"
                                     << ReadBytes(profile).substr(0, 200);
    const Json::Value& device = document["Device"][0];
    const int red = device["LightInfo"]["Red"].asInt();
    EXPECT_TRUE(red == kRedA || red == kRedB) << "kill " << kill << ": red " << red;
    EXPECT_EQ(device["SystemStages"], unchanged) << "kill " << kill;
  }

  // What the killed saves left behind goes at the next start; the profile stays.
  RemoveStaleTemporaries(folder.path());
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{profile.filename().string()});
}

TEST(CrashSafeSave, OnlyTheTemporariesOfGoneProgramsAreRemoved) {
  TempFolder folder;
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string ours = ".a.Json.tmp" + std::to_string(::getpid()) + "_4";
  const std::string theirs = ".a.Json.tmp" + std::to_string(gone) + "_0";
  // Names that only look alike are the user's.
  const std::vector<std::string> kept = {ours, "a.Json", "notes.tmp12_3", ".a.Json.tmpx_1", ".a.Json.tmp12_"};
  for (const std::string& name : kept) WriteFileAtomically(folder.path() / name, "x");
  WriteFileAtomically(folder.path() / theirs, "x");
  EXPECT_EQ(RemoveStaleTemporaries(folder.path()), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / theirs));
  for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(folder.path() / name)) << name;
  EXPECT_EQ(RemoveStaleTemporaries(folder.path() / "missing"), 0u);
}

}  // namespace
}  // namespace tavlin::profiles::testing
