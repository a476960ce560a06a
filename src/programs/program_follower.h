// Products that follow the program in front. Sources (the X server's active window, the session bus
// method, GameMode ...) report what they see; the program in front is the latest report of a source that
// sees one. A burst of reports (alt-tab through several windows) settles on a deadline after the last
// one, and then, only if the program in front changed, each product goes to its target: the profile
// bound to that program, or the one the user chose by hand when none is bound. A product already on its
// target is sent nothing. So a hand switch while a bound program is in front holds until the program in
// front changes.
//
// Runs on the UI thread: sources post their reports there.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "programs/program_identity.h"

namespace tavlin::programs {

// What the follower asks of one product.
class ProgramProduct {
 public:
  virtual ~ProgramProduct() = default;
  // The profile the product has now, and the one the user chose by hand.
  virtual std::string ProfileOnDevice() const = 0;
  virtual std::string HandChosenProfile() const = 0;
  // The profile of this product bound to the program; none when unbound or the profile is gone.
  virtual std::optional<std::string> BoundProfile(const ProgramIdentity& program) const = 0;
  // The product's one profile switch, shown as a hand switch shows it.
  virtual void SwitchTo(const std::string& profile) = 0;
};

// A one-shot deadline on the UI thread; arming it again moves it.
class Deadline {
 public:
  virtual ~Deadline() = default;
  virtual void Arm(std::chrono::milliseconds delay, std::function<void()> due) = 0;
  virtual void Cancel() = 0;
};

enum class ProgramSource : std::uint8_t { kBus, kX11, kGameMode, kWayland };

class ProgramFollower {
 public:
  static constexpr std::chrono::milliseconds kSettleDelay{150};

  // A product switched because of a program: the product, its new profile and the program (empty when
  // the hand-chosen profile came back).
  using Switched = std::function<void(ProgramProduct& product, const std::string& profile,
                                      const ProgramIdentity& program)>;

  ProgramFollower(std::function<std::vector<ProgramProduct*>()> products, Deadline& deadline,
                  std::chrono::milliseconds settleDelay = kSettleDelay);

  void SetSwitched(Switched switched) { switched_ = std::move(switched); }

  // `source` sees `program` in front (empty: nothing of its own).
  void Report(ProgramSource source, ProgramIdentity program);
  // A product that came since the program in front was followed (a pad or headset plugged in later):
  // it goes to its target as the others did then. A product that was there keeps what it holds (a hand
  // switch included), and one that comes back is given its profile again by its own start.
  void Arrived(ProgramProduct& product);
  // The program in front now (unsettled reports included).
  ProgramIdentity InFront() const;
  // The program the products last followed.
  const ProgramIdentity& Followed() const { return followed_; }
  // How many times reports settled, whether or not the program in front changed.
  std::uint64_t Settles() const { return settles_; }

 private:
  void Settle();
  // The one switch of a product to its target for the program followed.
  void Follow(ProgramProduct& product);

  struct Seen {
    ProgramIdentity program;
    std::uint64_t order = 0;
  };

  std::function<std::vector<ProgramProduct*>()> products_;
  Deadline& deadline_;
  std::chrono::milliseconds settleDelay_;
  Switched switched_;
  std::map<ProgramSource, Seen> seen_;
  std::uint64_t reports_ = 0;
  ProgramIdentity followed_;
  std::uint64_t settles_ = 0;
};

}  // namespace tavlin::programs
