#pragma once
// Pieces every fuzz target shares: a private folder for documents that are read from files, and a
// HID port that hands out reports cut from the fuzz input.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hid/hid_backend.h"

namespace tavlin::fuzz {

// A folder of this process, created once and emptied by each input that uses it. In memory when the
// system offers it: documents are written with a flush to disk, which would dominate every run.
inline std::filesystem::path ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ignored;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tavlin-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

inline std::filesystem::path FreshScratchFolder() {
  const std::filesystem::path folder = ScratchFolder();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  return folder;
}

inline void WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Reads the input front to back: a byte, or a run of bytes; past the end it yields zeros / nothing.
class InputCursor {
 public:
  explicit InputCursor(std::span<const uint8_t> input) : input_(input) {}
  uint8_t Byte() { return at_ < input_.size() ? input_[at_++] : 0; }
  std::span<const uint8_t> Take(size_t n) {
    n = std::min(n, input_.size() - at_);
    auto run = input_.subspan(at_, n);
    at_ += n;
    return run;
  }
  std::span<const uint8_t> Rest() { return Take(input_.size() - at_); }
  bool Done() const { return at_ >= input_.size(); }

 private:
  std::span<const uint8_t> input_;
  size_t at_ = 0;
};

// A node whose input reports come from the fuzz input: each read takes a length byte and that many
// bytes (the length taken modulo 65, so 0..64); a length of 0, or the end of the input, is silence
// and the read times out at once. Writes always succeed.
class InputPort : public hid::HidPort {
 public:
  explicit InputPort(std::span<const uint8_t> input) : cursor_(input) {}

  hid::IoResult Read(std::span<uint8_t> buffer, std::optional<std::chrono::milliseconds>) override {
    if (cancelled_) return {hid::IoStatus::Cancelled, 0};
    const size_t length = cursor_.Byte() % 65u;
    const auto report = cursor_.Take(length);
    if (report.empty()) return {hid::IoStatus::TimedOut, 0};
    const size_t copied = std::min(report.size(), buffer.size());
    std::copy_n(report.begin(), copied, buffer.begin());
    return {hid::IoStatus::Ok, copied};
  }
  hid::IoResult Write(std::span<const uint8_t> report, std::chrono::milliseconds) override {
    if (cancelled_) return {hid::IoStatus::Cancelled, 0};
    return {hid::IoStatus::Ok, report.size()};
  }
  void Cancel() override { cancelled_ = true; }

 private:
  InputCursor cursor_;
  bool cancelled_ = false;
};

}  // namespace tavlin::fuzz
