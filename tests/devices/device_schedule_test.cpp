// The schedule of a device on its list item's timers, driven by a fake clock.

#include "devices/device_schedule.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "devices/fake_timers.h"
#include "devices/manager_fixture.h"
#include "devices/probe_driver.h"
#include "sim/sim_connect.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;
using sim::Product;
using std::chrono::milliseconds;
using Armed = std::map<int, milliseconds>;

struct ScheduleFixture {
  // The timers run on the fake clock, so a test moves time forward only by calling Advance.
  ScheduleFixture(Connection via, bool powerDisplay)
      : backend(Products({{Product::Mouse, via}})), timers(clock) {
    DriverSetup setup;
    setup.hasPowerDisplay = powerDisplay;
    setup.lightCount = 15;
    driver.Configure(setup);
    EXPECT_TRUE(sim::ConnectCommands(backend, Product::Mouse, via, driver.connection()));
    // The hooks read the fixture's own fields and record into them, so each test sets visibility
    // and selection and then reads presence reports and repaints.
    ScheduleHooks hooks;
    hooks.itemVisible = [this] { return visible; };
    hooks.itemSelected = [this] { return selected; };
    hooks.presence = [this](bool online) { presence.push_back(online); };
    hooks.repaintSelectPanel = [this] { ++repaints; };
    // The schedule is made last, in the constructor's body, after the driver has been configured
    // and connected; it is optional so that this construction can wait until then.
    schedule.emplace(driver, timers, hooks);
  }
  // Maps each armed timer among ids 1000 to 1007 to the time left until it fires, so a whole set
  // of timers can be compared at once.
  Armed ArmedTimers() const {
    Armed armed;
    for (int id : {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007})
      if (timers.Armed(id)) armed[id] = timers.DueAt(id) - clock.Now();
    return armed;
  }

  sim::SimBackend backend;
  FakeClock clock;
  FakeTimerHost timers;
  ProbeDriver driver;
  bool visible = false;
  bool selected = false;
  int repaints = 0;
  std::vector<bool> presence;
  std::optional<DeviceSchedule> schedule;
};

struct StartCase {
  const char* name;
  Connection via;
  bool online;
  bool powerDisplay;
  std::vector<bool> presence;
  int initialSyncs;
  Armed armed;
};

class ScheduleStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(ScheduleStart, StartsTheProductOrWaitsForItsWirelessPart) {
  const StartCase& c = GetParam();
  ScheduleFixture f(c.via, c.powerDisplay);
  f.driver.online = c.online;
  f.schedule->Start();
  // Start arms only timer 1001, 500 ms away; nothing runs before then.
  EXPECT_EQ(f.ArmedTimers(), (Armed{{1001, milliseconds(500)}}));
  f.clock.Advance(milliseconds(500));
  EXPECT_EQ(f.presence, c.presence);
  EXPECT_EQ(f.driver.initialSyncs, c.initialSyncs);
  EXPECT_EQ(f.ArmedTimers(), c.armed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleStart,
    ::testing::Values(
        StartCase{"ReceiverAnswering",
                  Connection::Receiver,
                  true,
                  true,
                  {true},
                  1,
                  {{1000, milliseconds(5)}, {1005, milliseconds(50)}, {1007, milliseconds(2000)}}},
        StartCase{
            "ReceiverSilent", Connection::Receiver, false, true, {false}, 0, {{1001, milliseconds(3000)}}},
        StartCase{"CableWithPowerDisplay",
                  Connection::Cable,
                  false,
                  true,
                  {},
                  1,
                  {{1000, milliseconds(5)}, {1005, milliseconds(50)}}},
        StartCase{
            "CableWithoutPowerDisplay", Connection::Cable, false, false, {}, 1, {{1000, milliseconds(5)}}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ScheduleRetries, SilentReceiverCountsItsRetriesRoundTwenty) {
  ScheduleFixture f(Connection::Receiver, true);
  f.driver.online = false;
  f.schedule->Start();
  // The first silent try counts as 1.
  f.clock.Advance(milliseconds(500));
  EXPECT_EQ(f.schedule->retryCount(), 1);
  // Eighteen more tries, 3 s apart, bring the count to 19.
  f.clock.Advance(milliseconds(3000 * 18));
  EXPECT_EQ(f.schedule->retryCount(), 19);
  f.clock.Advance(milliseconds(3000));
  // The twentieth try wraps the count back to 0 while the schedule goes on trying.
  EXPECT_EQ(f.schedule->retryCount(), 0);
  f.driver.online = true;
  f.clock.Advance(milliseconds(3000));
  // Once the product answers, the next try syncs exactly once and the count stays at 0.
  EXPECT_EQ(f.driver.initialSyncs, 1);
  EXPECT_EQ(f.schedule->retryCount(), 0);
}

TEST(ScheduleTicks, LightTickRunsEveryFiftyMillisecondsWhileItHasWork) {
  ScheduleFixture f(Connection::Cable, false);
  f.selected = true;
  // Selected and focused, so the tick goes on and each tick repaints the select panel.
  f.driver.SetEffectiveFocus(true);
  f.schedule->Start();
  f.clock.Advance(milliseconds(505));  // the start, then the first tick 5 ms later
  EXPECT_EQ(f.driver.ticks, 1);
  // 100 ms at 50 ms apart gives two more ticks, making 3, and each one repaints.
  f.clock.Advance(milliseconds(100));
  EXPECT_EQ(f.driver.ticks, 3);
  EXPECT_EQ(f.repaints, 3);

  // Nothing selected and nothing streamed: one more tick, then it rests.
  f.selected = false;
  // One more tick runs and does not repaint, since the item is no longer selected; then the timer
  // is left unarmed.
  f.clock.Advance(milliseconds(1000));
  EXPECT_EQ(f.driver.ticks, 4);
  EXPECT_EQ(f.repaints, 3);
  EXPECT_FALSE(f.timers.Armed(kTimerLightTick));

  // Work for the driver wakes it, through the same request a driver makes from its own thread.
  f.driver.wantsTick = true;
  // Arming at 0 ms starts the ticks again at once.
  f.schedule->Arm(kTimerLightTick, milliseconds(0));
  f.clock.Advance(milliseconds(105));
  // Ticks at 0, 50 and 100 ms bring the count from 4 to 7, with no repaints because the item is
  // not selected.
  EXPECT_EQ(f.driver.ticks, 7);
  EXPECT_EQ(f.repaints, 3);

  f.driver.connection().Disconnect();
  f.clock.Advance(milliseconds(50));
  EXPECT_EQ(f.driver.ticks, 8);  // the tick already armed runs once more, then stops
  f.clock.Advance(milliseconds(500));
  EXPECT_EQ(f.driver.ticks, 8);
}

TEST(ScheduleTicks, AWakeBeforeTheStartOrWhileArmedChangesNothing) {
  ScheduleFixture f(Connection::Cable, false);
  f.driver.wantsTick = true;
  f.schedule->WakeLightTick();  // not started: the start arms the first tick itself
  EXPECT_FALSE(f.timers.Armed(kTimerLightTick));
  f.schedule->Start();
  f.clock.Advance(milliseconds(500));
  // The start arms the first tick 5 ms after it runs, whatever was asked before.
  EXPECT_EQ(f.ArmedTimers().at(kTimerLightTick), milliseconds(5));
  f.clock.Advance(milliseconds(5));
  // The tick at 505 ms arms the next one 50 ms later; after 30 ms, 20 ms are left.
  f.clock.Advance(milliseconds(30));
  f.schedule->WakeLightTick();  // armed for 20 ms more: not brought forward, not postponed
  EXPECT_EQ(f.ArmedTimers().at(kTimerLightTick), milliseconds(20));
}

TEST(ScheduleWirelessWait, AsksTwentySixTimesFiftyMillisecondsApartThenPollsAndChecksPresence) {
  ScheduleFixture f(Connection::Receiver, true);
  f.driver.online = false;
  // The wait asks its first question at once, then one every 50 ms.
  f.schedule->BeginWirelessWait();
  EXPECT_EQ(f.driver.onlineQuestions, 1);
  EXPECT_EQ(f.ArmedTimers(), (Armed{{kTimerWirelessWait, milliseconds(50)}}));
  // 25 more pauses bring the number of questions to 26, with no power poll yet.
  f.clock.Advance(milliseconds(50 * 25));
  EXPECT_EQ(f.driver.onlineQuestions, 26);
  EXPECT_EQ(f.driver.powerPolls, 0);
  f.clock.Advance(milliseconds(50));  // the pause after the last silent answer
  EXPECT_EQ(f.driver.onlineQuestions, 26);
  // Once the questions run out, the wait polls power once and arms a presence check 2 s away.
  EXPECT_EQ(f.driver.powerPolls, 1);
  EXPECT_EQ(f.ArmedTimers(), (Armed{{kTimerPresence, milliseconds(2000)}}));
}

TEST(ScheduleWirelessWait, EndsAtTheFirstAnswerOrWhenTheCableTakesOver) {
  ScheduleFixture answering(Connection::Receiver, true);
  answering.driver.online = false;
  answering.schedule->BeginWirelessWait();
  // Questions at 0, 50 and 100 ms make 3, all of them unanswered.
  answering.clock.Advance(milliseconds(100));
  answering.driver.online = true;
  answering.clock.Advance(milliseconds(50));
  // The fourth question, at 150 ms, is answered; the wait ends with one power poll and a presence
  // check 2 s away.
  EXPECT_EQ(answering.driver.onlineQuestions, 4);
  EXPECT_EQ(answering.driver.powerPolls, 1);
  EXPECT_EQ(answering.ArmedTimers(), (Armed{{kTimerPresence, milliseconds(2000)}}));

  ScheduleFixture moved(Connection::Receiver, true);
  moved.driver.online = false;
  moved.schedule->BeginWirelessWait();
  // Start during the wait stops it; after 300 ms there has been no second question and no poll,
  // and Start's own 500 ms timer has not fired yet.
  moved.schedule->Start();  // the cable came back
  moved.clock.Advance(milliseconds(300));
  EXPECT_EQ(moved.driver.onlineQuestions, 1);
  EXPECT_EQ(moved.driver.powerPolls, 0);
}

TEST(SchedulePower, PowerIsPolledEveryFiveSecondsWithAPowerDisplay) {
  ScheduleFixture f(Connection::Cable, true);
  f.schedule->Start();
  // The start runs at 500 ms and the first poll follows 50 ms later.
  f.clock.Advance(milliseconds(550));
  EXPECT_EQ(f.driver.powerPolls, 1);
  f.clock.Advance(milliseconds(10000));
  // Polls at 5550 and 10550 ms, 5 s apart, bring the total to 3.
  EXPECT_EQ(f.driver.powerPolls, 3);
}

struct PresenceCase {
  const char* name;
  bool online;
  bool visible;
  std::vector<bool> presence;
  int powerPolls;
};

class SchedulePresence : public ::testing::TestWithParam<PresenceCase> {};

TEST_P(SchedulePresence, ReceiverProductIsShownAndHiddenAsItAnswers) {
  const PresenceCase& c = GetParam();
  ScheduleFixture f(Connection::Receiver, true);
  f.visible = c.visible;
  f.driver.online = c.online;
  // The presence timer is armed directly, so the check runs with no start before it.
  f.schedule->Arm(kTimerPresence, milliseconds(2000));
  f.clock.Advance(milliseconds(2000));
  EXPECT_EQ(f.presence, c.presence);
  EXPECT_EQ(f.driver.powerPolls, c.powerPolls);
  // In every case the check arms itself again 3 s later.
  EXPECT_EQ(f.ArmedTimers(), (Armed{{1007, milliseconds(3000)}}));
}

// Only a change is reported: an answer while hidden reports true and polls power once, silence
// while shown reports false, and no change reports nothing.
INSTANTIATE_TEST_SUITE_P(Cases, SchedulePresence,
                         ::testing::Values(PresenceCase{"AnswersWhileHidden", true, false, {true}, 1},
                                           PresenceCase{"AnswersWhileShown", true, true, {}, 0},
                                           PresenceCase{"SilentWhileShown", false, true, {false}, 0},
                                           PresenceCase{"SilentWhileHidden", false, false, {}, 0}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(SchedulePresence, CheckEndsOnceTheProductIsOnItsCable) {
  ScheduleFixture f(Connection::Cable, true);
  f.visible = true;
  f.driver.online = false;  // as a keyboard or mouse answers over its cable
  f.schedule->Arm(kTimerPresence, milliseconds(2000));
  f.clock.Advance(milliseconds(2000));
  EXPECT_TRUE(f.presence.empty());
  EXPECT_EQ(f.driver.onlineQuestions, 0);
  // Over the cable the check asks nothing, reports nothing and does not arm itself again.
  EXPECT_TRUE(f.ArmedTimers().empty());
}

TEST(ScheduleStop, StopKillsEveryTimer) {
  ScheduleFixture f(Connection::Receiver, true);
  f.schedule->Start();
  f.clock.Advance(milliseconds(500));
  ASSERT_FALSE(f.ArmedTimers().empty());
  // After Stop, none of timers 1000 to 1007 is still armed.
  f.schedule->Stop();
  EXPECT_TRUE(f.ArmedTimers().empty());
}

}  // namespace
}  // namespace tavlin::devices::testing
