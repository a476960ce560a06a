#include "hid/thread_name.h"

#include <pthread.h>

#include <string>

namespace tavlin::hid {

void NameThisThread(std::string_view name) {
  constexpr std::size_t kLongest = 15;  // the kernel's limit, without the terminating zero
  const std::string kept(name.substr(0, kLongest));
  pthread_setname_np(pthread_self(), kept.c_str());
}

}  // namespace tavlin::hid
