// Scratch folders and file helpers for the profile data tests.
#pragma once

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/storage.h"

namespace tavlin::profiles::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("tavlin_profile_model_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parses JSON text written in a test (null when the text is not JSON).
inline Json::Value Parse(const std::string& text) {
  Json::Value value;
  Json::Reader reader;
  if (!reader.parse(text, value)) return Json::Value();
  return value;
}

// A profile file whose "Device"[0] is the given device document text.
inline void WriteProfile(const std::filesystem::path& path, const std::string& deviceJson) {
  WriteText(path, R"({"profilename":"p","profileUUID":"u","Device":[)" + deviceJson + "]}");
}

// A profile file in a scratch folder and the profile data object that reads and saves it.
template <typename ProfileData>
class ProfileFileTest : public ::testing::Test {
 protected:
  void Load(const std::string& deviceJson) {
    WriteProfile(profilePath, deviceJson);
    data.SetProfilePath(profilePath);
    data.Load(profilePath);
  }
  // The device document as saved on disk.
  Json::Value Saved() {
    data.Save();
    return ReadJson(profilePath)["Device"][0];
  }

  ScratchFolder folder;
  std::filesystem::path profilePath = folder / "profile.Json";
  ProfileData data;
};

}  // namespace tavlin::profiles::testing
