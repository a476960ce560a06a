/*
 * Checks the simulated firmware's answers to request packets, and the SimDevice layer built on it.
 * Firmware tests build a Firmware from a product's default config, sometimes altered, call Answer
 * with a packet from test::Request and a connection kind, and inspect the code at byte 3, the
 * status at byte 7, the payload after kPayloadOffset and the memory regions afterwards. SimDevice
 * tests go through HandleOutputReport, whose result may hold no answer or ask for an unplug. They
 * cover the online state, injected faults, button events and the headset's light reports.
 */
#include "sim/firmware.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/command_table.h"
#include "sim/default_key_layout.h"
#include "sim/sim_device.h"
#include "sim_test_support.h"

namespace tavlin::sim {
namespace {

using test::Request;

// Copies `length` payload bytes that start at kPayloadOffset; the caller keeps length within the
// packet.
std::vector<uint8_t> Data(const Packet& answer, size_t length) {
  return {answer.begin() + kPayloadOffset,
          answer.begin() + static_cast<std::ptrdiff_t>(kPayloadOffset + length)};
}

// The info block, as read here, holds key positions at byte 5 and macro units at byte 6. From byte
// 9 follow the sensor code little-endian (0x3325 gives 0x25 0x33), the dpi step, the highest step
// little-endian (0x0190 gives 0x90 0x01) and the lowest dpi (0x0064 gives 0x64 0x00).
TEST(FirmwareTest, InformationBlockCarriesSizesAndSensorLimits) {
  FirmwareConfig config = DefaultFirmwareConfig(Product::Mouse);
  config.keyPositions = 20;
  config.macroUnits = 9;
  config.sensorCode = 0x3325;
  config.dpiStep = 50;
  config.highestStep = 0x0190;
  config.lowestDpi = 0x0064;
  Firmware mouse(Product::Mouse, config);
  const Packet answer = mouse.Answer(Request(kCodeReadInfo, 34), Connection::Cable);
  EXPECT_EQ(answer[3], kCodeReadInfo);
  EXPECT_EQ(answer[7], kStatusOk);
  const auto info = Data(answer, 34);
  EXPECT_EQ(info[5], 20);
  EXPECT_EQ(info[6], 9);
  EXPECT_EQ(std::vector<uint8_t>(info.begin() + 9, info.begin() + 16),
            (std::vector<uint8_t>{0x25, 0x33, 50, 0x90, 0x01, 0x64, 0x00}));
}

TEST(FirmwareTest, AnswersCarryTheirOwnChecksum) {
  Firmware keyboard(Product::Keyboard, DefaultFirmwareConfig(Product::Keyboard));
  const Packet answer = keyboard.Answer(Request(kCodeReadInfo, 24), Connection::Cable);
  // The checksum field of the answer is little-endian in bytes 1 and 2, and PacketChecksum
  // computed over the answer must reproduce it.
  EXPECT_EQ(answer[1] | (answer[2] << 8), PacketChecksum(answer));
}

TEST(FirmwareTest, BadChecksumIsAnsweredWithErrorAndCounted) {
  Firmware pad(Product::MousePad, DefaultFirmwareConfig(Product::MousePad));
  Packet request = Request(kCodeWriteConfig, 2, 0, {7, 8});
  // Flipping one bit of the checksum's low byte leaves the rest of the packet valid, so the
  // checksum alone is what gets tested.
  request[1] ^= 0x01;
  const Packet answer = pad.Answer(request, Connection::Cable);
  EXPECT_EQ(answer[7], kStatusError);
  EXPECT_EQ(pad.BadChecksumCount(), 1u);
  // The two config bytes stay zero: a request with a bad checksum is not carried out.
  EXPECT_EQ(pad.memory().Read(Region::Config, 0, 2), (std::vector<uint8_t>{0, 0}));
}

TEST(FirmwareTest, PagedWritesAndReadsLandAtTheirOffsets) {
  Firmware keyboard(Product::Keyboard, DefaultFirmwareConfig(Product::Keyboard));
  EXPECT_EQ(keyboard.Answer(Request(kCodeWriteConfig, 3, 130, {1, 2, 3}), Connection::Cable)[7], kStatusOk);
  // Reading from 129 through 133 shows the three bytes landed exactly at 130 to 132, with the
  // bytes on either side untouched.
  EXPECT_EQ(keyboard.memory().Read(Region::Config, 129, 5), (std::vector<uint8_t>{0, 1, 2, 3, 0}));
  // The read goes over the receiver, and its answer echoes the length at byte 4 and the offset the
  // request asked for.
  const Packet answer = keyboard.Answer(Request(kCodeReadConfig, 4, 129), Connection::Receiver);
  EXPECT_EQ(Data(answer, 4), (std::vector<uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(answer[4], 4);
  EXPECT_EQ(PacketOffset(answer), 129);
}

struct RejectCase {
  const char* name;
  Packet request;
  uint8_t status;
};

TEST(FirmwareTest, RequestsOutsideMemoryOrProtocolAreRefused) {
  FirmwareConfig config = DefaultFirmwareConfig(Product::Keyboard);
  // Worked limits, by case: 57 bytes is one more than the 56-byte payload. A header whose size
  // bytes 0x01 0x02 give 0x0201 = 513 bytes exceeds the 512 bytes available. A 24-byte page at
  // offset 496 would end at 520, past 512. A read of 8 bytes at 1020 crosses the end of the
  // settings area.
  config.macroUnits = 4;  // 512 bytes
  const std::vector<RejectCase> cases = {
      {"payload above 56 bytes", Request(kCodeWriteConfig, 57), kStatusError},
      {"read past the settings area", Request(kCodeReadConfig, 8, 1020), kStatusError},
      {"unknown command", Request(0x42), kStatusError},
      {"macro header announcing 513 bytes", Request(kCodeWriteMacros, 4, 0, {0xAA, 0x55, 0x01, 0x02}),
       kStatusRejected},
      {"macro page past the capacity", Request(kCodeWriteMacros, 24, 496), kStatusRejected},
  };
  // Each case gets a fresh firmware, so every refusal is judged on untouched memory; the macro
  // region's first four bytes staying zero shows that nothing was written.
  for (const RejectCase& c : cases) {
    Firmware keyboard(Product::Keyboard, config);
    EXPECT_EQ(keyboard.Answer(c.request, Connection::Cable)[7], c.status) << c.name;
    EXPECT_EQ(keyboard.memory().Read(Region::Macros, 0, 4), (std::vector<uint8_t>{0, 0, 0, 0})) << c.name;
  }
}

// A product refuses a command it lacks with a status other than OK, so only OK versus not OK is
// compared.
TEST(FirmwareTest, EachProductAnswersOnlyItsCommands) {
  struct Case {
    Product product;
    uint8_t code;
    bool answered;
  };
  const Case cases[] = {
      {Product::Keyboard, kCodeReadLightPositions, true}, {Product::Mouse, kCodeReadLightPositions, false},
      {Product::Mouse, kCodeWriteShootData, true},        {Product::Keyboard, kCodeWriteShootData, false},
      {Product::Headset, kCodeReadInfo, false},           {Product::Headset, kCodeReadBlock, true},
      {Product::MousePad, kCodeReadKeyTable, false},      {Product::Keyboard, kCodeHostLightControl, true},
  };
  for (const Case& c : cases) {
    Firmware firmware(c.product, DefaultFirmwareConfig(c.product));
    const Packet answer = firmware.Answer(Request(c.code, 1), Connection::Cable);
    // The code is cast to int so it prints as a number rather than as a character.
    EXPECT_EQ(answer[7] == kStatusOk, c.answered) << ProductName(c.product) << " code " << int(c.code);
  }
}

// The factory key table keeps three bytes per position (type, code, parameter). Key `key` sits at
// PositionOfKey(key, positions), never at its own index. The light-position table maps that
// position back to the key.
TEST(FirmwareTest, FactoryKeyTableHoldsEveryKeyAwayFromItsIndex) {
  for (Product product : {Product::Keyboard, Product::Mouse}) {
    Firmware firmware(product, DefaultFirmwareConfig(product));
    const size_t positions = firmware.config().keyPositions;
    const auto table = firmware.memory().Bytes(Region::KeyTable);
    const auto lights = firmware.memory().Bytes(Region::LightPositions);
    const auto keys = DefaultKeys(product);
    for (size_t key = 0; key < keys.size(); ++key) {
      const size_t p = PositionOfKey(key, positions);
      ASSERT_NE(p, key);
      EXPECT_EQ(table[3 * p], keys[key].type);
      EXPECT_EQ(table[3 * p + 1], keys[key].code);
      EXPECT_EQ(table[3 * p + 2], keys[key].parameter);
      EXPECT_EQ(lights[p], key);
    }
  }
}

TEST(FirmwareTest, PowerRecordTellsHowItWasAsked) {
  FirmwareConfig config = DefaultFirmwareConfig(Product::Mouse);
  config.batteryLevel = 80;
  config.chargeState = 1;
  Firmware mouse(Product::Mouse, config);
  // The power record holds the battery level and charge state first; byte 3 is 1 when asked
  // through the receiver and 0 over the cable.
  EXPECT_EQ(Data(mouse.Answer(Request(kCodeReadBlock, 6), Connection::Receiver), 6),
            (std::vector<uint8_t>{80, 1, 0, 1, 0, 0}));
  EXPECT_EQ(Data(mouse.Answer(Request(kCodeReadBlock, 6), Connection::Cable), 6),
            (std::vector<uint8_t>{80, 1, 0, 0, 0, 0}));
}

TEST(SimDeviceTest, ReceiverAnswersForAProductOutOfReach) {
  SimDevice mouse(Product::Mouse, DefaultFirmwareConfig(Product::Mouse));
  mouse.SetOnline(false);
  // An offline mouse behind the receiver still gets its online query answered, with 0x00 at byte
  // 8. Its write comes back with code 0xAA instead of the write code, and memory stays unchanged.
  const auto query = mouse.HandleOutputReport(Connection::Receiver, Request(kCodeWirelessOnline));
  ASSERT_TRUE(query.answer);
  EXPECT_EQ((*query.answer)[3], kCodeWirelessOnline);
  EXPECT_EQ((*query.answer)[8], 0x00);
  const auto write = mouse.HandleOutputReport(Connection::Receiver, Request(kCodeWriteConfig, 1, 5, {9}));
  ASSERT_TRUE(write.answer);
  EXPECT_EQ((*write.answer)[3], 0xAA);
  EXPECT_EQ(mouse.ReadMemory(Region::Config, 5, 1), std::vector<uint8_t>{0});

  mouse.SetOnline(true);
  const auto online = mouse.HandleOutputReport(Connection::Receiver, Request(kCodeWirelessOnline));
  EXPECT_EQ((*online.answer)[8], 0xFF);
}

TEST(SimDeviceTest, FaultsHitTheChosenRequestsOnly) {
  SimDevice keyboard(Product::Keyboard, DefaultFirmwareConfig(Product::Keyboard));
  // With skip 1 and times 1, the first write passes, the second is rejected and the third passes
  // again. The WrongCode fault, with times 0, hits both EndConfig requests below but no other
  // code.
  keyboard.InjectFault({FaultKind::StatusRejected, kCodeWriteConfig, /*skip=*/1, /*times=*/1, {}});
  keyboard.InjectFault({FaultKind::WrongCode, kCodeEndConfig, 0, 0, {}});
  const auto status = [&](uint8_t code) {
    return (*keyboard.HandleOutputReport(Connection::Cable, Request(code)).answer);
  };
  EXPECT_EQ(status(kCodeWriteConfig)[7], kStatusOk);
  EXPECT_EQ(status(kCodeWriteConfig)[7], kStatusRejected);
  EXPECT_EQ(status(kCodeWriteConfig)[7], kStatusOk);
  EXPECT_EQ(status(kCodeEndConfig)[3], 0x82);
  EXPECT_EQ(status(kCodeEndConfig)[3], 0x82);
  EXPECT_EQ(status(kCodeBeginConfig)[3], kCodeBeginConfig);

  // NoAnswer makes HandleOutputReport return no answer at all for the chosen request.
  keyboard.InjectFault({FaultKind::NoAnswer, kCodeReadInfo, 0, 1, {}});
  EXPECT_FALSE(keyboard.HandleOutputReport(Connection::Cable, Request(kCodeReadInfo, 34)).answer);
  // With skip 2, the first two key-table writes go through and the third asks for an unplug.
  keyboard.InjectFault({FaultKind::Unplug, kCodeWriteKeyTable, 2, 1, {}});
  EXPECT_FALSE(keyboard.HandleOutputReport(Connection::Cable, Request(kCodeWriteKeyTable, 1)).unplug);
  EXPECT_FALSE(keyboard.HandleOutputReport(Connection::Cable, Request(kCodeWriteKeyTable, 1)).unplug);
  EXPECT_TRUE(keyboard.HandleOutputReport(Connection::Cable, Request(kCodeWriteKeyTable, 1)).unplug);
}

TEST(SimDeviceTest, AMouseGoingOutOfReachStaysAwayUntilBackOnline) {
  SimDevice mouse(Product::Mouse, DefaultFirmwareConfig(Product::Mouse));
  // The fault strikes the second write. That write's byte 131 stays 0 while the first write's byte
  // 130 keeps 7. Every later request gets kReceiverUnreachableCode until SetOnline(true).
  mouse.InjectFault({FaultKind::GoOutOfReach, kCodeWriteConfig, /*skip=*/1, /*times=*/1, {}});
  const auto send = [&](const Packet& request) {
    return *mouse.HandleOutputReport(Connection::Receiver, request).answer;
  };
  EXPECT_EQ(send(Request(kCodeWriteConfig, 1, 130, {7}))[3], kCodeWriteConfig);
  // The second write meets the fault: the receiver answers for the mouse, which keeps nothing.
  EXPECT_EQ(send(Request(kCodeWriteConfig, 1, 131, {8}))[3], kReceiverUnreachableCode);
  EXPECT_FALSE(mouse.Online());
  EXPECT_EQ(send(Request(kCodeEndConfig))[3], kReceiverUnreachableCode);
  EXPECT_EQ(send(Request(kCodeWirelessOnline))[8], 0x00);
  EXPECT_EQ(mouse.ReadMemory(Region::Config, 130, 2), (std::vector<uint8_t>{7, 0}));
  mouse.SetOnline(true);
  EXPECT_EQ(send(Request(kCodeWirelessOnline))[8], 0xFF);
}

TEST(SimDeviceTest, ProfileEventsChangeTheActiveProfileByte) {
  SimDevice mouse(Product::Mouse, DefaultFirmwareConfig(Product::Mouse));
  // Event 0x103 sets the active-profile byte at config offset 0 to 3. Event 0x1132 sets it to 2
  // and writes 3 at offset 2 * 128 + 12 = 268.
  mouse.ApplyEvent(0x103);
  EXPECT_EQ(mouse.ReadMemory(Region::Config, 0, 1), std::vector<uint8_t>{3});
  mouse.ApplyEvent(0x1132);
  EXPECT_EQ(mouse.ReadMemory(Region::Config, 0, 1), std::vector<uint8_t>{2});
  EXPECT_EQ(mouse.ReadMemory(Region::Config, 2 * 128 + 12, 1), std::vector<uint8_t>{3});

  SimDevice keyboard(Product::Keyboard, DefaultFirmwareConfig(Product::Keyboard));
  // On the keyboard, 0x1123 sets the active-profile byte to 3 and writes 2 at 3 * 64 + 26 = 218.
  // The later 0x401 leaves the profile byte at 3.
  keyboard.ApplyEvent(0x1123);
  EXPECT_EQ(keyboard.ReadMemory(Region::Config, 0, 1), std::vector<uint8_t>{3});
  EXPECT_EQ(keyboard.ReadMemory(Region::Config, 3 * 64 + 26, 1), std::vector<uint8_t>{2});
  keyboard.ApplyEvent(0x401);
  EXPECT_EQ(keyboard.ReadMemory(Region::Config, 0, 1), std::vector<uint8_t>{3});
}

TEST(SimDeviceTest, HeadsetKeepsItsLightReportsInOrder) {
  SimDevice headset(Product::Headset, DefaultFirmwareConfig(Product::Headset));
  // Reports of 17 bytes that start with kHeadsetLightReportId get no answer and are kept in the
  // order they arrived.
  std::vector<uint8_t> first(17, 0), second(17, 0);
  first[0] = second[0] = kHeadsetLightReportId;
  first[1] = 0x22;
  second[1] = 0x44;
  EXPECT_FALSE(headset.HandleOutputReport(Connection::Cable, first).answer);
  headset.HandleOutputReport(Connection::Cable, second);
  EXPECT_EQ(headset.LightReports(), (std::vector<std::vector<uint8_t>>{first, second}));
}

}  // namespace
}  // namespace tavlin::sim
