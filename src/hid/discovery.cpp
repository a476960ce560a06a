#include "hid/discovery.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <set>

#include "hid/interface_path.h"
#include "hid/node_identity.h"
#include "hid/thread_name.h"

namespace tavlin::hid {

namespace {
constexpr int kMaxErrorsInARow = 16;
}  // namespace

// What the discovery thread and the posted tasks share; tasks hold it, so a task that runs late finds it
// alive.
struct Discovery::Shared {
  DiscoveryHandlers handlers;
  std::chrono::milliseconds stopWait;
  std::mutex mutex;
  std::condition_variable changed;
  bool stopping = false;
  bool handlerRunning = false;
  uint64_t posted = 0;   // arrivals and removals handed to post
  uint64_t handled = 0;  // the last of them that has been handled
};

Discovery::Discovery(HidBackend& backend, RuntimeTable& table, PostFunction post, DiscoveryHandlers handlers,
                     std::chrono::milliseconds stopWait)
    : backend_(backend), table_(table), post_(std::move(post)), shared_(std::make_shared<Shared>()) {
  shared_->handlers = std::move(handlers);
  shared_->stopWait = stopWait;
}

Discovery::~Discovery() { Stop(); }

bool Discovery::Start() {
  if (thread_.joinable()) return false;
  exitFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (exitFd_ < 0) return false;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = false;
  }
  thread_ = std::thread([this] {
    NameThisThread("discovery");
    Run();
  });
  return true;
}

void Discovery::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
  }
  shared_->changed.notify_all();
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(exitFd_, &one, sizeof one);
  thread_.join();
  ::close(exitFd_);
  exitFd_ = -1;
}

bool Discovery::Stopping() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->stopping;
}

void Discovery::Run() {
  EnumerationPass();
  if (Stopping()) return;
  post_([shared = shared_] {
    {
      std::lock_guard lock(shared->mutex);
      if (shared->stopping) return;
    }
    if (shared->handlers.firstPassDone) shared->handlers.firstPassDone();
  });

  pollfd fds[2] = {{exitFd_, POLLIN, 0}, {backend_.HotplugFd(), POLLIN, 0}};
  const nfds_t count = fds[1].fd >= 0 ? 2 : 1;  // a backend without hotplug still lets us wait for exit
  int errorsInARow = 0;
  for (;;) {
    const int n = ::poll(fds, count, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || fds[0].revents) return;
    const short events = fds[1].revents;
    // POLLERR is an error on the monitor's socket, usually an overrun: taking the events reads it away.
    if (events & (POLLIN | POLLERR)) HandleHotplug();
    errorsInARow = (events & POLLERR) && !(events & POLLIN) ? errorsInARow + 1 : 0;
    // A closed source, or an error that reading does not clear: hotplug is gone; wait for exit.
    if ((events & (POLLHUP | POLLNVAL)) || errorsInARow >= kMaxErrorsInARow) fds[1].fd = -1;
    if (Stopping()) return;
  }
}

void Discovery::EnumerationPass() {
  if (table_.AllSlotsClaimed()) return;
  for (const HidNode& node : backend_.Enumerate()) {
    if (Stopping()) return;
    ClaimNode(node);
  }
}

void Discovery::HandleHotplug() {
  bool freed = false;
  for (const HotplugEvent& event : backend_.TakeHotplugEvents()) {
    if (Stopping()) return;
    if (event.kind == HotplugEvent::Kind::Removed) {
      NoteAccess(event.node, 0);
      freed |= ReleaseNode(event.node.node, {});
      continue;
    }
    freed |= Readd(event.node);
  }
  if (backend_.TakeHotplugLoss()) {
    Resynchronise();
    return;
  }
  // A freed slot may be what a second identical product has been waiting for.
  if (freed) EnumerationPass();
}

bool Discovery::Readd(const HidNode& node) {
  // A node name that comes back while we still hold slots on it was unplugged without our hearing;
  // slots whose paths it still yields are the same interfaces and stay claimed.
  std::vector<std::string> paths;
  for (const DeviceIdentity& identity : IdentifyCollections(node)) paths.push_back(identity.devicePath);
  const bool freed = ReleaseNode(node.node, paths);
  ClaimNode(node);
  return freed;
}

void Discovery::Resynchronise() {
  const std::vector<HidNode> nodes = backend_.Enumerate();
  std::set<std::string> present;
  for (const HidNode& node : nodes) present.insert(node.node);
  std::set<std::string> gone;
  for (const DeviceIdentity& row : table_.Rows())
    if (!IsFree(row) && !present.count(std::string(NodeOfPath(row.devicePath))))
      gone.insert(std::string(NodeOfPath(row.devicePath)));
  for (const std::string& node : gone)
    if (!ReleaseNode(node, {}) && Stopping()) return;
  for (auto it = refused_.begin(); it != refused_.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    HidNode vanished;
    vanished.node = (it++)->first;
    NoteAccess(vanished, 0);
  }
  for (const HidNode& node : nodes) {
    if (Stopping()) return;
    Readd(node);
  }
}

void Discovery::ClaimNode(const HidNode& node) {
  std::vector<DeviceIdentity> candidates;
  for (DeviceIdentity& identity : IdentifyCollections(node))
    if (table_.IsCandidatePath(identity)) candidates.push_back(std::move(identity));
  if (candidates.empty()) return;
  // Only what this user can open for writing is claimed (every command is a write); a node refused now is
  // reported, and tried again on its next event or pass.
  errno = 0;
  if (!backend_.Open(node.node, true)) {
    NoteAccess(node, errno != 0 ? errno : EACCES);
    return;
  }
  NoteAccess(node, 0);
  for (DeviceIdentity& identity : candidates) {
    size_t slot = 0;
    if (table_.ClaimInterface(identity, slot) && !Deliver(true, slot)) return;
  }
}

bool Discovery::ReleaseNode(const std::string& node, const std::vector<std::string>& keepPaths) {
  bool freed = false;
  for (size_t slot : table_.ClaimedSlotsOn(node)) {
    if (std::find(keepPaths.begin(), keepPaths.end(), table_.Row(slot).devicePath) != keepPaths.end())
      continue;
    if (!table_.ReleaseSlot(slot)) continue;
    freed = true;
    if (!Deliver(false, slot)) break;
  }
  return freed;
}

void Discovery::NoteAccess(const HidNode& node, int error) {
  const auto it = refused_.find(node.node);
  if (error == 0) {
    if (it == refused_.end()) return;
    refused_.erase(it);
  } else {
    AccessProblem problem{node.node, node.vendorId, node.productId, error};
    if (it != refused_.end() && it->second == problem) return;
    refused_[node.node] = std::move(problem);
  }
  std::vector<AccessProblem> problems;
  for (const auto& [name, problem] : refused_) problems.push_back(problem);
  post_([shared = shared_, problems = std::move(problems)] {
    {
      std::lock_guard lock(shared->mutex);
      if (shared->stopping) return;
    }
    if (shared->handlers.accessProblems) shared->handlers.accessProblems(problems);
  });
}

bool Discovery::Deliver(bool arrival, size_t slot) {
  uint64_t id = 0;
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->stopping) return false;
    id = ++shared_->posted;
  }
  post_([shared = shared_, arrival, slot, id] {
    {
      std::lock_guard lock(shared->mutex);
      if (shared->stopping) return;
      shared->handlerRunning = true;
    }
    auto& handler = arrival ? shared->handlers.arrived : shared->handlers.removed;
    if (handler) handler(slot);
    {
      std::lock_guard lock(shared->mutex);
      shared->handlerRunning = false;
      shared->handled = std::max(shared->handled, id);
    }
    shared->changed.notify_all();
  });

  // Like a synchronous message: the table does not change again until this has been handled.
  std::unique_lock lock(shared_->mutex);
  shared_->changed.wait(lock, [&] { return shared_->handled >= id || shared_->stopping; });
  if (shared_->handled >= id) return true;
  // Stopping: a handler already running may finish (bounded); one not yet started never will.
  shared_->changed.wait_for(lock, shared_->stopWait, [&] { return !shared_->handlerRunning; });
  return false;
}

}  // namespace tavlin::hid
