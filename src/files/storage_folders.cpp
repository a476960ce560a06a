// Where the program's files live: shipped defaults beside the executable (or installed), the
// user's documents under the XDG data folder.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "files/storage.h"

// The installed data folder as seen from the installed executables' folder.
#ifndef TAVLIN_DATA_FROM_BINDIR
#define TAVLIN_DATA_FROM_BINDIR "../share/tavlin"
#endif

namespace tavlin::profiles {
namespace {

constexpr std::string_view kDataRootName = "Corvanta";
constexpr std::string_view kDefaultDataName = "DefaultData";

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    return user->pw_dir;
  }
  return {};
}

// XDG: a relative $XDG_DATA_HOME is invalid and ignored.
std::filesystem::path UserDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') return xdg;
  return HomeFolder() / ".local" / "share";
}

std::filesystem::path Created(std::filesystem::path folder) {
  std::error_code ignored;  // a folder that cannot be made shows up later as files that read as missing
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

}  // namespace

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path(error);
  return executable.parent_path();
}

std::filesystem::path ShippedDataFolder() {
  if (const char* overridden = std::getenv("TAVLIN_DATA_DIR"); overridden != nullptr && *overridden != '\0')
    return overridden;
  const std::filesystem::path program = ProgramFolder();
  std::error_code error;
  if (std::filesystem::is_directory(program / kDefaultDataName, error)) return program;
  return (program / TAVLIN_DATA_FROM_BINDIR).lexically_normal();
}

std::filesystem::path DefaultDataFolder() { return ShippedDataFolder() / kDefaultDataName; }

std::filesystem::path DataRoot() { return Created(UserDataFolder() / kDataRootName); }

std::filesystem::path ProductFolder(std::string_view folderName) {
  if (!IsPlainFileName(folderName)) return {};
  return Created(DataRoot() / folderName);
}

std::filesystem::path TemplatePath(std::string_view folderName) {
  if (!IsPlainFileName(folderName)) return {};
  return DefaultDataFolder() / (std::string(folderName) + ".Json");
}

}  // namespace tavlin::profiles
