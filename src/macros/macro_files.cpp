/*
 * Reads a JSON file under a byte bound and sorts the outcome into FileReading. NothingAt tells an
 * absent or empty file apart. ReadBoundedJson checks the type and size before reading, checks the
 * size again after reading, and only then parses.
 */
#include "macros/macro_files.h"

#include <json/reader.h>

#include <exception>

#include "files/storage.h"

namespace tavlin::macros {
namespace {

bool Parse(const std::string& bytes, Json::Value& document) {
  try {
    Json::Reader reader;
    return reader.parse(bytes.data(), bytes.data() + bytes.size(), document, false);
  } catch (const std::exception&) {  // the reader throws on absurdly deep nesting
    return false;
  }
}

}  // namespace

bool NothingAt(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return true;
  // symlink_status does not follow a link, so a link at path is never counted as not found here.
  if (error || !std::filesystem::is_regular_file(path, error)) return false;
  return std::filesystem::file_size(path, error) == 0 && !error;
}

JsonFile ReadBoundedJson(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  JsonFile file;
  if (NothingAt(path)) return file;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    file.reading = FileReading::kNotJson;
    return file;
  }
  // A 5 MB file under a 4 MB bound is kTooLarge without its bytes being read; a size that cannot
  // be taken is kNotJson.
  if (std::filesystem::file_size(path, error) > maxBytes || error) {
    file.reading = error ? FileReading::kNotJson : FileReading::kTooLarge;
    return file;
  }
  file.bytes = profiles::ReadTextFile(path);
  // It may have grown since it was measured.
  if (file.bytes.size() > maxBytes) {
    file.bytes.clear();
    file.reading = FileReading::kTooLarge;
    return file;
  }
  file.reading =
      !file.bytes.empty() && Parse(file.bytes, file.document) ? FileReading::kRead : FileReading::kNotJson;
  // Keeps document null after a failed parse, as JsonFile promises.
  if (file.reading != FileReading::kRead) file.document = Json::Value();
  return file;
}

}  // namespace tavlin::macros
