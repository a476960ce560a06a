// What a device answers to each generic command, through the cable or through the receiver: wrong
// codes, error statuses, short or missing answers, 0xAA from the receiver, garbage payloads.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "hid/device_connection.h"
#include "hid/generic_commands.h"
#include "hid/product_descriptors.h"
#include "hid/report_descriptor.h"

using namespace tavlin;

namespace {

// Parses the report descriptor for product 0x505C and takes the collection that uses the command
// report ID. It aborts when no collection uses it, so the fuzzer never runs without one.
hid::TopLevelCollection CommandCollection() {
  const auto descriptor = hid::ParseReportDescriptor(hid::ProductReportDescriptor(0x505C));
  for (const auto& collection : descriptor->collections)
    if (collection.UsesReportId(hid::kCommandReportId)) return collection;
  std::abort();
}

void RunCommand(hid::DeviceConnection& connection, uint8_t which, fuzz::InputCursor& cursor) {
  // The buffer is fresh for each command, so nothing one command reads carries over into the next.
  std::vector<uint8_t> buffer(512, 0x5A);
  // One byte gives an odd length from 1 to 511 (255 gives 511), so the spans taken below always
  // fit in the 512-byte buffer.
  const uint16_t length = static_cast<uint16_t>(cursor.Byte() * 2u + 1u);
  const uint16_t base = static_cast<uint16_t>(cursor.Byte() << 8 | cursor.Byte());
  // which % 13 gives 0..12. Cases 0 to 11 run one command each, and only 12 reaches the default,
  // which runs three.
  switch (which % 13) {
    case 0:
      hid::BeginConfig(connection);
      break;
    case 1:
      hid::EndConfig(connection);
      break;
    case 2: {
      hid::DeviceInfoBlock info{};
      hid::ReadDeviceInfo(connection, info);
      break;
    }
    case 3:
      hid::ReadConfig(connection, {buffer.data(), length}, base);
      break;
    case 4:
      hid::WriteConfig(connection, {buffer.data(), length}, base);
      break;
    case 5:
      hid::ReadKeyTable(connection, buffer);
      break;
    case 6:
      // The low bit of the next size byte chooses between the key table write's two final
      // arguments.
      hid::WriteKeyTable(connection, buffer, cursor.Byte() % 2);
      break;
    case 7:
      hid::WriteLightTable(connection, {buffer.data(), length}, cursor.Byte(), 0x180);
      break;
    case 8:
      hid::StreamLights(connection, {buffer.data(), length});
      break;
    case 9:
      hid::WriteMacros(connection, {buffer.data(), length});
      break;
    case 10:
      hid::WriteShootData(connection, {buffer.data(), length});
      break;
    case 11:
      // % 57 keeps the block at 56 bytes or fewer.
      hid::ReadBlock(connection, {buffer.data(), length % 57u}, base);
      break;
    default:
      hid::ReadLightPositions(connection, buffer);
      hid::EnterHostLightControl(connection);
      hid::QueryWirelessOnline(connection);
      break;
  }
}

}  // namespace

// The first byte picks the link and the key table size, the next bytes the commands and their sizes;
// the device's answers are read from the rest.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the descriptor is parsed on the first input only and shared by all later ones.
  static const hid::TopLevelCollection collection = CommandCollection();
  fuzz::InputCursor cursor({data, size});
  // Bit 0 picks the link, and bits 1 to 7 times 4 set the data size. For example, 0x81 gives the
  // receiver and 64 × 4 = 256.
  const uint8_t setup = cursor.Byte();
  const bool receiver = setup & 1;
  std::array<uint8_t, 4> commands{};
  // The 12 size bytes are copied out before the port takes the rest. The device's answers then
  // start at a fixed offset, whatever the commands consume.
  std::array<uint8_t, 12> sizes{};
  for (auto& c : commands) c = cursor.Byte();
  for (auto& s : sizes) s = cursor.Byte();

  hid::DeviceConnection connection;
  connection.SetDataSize(static_cast<size_t>(setup >> 1) * 4u);
  // The port is built from the bytes left after the header, and it answers every command sent on
  // this connection.
  connection.Connect(receiver ? hid::CommandLink::Receiver : hid::CommandLink::Cable,
                     std::make_unique<fuzz::InputPort>(cursor.Rest()), collection, "fuzz");
  connection.SetConnectionKind(receiver ? hid::DeviceConnection::kReceiverKind : 1);
  fuzz::InputCursor sizeCursor(sizes);
  // All four commands draw from one size cursor in turn, so each one gets the bytes the previous
  // one left.
  for (uint8_t command : commands) RunCommand(connection, command, sizeCursor);
  connection.Disconnect();
  return 0;
}
