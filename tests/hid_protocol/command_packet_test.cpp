/*
 * Checks command packets and their hex dump. A request puts its code in byte 3, its length in byte
 * 4 and its offset little-endian in bytes 5 and 6; SetPayload fills the packet from byte 8. Seal
 * sums bytes 3 to 63 into a 16-bit checksum stored low byte first in bytes 1 and 2.
 */
#include "hid/command_packet.h"

#include <gtest/gtest.h>

#include <numeric>

#include "hid/packet_dump.h"

namespace tavlin::hid {
namespace {

// The report ID and checksum bytes stay out of the sum, so sealing again after the checksum bytes
// are filled gives the same result.
TEST(CommandPacket, ChecksumCoversBytesThreeToSixtyThree) {
  struct Case {
    CommandCode code;
    uint8_t low, high;
  };
  for (const Case& c :
       {Case{CommandCode::BeginConfig, 0x01, 0x00}, Case{CommandCode::QueryWirelessOnline, 0xAA, 0x00}}) {
    CommandPacket packet = CommandPacket::Request(c.code);
    packet.Seal();
    EXPECT_EQ(packet.bytes[0], kCommandReportId);
    EXPECT_EQ(packet.bytes[1], c.low);
    EXPECT_EQ(packet.bytes[2], c.high);
  }

  // A full payload of 0xFF: the sum passes 8 bits, and bytes 0-2 must not take part.
  CommandPacket full = CommandPacket::Request(CommandCode::WriteConfig, 56, 0x1234);
  const std::vector<uint8_t> ones(56, 0xFF);
  full.SetPayload(ones);
  full.Seal();
  // 6 + 56 + 52 + 18 + 14280 = 14412 = 0x384C, so byte 1 is 0x4C and byte 2 is 0x38.
  const unsigned expected = 0x06 + 56 + 0x34 + 0x12 + 56 * 0xFF;
  EXPECT_EQ(full.checksum(), expected);
  EXPECT_EQ(full.bytes[1], expected & 0xFF);
  EXPECT_EQ(full.bytes[2], expected >> 8);
  EXPECT_EQ(full.offset(), 0x1234);
  EXPECT_EQ(full.bytes[5], 0x34);
  EXPECT_EQ(full.bytes[6], 0x12);

  // Sealing again (after the checksum bytes are filled) gives the same checksum.
  full.Seal();
  EXPECT_EQ(full.checksum(), expected);
  std::array<uint8_t, kPacketSize> header{0xFF, 0xFF, 0xFF};
  // A packet whose only nonzero bytes are 0 to 2 sums to zero.
  EXPECT_EQ(PacketChecksum(header), 0);
}

TEST(CommandPacket, ShortPayloadLeavesTheRestZero) {
  CommandPacket packet = CommandPacket::Request(CommandCode::WriteMacros, 3);
  packet.SetPayload(std::vector<uint8_t>(56, 0x77));
  // The shorter second payload zeroes what the first left behind: 1, 2 and 3 go in bytes 8 to 10,
  // and every byte from 11 on is zero.
  packet.SetPayload(std::vector<uint8_t>{1, 2, 3});
  EXPECT_EQ(packet.bytes[8], 1);
  EXPECT_EQ(packet.bytes[10], 3);
  for (size_t i = 11; i < kPacketSize; ++i) EXPECT_EQ(packet.bytes[i], 0) << i;
  // A payload longer than the packet is cut, not written past its end.
  packet.SetPayload(std::vector<uint8_t>(200, 0x55));
  EXPECT_EQ(packet.bytes[63], 0x55);
}

// Bytes 0x00 to 0x3F, 32 per line: the first 16 in groups of four split by three spaces, the next
// 16 split by two, and no newline at the end.
TEST(PacketDump, TwoLinesOfThirtyTwoGroupedByFour) {
  std::array<uint8_t, 64> bytes{};
  std::iota(bytes.begin(), bytes.end(), uint8_t{0});
  const std::string expected =
      "00 01 02 03   04 05 06 07   08 09 0a 0b   0c 0d 0e 0f  10 11 12 13  14 15 16 17  18 19 1a 1b  1c 1d "
      "1e 1f\n"
      "20 21 22 23   24 25 26 27   28 29 2a 2b   2c 2d 2e 2f  30 31 32 33  34 35 36 37  38 39 3a 3b  3c 3d "
      "3e 3f";
  EXPECT_EQ(FormatPacketDump(bytes), expected);
}

}  // namespace
}  // namespace tavlin::hid
