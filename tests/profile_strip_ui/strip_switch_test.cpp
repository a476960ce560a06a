// The profile switch 400 ms after a choice in the combo, and the reset of the current profile:
// what the device is asked and what the user is told of its answer. The steps of the switch itself are
// the driver's, tested over every product against the simulator.
#include "files/storage.h"
#include "strip_fixture.h"

namespace tavlin::testing {
namespace {

using Calls = std::vector<std::string>;

Calls SwitchTo(const std::string& identity) { return {"SwitchToProfile(" + identity + ",1920x1080)"}; }

// The switch waits 400 ms from the choice. At 399 ms neither the device nor the stored selection
// has changed. The 400th ms brings the switch call, the loaded name, the current identity, the
// shown name and the stored selection all at once.
TEST_F(StripTest, ChoiceReachesTheDeviceAfter400Ms) {
  // Seeded names get identities in order, so "Work", "Game" and "Night" are id0, id1 and id2, and
  // Choose(1) means "Game" (id1).
  Seed({"Work", "Game", "Night"});
  Open();
  Choose(1);
  timer_->Advance(399);
  EXPECT_TRUE(device_->calls.empty());
  // The stored selection also waits for the timer, so it is not written before the switch is sent.
  EXPECT_EQ(StoredSelection(), 0);
  timer_->Advance(1);
  EXPECT_EQ(device_->calls, SwitchTo("id1"));
  EXPECT_EQ(device_->loadedName, "Game");
  EXPECT_EQ(strip_->GetCurrentUUID(), "id1");
  EXPECT_EQ(NameText(), "Game");
  EXPECT_EQ(StoredSelection(), 1);
}

// A second choice at 300 ms restarts the wait from zero. The switch comes at 300 + 400 = 700 ms,
// not at 400 ms, and it carries only the second choice (id2, "Night").
TEST_F(StripTest, AFurtherChoiceRestartsTheWait) {
  Seed({"Work", "Game", "Night"});
  Open();
  Choose(1);
  timer_->Advance(300);
  Choose(2);
  timer_->Advance(399);
  EXPECT_TRUE(device_->calls.empty()) << "the first choice never reaches the device";
  timer_->Advance(1);
  EXPECT_EQ(device_->calls, SwitchTo("id2"));
  EXPECT_EQ(device_->loadedName, "Night");
  // One more second with nothing new shows that the first choice leaves no delayed switch behind.
  timer_->Advance(1000);
  EXPECT_EQ(device_->calls, SwitchTo("id2")) << "one switch only";
}

// A copy made while a switch is pending first carries out the pending choice. The copy is
// therefore made of "Game", is added as the third entry and is loaded. The pending timer sends
// nothing afterwards.
TEST_F(StripTest, OperationsWaitingForASwitchActOnTheChosenProfile) {
  Seed({"Work", "Game"});
  Open();
  Choose(1);
  Click("device_copy_btn");
  // The copy's owner field reads id1, which shows it was made from the chosen profile and not from
  // id0.
  EXPECT_EQ(StoredProfile(2)["Device"][0]["owner"].asString(), "id1") << "the pending choice was taken first";
  EXPECT_EQ(ComboTexts(), (QStringList{"Work", "Game", "Game copy"}));
  EXPECT_EQ(device_->loadedName, "Game copy");
  // Calls are cleared here so that the check below sees only what the timer could still send.
  device_->calls.clear();
  timer_->Advance(1000);
  EXPECT_TRUE(device_->calls.empty());
}

// What the user is told of the switch's answer: only macros that do not fit or could not be made.
struct OutcomeCase {
  const char* name;
  // failedAt is the step the fake switch reports as failed. macros is the number it reports with
  // it; the cases use -1, 37 and -101.
  devices::SwitchStep failedAt;
  int macros;
  const char* told;  // empty: nothing; a key, or words that must appear in the text
  // toldIsKey is compared with the second member of the told pair: whether the message went out as
  // a text key rather than as finished words.
  bool toldIsKey;
};

// PrintTo makes gtest show a failing case by its name instead of its raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class SwitchOutcomeTest : public StripTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(SwitchOutcomeTest, TheAnswerDecidesTheMessage) {
  const OutcomeCase& c = GetParam();
  Seed({"Work", "Game"});
  Open(kKeyboard);
  device_->result.failedAt = c.failedAt;
  device_->result.macros = c.macros;
  Choose(1);
  timer_->Advance(400);
  // An empty told string means no message at all. Otherwise exactly one message must come, contain
  // the expected key or number, have no unfilled %d left and carry the right key flag.
  if (*c.told) {
    ASSERT_EQ(prompts_.told.size(), 1u);
    EXPECT_TRUE(prompts_.told[0].first.contains(QString::fromUtf8(c.told)))
        << prompts_.told[0].first.toStdString();
    EXPECT_FALSE(prompts_.told[0].first.contains(QStringLiteral("%d")));
    EXPECT_EQ(prompts_.told[0].second, c.toldIsKey);
  } else {
    EXPECT_TRUE(prompts_.told.empty());
  }
  // Whatever the answer, the switch call itself is made exactly once.
  EXPECT_EQ(device_->calls, SwitchTo("id1"));
}

// Only two answers produce a message. A macro count of -1 gives key message_text_7, and 37 gives
// words containing "37". The -101 case and refused settings or keys stay silent.
const OutcomeCase kOutcomes[] = {
    {"complete", devices::SwitchStep::kNone, 0, "", false},
    {"no_macro_image", devices::SwitchStep::kMacros, -1, "message_text_7", true},
    {"macros_too_large", devices::SwitchStep::kMacros, 37, "37", false},
    {"macros_out_of_reach", devices::SwitchStep::kMacros, -101, "", false},
    {"settings_refused", devices::SwitchStep::kSettings, 0, "", false},
    {"keys_refused", devices::SwitchStep::kKeys, 0, "", false},
};

// Each instance is named after its case, e.g.
// Results/SwitchOutcomeTest.TheAnswerDecidesTheMessage/macros_too_large.
INSTANTIATE_TEST_SUITE_P(Results, SwitchOutcomeTest, ::testing::ValuesIn(kOutcomes),
                         [](const ::testing::TestParamInfo<OutcomeCase>& outcome) {
                           return std::string(outcome.param.name);
                         });

// Seeding with selection 1 makes "Game" (id1) the profile the reset acts on.
TEST_F(StripTest, ConfirmedResetRestoresTheTemplateAndResendsTheProfile) {
  Seed({"Work", "Game"}, 1);
  Open(kKeyboard);
  device_->result = {.macros = 12, .failedAt = devices::SwitchStep::kMacros};
  prompts_.confirmAnswer = true;
  Click("device_reset_btn");
  // The reset asks exactly one confirmation, keyed message_text_22, before it touches anything.
  EXPECT_EQ(prompts_.confirmations, std::vector<QString>{"message_text_22"});
  // After the reset, id1 holds the template's device data but keeps its name and identity. It
  // loses its owner field, while id0 keeps its own.
  const Json::Value profile = profiles::ReadJson(ProfilePath("id1"));
  EXPECT_EQ(profile["profilename"].asString(), "Game");
  EXPECT_EQ(profile["profileUUID"].asString(), "id1");
  EXPECT_EQ(profile["Device"][0]["LightInfo"]["SelectItem"].asInt(), 3);
  EXPECT_FALSE(profile["Device"][0].isMember("owner"));
  EXPECT_EQ(profiles::ReadJson(ProfilePath("id0"))["Device"][0]["owner"].asString(), "id0");
  EXPECT_EQ(device_->loadedName, "Game");
  // A reset sends ResetToProfile rather than SwitchToProfile, and its reported macro failure (12)
  // is told the same way a switch's would be.
  EXPECT_EQ(device_->calls, Calls{"ResetToProfile(id1,1920x1080)"});
  ASSERT_EQ(prompts_.told.size(), 1u) << "the reset's answer is told as the switch's";
  EXPECT_TRUE(prompts_.told[0].first.contains(QStringLiteral("12")));
}

// Refusing the confirmation leaves the profile file unchanged byte for byte and sends nothing to
// the device.
TEST_F(StripTest, ResetNotConfirmedLeavesFileAndDeviceAlone) {
  Seed({"Work"});
  Open();
  const std::string before = profiles::testing::ReadBytes(ProfilePath("id0"));
  prompts_.confirmAnswer = false;
  Click("device_reset_btn");
  EXPECT_EQ(prompts_.confirmations.size(), 1u);
  EXPECT_EQ(profiles::testing::ReadBytes(ProfilePath("id0")), before);
  EXPECT_TRUE(device_->calls.empty());
}

}  // namespace
}  // namespace tavlin::testing
