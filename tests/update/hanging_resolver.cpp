/*
 * Replaces getaddrinfo for the whole test process. Names ending in kHangingDomain block on a
 * shared Gate until Release() is called or kSelfRelease passes, then fail with EAI_NONAME. Every
 * other lookup goes to the next getaddrinfo found by dlsym(RTLD_NEXT). The gate counts the lookups
 * begun, so a test can wait until a resolver thread is inside one. releases works as a generation
 * number: each Release() frees exactly the waiters that began before it.
 */
#include "update/hanging_resolver.h"

#include <dlfcn.h>
#include <netdb.h>

#include <condition_variable>
#include <mutex>
#include <string_view>

namespace tavlin::test {
namespace {

struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t entered = 0;
  std::size_t releases = 0;  // a lookup waits until this changes
  // Set when a waiter's wait timed out instead of seeing Release().
  bool selfReleased = false;
};

// Never destroyed: a lookup thread libcurl left behind may still wait on it while the process ends.
Gate& TheGate() {
  static Gate* gate = new Gate;
  return *gate;
}

// The name must be longer than the domain, so "update.hangs.test" hangs but ".hangs.test" alone
// does not. A null node, a service-only lookup, passes through.
bool Hangs(const char* node) {
  if (!node) return false;
  const std::string_view name(node), domain(kHangingDomain);
  return name.size() > domain.size() && name.ends_with(domain);
}

void WaitForRelease() {
  Gate& gate = TheGate();
  std::unique_lock lock(gate.mutex);
  // Counting and notifying under the lock wakes WaitEntered callers waiting for this lookup.
  ++gate.entered;
  gate.changed.notify_all();
  // The current generation is captured, so only a Release() made after this point ends the wait.
  const std::size_t releases = gate.releases;
  if (!gate.changed.wait_for(lock, kSelfRelease, [&] { return gate.releases != releases; }))
    gate.selfReleased = true;
}

}  // namespace

std::size_t HangingResolver::Entered() {
  const std::lock_guard lock(TheGate().mutex);
  return TheGate().entered;
}

bool HangingResolver::WaitEntered(std::size_t count) {
  Gate& gate = TheGate();
  std::unique_lock lock(gate.mutex);
  // Returns false if fewer than count lookups have begun within kSelfRelease.
  return gate.changed.wait_for(lock, kSelfRelease, [&] { return gate.entered >= count; });
}

void HangingResolver::Release() {
  Gate& gate = TheGate();
  const std::lock_guard lock(gate.mutex);
  ++gate.releases;
  gate.changed.notify_all();
}

bool HangingResolver::SelfReleased() {
  const std::lock_guard lock(TheGate().mutex);
  return TheGate().selfReleased;
}

}  // namespace tavlin::test

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result) {
  if (tavlin::test::Hangs(node)) {
    tavlin::test::WaitForRelease();
    return EAI_NONAME;
  }
  using Lookup = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  // Resolved once and reused. If no further getaddrinfo is found, every passed-through lookup
  // fails with EAI_FAIL.
  static const auto next = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return next ? next(node, service, hints, result) : EAI_FAIL;
}
