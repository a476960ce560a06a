// Uploading the used macros to the simulated keyboard and mouse: what their macro memory then replays.
#include "macros/macro_upload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hid/device_status.h"
#include "macro_test_files.h"
#include "macros/macro_list.h"
#include "sim/command_table.h"
#include "sim/macro_image_reader.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"
#include "sim/sim_test_support.h"

namespace tavlin::macros {
namespace {

using namespace testing;
using sim::Connection;
using sim::Product;
using sim::ReplayedEvent;

// Keyboard and mouse, each on its cable and its receiver; `macroUnits` of macro memory when given.
sim::Scenario BothLinks(uint8_t macroUnits = 0) {
  // Only the keyboard and the mouse are changed. A `macroUnits` of 0 leaves their firmware's own
  // macro memory size in place.
  sim::Scenario scenario = sim::test::InstantScenario();
  for (sim::ProductScenario& product : scenario.products) {
    if (product.product != Product::Keyboard && product.product != Product::Mouse) continue;
    product.cable = true;
    product.receiver = true;
    if (macroUnits != 0) product.firmware.macroUnits = macroUnits;
  }
  return scenario;
}

// Fixture for one device at a time. device() follows `product_`, which stays Keyboard until
// Connect names another product, so tests call Connect before they look at the device.
class UploadTest : public ::testing::Test {
 protected:
  explicit UploadTest(uint8_t macroUnits = 0) : backend(BothLinks(macroUnits)) {}

  void Connect(Product product, Connection via) {
    product_ = product;
    // ASSERT_TRUE only returns from Connect, so a failed connection still lets the test body run
    // on. Clearing the logs afterwards keeps the connection handshake out of MacroPages and
    // Commands.
    ASSERT_TRUE(sim::ConnectCommands(backend, product, via, connection));
    device().ClearLogs();
  }
  sim::SimDevice& device() { return backend.Device(product_); }
  std::optional<sim::MacroMemory> Replayed() {
    // The reader gives an empty optional when the macro region does not hold an image it can
    // parse.
    return sim::ReadMacroMemory(device().ReadMemory(sim::Region::Macros));
  }
  bool MacroMemoryUntouched() {
    const auto bytes = device().ReadMemory(sim::Region::Macros);
    // The region starts as zeros, so any byte that is not zero means something was written there.
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
  }
  // The paged 0x15 requests the device received: (length, offset).
  std::vector<std::pair<int, int>> MacroPages() {
    std::vector<std::pair<int, int>> pages;
    for (const sim::LoggedReport& report : device().PacketLog())
      if (report.direction == sim::Direction::HostToDevice && report.bytes[3] == sim::kCodeWriteMacros)
        pages.emplace_back(report.bytes[4], report.bytes[5] | (report.bytes[6] << 8));
    return pages;
  }
  // The configuration commands in the order the device received them (the wireless question left out).
  std::vector<uint8_t> Commands() {
    std::vector<uint8_t> codes;
    // Repeats of the same code next to each other collapse into one entry, so a write sent in many
    // pages counts once. Wireless questions are dropped because only the receiver link sends them.
    for (const sim::LoggedReport& report : device().PacketLog())
      if (report.direction == sim::Direction::HostToDevice && report.bytes[3] != sim::kCodeWirelessOnline &&
          (codes.empty() || codes.back() != report.bytes[3]))
        codes.push_back(report.bytes[3]);
    return codes;
  }

  TempFolder folder;
  sim::SimBackend backend;
  hid::DeviceConnection connection;

 private:
  Product product_ = Product::Keyboard;
};

struct LinkCase {
  const char* name;
  Product product;
  Connection via;
  // Bytes per macro page on this link: 56 over the cable, 24 through the receiver.
  int payload;
};

// Names each parameter in gtest output by its case name rather than its raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class UploadLinkTest : public UploadTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(UploadLinkTest, TheDeviceReplaysTheUsedMacrosInOrderOfUse) {
  // The list order is Reload 0, Unused 1, Burst 2. Uploading {2, 0} places Burst first and Reload
  // second, and Unused is never sent.
  WriteList(folder.path(), {{"Reload", "r"}, {"Unused", "u"}, {"Burst", "b"}});
  WriteEvents(folder.path(), "r", {{10, 0x15, true, 70000}, {10, 0x15, false, 0}});
  WriteEvents(folder.path(), "u", Keystrokes(3));
  WriteEvents(folder.path(), "b", Keystrokes(12));  // 24 events
  Connect(GetParam().product, GetParam().via);

  const std::vector<int> used = {2, 0};
  EXPECT_EQ(UploadMacros(connection, folder.path(), used).outcome, MacroUploadOutcome::kWritten);

  const auto replayed = Replayed();
  ASSERT_TRUE(replayed);
  ASSERT_EQ(replayed->macros.size(), 2u);
  ASSERT_EQ(replayed->macros[0].size(), 24u);
  // The first replayed event is the first press of Keystrokes(12): delay 10, type 10, down, usage
  // 4.
  EXPECT_EQ(replayed->macros[0][0], (ReplayedEvent{10, 10, true, 4}));
  EXPECT_EQ(replayed->macros[0][23], (ReplayedEvent{10, 10, false, 15}));
  // A stored delay beyond 16 bits is replayed as the longest, not wrapped round to 4464 ms.
  EXPECT_EQ(replayed->macros[1], (std::vector<ReplayedEvent>{{65535, 10, true, 0x15}, {0, 10, false, 0x15}}));
  EXPECT_TRUE(replayed->reservedZero);
  // 16 header bytes, 6 per macro for two macros, and 4 per event for 24 + 2 events make 132 bytes.
  const int size = 16 + 6 * 2 + 4 * 26;
  EXPECT_EQ(replayed->totalSize, size);

  // One paged write in the link's packet size, inside one configuration session.
  std::vector<std::pair<int, int>> expected;
  // Over the cable the pages are (56,0), (56,56), (20,112). Through the receiver they are five
  // pages of 24 and then (12,120).
  for (int offset = 0; offset < size; offset += GetParam().payload)
    expected.emplace_back(std::min(GetParam().payload, size - offset), offset);
  EXPECT_EQ(MacroPages(), expected);
  // The information block is read before the session opens, and the paged write shows once because
  // of the collapsing in Commands.
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{sim::kCodeReadInfo, sim::kCodeBeginConfig,
                                              sim::kCodeWriteMacros, sim::kCodeEndConfig}));
}

INSTANTIATE_TEST_SUITE_P(
    Links, UploadLinkTest,
    ::testing::Values(LinkCase{"KeyboardCable", Product::Keyboard, Connection::Cable, 56},
                      LinkCase{"KeyboardReceiver", Product::Keyboard, Connection::Receiver, 24},
                      LinkCase{"MouseCable", Product::Mouse, Connection::Cable, 56},
                      LinkCase{"MouseReceiver", Product::Mouse, Connection::Receiver, 24}),
    [](const ::testing::TestParamInfo<LinkCase>& p) { return std::string(p.param.name); });

// Only the first and last entries survive. Type 77, button 999 and the bare "junk" string are
// dropped, and the unreadable Delay "x" becomes 0 while the event is kept.
TEST_F(UploadTest, EventsThatCannotBeReplayedAreLeftOut) {
  WriteList(folder.path(), {{"A", "a"}});
  WriteBytes(
      EventPath(folder.path(), "a"),
      R"({"Events":[{"Type":10,"Button":4,"Action":"down","Delay":"5"},{"Type":77,"Button":4},)"
      R"({"Type":10,"Button":999,"Action":"up"},"junk",{"Type":10,"Button":4,"Action":"up","Delay":"x"}]})");
  Connect(Product::Mouse, Connection::Cable);
  ASSERT_EQ(UploadMacros(connection, folder.path(), std::vector<int>{0}).outcome,
            MacroUploadOutcome::kWritten);
  const auto replayed = Replayed();
  ASSERT_TRUE(replayed);
  EXPECT_EQ(replayed->macros,
            (std::vector<std::vector<ReplayedEvent>>{{{5, 10, true, 4}, {0, 10, false, 4}}}));
}

TEST_F(UploadTest, MacrosWithoutUsableEventsKeepTheirPlace) {
  // Key codes on the device are places in the image: a missing or damaged macro must not move the next.
  WriteBytes(ListPath(folder.path()),
             R"({"MacroInfo":[{"MacroName":"A","Guid":"../a"},{"MacroName":"B","Guid":"b"},)"
             R"({"MacroName":"C","Guid":"c"}]})");
  WriteEvents(folder.path(), "c", Keystrokes(1));
  Connect(Product::Keyboard, Connection::Cable);
  // Each slot stays empty for its own reason: "../a" has no event file under the folder, "b" has
  // no file at all, and index 9 lies beyond the three-entry list. Only "c" in slot 3 holds two
  // events.
  ASSERT_EQ(UploadMacros(connection, folder.path(), std::vector<int>{0, 1, 9, 2}).outcome,
            MacroUploadOutcome::kWritten);
  const auto replayed = Replayed();
  ASSERT_TRUE(replayed);
  ASSERT_EQ(replayed->macros.size(), 4u);
  EXPECT_TRUE(replayed->macros[0].empty());
  EXPECT_TRUE(replayed->macros[1].empty());
  EXPECT_TRUE(replayed->macros[2].empty());
  EXPECT_EQ(replayed->macros[3].size(), 2u);
}

class SmallMemoryTest : public UploadTest {
 protected:
  SmallMemoryTest() : UploadTest(4) {}  // 512 bytes
};

TEST_F(SmallMemoryTest, AnImageTooLargeIsNotSentAndTheExcessIsTold) {
  WriteList(folder.path(), {{"A", "a"}, {"B", "b"}});
  WriteEvents(folder.path(), "a", Keystrokes(30));  // 60 events
  WriteEvents(folder.path(), "b", Keystrokes(35));  // 70 events
  Connect(Product::Keyboard, Connection::Cable);
  const MacroUploadResult result = UploadMacros(connection, folder.path(), std::vector<int>{0, 1});
  EXPECT_EQ(result.outcome, MacroUploadOutcome::kTooLarge);
  // 16 + 12 + 4 × 130 = 548 bytes, 36 over the 512. 36 / 4 = 9, plus 1 gives 10. The check happens
  // after the information block is read and before any session command.
  EXPECT_EQ(result.excess, 10);  // (16 + 12 + 520 - 512) / 4 + 1
  EXPECT_EQ(MacroUploadCode(result), 10);
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{sim::kCodeReadInfo}));
  EXPECT_TRUE(MacroMemoryUntouched());
}

TEST_F(SmallMemoryTest, AnImageThatFillsTheMemoryExactlyIsSent) {
  WriteList(folder.path(), {{"A", "a"}});
  std::vector<EventSpec> events = Keystrokes(61);
  events.resize(122);  // 16 + 6 + 4 x 122 = 510
  WriteEvents(folder.path(), "a", events);
  // The receiver's 24-byte pages are used here, so the exact fit is also checked across many
  // pages.
  Connect(Product::Mouse, Connection::Receiver);
  EXPECT_EQ(UploadMacros(connection, folder.path(), std::vector<int>{0}).outcome,
            MacroUploadOutcome::kWritten);
  ASSERT_TRUE(Replayed());
  EXPECT_EQ(Replayed()->macros[0].size(), 122u);
}

TEST_F(UploadTest, AWirelessProductOutOfReachGetsNothing) {
  WriteList(folder.path(), {{"A", "a"}});
  WriteEvents(folder.path(), "a", Keystrokes(1));
  Connect(Product::Mouse, Connection::Receiver);
  // The connection already exists, and only the wireless answer turns negative. The upload stops
  // before writing any macro page.
  device().SetOnline(false);
  const MacroUploadResult result = UploadMacros(connection, folder.path(), std::vector<int>{0});
  EXPECT_EQ(result, (MacroUploadResult{MacroUploadOutcome::kNotSent, 0, kStatusWirelessUnreachable}));
  EXPECT_EQ(device().CommandCount(sim::kCodeWriteMacros), 0u);
  EXPECT_TRUE(MacroMemoryUntouched());
}

TEST_F(UploadTest, ARefusedImageIsReportedAndTheSessionStillClosed) {
  WriteList(folder.path(), {{"A", "a"}});
  WriteEvents(folder.path(), "a", Keystrokes(20));
  Connect(Product::Keyboard, Connection::Receiver);
  // Going by the expectations below, this fault refuses the second macro page: two pages are
  // logged, nothing after them is sent, and the session is still ended.
  device().InjectFault({sim::FaultKind::StatusRejected, sim::kCodeWriteMacros, 1, 1});
  const MacroUploadResult result = UploadMacros(connection, folder.path(), std::vector<int>{0});
  EXPECT_EQ(result, (MacroUploadResult{MacroUploadOutcome::kNotSent, 0, kStatusDeviceRejected}));
  EXPECT_EQ(MacroPages().size(), 2u);  // stopped at the refused packet
  EXPECT_EQ(Commands().back(), sim::kCodeEndConfig);
}

TEST_F(UploadTest, WithoutTheInformationBlockNothingIsSentAndNoSizeIsTold) {
  WriteList(folder.path(), {{"A", "a"}});
  WriteEvents(folder.path(), "a", Keystrokes(1));
  Connect(Product::Keyboard, Connection::Cable);
  // With the information block unreadable the size cannot be checked, so no session is opened and
  // the excess stays 0.
  device().InjectFault({sim::FaultKind::StatusError, sim::kCodeReadInfo, 0, 1});
  const MacroUploadResult result = UploadMacros(connection, folder.path(), std::vector<int>{0});
  EXPECT_EQ(result, (MacroUploadResult{MacroUploadOutcome::kNotSent, 0, kStatusDeviceFailed}));
  EXPECT_EQ(device().CommandCount(sim::kCodeBeginConfig), 0u);
}

TEST_F(UploadTest, ADisconnectedDeviceGetsNothing) {
  WriteList(folder.path(), {{"A", "a"}});
  // This connection is never made, so no device or packet log is involved.
  hid::DeviceConnection never;
  const MacroUploadResult result = UploadMacros(never, folder.path(), std::vector<int>{0});
  EXPECT_EQ(result, (MacroUploadResult{MacroUploadOutcome::kNotSent, 0, kStatusNotExchanged}));
}

struct NothingCase {
  const char* name;
  std::string list;
  std::vector<int> used;
};

void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.name; }

class NothingToWriteTest : public UploadTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingToWriteTest, SendsNothing) {
  // The list is written as raw text so it can be malformed. Event file "a" exists, so only the
  // list decides the outcome.
  WriteBytes(ListPath(folder.path()), GetParam().list);
  WriteEvents(folder.path(), "a", Keystrokes(1));
  Connect(Product::Mouse, Connection::Cable);
  const MacroUploadResult result = UploadMacros(connection, folder.path(), GetParam().used);
  EXPECT_EQ(result.outcome, MacroUploadOutcome::kNothingToWrite);
  EXPECT_EQ(MacroUploadCode(result), 0);
  // Nothing at all reaches the device, not even the information block read, so this case is
  // decided before any traffic.
  EXPECT_TRUE(device().PacketLog().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, NothingToWriteTest,
    ::testing::Values(NothingCase{"NoMacroUsed", R"({"MacroInfo":[{"MacroName":"A","Guid":"a"}]})", {}},
                      NothingCase{"ListUnreadable", R"({"MacroInfo":[{"MacroName":"A","Guid":"a"})", {0}},
                      NothingCase{"ListNoList", R"({"MacroInfo":"a"})", {0}}),
    [](const ::testing::TestParamInfo<NothingCase>& p) { return std::string(p.param.name); });

struct CodeCase {
  MacroUploadResult result;
  int code;
};

class UploadCodeTest : public ::testing::TestWithParam<CodeCase> {};

// Written and NothingToWrite give 0, TooLarge gives its excess, and NoMemory gives -1. NotSent
// maps the unreachable and rejected statuses to -101 and -103, and the other two shown statuses to
// 0.
TEST_P(UploadCodeTest, TheDeviceObjectsNumber) {
  EXPECT_EQ(MacroUploadCode(GetParam().result), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Results, UploadCodeTest,
    ::testing::Values(CodeCase{{MacroUploadOutcome::kWritten, 0, kStatusSuccess}, 0},
                      CodeCase{{MacroUploadOutcome::kNothingToWrite, 0, kStatusSuccess}, 0},
                      CodeCase{{MacroUploadOutcome::kTooLarge, 3, kStatusSuccess}, 3},
                      CodeCase{{MacroUploadOutcome::kNoMemory, 0, kStatusSuccess}, -1},
                      CodeCase{{MacroUploadOutcome::kNotSent, 0, kStatusWirelessUnreachable}, -101},
                      CodeCase{{MacroUploadOutcome::kNotSent, 0, kStatusDeviceRejected}, -103},
                      // -1 would be taken for the missing memory and tell the user so
                      CodeCase{{MacroUploadOutcome::kNotSent, 0, kStatusWriteFailed}, 0},
                      CodeCase{{MacroUploadOutcome::kNotSent, 0, kStatusNotExchanged}, 0}));

}  // namespace
}  // namespace tavlin::macros
