/*
 * Stores the latest report of each source, stamped with a rising counter, and defers acting to a
 * deadline that every report re-arms. When the deadline fires, Settle picks the newest report that
 * names a program. Only if that differs from the followed program does it walk every product
 * through Follow, which switches to the bound profile, or back to the hand-chosen one.
 */
#include "programs/program_follower.h"

namespace tavlin::programs {

ProgramFollower::ProgramFollower(std::function<std::vector<ProgramProduct*>()> products, Deadline& deadline,
                                 std::chrono::milliseconds settleDelay)
    : products_(std::move(products)), deadline_(deadline), settleDelay_(settleDelay) {}

void ProgramFollower::Report(ProgramSource source, ProgramIdentity program) {
  // A source's new report replaces its old one; the shared counter orders reports across sources.
  seen_[source] = Seen{std::move(program), ++reports_};
  // Re-arming moves the deadline, so a burst settles once, settleDelay after its last report.
  deadline_.Arm(settleDelay_, [this] { Settle(); });
}

// The latest report that names a program; a source that sees nothing leaves the others' word standing.
ProgramIdentity ProgramFollower::InFront() const {
  const Seen* latest = nullptr;
  for (const auto& [source, seen] : seen_)
    if (!seen.program.empty() && (!latest || seen.order > latest->order)) latest = &seen;
  return latest ? latest->program : ProgramIdentity{};
}

void ProgramFollower::Settle() {
  // Counted before the comparison, so unchanged settles count too.
  ++settles_;
  ProgramIdentity inFront = InFront();
  if (inFront == followed_) return;
  followed_ = std::move(inFront);
  for (ProgramProduct* product : products_())
    if (product) Follow(*product);
}

// Nothing followed: the new product starts on its hand-chosen profile already.
void ProgramFollower::Arrived(ProgramProduct& product) {
  if (!followed_.empty()) Follow(product);
}

void ProgramFollower::Follow(ProgramProduct& product) {
  const std::optional<std::string> bound = followed_.empty() ? std::nullopt : product.BoundProfile(followed_);
  const std::string target = bound ? *bound : product.HandChosenProfile();
  // An empty or already-held target sends no switch and calls no switched_ callback.
  if (target.empty() || target == product.ProfileOnDevice()) return;
  product.SwitchTo(target);
  if (switched_) switched_(product, target, bound ? followed_ : ProgramIdentity{});
}

}  // namespace tavlin::programs
