// The update check's request, the reading of the server's answers, the product table and the
// last-check file.
#include "update/update_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/storage.h"
#include "update/update_server.h"
#include "update/update_time_file.h"

namespace tavlin::update {
namespace {

// Takes a row of the table built for the program label "V0.1.0" and sets the installed version to
// test against.
UpdateDescriptor Row(std::size_t index, uint32_t installed) {
  UpdateDescriptor row = UpdateDescriptorTable("V0.1.0")[index];
  row.installedVersion = installed;
  return row;
}
constexpr std::size_t kMouseRow = 0, kKeyboardRow = 1, kProgramRow = 3;

// An answered response with the given status; the first field is set to the body's length.
HttpResponse Answer(std::string body, long status = 200) {
  return {static_cast<long>(body.size()), status, HttpOutcome::kAnswered, std::move(body)};
}

// Firmware versions print as lower-case hex without leading zeros (0x0102 gives "102"). The
// program row prints its number as given (103 gives "103"). The s suffix keeps the trailing zero
// byte in the expected string. A firmware row with version 0 has the key "NULL".
TEST(UpdateCheckTest, RequestBodyCarriesKeyAndVersionWithItsZeroByte) {
  using namespace std::string_literals;
  EXPECT_EQ(UpdateRequestBody(Row(kMouseRow, 0x0102)),
            "app_key=KELTO_1_KTM2210GS_MOUSE_M1_8732&version=102\0"s);
  EXPECT_EQ(UpdateRequestBody(Row(kKeyboardRow, 0x1abc)),
            "app_key=KELTO_1_KTK505CRGB_KEYBOARD_K1_20572&version=1abc\0"s);
  EXPECT_EQ(UpdateRequestBody(Row(kProgramRow, 103)), "app_key=KELTO_0_SOFTWARE_TAVLIN_1&version=103\0"s);
  EXPECT_EQ(ApplicationKey(Row(kMouseRow, 0)), "NULL");
}

// The firmware answer "0103" against an installed 0x0102 gives kNeedUpdate with labels V0102 and
// V0103, while equal versions give kUpToDate. Program rows keep "V0.1.0" as the installed label
// and show version_name as the available one. An unusable body (not JSON, not an object, error
// status) keeps the table name and reads up to date, with failure telling why. A missing name or
// wrong-typed members is no failure.
TEST(UpdateCheckTest, AnswersBecomeRowStatesAndLabels) {
  struct Case {
    const char* what;
    UpdateDescriptor row;
    HttpResponse response;
    RowState state;
    std::string name, installed, available;
    CheckFailure failure;
  };
  const std::string mouse =
      R"({"name":"Mouse M1","version":"0103","version_name":"1.3","path":"https://x/m.bin",
                                 "device_id":12})";
  const Case cases[] = {
      {"newer firmware", Row(kMouseRow, 0x0102), Answer(mouse), RowState::kNeedUpdate, "Mouse M1", "V0102",
       "V0103", CheckFailure::kNone},
      {"same firmware", Row(kMouseRow, 0x0103), Answer(mouse), RowState::kUpToDate, "Mouse M1", "V0103",
       "V0103", CheckFailure::kNone},
      {"program up to date", Row(kProgramRow, 103),
       Answer(R"({"name":"Tavlin","version":"103","version_name":"1.0.3"})"), RowState::kUpToDate, "Tavlin",
       "V0.1.0", "1.0.3", CheckFailure::kNone},
      {"newer program", Row(kProgramRow, 103),
       Answer(R"({"name":"Tavlin","version":"104","version_name":"1.0.4"})"), RowState::kNeedUpdate, "Tavlin",
       "V0.1.0", "1.0.4", CheckFailure::kNone},
      {"version not a number", Row(kProgramRow, 103), Answer(R"({"name":"Tavlin","version":"new"})"),
       RowState::kUpToDate, "Tavlin", "V0.1.0", "", CheckFailure::kNone},
      {"version as a JSON number", Row(kProgramRow, 103), Answer(R"({"name":"Tavlin","version":104})"),
       RowState::kNeedUpdate, "Tavlin", "V0.1.0", "", CheckFailure::kNone},
      {"no name: nothing newer known", Row(kMouseRow, 0x0102), Answer(R"({"version":"0200"})"),
       RowState::kUpToDate, "Gaming mouse", "V0102", "", CheckFailure::kNone},
      {"members of the wrong type", Row(kMouseRow, 0x0102), Answer(R"({"name":{},"version":[1],"path":7})"),
       RowState::kUpToDate, "Gaming mouse", "V0102", "", CheckFailure::kNone},
      {"not JSON", Row(kMouseRow, 0x0102), Answer("<html>busy</html>"), RowState::kUpToDate, "Gaming mouse",
       "V0102", "", CheckFailure::kBadAnswer},
      {"JSON but no object", Row(kMouseRow, 0x0102), Answer("[1,2]"), RowState::kUpToDate, "Gaming mouse",
       "V0102", "", CheckFailure::kBadAnswer},
      {"error status with a JSON body", Row(kMouseRow, 0x0102), Answer(mouse, 404), RowState::kUpToDate,
       "Gaming mouse", "V0102", "", CheckFailure::kServerError},
      {"no connection",
       Row(kProgramRow, 103),
       {0, 0, HttpOutcome::kNoConnection, std::string(kNoLinkMarker)},
       RowState::kUpToDate,
       "AP",
       "V0.1.0",
       "",
       CheckFailure::kNoConnection},
      {"too large",
       Row(kMouseRow, 0x0102),
       {0, 200, HttpOutcome::kTooLarge, ""},
       RowState::kUpToDate,
       "Gaming mouse",
       "V0102",
       "",
       CheckFailure::kTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UpdateInfo info = ReadUpdateAnswer(c.row, c.response);
    EXPECT_EQ(info.status, c.state);
    EXPECT_EQ(info.name, c.name);
    EXPECT_EQ(info.installedLabel, c.installed);
    EXPECT_EQ(info.availableLabel, c.available);
    EXPECT_EQ(info.failure, c.failure);
  }
  // A usable answer also yields the download address, the device id and a local file named after
  // the server's "name" with ".exe" added.
  const UpdateInfo newer = ReadUpdateAnswer(Row(kMouseRow, 0x0102), Answer(mouse));
  EXPECT_EQ(newer.downloadAddress, "https://x/m.bin");
  EXPECT_EQ(newer.deviceId, 12);
  EXPECT_EQ(std::filesystem::path(newer.localFile).filename(), "Mouse M1.exe");
}

// Each name either leaves the download folder or names none (empty, ".."). Each must leave
// localFile empty rather than produce a path.
TEST(UpdateCheckTest, ServerChosenNameNeverLeavesTheDownloadFolder) {
  for (const char* name : {"../../etc/cron.d/x", "/abs", "a/b", "..", ""}) {
    SCOPED_TRACE(name);
    const std::string body = std::string(R"({"version":"0200","name":")") + name + "\"}";
    EXPECT_TRUE(ReadUpdateAnswer(Row(kMouseRow, 0x0102), Answer(body)).localFile.empty());
  }
}

// Only the mouse's version yields a firmware row here; the keyboard's zero marks it absent. The
// program row comes last with the given program version. With no versions and program 0, nothing
// is asked. FirmwareVersion puts the major number in the high byte: 1, 2 gives 0x0102.
TEST(UpdateCheckTest, InstalledVersionsComeFromTheAttachedDevicesAndTheProgram) {
  const auto table = UpdateDescriptorTable("V0.1.0");
  // Mouse with firmware 1.2, keyboard absent, mouse pad and headset with versions of their own.
  const std::vector<UpdateDescriptor> rows = RowsToCheck(table, {0x0102, 0, 0x0305, 0x0101}, 103);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].productCode, "MOUSE_M1");
  EXPECT_EQ(rows[0].installedVersion, 0x0102u);
  EXPECT_EQ(rows[1].model, kProgramModel);
  EXPECT_EQ(rows[1].installedVersion, 103u);
  EXPECT_EQ(RowsToCheck(table, {}, 0).size(), 0u) << "nothing installed, nothing asked";
  EXPECT_EQ(FirmwareVersion(1, 2), 0x0102u);
}

// Dots are dropped and the digits read as decimal. "1.0.3" gives 103, and "0.1.0" gives 10 because
// the leading zero falls away. Any other character, or empty text, gives 0.
TEST(UpdateCheckTest, ProgramVersionNumberDropsTheDots) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"1.0.3", 103}, {"0.1.0", 10}, {"12", 12}, {"1.x", 0}, {"", 0}};
  for (const auto& [text, number] : cases) EXPECT_EQ(ProgramVersionNumber(text), number) << text;
}

// A non-empty override wins over the setting, while an empty one counts as absent. With neither,
// the vendor base is used. UpdatesUrl adds the slash only when the base lacks one.
TEST(UpdateCheckTest, ServerAddressOverrides) {
  EXPECT_EQ(UpdateServerBase("https://mirror/api/", "https://setting/api/"), "https://mirror/api/");
  EXPECT_EQ(UpdateServerBase("", "https://setting/api/"), "https://setting/api/");
  EXPECT_EQ(UpdateServerBase(std::nullopt, std::nullopt), kVendorUpdateBase);
  EXPECT_EQ(UpdatesUrl("https://mirror/api/"), "https://mirror/api/updates");
  EXPECT_EQ(UpdatesUrl("https://mirror/api"), "https://mirror/api/updates");
}

// Each test gets its own folder under the system temp folder. The folder is named with the run's
// random seed and the test's name, so no two tests share a last-check file; TearDown removes it.
class UpdateTimeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tavlin-updatetime-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

// A missing file reads as no date. Writing changes only updatelasttime.value: the top-level "kept"
// and the sibling "other" must survive the rewrite. DateText writes month and day without leading
// zeros.
TEST_F(UpdateTimeFileTest, DateIsStoredAndOtherMembersKept) {
  const auto path = folder_ / kUpdateTimeFileName;
  EXPECT_EQ(ReadLastCheckDate(path), std::nullopt);
  std::ofstream(path) << R"({"kept": 5, "updatelasttime": {"value": "2020-1-2", "other": true}})";
  EXPECT_EQ(ReadLastCheckDate(path), "2020-1-2");
  ASSERT_TRUE(WriteLastCheckDate(path, DateText(2026, 3, 7)));
  const Json::Value stored = profiles::ReadJson(path);
  EXPECT_EQ(stored["updatelasttime"]["value"].asString(), "2026-3-7");
  EXPECT_EQ(stored["kept"].asInt(), 5);
  EXPECT_TRUE(stored["updatelasttime"]["other"].asBool());
}

// Each text fails differently: not JSON, not an object, updatelasttime not an object, or value not
// a string. Each must read as no date, yet a write must still succeed and replace the file.
TEST_F(UpdateTimeFileTest, BrokenFileReadsAsNoDateAndIsReplaced) {
  const auto path = folder_ / kUpdateTimeFileName;
  for (const char* text :
       {"not json", "[]", R"({"updatelasttime": 4})", R"({"updatelasttime": {"value": 3}})"}) {
    SCOPED_TRACE(text);
    std::ofstream(path) << text;
    EXPECT_EQ(ReadLastCheckDate(path), std::nullopt);
    ASSERT_TRUE(WriteLastCheckDate(path, "2026-12-1"));
    EXPECT_EQ(ReadLastCheckDate(path), "2026-12-1");
  }
}

}  // namespace
}  // namespace tavlin::update
