/*
 * Reads report descriptor files as raw bytes from the hid-descriptors folder under
 * TAVLIN_TEST_DATA_DIR, which the build must define.
 */
#pragma once

// Report descriptors from the test data folder.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavlin::hid::testing {

inline std::string DescriptorDir() { return std::string(TAVLIN_TEST_DATA_DIR) + "/hid-descriptors/"; }

inline std::vector<uint8_t> ReadDescriptorFile(const std::string& name) {
  std::ifstream in(DescriptorDir() + name, std::ios::binary);
  // A missing or unreadable file yields an empty vector, not an error.
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace tavlin::hid::testing
