// Reading and writing the program's files. Every write goes through a temporary file in the
// target's folder that is flushed and then renamed, so a crash or a full disk never leaves a
// half-written document behind.
#include "files/storage.h"

#include <fcntl.h>
#include <json/reader.h>
#include <json/writer.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <exception>
#include <optional>

namespace tavlin::profiles {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  bool Close() {
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// A name no other writer in this or another process uses at the same time, short enough for
// any target name to leave room for the suffix.
std::filesystem::path TemporarySibling(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  constexpr size_t kKeptNameLength = 128;
  const std::string name = path.filename().string().substr(0, kKeptNameLength);
  return path.parent_path() /
         ("." + name + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1)));
}

// The process that made a temporary of TemporarySibling's form ".<name>.tmp<pid>_<n>"; nothing for
// another name.
std::optional<pid_t> TemporaryWriter(std::string_view name) {
  const auto counted = SplitNumberedName(name);  // {".<name>.tmp<pid>_", n}
  if (name.size() < 2 || name.front() != '.' || !counted) return std::nullopt;
  const std::string_view head = std::string_view(counted->first).substr(0, counted->first.size() - 1);
  const size_t marker = head.rfind(".tmp");
  if (marker == std::string_view::npos || marker == 0) return std::nullopt;
  const std::string_view pid = head.substr(marker + 4);
  constexpr size_t kLongestPid = 9;
  if (pid.empty() || pid.size() > kLongestPid || pid.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

// A replaced file keeps the permissions it had; a new one gets the usual ones (0666 less umask).
void KeepPermissions(int fd, const std::filesystem::path& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
}

// Makes the rename itself durable; a folder that cannot be opened only loses that guarantee.
void SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
}

}  // namespace

std::string ReadTextFile(const std::filesystem::path& path) {
  // Non-blocking, so that a named pipe chosen by mistake cannot hang the caller.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) return {};
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > kMaxDocumentBytes) return {};

  std::string bytes(static_cast<size_t>(size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return {};  // error or the file shrank under us: a short read counts as unreadable
    done += static_cast<size_t>(got);
  }
  return bytes;
}

Json::Value ReadJson(const std::filesystem::path& path) { return ParseJson(ReadTextFile(path)); }

Json::Value ParseJson(std::string_view text) {
  if (text.empty()) return Json::Value();
  Json::Value document;
  try {
    Json::Reader reader;
    if (!reader.parse(text.data(), text.data() + text.size(), document, true)) return Json::Value();
  } catch (const std::exception&) {  // the reader throws on absurdly deep nesting
    return Json::Value();
  }
  return document;
}

std::string StyledText(const Json::Value& document) {
  Json::StyledWriter writer;
  return writer.write(document) + "\n";
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  if (path.filename().empty()) return false;
  const std::filesystem::path temporary = TemporarySibling(path);
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!file.valid()) return false;
  KeepPermissions(file.get(), path);

  const bool written = WriteAll(file.get(), bytes) && ::fsync(file.get()) == 0;
  const bool closed = file.Close();
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(path.parent_path());
  return true;
}

std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder) {
  std::error_code error;
  std::size_t removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::optional<pid_t> writer = TemporaryWriter(entry.path().filename().string());
    if (!writer || !entry.is_regular_file(error)) continue;
    const bool writerGone = *writer != ::getpid() && ::kill(*writer, 0) != 0 && errno == ESRCH;
    if (writerGone && std::filesystem::remove(entry.path(), error)) ++removed;
  }
  return removed;
}

bool WriteJson(const std::filesystem::path& path, const Json::Value& document) {
  std::string text;
  try {
    text = StyledText(document);
  } catch (const std::exception&) {
    return false;
  }
  return WriteFileAtomically(path, text);
}

bool CopyFileBytes(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(from, error)) return false;
  const std::string bytes = ReadTextFile(from);
  // An empty source is only a failure when the file was not really empty.
  if (bytes.empty() && std::filesystem::file_size(from, error) != 0) return false;
  return WriteFileAtomically(to, bytes);
}

bool KeepUnreadableFile(const std::filesystem::path& path, std::string_view suffix) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size == 0) return true;
  const std::string bytes = ReadTextFile(path);
  if (bytes.size() != size) return false;
  for (int copy = 1; copy <= kMaxUnreadableCopies; ++copy) {
    std::filesystem::path keep = path;
    keep += std::string(suffix);
    if (copy > 1) keep += "." + std::to_string(copy);
    if (!std::filesystem::exists(keep, error)) return !error && WriteFileAtomically(keep, bytes);
    if (ReadTextFile(keep) == bytes) return true;
  }
  return false;
}

Json::Value ReadOrSeedJson(const std::filesystem::path& path, const std::filesystem::path& templatePath) {
  Json::Value document = ReadJson(path);
  if (!document.isNull()) return document;
  document = ReadJson(templatePath);
  if (!document.isNull()) WriteJson(path, document);
  return document;
}

}  // namespace tavlin::profiles
