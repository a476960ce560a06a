// The products follow the program in front: its bound profile while it is in front, the hand-chosen one
// otherwise; a burst settles on the last program; a product already on its target is sent nothing; a
// hand switch holds until the program in front changes; a product plugged in later follows at once.
#include <gtest/gtest.h>

#include <map>

#include "programs/program_follower.h"

namespace tavlin::programs {
namespace {

class FakeDeadline : public Deadline {
 public:
  void Arm(std::chrono::milliseconds delay, std::function<void()> due) override {
    armed = std::move(due);
    lastDelay = delay;
    ++arms;
  }
  void Cancel() override { armed = nullptr; }
  // The deadline passes.
  void Pass() {
    auto due = std::move(armed);
    armed = nullptr;
    if (due) due();
  }
  std::function<void()> armed;
  std::chrono::milliseconds lastDelay{};
  int arms = 0;
};

class FakeProduct : public ProgramProduct {
 public:
  FakeProduct(std::string handChosen, std::map<std::string, std::string> bound)
      : onDevice(handChosen), hand(std::move(handChosen)), bindings(std::move(bound)) {}
  std::string ProfileOnDevice() const override { return onDevice; }
  std::string HandChosenProfile() const override { return hand; }
  std::optional<std::string> BoundProfile(const ProgramIdentity& program) const override {
    for (const auto& [name, profile] : bindings)
      if (Answers(program, name)) return profile;
    return std::nullopt;
  }
  void SwitchTo(const std::string& profile) override {
    onDevice = profile;
    sent.push_back(profile);
  }
  // The user chooses a profile in the strip.
  void ChooseByHand(const std::string& profile) { onDevice = hand = profile; }

  std::string onDevice;
  std::string hand;
  std::map<std::string, std::string> bindings;
  std::vector<std::string> sent;
};

ProgramIdentity Program(std::string name) { return MakeProgramIdentity({std::move(name)}); }

struct Follow : ::testing::Test {
  FakeProduct mouse{"m-hand", {{"xlogo", "m-logo"}, {"xclock", "m-clock"}}};
  FakeProduct keyboard{"k-hand", {{"xlogo", "k-logo"}}};  // nothing bound to xclock
  FakeDeadline deadline;
  std::vector<ProgramProduct*> present{&mouse, &keyboard};
  ProgramFollower follower{[this] { return present; }, deadline};

  // A product is plugged in: listed from now on, and told to the follower.
  void Arrive(FakeProduct& product) {
    present.push_back(&product);
    follower.Arrived(product);
  }
};

TEST_F(Follow, BoundProfilesInTurnThenTheHandChosenOne) {
  follower.Report(ProgramSource::kX11, Program("xlogo"));
  EXPECT_TRUE(mouse.sent.empty()) << "nothing before the deadline";
  EXPECT_EQ(deadline.lastDelay, ProgramFollower::kSettleDelay);
  deadline.Pass();
  EXPECT_EQ(mouse.sent, (std::vector<std::string>{"m-logo"}));
  EXPECT_EQ(keyboard.sent, (std::vector<std::string>{"k-logo"}));

  follower.Report(ProgramSource::kX11, Program("XClock"));
  deadline.Pass();
  EXPECT_EQ(mouse.sent.back(), "m-clock");
  // The keyboard has nothing bound to it: its hand-chosen profile comes back.
  EXPECT_EQ(keyboard.sent.back(), "k-hand");

  follower.Report(ProgramSource::kX11, Program("xterm"));
  deadline.Pass();
  EXPECT_EQ(mouse.sent, (std::vector<std::string>{"m-logo", "m-clock", "m-hand"}));
  EXPECT_EQ(keyboard.sent, (std::vector<std::string>{"k-logo", "k-hand"}));
}

TEST_F(Follow, ABurstSettlesInOneSwitchToTheLastProgram) {
  for (const char* name : {"xlogo", "xterm", "xclock", "xterm", "xclock"})
    follower.Report(ProgramSource::kX11, Program(name));
  EXPECT_EQ(deadline.arms, 5);
  deadline.Pass();
  EXPECT_EQ(mouse.sent, (std::vector<std::string>{"m-clock"}));
  EXPECT_TRUE(keyboard.sent.empty()) << "it was on its hand-chosen profile all along";
}

TEST_F(Follow, AProductAlreadyOnItsTargetIsSentNothing) {
  mouse.onDevice = "m-logo";
  follower.Report(ProgramSource::kX11, Program("xlogo"));
  deadline.Pass();
  EXPECT_TRUE(mouse.sent.empty());
  // Alt-tab away and back within the settling time: the program in front did not change.
  follower.Report(ProgramSource::kX11, Program("xterm"));
  follower.Report(ProgramSource::kX11, Program("xlogo"));
  deadline.Pass();
  EXPECT_TRUE(mouse.sent.empty());
  EXPECT_EQ(keyboard.sent, (std::vector<std::string>{"k-logo"}));
}

TEST_F(Follow, AHandSwitchHoldsUntilTheProgramInFrontChanges) {
  follower.Report(ProgramSource::kX11, Program("xlogo"));
  deadline.Pass();
  mouse.ChooseByHand("m-other");
  // The same program reported again (a window manager setting the property again, or named in
  // another letter case) changes nothing.
  follower.Report(ProgramSource::kX11, Program("XLOGO"));
  deadline.Pass();
  EXPECT_EQ(mouse.onDevice, "m-other");
  // Another program: the hand choice is the one that comes back when nothing bound is in front.
  follower.Report(ProgramSource::kX11, Program("xterm"));
  deadline.Pass();
  EXPECT_EQ(mouse.onDevice, "m-other");
  follower.Report(ProgramSource::kX11, Program("xlogo"));
  deadline.Pass();
  EXPECT_EQ(mouse.onDevice, "m-logo");
  EXPECT_EQ(mouse.sent, (std::vector<std::string>{"m-logo", "m-logo"}));
}

TEST_F(Follow, TheLatestSourceToNameAProgramWins) {
  follower.Report(ProgramSource::kX11, Program("xterm"));
  follower.Report(ProgramSource::kGameMode, Program("xlogo"));
  deadline.Pass();
  EXPECT_EQ(mouse.onDevice, "m-logo");
  // The desktop says another window came to the front: it is newer than the game's registration.
  follower.Report(ProgramSource::kX11, Program("xclock"));
  deadline.Pass();
  EXPECT_EQ(mouse.onDevice, "m-clock");
  // The bus clears its own word only: the X server's still stands.
  follower.Report(ProgramSource::kBus, ProgramIdentity{});
  deadline.Pass();
  EXPECT_EQ(mouse.onDevice, "m-clock");
  // Nothing in front anywhere once the game ends and no window is active.
  follower.Report(ProgramSource::kGameMode, ProgramIdentity{});
  follower.Report(ProgramSource::kX11, ProgramIdentity{});
  deadline.Pass();
  EXPECT_EQ(mouse.onDevice, "m-hand");
  EXPECT_TRUE(follower.Followed().empty());
}

TEST_F(Follow, SwitchesAreAnnouncedWithTheirProgram) {
  std::vector<std::pair<std::string, bool>> told;  // profile, for a program
  follower.SetSwitched([&told](ProgramProduct&, const std::string& profile, const ProgramIdentity& program) {
    told.emplace_back(profile, !program.empty());
  });
  follower.Report(ProgramSource::kBus, Program("xlogo"));
  deadline.Pass();
  follower.Report(ProgramSource::kBus, ProgramIdentity{});
  deadline.Pass();
  EXPECT_EQ(told, (std::vector<std::pair<std::string, bool>>{
                      {"m-logo", true}, {"k-logo", true}, {"m-hand", false}, {"k-hand", false}}));
}

TEST_F(Follow, AProductPluggedInLaterFollowsTheProgramInFrontAtOnce) {
  std::vector<std::pair<std::string, bool>> told;  // profile, for a program
  follower.SetSwitched([&told](ProgramProduct&, const std::string& profile, const ProgramIdentity& program) {
    told.emplace_back(profile, !program.empty());
  });
  // Nothing followed yet: the product starts on its hand-chosen profile, as its page put it.
  FakeProduct early{"e-hand", {{"xlogo", "e-logo"}}};
  Arrive(early);
  EXPECT_TRUE(early.sent.empty());
  follower.Report(ProgramSource::kX11, Program("xlogo"));
  deadline.Pass();
  EXPECT_EQ(early.sent, (std::vector<std::string>{"e-logo"}));

  // While the logo program is in front, without waiting for the next focus change.
  FakeProduct pad{"p-hand", {{"xlogo", "p-logo"}, {"xclock", "p-clock"}}};
  FakeProduct headset{"h-hand", {{"xclock", "h-clock"}}};  // nothing bound to xlogo
  told.clear();
  Arrive(pad);
  Arrive(headset);
  EXPECT_EQ(pad.sent, (std::vector<std::string>{"p-logo"}));
  EXPECT_TRUE(headset.sent.empty()) << "on its hand-chosen profile already";
  EXPECT_EQ(told, (std::vector<std::pair<std::string, bool>>{{"p-logo", true}}));
  EXPECT_TRUE(deadline.armed == nullptr) << "an arrival is no report of a program";

  // Plugged in while another program's report settles: the program followed now, then the new one
  // with the others.
  follower.Report(ProgramSource::kX11, Program("xclock"));
  FakeProduct late{"l-hand", {{"xlogo", "l-logo"}, {"xclock", "l-clock"}}};
  Arrive(late);
  EXPECT_EQ(late.sent, (std::vector<std::string>{"l-logo"}));
  deadline.Pass();
  EXPECT_EQ(late.sent, (std::vector<std::string>{"l-logo", "l-clock"}));
  EXPECT_EQ(pad.sent.back(), "p-clock");
  EXPECT_EQ(headset.sent, (std::vector<std::string>{"h-clock"}));
  EXPECT_EQ(early.sent.back(), "e-hand");
}

}  // namespace
}  // namespace tavlin::programs
