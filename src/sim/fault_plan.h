#pragma once

// Faults a test asks a simulated product to show, per command.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlin::sim {

enum class FaultKind : uint8_t {
  NoAnswer,             // the request is swallowed
  WrongCode,            // the answer carries another command's code in byte 3
  StatusRejected,       // status 0xFE
  StatusError,          // status 0xFF
  ReceiverUnreachable,  // the receiver answers 0xAA in byte 3
  Unplug,      // the product is pulled out as the request arrives (e.g. in the middle of a paged transfer)
  SlowAnswer,  // the answer comes `delay` late
  // A wireless product leaves its receiver's reach as the request arrives, and stays away until
  // SetOnline(true): the receiver answers this request and every later one for it.
  GoOutOfReach,
};

struct Fault {
  FaultKind kind = FaultKind::NoAnswer;
  std::optional<uint8_t> command;  // nullopt: any command
  uint32_t skip = 0;               // matching requests let through before the fault starts
  uint32_t times = 1;              // requests that then show it; 0 = every one from then on
  std::chrono::milliseconds delay{0};
};

class FaultPlan {
 public:
  void Add(const Fault& fault) { faults_.push_back({fault, 0}); }
  void Clear() { faults_.clear(); }
  // The fault this request meets, if any; counts the request against every matching fault.
  std::optional<Fault> Match(uint8_t command);

 private:
  struct Armed {
    Fault fault;
    uint32_t seen = 0;
  };
  std::vector<Armed> faults_;
};

}  // namespace tavlin::sim
