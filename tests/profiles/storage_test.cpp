/*
 * Tests the file helpers directly on a fresh TempFolder per test. Writes must produce the
 * StyledWriter text plus a line end, keep the file's permissions, and on any failure leave the
 * folder exactly as it was. Reads turn every broken, missing or odd file into a null value or an
 * empty string rather than an error. Seeding replaces only a document that reads as null, and
 * copying is byte for byte.
 */
#include "files/storage.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>

#include "temp_folder.h"

namespace tavlin::profiles {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Despite its name, a parse failure only marks the test as failed, and a null value is returned.
Json::Value ParseOrDie(std::string_view text) {
  Json::Value value;
  Json::Reader reader;
  EXPECT_TRUE(reader.parse(std::string(text), value)) << text;
  return value;
}

// Sorted top-level names only, so comparing two calls shows any file a write added or left behind.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// ---- writing ---------------------------------------------------------------------------------

TEST(WriteJson, WritesTheStyledFormFollowedByOneLineEnd) {
  // Covers nested and empty containers, non-ASCII escapes, a long line and a bare string at the
  // top.
  const char* documents[] = {
      R"({"profilename":"profile1","profileUUID":"2024_03_05_14_07_09_042","Device":[{"LightInfo":{"Red":255}}]})",
      R"([1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30])",
      R"({"empty":{},"none":[],"nested":[[1,[2]],{"a":null}],"real":1.5,"neg":-7,"flag":true})",
      R"({"name":"Jeu \u00e9t\u00e9 \u6e38\u620f"})",
      R"({"a long key that pushes the line past the right margin of the writer":["xxxxxxxxxxxxxxxx","y"]})",
      R"("just a string")",
  };
  TempFolder folder;
  for (const char* text : documents) {
    const Json::Value document = ParseOrDie(text);
    const auto path = folder.path() / "doc.json";
    ASSERT_TRUE(WriteJson(path, document));
    Json::StyledWriter writer;
    // The file must equal StyledWriter's text plus one extra "\n", and must parse back to the same
    // value.
    EXPECT_EQ(ReadBytes(path), writer.write(document) + "\n") << text;
    EXPECT_EQ(ReadJson(path), document) << text;
  }
}

// StyledWriter's own output already ends with "\n", so the added line end makes two.
TEST(WriteJson, UsesThreeSpaceIndentationAndEndsWithTwoLineEnds) {
  TempFolder folder;
  const auto path = folder.path() / "ProfileList.ini";
  ASSERT_TRUE(WriteJson(path, ParseOrDie(R"({"profilelist":[{"profilename":"a"}],"profileselect":0})")));
  EXPECT_EQ(ReadBytes(path),
            "{\n"
            "   \"profilelist\" : [\n"
            "      {\n"
            "         \"profilename\" : \"a\"\n"
            "      }\n"
            "   ],\n"
            "   \"profileselect\" : 0\n"
            "}\n"
            "\n");
}

struct FailedWriteCase {
  const char* label;
  // Prepares the folder and returns the path the write goes to.
  std::filesystem::path (*prepare)(const std::filesystem::path& folder);
};

const FailedWriteCase kFailedWrites[] = {
    {"target is a folder",
     [](const std::filesystem::path& folder) {
       // A folder with content at the target path must neither be replaced nor emptied.
       std::filesystem::create_directory(folder / "taken");
       WriteBytes(folder / "taken" / "inside", "old");
       return folder / "taken";
     }},
    {"parent folder missing",
     [](const std::filesystem::path& folder) { return folder / "missing" / "doc.json"; }},
    {"parent is a file",
     [](const std::filesystem::path& folder) {
       WriteBytes(folder / "plain", "old");
       return folder / "plain" / "doc.json";
     }},
};

// FilesIn before and after being equal shows no temporary file was left beside the target.
TEST(WriteJson, AFailedWriteChangesNothingAndLeavesNoTemporaryFile) {
  for (const FailedWriteCase& c : kFailedWrites) {
    TempFolder folder;
    const auto target = c.prepare(folder.path());
    const auto before = FilesIn(folder.path());
    EXPECT_FALSE(WriteJson(target, ParseOrDie(R"({"a":1})"))) << c.label;
    EXPECT_EQ(FilesIn(folder.path()), before) << c.label;
  }
}

// The write runs out of room half-way (a file size limit works even for root) after the old
// file exists: the old bytes must survive untouched.
TEST(WriteJson, AWriteThatFailsHalfWayKeepsTheOldFile) {
  TempFolder folder;
  const auto path = folder.path() / "profile.Json";
  ASSERT_TRUE(WriteJson(path, ParseOrDie(R"({"profilename":"keep me"})")));
  const std::string oldBytes = ReadBytes(path);

  Json::Value big(Json::arrayValue);
  for (int i = 0; i < 2000; ++i) big.append("a value that makes the document large");

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, going over the size limit makes the write fail with an error instead of
  // killing the test process.
  auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 4096 bytes is more than the old file needs but far less than the 2000-element document, so the
  // write fails part of the way through.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = WriteJson(path, big);
  // Limit and handler are put back before any assertion, so a failure cannot leave later tests
  // limited.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(path), oldBytes);
  // The only file left is the original, so the unfinished output was removed.
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"profile.Json"});
}

TEST(WriteJson, KeepsPermissionsAndAcceptsTheLongestFileNames) {
  TempFolder folder;
  const auto privateFile = folder.path() / "private.Json";
  WriteBytes(privateFile, "{}");
  std::filesystem::permissions(privateFile,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The rewritten file must keep owner-only read and write rather than take default permissions.
  ASSERT_TRUE(WriteJson(privateFile, ParseOrDie(R"({"a":1})")));
  EXPECT_EQ(std::filesystem::status(privateFile).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // 250 + ".json" is 255 bytes, the usual name limit on Linux, so the write must not need a longer
  // name beside it.
  const auto longName = folder.path() / (std::string(250, 'n') + ".json");
  ASSERT_TRUE(WriteJson(longName, ParseOrDie(R"({"a":2})")));
  EXPECT_EQ(ReadJson(longName)["a"], 2);
}

// ---- reading ---------------------------------------------------------------------------------

TEST(ReadJson, BrokenFilesReadAsNull) {
  // Each case must read as null; the deep nesting goes past the reader's depth limit.
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"blanks only", "  \n\t "},
      {"truncated object", R"({"profilelist" : [ { "profilename" : "a")"},
      {"not json", "[SKINIMAGE]\nFLAGS=1\n"},
      {"binary", std::string("\0\xff\xfe{", 4)},
      {"nested beyond the reader's limit", std::string(5000, '[') + std::string(5000, ']')},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    const auto path = folder.path() / "broken.json";
    WriteBytes(path, c.bytes);
    EXPECT_TRUE(ReadJson(path).isNull()) << c.label;
  }
  EXPECT_TRUE(ReadJson(folder.path() / "missing.json").isNull());
  EXPECT_TRUE(ReadJson(folder.path()).isNull()) << "a folder";
  const auto pipe = folder.path() / "pipe.json";
  // Opening a pipe that has no writer for reading would normally block, so this checks that
  // ReadJson returns null at once.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_TRUE(ReadJson(pipe).isNull()) << "a named pipe without writer reads as missing, at once";
}

TEST(ReadTextFile, ReturnsTheWholeFileOrNothing) {
  TempFolder folder;
  // Contains a NUL and a 0xFF byte, so any text-mode or C-string handling would change the result.
  const std::string bytes("a\0b\xff\n", 5);
  WriteBytes(folder.path() / "bytes", bytes);
  EXPECT_EQ(ReadTextFile(folder.path() / "bytes"), bytes);
  EXPECT_EQ(ReadTextFile(folder.path() / "missing"), "");
  // A missing file and a folder both give an empty string.
  EXPECT_EQ(ReadTextFile(folder.path()), "");
}

TEST(ReadJson, NonAsciiNamesReadBackUnchanged) {
  const std::string names[] = {"Jeu été", "游戏模式", "เกม", "emoji \xF0\x9F\x8E\xAE"};
  TempFolder folder;
  for (const std::string& name : names) {
    Json::Value document;
    document["profilename"] = name;
    ASSERT_TRUE(WriteJson(folder.path() / "p.Json", document));
    EXPECT_EQ(ReadJson(folder.path() / "p.Json")["profilename"].asString(), name);
  }
}

TEST(ReadJson, InvalidUtf8InANameIsReplacedNotFatal) {
  TempFolder folder;
  const auto path = folder.path() / "p.Json";
  WriteBytes(path,
             "{\"profilename\":\"a\xff"
             "b\"}");
  const Json::Value document = ReadJson(path);
  ASSERT_TRUE(document.isObject());
  // The replacement must survive a write and a second read, ending up as the UTF-8 bytes of
  // U+FFFD.
  ASSERT_TRUE(WriteJson(path, document));
  EXPECT_EQ(ReadJson(path)["profilename"].asString(),
            "a\xEF\xBF\xBD"
            "b");
}

// ---- seeding and copying ---------------------------------------------------------------------

TEST(ReadOrSeedJson, SeedsOnlyADocumentThatReadsAsNull) {
  // A user document that is missing, empty or unparsable is replaced by the template, both in the
  // return value and on disk; a valid one is left as it is.
  const struct {
    const char* label;
    const char* userBytes;  // nullptr: no user file
    const char* expected;
  } cases[] = {
      {"missing", nullptr, R"({"from":"template"})"},
      {"empty", "", R"({"from":"template"})"},
      {"not json", "{{", R"({"from":"template"})"},
      {"valid", R"({"from":"user"})", R"({"from":"user"})"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const auto user = folder.path() / "AudioFile.json";
    const auto seed = folder.path() / "template.json";
    WriteBytes(seed, R"({"from":"template"})");
    if (c.userBytes != nullptr) WriteBytes(user, c.userBytes);
    EXPECT_EQ(ReadOrSeedJson(user, seed), ParseOrDie(c.expected)) << c.label;
    EXPECT_EQ(ReadJson(user), ParseOrDie(c.expected)) << c.label;
  }
}

TEST(CopyFileBytes, CopiesByteForByteAndFailsWithoutSource) {
  TempFolder folder;
  const std::string bytes = "{ \"Events\" : [] }\r\n\xff";
  WriteBytes(folder.path() / "ShootData_0.Shoot", bytes);
  WriteBytes(folder.path() / "target", "old");
  EXPECT_TRUE(CopyFileBytes(folder.path() / "ShootData_0.Shoot", folder.path() / "target"));
  EXPECT_EQ(ReadBytes(folder.path() / "target"), bytes);
  EXPECT_FALSE(CopyFileBytes(folder.path() / "missing", folder.path() / "target"));
  // A failed copy must leave the existing target untouched.
  EXPECT_EQ(ReadBytes(folder.path() / "target"), bytes);
  WriteBytes(folder.path() / "empty", "");
  // An empty source still succeeds and truncates the target to zero bytes.
  EXPECT_TRUE(CopyFileBytes(folder.path() / "empty", folder.path() / "target"));
  EXPECT_EQ(ReadBytes(folder.path() / "target"), "");
}

}  // namespace
}  // namespace tavlin::profiles
