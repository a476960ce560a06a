// Cost of saving and loading a keyboard-sized profile: every user change saves the profile, so a
// save (styled text, temporary file, fsync, rename) must stay well below a frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "files/storage.h"

namespace {

// The profile has 170 keys, each with an assignment and a default, and three colour groups per
// key, so 510 colour entries. Red stays at 0..169 and green at 86..255, because key stays below
// 170.
Json::Value KeyboardSizedProfile() {
  Json::Value profile;
  profile["profilename"] = "profile1";
  profile["profileUUID"] = "2024_03_05_14_07_09_042";
  Json::Value& device = profile["Device"][0];
  for (int key = 0; key < 170; ++key) {
    device["KeyList"][key]["Assignment"] = 0x200000 + key;
    device["KeyList"][key]["DefaultAssignment"] = 0x200000 + key;
    for (int group = 0; group < 3; ++group) {
      Json::Value& colour = device["CustomLightMode"]["LightColorInfo"][group][key];
      colour["Red"] = key;
      colour["Green"] = 255 - key;
      colour["Blue"] = group * 80;
      colour["Alpha"] = 255;
    }
  }
  device["LightInfo"]["SelectItem"] = 5;
  return profile;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp fills in the XXXXXX of the buffer in place. If it fails, path_ stays empty, and a
    // file name joined onto it is relative to the working directory.
    std::string pattern = (std::filesystem::temp_directory_path() / "tavlin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void BM_WriteJsonProfile(benchmark::State& state) {
  ScratchFolder folder;
  const Json::Value profile = KeyboardSizedProfile();
  const auto path = folder.path() / "profile.Json";
  for (auto _ : state) benchmark::DoNotOptimize(tavlin::profiles::WriteJson(path, profile));
  // The byte count is the size of the file after the last write, multiplied by the number of
  // iterations.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}
// Real time is used because the save's fsync and rename wait on the disk, which process CPU time
// would not show.
BENCHMARK(BM_WriteJsonProfile)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ReadJsonProfile(benchmark::State& state) {
  ScratchFolder folder;
  const auto path = folder.path() / "profile.Json";
  // The file is written once, outside the timing, and each iteration reads that same file.
  tavlin::profiles::WriteJson(path, KeyboardSizedProfile());
  for (auto _ : state) benchmark::DoNotOptimize(tavlin::profiles::ReadJson(path));
}
BENCHMARK(BM_ReadJsonProfile)->Unit(benchmark::kMicrosecond);

void BM_StyledTextProfile(benchmark::State& state) {
  const Json::Value profile = KeyboardSizedProfile();
  // Formats the text without any file work, which separates the cost of the styled text from the
  // cost of a save.
  for (auto _ : state) benchmark::DoNotOptimize(tavlin::profiles::StyledText(profile));
}
BENCHMARK(BM_StyledTextProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
