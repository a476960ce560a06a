/*
 * Reads process names from Linux /proc. ProcessNames gives a process's command name and executable
 * file name, and RunningPrograms lists the executable names of the current user's processes,
 * sorted and without duplicates.
 */
#include "programs/process_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tavlin::programs {

namespace {
std::filesystem::path ProcFolder(pid_t pid) { return std::filesystem::path("/proc") / std::to_string(pid); }

std::string CommandName(pid_t pid) {
  std::ifstream in(ProcFolder(pid) / "comm");
  std::string name;
  // The comm file holds a single line, and getline drops its newline; a missing file leaves the
  // name empty.
  std::getline(in, name);
  return name;
}

std::string ExecutableName(pid_t pid) {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink(ProcFolder(pid) / "exe", error);
  // An unreadable link gives an empty name, which callers skip.
  if (error) return {};
  std::string name = exe.filename().string();
  // A program replaced while it runs still points at its old file.
  constexpr std::string_view kDeleted = " (deleted)";
  if (name.ends_with(kDeleted)) name.resize(name.size() - kDeleted.size());
  return name;
}

bool Ours(const std::filesystem::path& folder) {
  struct stat info {};
  // A folder whose stat fails counts as not ours; otherwise its owner is compared with the real
  // user id.
  return ::stat(folder.c_str(), &info) == 0 && info.st_uid == ::getuid();
}
}  // namespace

std::vector<std::string> ProcessNames(pid_t pid) {
  std::vector<std::string> names;
  // A pid of zero or below gives an empty list.
  if (pid <= 0) return names;
  if (std::string comm = CommandName(pid); !comm.empty()) names.push_back(std::move(comm));
  if (std::string exe = ExecutableName(pid); !exe.empty()) names.push_back(std::move(exe));
  return names;
}

std::vector<std::string> RunningPrograms() {
  std::vector<std::string> programs;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only all-digit entries are processes; entries such as "self" are skipped, so stol always
    // sees digits.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    if (!Ours(entry.path())) continue;
    // Kernel threads and processes of others have no executable to read.
    if (std::string exe = ExecutableName(static_cast<pid_t>(std::stol(name))); !exe.empty())
      programs.push_back(std::move(exe));
  }
  // Sorting comes first because unique only removes adjacent duplicates.
  std::sort(programs.begin(), programs.end());
  programs.erase(std::unique(programs.begin(), programs.end()), programs.end());
  return programs;
}

}  // namespace tavlin::programs
