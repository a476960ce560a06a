// Reading the macro documents with a size bound, so a huge or hostile file is refused before it
// is read, and telling a missing file from one that is there but unusable.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace tavlin::macros {

enum class FileReading {
  kRead,      // the bytes parsed as JSON
  kMissing,   // no file, or an empty one: the document's defaults apply
  kTooLarge,  // above the bound: not read
  kNotJson,   // not a regular file, unreadable, or not JSON
};

struct JsonFile {
  FileReading reading = FileReading::kMissing;
  std::string bytes;     // what was read (empty unless kRead or kNotJson)
  Json::Value document;  // null unless kRead
};

JsonFile ReadBoundedJson(const std::filesystem::path& path, std::uintmax_t maxBytes);

// True when there is nothing at path, or an empty file.
bool NothingAt(const std::filesystem::path& path);

}  // namespace tavlin::macros
