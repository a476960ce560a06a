/*
 * Runs a helper program with its standard output on a pipe and reads that output within a time
 * bound. CommandOutput makes the pipe, and Spawn starts the child with stdout on the write end and
 * with stdin and stderr on /dev/null. ReadAll then polls the read end together with the optional
 * cancel fd. When reading stops early the child is killed; in every case it is reaped before the
 * result is returned.
 */
#include "update/command_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace tavlin::update {
namespace {

constexpr std::size_t kMaxOutput = 64 * 1024;

struct Pipe {
  int read = -1, write = -1;
  ~Pipe() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
  }
};

pid_t Spawn(const std::vector<std::string>& argv, Pipe& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The pipe ends are O_CLOEXEC, so they close on exec in any child; dup2 onto stdout yields a
  // descriptor without that flag, so this child keeps its copy as standard output.
  posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Reads until end of file; false on time-out, cancellation, a read error or too much output.
bool ReadAll(int fd, std::chrono::milliseconds timeout, int cancelFd, std::string& output) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{fd, POLLIN, 0}, {cancelFd, POLLIN, 0}};
    const int ready = ::poll(fds, cancelFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (cancelFd >= 0 && fds[1].revents != 0)) return false;
    char chunk[4096];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    output.append(chunk, static_cast<std::size_t>(n));
    if (output.size() > kMaxOutput) return false;
  }
}

}  // namespace

std::optional<std::string> CommandOutput(const std::vector<std::string>& argv,
                                         std::chrono::milliseconds timeout, int cancelFd) {
  if (argv.empty()) return std::nullopt;
  Pipe out;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  out.read = ends[0];
  out.write = ends[1];
  const pid_t pid = Spawn(argv, out);
  ::close(out.write);
  out.write = -1;
  if (pid < 0) return std::nullopt;
  std::string output;
  const bool complete = ReadAll(out.read, timeout, cancelFd, output);
  // Killing first means the blocking waitpid below cannot hang on a child that overstayed or was
  // cancelled.
  if (!complete) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

}  // namespace tavlin::update
