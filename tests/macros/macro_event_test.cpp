// One "Events" element read for replay, and its 4-byte device form.
#include "macros/macro_event.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <optional>
#include <string>

namespace tavlin::macros {
namespace {

// The parse result is not checked; every case's text is valid JSON, and the array case reaches
// ParseMacroEvent as a non-object.
Json::Value Parse(const std::string& text) {
  Json::Value value;
  Json::Reader().parse(text, value);
  return value;
}

struct EventCase {
  const char* name;
  const char* json;
  std::optional<MacroEvent> expected;
  // delayUnreadable marks a delay that is present but not a non-negative number. delayCut marks
  // one above 65535 that was clamped. A missing delay sets neither flag.
  bool delayUnreadable = false;
  bool delayCut = false;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class ParseEventTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(ParseEventTest, ReadsWhatTheDeviceWouldReplay) {
  const ParsedEvent parsed = ParseMacroEvent(Parse(GetParam().json));
  EXPECT_EQ(parsed.event, GetParam().expected);
  EXPECT_EQ(parsed.delayUnreadable, GetParam().delayUnreadable);
  EXPECT_EQ(parsed.delayCut, GetParam().delayCut);
}

// Only the exact text "down" is a press; "DOWN" or a non-string action counts as a release. Type
// and Button must be integers, so type 6, type 138 (carrying bit 0x80), a text type, a button
// outside 0 to 255, a missing button or a non-object all give no event. Delays may be text or
// numbers, and "12ms" or -4 read as 0.
INSTANTIATE_TEST_SUITE_P(
    Elements, ParseEventTest,
    ::testing::Values(
        EventCase{"KeyDown", R"({"Type":10,"Button":4,"Action":"down","Delay":"120"})",
                  MacroEvent{10, 4, true, 120}},
        EventCase{"KeyUp", R"({"Type":10,"Button":4,"Action":"up","Delay":"0"})",
                  MacroEvent{10, 4, false, 0}},
        EventCase{"OtherActionIsUp", R"({"Type":1,"Button":1,"Action":"DOWN","Delay":"5"})",
                  MacroEvent{1, 1, false, 5}},
        EventCase{"ActionNotTextIsUp", R"({"Type":1,"Button":1,"Action":1,"Delay":"5"})",
                  MacroEvent{1, 1, false, 5}},
        EventCase{"OlderMouseTypeKept", R"({"Type":2,"Button":1,"Action":"down","Delay":"1"})",
                  MacroEvent{2, 1, true, 1}},
        EventCase{"MoveX", R"({"Type":4,"Button":255,"Action":"down","Delay":"65535"})",
                  MacroEvent{4, 255, true, 65535}},
        EventCase{"DelayAboveRangeIsCut", R"({"Type":9,"Button":2,"Action":"down","Delay":"70000"})",
                  MacroEvent{9, 2, true, 65535}, false, true},
        EventCase{"DelayOfManyDigitsIsCut",
                  R"({"Type":9,"Button":2,"Action":"up","Delay":"99999999999999999999"})",
                  MacroEvent{9, 2, false, 65535}, false, true},
        EventCase{"DelayAsNumber", R"({"Type":10,"Button":5,"Action":"up","Delay":300})",
                  MacroEvent{10, 5, false, 300}},
        EventCase{"DelayNotANumber", R"({"Type":10,"Button":5,"Action":"up","Delay":"12ms"})",
                  MacroEvent{10, 5, false, 0}, true},
        EventCase{"DelayNegative", R"({"Type":10,"Button":5,"Action":"up","Delay":-4})",
                  MacroEvent{10, 5, false, 0}, true},
        EventCase{"DelayMissing", R"({"Type":10,"Button":5,"Action":"up"})", MacroEvent{10, 5, false, 0}},
        EventCase{"UnknownType", R"({"Type":6,"Button":5,"Action":"up","Delay":"1"})", std::nullopt},
        EventCase{"TypeWithPressBit", R"({"Type":138,"Button":5,"Action":"up","Delay":"1"})", std::nullopt},
        EventCase{"TypeAsText", R"({"Type":"10","Button":5,"Action":"up","Delay":"1"})", std::nullopt},
        EventCase{"ButtonAboveByte", R"({"Type":10,"Button":260,"Action":"up","Delay":"1"})", std::nullopt},
        EventCase{"ButtonNegative", R"({"Type":10,"Button":-1,"Action":"up","Delay":"1"})", std::nullopt},
        EventCase{"ButtonMissing", R"({"Type":10,"Action":"up","Delay":"1"})", std::nullopt},
        EventCase{"NotAnObject", R"([10,4,"down","1"])", std::nullopt}),
    [](const ::testing::TestParamInfo<EventCase>& p) { return std::string(p.param.name); });

// The device form is four bytes: delay low byte, delay high byte, type with 0x80 set when pressed,
// then button. Type 10 pressed gives 0x8A, and released stays 0x0A.
TEST(DeviceMacroEventTest, DelayLittleEndianThenTypeWithPressBitThenButton) {
  EXPECT_EQ(ToDeviceEvent({10, 0x2C, true, 0x1234}).Bytes(),
            (std::array<uint8_t, 4>{0x34, 0x12, 0x8A, 0x2C}));
  EXPECT_EQ(ToDeviceEvent({10, 0x2C, false, 65535}).Bytes(),
            (std::array<uint8_t, 4>{0xFF, 0xFF, 0x0A, 0x2C}));
  EXPECT_EQ(ToDeviceEvent({4, 30, true, 0}).Bytes(), (std::array<uint8_t, 4>{0x00, 0x00, 0x84, 30}));
}

// The written element parses back to the same event, so writing and reading agree on the delay's
// text form.
TEST(MacroEventJsonTest, WritesTheDelayAsDecimalText) {
  const Json::Value element = MacroEventToJson({5, 12, true, 250});
  EXPECT_EQ(element["Type"].asInt(), 5);
  EXPECT_EQ(element["Button"].asInt(), 12);
  EXPECT_EQ(element["Action"].asString(), "down");
  ASSERT_TRUE(element["Delay"].isString());
  EXPECT_EQ(element["Delay"].asString(), "250");
  EXPECT_EQ(ParseMacroEvent(element).event, (MacroEvent{5, 12, true, 250}));
}

}  // namespace
}  // namespace tavlin::macros
