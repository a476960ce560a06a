#pragma once

// A name resolver that hangs, for cancelling a request while libcurl waits for it. A program linked with
// hanging_resolver.cpp has its own getaddrinfo, which the process's libraries (libcurl's resolver
// thread) call instead of the C library's: names under kHangingDomain block until Release() or until
// kSelfRelease has passed, then fail; every other name goes to the C library.

#include <chrono>
#include <cstddef>

namespace tavlin::test {

inline constexpr const char* kHangingDomain = ".hangs.test";
inline constexpr std::chrono::seconds kSelfRelease{30};

struct HangingResolver {
  // Lookups of a hanging name begun so far.
  static std::size_t Entered();
  // Blocks until `count` lookups of a hanging name have begun; false after kSelfRelease.
  static bool WaitEntered(std::size_t count);
  // Lets every hanging lookup begun so far fail at once; later ones hang again.
  static void Release();
  // Whether a hanging lookup was let go by kSelfRelease rather than by Release().
  static bool SelfReleased();
};

}  // namespace tavlin::test
