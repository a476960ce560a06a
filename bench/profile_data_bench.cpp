// Loading and saving a keyboard profile (170 keys) the way a profile switch and a user change do.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "files/storage.h"
#include "products/keyboard/keyboard_profile_data.h"

namespace tavlin::profiles {
namespace {

class KeyboardProfileFiles {
 public:
  KeyboardProfileFiles() {
    folder_ = std::filesystem::temp_directory_path() / ("tavlin_profile_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    profile_ = folder_ / "profile.Json";
    data_.SetTemplatePath(TemplatePath("keyboard"));
    data_.SetProfilePath(profile_);
    data_.Load(profile_);  // completes the new profile from the shipped template
  }
  ~KeyboardProfileFiles() { std::filesystem::remove_all(folder_); }

  CKeyboardProfiledata& data() { return data_; }
  const std::filesystem::path& profile() const { return profile_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path profile_;
  CKeyboardProfiledata data_;
};

void BM_LoadKeyboardProfile(benchmark::State& state) {
  KeyboardProfileFiles files;
  for (auto _ : state) {
    files.data().Load(files.profile());
    benchmark::DoNotOptimize(files.data().GetKeyList());
    benchmark::DoNotOptimize(files.data().GetLightInfo());
    benchmark::DoNotOptimize(files.data().GetKeyboardSystem());
  }
}
BENCHMARK(BM_LoadKeyboardProfile)->Unit(benchmark::kMicrosecond);

// Includes the flush to disk that makes the replacement atomic, so the figure depends on the disk.
void BM_SaveKeyboardProfile(benchmark::State& state) {
  KeyboardProfileFiles files;
  LightInfoRecord light = files.data().GetLightInfo();
  for (auto _ : state) {
    light.red = static_cast<uint8_t>(light.red + 1);
    files.data().SetLightInfo(light);
    benchmark::DoNotOptimize(files.data().Save());
  }
}
BENCHMARK(BM_SaveKeyboardProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavlin::profiles
