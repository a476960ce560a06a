// The profile switch 400 ms after a choice in the combo, and the reset of the current profile:
// what the device is asked, in which order, and what the user is told.
#include "profiles/storage.h"
#include "strip_fixture.h"

namespace tavlin::testing {
namespace {

using Calls = std::vector<std::string>;

const Calls kFullSwitch{"SetProfileIdentity",
                        "LoadProfile",
                        "ApplyProfileExtras",
                        "ShowDeviceState",
                        "WriteSettings(0,0,1,1920,1080)",
                        "CollectUsedMacros",
                        "UploadMacros(2)",
                        "WriteProfileKeyAssignments(0)",
                        "SaveProfile"};

TEST_F(StripTest, ChoiceReachesTheDeviceAfter400Ms) {
  Seed({"Work", "Game", "Night"});
  Open();
  Choose(1);
  timer_->Advance(399);
  EXPECT_TRUE(device_->calls.empty());
  EXPECT_EQ(StoredSelection(), 0);
  timer_->Advance(1);
  EXPECT_EQ(device_->calls, kFullSwitch);
  EXPECT_EQ(device_->identity, "id1");
  EXPECT_EQ(device_->loadedName, "Game");
  EXPECT_EQ(strip_->GetCurrentUUID(), "id1");
  EXPECT_EQ(NameText(), "Game");
  EXPECT_EQ(StoredSelection(), 1);
}

TEST_F(StripTest, AFurtherChoiceRestartsTheWait) {
  Seed({"Work", "Game", "Night"});
  Open();
  Choose(1);
  timer_->Advance(300);
  Choose(2);
  timer_->Advance(399);
  EXPECT_TRUE(device_->calls.empty()) << "the first choice never reaches the device";
  timer_->Advance(1);
  EXPECT_EQ(device_->calls, kFullSwitch);
  EXPECT_EQ(device_->identity, "id2");
  EXPECT_EQ(device_->loadedName, "Night");
  timer_->Advance(1000);
  EXPECT_EQ(device_->calls.size(), kFullSwitch.size()) << "one switch only";
}

TEST_F(StripTest, OperationsWaitingForASwitchActOnTheChosenProfile) {
  Seed({"Work", "Game"});
  Open();
  Choose(1);
  Click("device_copy_btn");
  EXPECT_EQ(StoredProfile(2)["Device"][0]["owner"].asString(), "id1") << "the pending choice was taken first";
  EXPECT_EQ(ComboTexts(), (QStringList{"Work", "Game", "Game copy"}));
  EXPECT_EQ(device_->loadedName, "Game copy");
  device_->calls.clear();
  timer_->Advance(1000);
  EXPECT_TRUE(device_->calls.empty());
}

struct UploadCase {
  int result;
  const char* told;  // empty: nothing; a key, or words that must appear in the text
  bool toldIsKey;
  bool keysWritten;
};

class MacroUploadTest : public StripTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(MacroUploadTest, ResultDecidesTheMessageAndWhatFollows) {
  const UploadCase& c = GetParam();
  Seed({"Work", "Game"});
  Open(kKeyboard);
  device_->uploadResult = c.result;
  Choose(1);
  timer_->Advance(400);
  if (*c.told) {
    ASSERT_EQ(prompts_.told.size(), 1u);
    EXPECT_TRUE(prompts_.told[0].first.contains(QString::fromUtf8(c.told)))
        << prompts_.told[0].first.toStdString();
    EXPECT_FALSE(prompts_.told[0].first.contains(QStringLiteral("%d")));
    EXPECT_EQ(prompts_.told[0].second, c.toldIsKey);
  } else {
    EXPECT_TRUE(prompts_.told.empty());
  }
  const Calls expected = c.keysWritten ? kFullSwitch : Calls(kFullSwitch.begin(), kFullSwitch.end() - 2);
  EXPECT_EQ(device_->calls, expected);
}

INSTANTIATE_TEST_SUITE_P(Results, MacroUploadTest,
                         ::testing::Values(UploadCase{0, "", false, true},
                                           UploadCase{-1, "message_text_7", true, true},
                                           UploadCase{37, "37", false, false},
                                           UploadCase{-101, "", false, true}));

struct ResetCase {
  int type;
  int uploadResult;
  std::vector<std::string> calls;
};

const Calls kResetStart{"SetProfileIdentity", "LoadProfile", "ShowDeviceState",
                        "WriteSettings(0,0,1,1920,1080)", "ResetAudioLighting"};

Calls ResetCalls(const Calls& tail) {
  Calls calls = kResetStart;
  calls.insert(calls.end(), tail.begin(), tail.end());
  return calls;
}

class ResetTest : public StripTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetTest, ConfirmedResetRestoresTheTemplateAndRewritesTheDevice) {
  const ResetCase& c = GetParam();
  Seed({"Work", "Game"}, 1);
  Open(c.type);
  device_->uploadResult = c.uploadResult;
  prompts_.confirmAnswer = true;
  Click("device_reset_btn");
  EXPECT_EQ(prompts_.confirmations, std::vector<QString>{"message_text_22"});
  const Json::Value profile = profiles::ReadJson(ProfilePath("id1"));
  EXPECT_EQ(profile["profilename"].asString(), "Game");
  EXPECT_EQ(profile["profileUUID"].asString(), "id1");
  EXPECT_EQ(profile["Device"][0]["LightInfo"]["SelectItem"].asInt(), 3);
  EXPECT_FALSE(profile["Device"][0].isMember("owner"));
  EXPECT_EQ(profiles::ReadJson(ProfilePath("id0"))["Device"][0]["owner"].asString(), "id0");
  EXPECT_EQ(device_->identity, "id1");
  EXPECT_EQ(device_->loadedName, "Game");
  EXPECT_EQ(device_->calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ResetTest,
    ::testing::Values(ResetCase{3, 0, ResetCalls({})},
                      ResetCase{1, 0,
                                ResetCalls({"CollectUsedMacros", "UploadMacros(2)",
                                            "WriteProfileKeyAssignments(0)", "DisableKeyWriteButtons"})},
                      ResetCase{2, 12, ResetCalls({"CollectUsedMacros", "UploadMacros(2)"})}));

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
