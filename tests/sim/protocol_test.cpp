// The host's generic commands against the simulated firmware, through DeviceConnection on the simulator
// backend: what lands in (or comes from) the simulated device's memory.

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

#include "hid/device_status.h"
#include "hid/generic_commands.h"
#include "sim/command_table.h"
#include "sim/sim_connect.h"
#include "sim_test_support.h"

namespace tavlin::sim {
namespace {

// Byte i is seed + 7 * i modulo 256, so neighbouring bytes differ and a page landing at the wrong
// offset shows up; Pattern(3, 3) is {3, 10, 17}.
std::vector<uint8_t> Pattern(size_t length, uint8_t seed) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(seed + 7 * i);
  return bytes;
}

// The request packets of one command code the device received, in order: (length, offset).
std::vector<std::pair<int, int>> Pages(const SimDevice& device, uint8_t code) {
  // Reads byte 3 as the code, byte 4 as the length and bytes 5 and 6 as a little-endian offset.
  // Device-to-host reports and those shorter than 7 bytes are skipped.
  std::vector<std::pair<int, int>> pages;
  for (const LoggedReport& report : device.PacketLog())
    if (report.direction == Direction::HostToDevice && report.bytes.size() >= 7 && report.bytes[3] == code)
      pages.emplace_back(report.bytes[4], report.bytes[5] | (report.bytes[6] << 8));
  return pages;
}

class ProtocolTest : public ::testing::Test {
 protected:
  explicit ProtocolTest(Scenario scenario = test::InstantScenario()) : backend_(scenario) {}

  hid::DeviceConnection& Connect(Product product, Connection via) {
    // EXPECT rather than ASSERT, so a failed connect still returns connection_ and the test goes
    // on to report what follows.
    EXPECT_TRUE(ConnectCommands(backend_, product, via, connection_));
    return connection_;
  }
  SimDevice& Device(Product product) { return backend_.Device(product); }

  SimBackend backend_;
  hid::DeviceConnection connection_;
};

struct CommandUse {
  Product product;
  Connection via;
  uint8_t code;
};

// Runs one generic command and checks its effect on the device's memory.
void Exercise(hid::DeviceConnection& c, SimDevice& device, uint8_t code) {
  const FirmwareConfig config = device.config();
  const size_t keyBytes = size_t{config.keyPositions} * 3;
  // The data size is set to the key-table size, three bytes per key position, before every
  // command; the key-table, light-table and light-stream cases transfer exactly that many bytes.
  c.SetDataSize(keyBytes);
  switch (code) {
    case kCodeBeginConfig:
      EXPECT_EQ(hid::BeginConfig(c), kStatusSuccess);
      break;
    case kCodeEndConfig:
      EXPECT_EQ(hid::EndConfig(c), kStatusSuccess);
      break;
    case kCodeReadInfo: {
      hid::DeviceInfoBlock info{};
      ASSERT_EQ(hid::ReadDeviceInfo(c, info), kStatusSuccess);
      EXPECT_EQ(std::vector<uint8_t>(info.begin(), info.end()), device.ReadMemory(Region::Info));
      EXPECT_EQ(info[5], config.keyPositions);
      break;
    }
    case kCodeReadConfig: {
      // 70 bytes is more than the 56-byte cable payload, so the read needs more than one page on
      // either link.
      const auto stored = Pattern(70, 3);
      device.WriteMemory(Region::Config, 128, stored);
      std::vector<uint8_t> read(70);
      ASSERT_EQ(hid::ReadConfig(c, read, 128), kStatusSuccess);
      EXPECT_EQ(read, stored);
      break;
    }
    case kCodeWriteConfig: {
      const auto block = Pattern(66, 9);
      ASSERT_EQ(hid::WriteConfig(c, block, 128), kStatusSuccess);
      EXPECT_EQ(device.ReadMemory(Region::Config, 128, 66), block);
      break;
    }
    case kCodeReadKeyTable: {
      std::vector<uint8_t> table(keyBytes);
      ASSERT_EQ(hid::ReadKeyTable(c, table), kStatusSuccess);
      EXPECT_EQ(table, device.ReadMemory(Region::KeyTable, 0, keyBytes));
      break;
    }
    case kCodeWriteKeyTable: {
      const auto table = Pattern(keyBytes, 1);
      ASSERT_EQ(hid::WriteKeyTable(c, table, 0), kStatusSuccess);
      EXPECT_EQ(device.ReadMemory(Region::KeyTable, 0, keyBytes), table);
      break;
    }
    case kCodeWriteLightTable: {
      const auto table = Pattern(keyBytes, 5);
      // Table 2 with a stride of 512 lands at 2 * 512 = 1024, while the start of the region stays
      // zero.
      ASSERT_EQ(hid::WriteLightTable(c, table, 2, 512), kStatusSuccess);
      EXPECT_EQ(device.ReadMemory(Region::LightTables, 1024, keyBytes), table);
      EXPECT_EQ(device.ReadMemory(Region::LightTables, 0, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
      break;
    }
    case kCodeStreamLights: {
      const auto frame = Pattern(keyBytes, 11);
      ASSERT_EQ(hid::StreamLights(c, frame), kStatusSuccess);
      EXPECT_EQ(device.ReadMemory(Region::LightFrame, 0, keyBytes), frame);
      break;
    }
    case kCodeWriteMacros: {
      auto image = Pattern(100, 0);
      // The header, magic 0xAA 0x55 and size 100 little-endian, lets the device accept the image.
      image[0] = 0xAA, image[1] = 0x55, image[2] = 100, image[3] = 0;
      ASSERT_EQ(hid::WriteMacros(c, image), kStatusSuccess);
      EXPECT_EQ(device.ReadMemory(Region::Macros, 0, 100), image);
      break;
    }
    case kCodeWriteShootData: {
      const auto image = Pattern(136, 4);
      ASSERT_EQ(hid::WriteShootData(c, image), kStatusSuccess);
      EXPECT_EQ(device.ReadMemory(Region::ShootData, 0, 136), image);
      break;
    }
    case kCodeReadBlock: {
      std::vector<uint8_t> record(6);
      ASSERT_EQ(hid::ReadBlock(c, record, 0), kStatusSuccess);
      EXPECT_EQ(record[0], config.batteryLevel);
      EXPECT_EQ(record[1], config.chargeState);
      EXPECT_EQ(record[3], c.viaReceiver() ? 1 : 0);
      break;
    }
    case kCodeReadLightPositions: {
      std::vector<uint8_t> positions(config.keyPositions);
      ASSERT_EQ(hid::ReadLightPositions(c, positions), kStatusSuccess);
      EXPECT_EQ(positions, device.ReadMemory(Region::LightPositions, 0, config.keyPositions));
      break;
    }
    case kCodeHostLightControl:
      ASSERT_EQ(hid::EnterHostLightControl(c), kStatusSuccess);
      EXPECT_EQ(device.ReadMemory(Region::HostLightControl), std::vector<uint8_t>{1});
      break;
    case kCodeWirelessOnline:
      EXPECT_TRUE(hid::QueryWirelessOnline(c));
      // Through the receiver the query reaches the device once; over the cable the device never
      // counts it.
      EXPECT_EQ(device.CommandCount(kCodeWirelessOnline), c.viaReceiver() ? 1u : 0u);
      break;
    default:
      FAIL() << "no check for command " << int(code);
  }
}

TEST_F(ProtocolTest, EveryGenericCommandOfEveryProduct) {
  // These are the command codes each product is exercised with. Every code gets a fresh backend
  // and device, so earlier commands leave no trace in memory or in the packet log.
  const std::vector<uint8_t> keyboard = {0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x09,
                                         0x0B, 0x12, 0x15, 0x1A, 0x1B, 0x1C, 0xAA};
  const std::vector<uint8_t> mouse = {0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x09, 0x15, 0x17, 0x1A, 0xAA};
  const std::vector<uint8_t> pad = {0x01, 0x02, 0x03, 0x05, 0x06, 0x1A};
  const std::vector<uint8_t> headset = {0x01, 0x02, 0x05, 0x06, 0x1A};
  const struct {
    Product product;
    Connection via;
    const std::vector<uint8_t>& codes;
  } uses[] = {
      {Product::Keyboard, Connection::Cable, keyboard}, {Product::Keyboard, Connection::Receiver, keyboard},
      {Product::Mouse, Connection::Receiver, mouse},    {Product::Mouse, Connection::Cable, mouse},
      {Product::MousePad, Connection::Cable, pad},      {Product::Headset, Connection::Cable, headset}};
  for (const auto& use : uses) {
    for (uint8_t code : use.codes) {
      SimBackend backend(test::InstantScenario());
      backend.Plug(use.product, use.via);
      hid::DeviceConnection connection;
      ASSERT_TRUE(ConnectCommands(backend, use.product, use.via, connection));
      SCOPED_TRACE(std::string(ProductName(use.product)) + " over " + std::string(ConnectionName(use.via)) +
                   ", command " + std::to_string(code));
      Exercise(connection, backend.Device(use.product), code);
      // Every packet the host sent must have carried a correct checksum.
      EXPECT_EQ(backend.Device(use.product).BadChecksumCount(), 0u);
    }
  }
}

TEST_F(ProtocolTest, PagedTransfersUseTheLinksPayloadSize) {
  struct Case {
    Connection via;
    std::vector<std::pair<int, int>> infoPages;
    size_t keyTablePackets;
  };
  // The 34-byte info block fits one cable page but takes pages of 24 at 0 and 10 at 24 on the
  // receiver, which gives the receiver a 24-byte payload. The 512-byte key table then needs 22
  // receiver packets: 21 × 24 = 504, plus 8 bytes.
  const Case cases[] = {{Connection::Cable, {{34, 0}}, 10}, {Connection::Receiver, {{24, 0}, {10, 24}}, 22}};
  for (const Case& c : cases) {
    SimBackend backend(test::InstantScenario());
    backend.Plug(Product::Keyboard, c.via);
    hid::DeviceConnection connection;
    ASSERT_TRUE(ConnectCommands(backend, Product::Keyboard, c.via, connection));
    SimDevice& keyboard = backend.Device(Product::Keyboard);
    hid::DeviceInfoBlock info{};
    ASSERT_EQ(hid::ReadDeviceInfo(connection, info), kStatusSuccess);
    EXPECT_EQ(Pages(keyboard, kCodeReadInfo), c.infoPages);

    // Sets the data size so the key-table transfer covers 512 bytes.
    connection.SetDataSize(512);
    const auto table = Pattern(512, 2);
    ASSERT_EQ(hid::WriteKeyTable(connection, table, 0), kStatusSuccess);
    EXPECT_EQ(keyboard.ReadMemory(Region::KeyTable), table);
    const auto pages = Pages(keyboard, kCodeWriteKeyTable);
    ASSERT_EQ(pages.size(), c.keyTablePackets);
    const int payload = connection.payloadSize();
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(pages[i].second, static_cast<int>(i) * payload);
      // Each page starts at i × payload and carries a full payload except the last; on the
      // receiver, page 21 starts at 504 and carries min(24, 8) = 8 bytes.
      EXPECT_EQ(pages[i].first, std::min(payload, 512 - pages[i].second));
    }
    std::vector<uint8_t> back(512);
    ASSERT_EQ(hid::ReadKeyTable(connection, back), kStatusSuccess);
    EXPECT_EQ(back, table);
    EXPECT_EQ(keyboard.BadChecksumCount(), 0u);
  }
}

TEST_F(ProtocolTest, ReceiverAnswersForAMouseOutOfReach) {
  auto& connection = Connect(Product::Mouse, Connection::Receiver);
  SimDevice& mouse = Device(Product::Mouse);
  mouse.SetOnline(false);
  // While the mouse is offline, the receiver reports it unreachable for both the query and the
  // commands, and nothing reaches the mouse's memory.
  EXPECT_FALSE(hid::QueryWirelessOnline(connection));
  const std::vector<uint8_t> block(66, 0x5A);
  EXPECT_EQ(hid::WriteConfig(connection, block, 0), kStatusWirelessUnreachable);
  EXPECT_EQ(hid::BeginConfig(connection), kStatusWirelessUnreachable);
  EXPECT_EQ(mouse.ReadMemory(Region::Config, 0, 66), std::vector<uint8_t>(66, 0));
  EXPECT_EQ(mouse.CommandCount(kCodeWriteConfig), 0u) << "the mouse itself never heard it";

  mouse.SetOnline(true);
  EXPECT_TRUE(hid::QueryWirelessOnline(connection));
  // Once the mouse is back online, the same write goes through and lands.
  EXPECT_EQ(hid::WriteConfig(connection, block, 0), kStatusSuccess);
  EXPECT_EQ(mouse.ReadMemory(Region::Config, 0, 66), block);
}

TEST_F(ProtocolTest, OversizedMacroImageIsRefusedAtItsFirstPacket) {
  auto& connection = Connect(Product::Keyboard, Connection::Cable);
  SimDevice& keyboard = Device(Product::Keyboard);
  // The capacity is the size of the device's macro region; the image is 4 bytes larger, and its
  // header size field states that full length.
  const size_t capacity = keyboard.ReadMemory(Region::Macros).size();
  std::vector<uint8_t> image(capacity + 4, 0x33);
  image[0] = 0xAA, image[1] = 0x55;
  image[2] = static_cast<uint8_t>(image.size() & 0xFF), image[3] = static_cast<uint8_t>(image.size() >> 8);
  EXPECT_EQ(hid::WriteMacros(connection, image), kStatusDeviceRejected);
  // The first packet carries the header and is refused, so only one page was logged and the macro
  // memory is still all zeros.
  EXPECT_EQ(Pages(keyboard, kCodeWriteMacros).size(), 1u);
  EXPECT_EQ(keyboard.ReadMemory(Region::Macros), std::vector<uint8_t>(capacity, 0));
}

TEST_F(ProtocolTest, DeviceErrorStatusesStopAPagedTransfer) {
  struct Case {
    FaultKind fault;
    int status;
  };
  // StatusRejected maps to kStatusDeviceRejected and StatusError to kStatusDeviceFailed.
  for (const Case& c : {Case{FaultKind::StatusRejected, kStatusDeviceRejected},
                        Case{FaultKind::StatusError, kStatusDeviceFailed}}) {
    SimBackend backend(test::InstantScenario());
    hid::DeviceConnection connection;
    ASSERT_TRUE(ConnectCommands(backend, Product::Keyboard, Connection::Cable, connection));
    SimDevice& keyboard = backend.Device(Product::Keyboard);
    // With skip 1 and times 1, the first page of the 200-byte write is accepted and the second
    // meets the fault. The host stops there, so exactly two pages are logged.
    keyboard.InjectFault({c.fault, kCodeWriteConfig, 1, 1, {}});
    EXPECT_EQ(hid::WriteConfig(connection, Pattern(200, 1), 0), c.status);
    EXPECT_EQ(Pages(keyboard, kCodeWriteConfig).size(), 2u);
  }
}

TEST_F(ProtocolTest, UnplugInTheMiddleOfAKeyTableWriteFailsWithoutHanging) {
  auto& connection = Connect(Product::Keyboard, Connection::Cable);
  SimDevice& keyboard = Device(Product::Keyboard);
  const auto factory = keyboard.ReadMemory(Region::KeyTable);
  // With skip 3, the fourth key-table page triggers the unplug.
  keyboard.InjectFault({FaultKind::Unplug, kCodeWriteKeyTable, 3, 1, {}});
  connection.SetDataSize(378);
  const auto table = Pattern(378, 8);
  const int status = hid::WriteKeyTable(connection, table, 0);
  EXPECT_NE(status, kStatusSuccess);
  EXPECT_LE(status, kStatusNotExchanged);
  EXPECT_FALSE(backend_.IsPlugged(Product::Keyboard, Connection::Cable));
  // The three pages before the unplug arrived; nothing after.
  const auto memory = keyboard.ReadMemory(Region::KeyTable);
  // Three pages covered 168 bytes, which is 56 bytes per cable page; everything from 168 on still
  // matches the factory table.
  EXPECT_TRUE(std::equal(table.begin(), table.begin() + 168, memory.begin()));
  EXPECT_TRUE(std::equal(factory.begin() + 168, factory.end(), memory.begin() + 168));
  std::vector<uint8_t> back(378);
  // With the keyboard unplugged, a read of the key table fails as well.
  EXPECT_NE(hid::ReadKeyTable(connection, back), kStatusSuccess);
}

TEST_F(ProtocolTest, AnswerWithAnotherCommandsCodeIsReadPastOnce) {
  auto& connection = Connect(Product::MousePad, Connection::Cable);
  SimDevice& pad = Device(Product::MousePad);
  // With times 1, only the first ReadConfig meets the wrong code.
  pad.InjectFault({FaultKind::WrongCode, kCodeReadConfig, 0, 1, {}});
  std::vector<uint8_t> data(4);
  // The firmware answers once per request: the wrong code is read past and the second read times out.
  EXPECT_EQ(hid::ReadConfig(connection, data, 0), kStatusNotExchanged);
  EXPECT_EQ(hid::ReadConfig(connection, data, 0), kStatusSuccess);
}

TEST_F(ProtocolTest, EventsReachTheEventChannelDecoded) {
  hid::HidChannel events;
  ASSERT_TRUE(OpenEvents(backend_, Product::Keyboard, Connection::Cable, events));
  // Each raised event must arrive within the 1000 ms timeout and unpack to the same code.
  for (uint16_t code : {uint16_t{0x401}, uint16_t{0x402}, uint16_t{0x105}, uint16_t{0x1123}}) {
    ASSERT_TRUE(backend_.RaiseEvent(Product::Keyboard, code));
    std::vector<uint8_t> report(events.InputReportLength());
    size_t read = 0;
    ASSERT_NE(events.Read(report.data(), report.size(), &read, 1000), 0);
    ASSERT_TRUE(events.UnpackInputReport(report.data(), read));
    EXPECT_EQ(events.EventCode(), code);
  }
  // The events also acted on the device: the active-profile byte is 3 and byte 3 * 64 + 26 = 218
  // holds 2, as event 0x1123 sets them.
  EXPECT_EQ(Device(Product::Keyboard).ReadMemory(Region::Config, 0, 1), std::vector<uint8_t>{3});
  EXPECT_EQ(Device(Product::Keyboard).ReadMemory(Region::Config, 3 * 64 + 26, 1), std::vector<uint8_t>{2});
}

TEST_F(ProtocolTest, EventThreadAndCommandsShareTheInterface) {
  hid::HidChannel events;
  ASSERT_TRUE(OpenEvents(backend_, Product::Keyboard, Connection::Cable, events));
  auto& connection = Connect(Product::Keyboard, Connection::Cable);
  uint16_t received = 0;
  // The event thread blocks with no timeout while the key-table write runs on this thread over the
  // same interface; the event is raised only after the write, so the thread can finish.
  std::thread eventThread([&] {
    std::vector<uint8_t> report(events.InputReportLength());
    size_t read = 0;
    if (events.Read(report.data(), report.size(), &read, hid::kInfinite) &&
        events.UnpackInputReport(report.data(), read))
      received = events.EventCode();
  });
  connection.SetDataSize(378);
  const auto table = Pattern(378, 6);
  EXPECT_EQ(hid::WriteKeyTable(connection, table, 0), kStatusSuccess);
  ASSERT_TRUE(backend_.RaiseEvent(Product::Keyboard, 0x401));
  // Joining before reading `received` keeps the two threads from touching it at the same time.
  eventThread.join();
  EXPECT_EQ(received, 0x401);
  EXPECT_EQ(Device(Product::Keyboard).ReadMemory(Region::KeyTable, 0, 378), table);
}

TEST_F(ProtocolTest, ClosingTheEventChannelReleasesItsReader) {
  hid::HidChannel events;
  ASSERT_TRUE(OpenEvents(backend_, Product::Mouse, Connection::Receiver, events));
  int result = 1;
  std::thread eventThread([&] {
    std::vector<uint8_t> report(64);
    size_t read = 0;
    result = events.Read(report.data(), report.size(), &read, hid::kInfinite);
  });
  // Closing the channel from this thread must make the blocked Read return 0; otherwise join would
  // wait forever.
  events.Close();
  eventThread.join();
  EXPECT_EQ(result, 0);
}

TEST_F(ProtocolTest, CommandAnswersDoNotReachTheEventChannel) {
  hid::HidChannel events;
  ASSERT_TRUE(OpenEvents(backend_, Product::Keyboard, Connection::Cable, events));
  auto& connection = Connect(Product::Keyboard, Connection::Cable);
  EXPECT_EQ(hid::BeginConfig(connection), kStatusSuccess);
  std::vector<uint8_t> report(64);
  size_t read = 0;
  // A timeout of 0 returns at once: the answer to BeginConfig must not have been queued on the
  // event channel.
  EXPECT_EQ(events.Read(report.data(), report.size(), &read, 0), 0);
}

TEST_F(ProtocolTest, HeadsetLightFrameArrivesAsTwelveReportsInOrder) {
  // The light reports go to the interface that carries the commands, beside a command connection.
  auto& connection = Connect(Product::Headset, Connection::Cable);
  std::vector<std::vector<uint8_t>> frame;
  const uint8_t targets[] = {0x22, 0x44};
  // Three colours, two targets and two halves give twelve reports.
  for (uint8_t colour = 0; colour < 3; ++colour)
    for (uint8_t target : targets)
      for (uint8_t half = 0; half < 2; ++half) {
        std::vector<uint8_t> report(17, 0);
        report[0] = 0xFF, report[1] = target;
        // Byte 2 is 0xAA + colour + 3 × half and byte 4 is colour × 10 + half, so every report
        // differs; colour 2, half 1 gives 0xAF and 21.
        report[2] = static_cast<uint8_t>(0xAA + colour + 3 * half);
        report[4] = static_cast<uint8_t>(colour * 10 + half);
        frame.push_back(report);
      }
  auto port = backend_.Open(backend_.NodeNames(Product::Headset, Connection::Cable).at(0), true);
  for (const auto& report : frame)
    ASSERT_EQ(port->Write(report, std::chrono::milliseconds(100)).status, hid::IoStatus::Ok);
  // BeginConfig afterwards checks that the command connection still works beside the raw light
  // reports, which must all be kept in order.
  EXPECT_EQ(hid::BeginConfig(connection), kStatusSuccess);
  EXPECT_EQ(Device(Product::Headset).LightReports(), frame);
}

}  // namespace
}  // namespace tavlin::sim
