#pragma once

// The discovery thread: one enumeration pass at start, then hotplug events, claiming supported interfaces
// in the runtime table and reporting arrivals and removals by slot. Idle, it sleeps in poll() on the
// backend's hotplug fd and its own exit eventfd.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hid/hid_backend.h"
#include "hid/runtime_table.h"

namespace tavlin::hid {

// Runs a task on the thread the application chooses (the UI thread, or a test's queue).
using PostFunction = std::function<void(std::function<void()>)>;

// A supported product's node this user may not open for reading and writing, which its commands need.
struct AccessProblem {
  std::string node;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  int error = 0;  // errno of the refused open
  // The node is one of the product's input event nodes (its keys), which this user may not read.
  bool inputNode = false;

  bool operator==(const AccessProblem&) const = default;
};

struct DiscoveryHandlers {
  std::function<void(size_t slot)> arrived;  // the slot has just been claimed
  std::function<void(size_t slot)> removed;  // the slot has just been freed
  std::function<void()> firstPassDone;       // once per run, after the first enumeration pass
  // Every node now refused, in node order, posted whenever that list changes.
  std::function<void(std::vector<AccessProblem>)> accessProblems;
};

class Discovery {
 public:
  // `stopWait` bounds how long Stop() lets a handler that is already running finish.
  Discovery(HidBackend& backend, RuntimeTable& table, PostFunction post, DiscoveryHandlers handlers,
            std::chrono::milliseconds stopWait = std::chrono::milliseconds(1000));
  ~Discovery();
  Discovery(const Discovery&) = delete;
  Discovery& operator=(const Discovery&) = delete;

  // Starts the thread; false when it is running already or its exit eventfd cannot be made.
  bool Start();
  // Signals the thread and joins it. A posted arrival or removal that has not started yet never runs.
  void Stop();

 private:
  struct Shared;

  void Run();
  void EnumerationPass();
  void HandleHotplug();
  // After lost hotplug events: slots whose nodes are gone are freed, present nodes claimed again.
  void Resynchronise();
  bool Readd(const HidNode& node);  // true when it freed slots
  void ClaimNode(const HidNode& node);
  bool ReleaseNode(const std::string& node, const std::vector<std::string>& keepPaths);
  bool Deliver(bool arrival, size_t slot);  // false when stopping
  // Records whether `node` was refused (error 0: it was not, or it is gone) and posts the list on a change.
  void NoteAccess(const HidNode& node, int error);
  bool Stopping() const;

  HidBackend& backend_;
  RuntimeTable& table_;
  PostFunction post_;
  std::shared_ptr<Shared> shared_;
  int exitFd_ = -1;
  std::map<std::string, AccessProblem> refused_;  // discovery thread only
  std::thread thread_;
};

}  // namespace tavlin::hid
