// The generic commands against the scripted device: how each is cut into packets (lengths, offsets,
// checksums), what lands in the device's memory or comes back from it, and how failures stop a transfer.

#include "hid/generic_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "connection_fixture.h"
#include "hid/device_status.h"

namespace tavlin::hid {
namespace {

using testing::Answer;
using testing::Bytes;
using testing::ConnectScripted;
using testing::ScriptedPort;

// Byte i is seed + 7·i, wrapping at 256. Since 7 is odd, no value repeats within 256 bytes, so a
// byte copied to the wrong place shows. For example, Pattern(3, 0x40) gives {0x40, 0x47, 0x4E}.
Bytes Pattern(size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

// One packet's data length and 16-bit device offset, compared as a whole so a list of pages checks
// in one EXPECT_EQ.
struct Page {
  size_t length;
  unsigned offset;
  bool operator==(const Page&) const = default;
};

// Takes the length from byte 4 and the offset from bytes 5 and 6, low byte first: bytes 0x18, 0x00
// give offset 24.
std::vector<Page> PagesOf(const std::vector<Bytes>& written) {
  std::vector<Page> pages;
  for (const Bytes& w : written) pages.push_back({w[4], static_cast<unsigned>(w[5] | (w[6] << 8))});
  return pages;
}

// The pages a transfer of total bytes from base should produce: full chunks, then the remainder.
// Pages(512, 56) gives nine pages of 56 and one of 8 at offset 504; Pages(378, 56, 1024) ends with
// 42 bytes at 1360.
std::vector<Page> Pages(size_t total, size_t chunk, unsigned base = 0) {
  std::vector<Page> pages;
  for (size_t offset = 0; offset < total; offset += chunk)
    pages.push_back({std::min(chunk, total - offset), static_cast<unsigned>(base + offset)});
  return pages;
}

struct TransferCase {
  const char* name;
  CommandLink link;
  uint8_t code;
  std::vector<Page> pages;
  // Runs the command; checks what came back or what the device now holds.
  std::function<int(DeviceConnection&, ScriptedPort&)> run;
};

void PrintTo(const TransferCase& c, std::ostream* os) { *os << c.name; }

class TransferTable : public ::testing::TestWithParam<TransferCase> {};

// Runs the row's command, then checks the page list and the frame of every written packet, whether
// it carried data out or only asked for it.
TEST_P(TransferTable, PacketsAndData) {
  const TransferCase& c = GetParam();
  DeviceConnection connection;
  ScriptedPort* port = ConnectScripted(connection, c.link);
  EXPECT_EQ(c.run(connection, *port), kStatusSuccess);

  const auto written = port->Written();
  EXPECT_EQ(PagesOf(written), c.pages);
  for (const Bytes& packet : written) {
    ASSERT_EQ(packet.size(), kPacketSize);
    EXPECT_EQ(packet[0], kCommandReportId);
    EXPECT_EQ(packet[3], c.code);
    // The checksum is the 16-bit sum of every byte from the command byte to the end, stored low
    // byte first at 1 and 2. A request with only code 0x01 set sums to 0x0001.
    const unsigned sum = std::accumulate(packet.begin() + 3, packet.end(), 0u) & 0xFFFF;
    EXPECT_EQ(packet[1] | (packet[2] << 8), sum);
    EXPECT_EQ(packet[7], 0);
    // Nothing beyond the packet's own length is sent.
    for (size_t i = kPayloadOffset + packet[4]; i < kPacketSize; ++i) ASSERT_EQ(packet[i], 0) << i;
  }
}

// Fills the memory behind 0x03 with a pattern and reads the whole info block back. The table's
// pages, 34 bytes over the cable or 24 + 10 through the receiver, fix the block's length.
int ReadInfo(DeviceConnection& connection, ScriptedPort& port) {
  const Bytes info = Pattern(kDeviceInfoSize, 0x40);
  port.SetMemory(0x03, info);
  DeviceInfoBlock block{};
  const int status = ReadDeviceInfo(connection, block);
  EXPECT_EQ(Bytes(block.begin(), block.end()), info);
  return status;
}

// The model stores each page at its offset, so the area behind 0x09 equals the table only if every
// page landed in place and nothing was written past it.
int WriteKeys(DeviceConnection& connection, ScriptedPort& port) {
  const Bytes table = Pattern(512, 3);
  const int status = WriteKeyTable(connection, table, 0);
  EXPECT_EQ(port.Memory(0x09), table);
  return status;
}

// 0x1F8 is 504 bytes, which is 168 three-byte positions, read through the receiver in seven
// 24-byte pages.
int ReadPositions(DeviceConnection& connection, ScriptedPort& port) {
  EXPECT_TRUE(connection.SetDataSize(0x1F8));  // 168 key positions
  const Bytes positions = Pattern(168, 1);
  port.SetMemory(0x1B, positions);
  Bytes out(300, 0xEE);
  const int status = ReadLightPositions(connection, out);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 168), positions);
  EXPECT_EQ(out[168], 0xEE);  // nothing past dataSize / 3 is touched
  return status;
}

// Writes 66 bytes at base 128. The model zero-fills the area below 128, so only the tail is
// compared. Through the receiver this goes as 24 + 24 + 18 bytes at 128, 152 and 176.
int WriteSettings(DeviceConnection& connection, ScriptedPort& port) {
  const Bytes block = Pattern(66, 9);
  const int status = WriteConfig(connection, block, 128);
  const Bytes memory = port.Memory(0x06);
  EXPECT_EQ(Bytes(memory.begin() + 128, memory.end()), block);
  return status;
}

// Memory holds 263 bytes; reading 71 from 192 takes the last 71, sent over the cable as 56 at 192
// and 15 at 248.
int ReadSettings(DeviceConnection& connection, ScriptedPort& port) {
  const Bytes memory = Pattern(64 * 3 + 71, 5);
  port.SetMemory(0x05, memory);
  Bytes block(71);
  const int status = ReadConfig(connection, block, 192);
  EXPECT_EQ(block, Bytes(memory.begin() + 192, memory.end()));
  return status;
}

// With arguments 2 and 512 the row expects pages from offset 1024 (2 × 512), so only the area from
// 1024 on is compared.
int WriteLights(DeviceConnection& connection, ScriptedPort& port) {
  const Bytes table = Pattern(126 * 3, 2);
  const int status = WriteLightTable(connection, table, 2, 512);
  const Bytes memory = port.Memory(0x0B);
  EXPECT_EQ(Bytes(memory.begin() + 1024, memory.end()), table);
  return status;
}

// 120 bytes through the receiver still go in 56-byte pages: 56 + 56 + 8.
int WriteShoot(DeviceConnection& connection, ScriptedPort& port) {
  const Bytes image = Pattern(120, 4);
  const int status = WriteShootData(connection, image);
  EXPECT_EQ(port.Memory(0x17), image);
  return status;
}

int Stream(DeviceConnection& connection, ScriptedPort& port) {
  const Bytes colours = Pattern(100, 6);
  const int status = StreamLights(connection, colours);
  EXPECT_EQ(port.Memory(0x12), colours);
  return status;
}

// Reads 6 bytes at offset 16 of a 32-byte area in one packet.
int Block(DeviceConnection& connection, ScriptedPort& port) {
  const Bytes memory = Pattern(32, 8);
  port.SetMemory(0x1A, memory);
  Bytes power(6);
  const int status = ReadBlock(connection, power, 16);
  EXPECT_EQ(power, Bytes(memory.begin() + 16, memory.begin() + 22));
  return status;
}

// Data pages are 56 bytes over the cable and 24 through the receiver. The exceptions are shoot
// data, which stays at 56, and ReadBlock, which sends one packet.
const TransferCase kTransferCases[] = {
    {"InfoOverCable", CommandLink::Cable, 0x03, {{34, 0}}, ReadInfo},
    {"InfoThroughReceiver", CommandLink::Receiver, 0x03, {{24, 0}, {10, 24}}, ReadInfo},
    {"KeyTableOverCable", CommandLink::Cable, 0x09, Pages(512, 56), WriteKeys},
    {"KeyTableThroughReceiver", CommandLink::Receiver, 0x09, Pages(512, 24), WriteKeys},
    {"LightPositions", CommandLink::Receiver, 0x1B, Pages(168, 24), ReadPositions},
    {"SettingsWriteAtBase", CommandLink::Receiver, 0x06, {{24, 128}, {24, 152}, {18, 176}}, WriteSettings},
    {"SettingsReadAtBase", CommandLink::Cable, 0x05, {{56, 192}, {15, 248}}, ReadSettings},
    {"LightTableInItsSlot", CommandLink::Cable, 0x0B, Pages(378, 56, 1024), WriteLights},
    {"ShootDataAlwaysIn56", CommandLink::Receiver, 0x17, {{56, 0}, {56, 56}, {8, 112}}, WriteShoot},
    {"StreamLights", CommandLink::Receiver, 0x12, Pages(100, 24), Stream},
    {"ReadBlockIsOnePacket", CommandLink::Receiver, 0x1A, {{6, 16}}, Block},
};

INSTANTIATE_TEST_SUITE_P(Protocol, TransferTable, ::testing::ValuesIn(kTransferCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Only key-table page 0 is accepted; pages 1 and -1 fail on both links before any packet goes out.
TEST(GenericCommands, KeyTablePageOtherThanZeroSendsNothing) {
  for (CommandLink link : {CommandLink::Cable, CommandLink::Receiver}) {
    DeviceConnection connection;
    ScriptedPort* port = ConnectScripted(connection, link);
    const Bytes table(512, 1);
    EXPECT_EQ(WriteKeyTable(connection, table, 1), kStatusBadKeyTablePage) << testing::LinkName(link);
    EXPECT_EQ(WriteKeyTable(connection, table, -1), kStatusBadKeyTablePage);
    EXPECT_TRUE(port->Written().empty());
  }
}

// Device offsets are 16 bits: a transfer that runs past 0xFFFF goes on at the low offsets, as the
// device's own 16-bit counter does, with the data in order.
TEST(GenericCommands, OffsetsPastSixtyFourKilobytesWrapToSixteenBits) {
  struct Case {
    CommandLink link;
    std::vector<Page> pages;
  };
  // Over the cable, 0xFFE0 + 56 = 0x10018, so the second page lands at 0x0018. Through the
  // receiver, 24-byte steps pass 0xFFF8 and wrap to 0x0010, then 0x0028. Both lists total 80
  // bytes.
  const Case cases[] = {
      {CommandLink::Cable, {{56, 0xFFE0}, {24, 0x0018}}},
      {CommandLink::Receiver, {{24, 0xFFE0}, {24, 0xFFF8}, {24, 0x0010}, {8, 0x0028}}},
  };
  Bytes data(80);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0x80 + i);
  for (const Case& c : cases) {
    DeviceConnection connection;
    ScriptedPort* port = ConnectScripted(connection, c.link);
    EXPECT_EQ(WriteConfig(connection, data, 0xFFE0), kStatusSuccess) << testing::LinkName(c.link);
    EXPECT_EQ(PagesOf(port->Written()), c.pages) << testing::LinkName(c.link);
    // Each packet carries the data from where its transfer stands, whatever its wire offset.
    size_t at = 0;
    // Payload starts at byte 8. at counts what earlier packets carried, so a packet that restarted
    // the data at the wrapped offset would fail.
    for (const Bytes& packet : port->Written()) {
      const size_t length = packet[4];
      EXPECT_EQ(Bytes(packet.begin() + 8, packet.begin() + 8 + static_cast<std::ptrdiff_t>(length)),
                Bytes(data.begin() + static_cast<std::ptrdiff_t>(at),
                      data.begin() + static_cast<std::ptrdiff_t>(at + length)));
      at += length;
    }
    EXPECT_EQ(at, data.size());
  }
}

TEST(GenericCommands, ErrorStatusStopsThePagedTransfer) {
  struct Case {
    uint8_t status;
    int expected;
  };
  for (const Case& c : {Case{0xFE, kStatusDeviceRejected}, Case{0xFF, kStatusDeviceFailed}}) {
    DeviceConnection connection;
    // The first page gets a plain answer and the second gets the error status; the other eight
    // pages of the 512-byte table are never sent.
    ScriptedPort* port =
        ConnectScripted(connection, CommandLink::Cable, {{Answer(0x09)}, {Answer(0x09, c.status)}});
    EXPECT_EQ(WriteKeyTable(connection, Bytes(512, 1), 0), c.expected);
    EXPECT_EQ(PagesOf(port->Written()), (std::vector<Page>{{56, 0}, {56, 56}}));  // no third packet
  }
}

TEST(GenericCommands, ReceiverOutOfReachStopsAPagedRead) {
  DeviceConnection connection;
  // Through the receiver the info block takes two pages. An 0xAA answer to the second makes the
  // whole read unreachable although the first page succeeded, and no page is sent again.
  ScriptedPort* port = ConnectScripted(connection, CommandLink::Receiver, {{Answer(0x03)}, {Answer(0xAA)}});
  DeviceInfoBlock info{};
  EXPECT_EQ(ReadDeviceInfo(connection, info), kStatusWirelessUnreachable);
  EXPECT_EQ(port->Written().size(), 2u);
}

TEST(GenericCommands, BuffersTooShortSendNothing) {
  DeviceConnection connection;
  ScriptedPort* port = ConnectScripted(connection, CommandLink::Cable);
  // Each call is refused before sending because its buffer is short: 100 bytes for a 512-byte key
  // table, and 169 for the 170 positions of the default 512-byte data size.
  Bytes small(100);
  EXPECT_EQ(ReadKeyTable(connection, small), kStatusNotExchanged);
  EXPECT_EQ(WriteKeyTable(connection, small, 0), kStatusNotExchanged);
  Bytes positions(169);  // 512 / 3 = 170 positions
  EXPECT_EQ(ReadLightPositions(connection, positions), kStatusNotExchanged);
  // ReadBlock sends one packet, and 57 bytes exceed the 56 a cable packet carries.
  Bytes tooLong(57);
  EXPECT_EQ(ReadBlock(connection, tooLong, 0), kStatusNotExchanged);
  EXPECT_TRUE(port->Written().empty());
}

TEST(GenericCommands, SinglePacketCommandsCarryNoData) {
  DeviceConnection connection;
  ScriptedPort* port = ConnectScripted(connection, CommandLink::Cable);
  EXPECT_EQ(BeginConfig(connection), kStatusSuccess);
  EXPECT_EQ(EnterHostLightControl(connection), kStatusSuccess);
  EXPECT_EQ(EndConfig(connection), kStatusSuccess);
  const auto written = port->Written();
  ASSERT_EQ(written.size(), 3u);
  // With no payload the checksum equals the command code, so byte 1 repeats it and byte 2 stays
  // zero.
  const uint8_t codes[] = {0x01, 0x1C, 0x02};
  for (size_t i = 0; i < 3; ++i) {
    Bytes expected(kPacketSize, 0);
    expected[0] = 0x04;
    expected[1] = codes[i];
    expected[3] = codes[i];
    EXPECT_EQ(written[i], expected) << i;
  }
}

// Not connected: nothing is sent and every command returns 0.
TEST(GenericCommands, NotConnectedExchangesNothing) {
  // Every buffer is large enough for its command, so each failure comes from the missing
  // connection, not a size check.
  const std::function<int(DeviceConnection&)> commands[] = {
      [](auto& c) { return BeginConfig(c); },
      [](auto& c) { return EndConfig(c); },
      [](auto& c) {
        DeviceInfoBlock info{};
        return ReadDeviceInfo(c, info);
      },
      [](auto& c) {
        Bytes d(64);
        return ReadConfig(c, d, 0);
      },
      [](auto& c) { return WriteConfig(c, Bytes(64, 1), 0); },
      [](auto& c) {
        Bytes d(512);
        return ReadKeyTable(c, d);
      },
      [](auto& c) { return WriteKeyTable(c, Bytes(512, 1), 0); },
      [](auto& c) { return WriteLightTable(c, Bytes(60, 1), 1, 512); },
      [](auto& c) { return StreamLights(c, Bytes(60, 1)); },
      [](auto& c) { return WriteMacros(c, Bytes(60, 1)); },
      [](auto& c) { return WriteShootData(c, Bytes(60, 1)); },
      [](auto& c) {
        Bytes d(6);
        return ReadBlock(c, d, 0);
      },
      [](auto& c) {
        Bytes d(512);
        return ReadLightPositions(c, d);
      },
      [](auto& c) { return EnterHostLightControl(c); },
  };
  for (CommandLink link : {CommandLink::Cable, CommandLink::Receiver}) {
    // Never connected: a receiver product's connection only knows its kind.
    DeviceConnection connection;
    if (link == CommandLink::Receiver) connection.SetConnectionKind(DeviceConnection::kReceiverKind);
    for (size_t i = 0; i < std::size(commands); ++i)
      EXPECT_EQ(commands[i](connection), kStatusNotExchanged) << testing::LinkName(link) << " command " << i;
    // Without a connection the query answers true for the cable kind and false for the receiver
    // kind.
    EXPECT_EQ(QueryWirelessOnline(connection), link == CommandLink::Cable);
  }
}

TEST(GenericCommands, WirelessOnlineThroughTheReceiver) {
  struct Case {
    const char* name;
    testing::Reply reply;
    bool online;
  };
  // The device counts as online only with status 0 and first payload byte 0xFF; an error status
  // means offline whatever the payload.
  const Case cases[] = {
      {"Answers", Answer(0xAA, 0, {0xFF}), true},
      {"DeviceAsleep", Answer(0xAA, 0, {0x00}), false},
      {"StatusFF", Answer(0xAA, 0xFF, {0xFF}), false},
      {"StatusFE", Answer(0xAA, 0xFE, {0xFF}), false},
  };
  for (const Case& c : cases) {
    DeviceConnection connection;
    ScriptedPort* port = ConnectScripted(connection, CommandLink::Receiver, {{c.reply}});
    EXPECT_EQ(QueryWirelessOnline(connection), c.online) << c.name;
    const auto written = port->Written();
    ASSERT_EQ(written.size(), 1u);
    // Only code 0xAA is set, so the checksum is 0x00AA: 0xAA low, 0x00 high.
    EXPECT_EQ(written[0][3], 0xAA);
    EXPECT_EQ(written[0][1], 0xAA);
    EXPECT_EQ(written[0][2], 0x00);
  }

  // Over the cable the query answers true without sending anything.
  DeviceConnection cable;
  ScriptedPort* port = ConnectScripted(cable, CommandLink::Cable);
  EXPECT_TRUE(QueryWirelessOnline(cable));
  EXPECT_TRUE(port->Written().empty());
}

}  // namespace
}  // namespace tavlin::hid
