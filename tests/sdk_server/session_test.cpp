// One client's packets against the server's session: version negotiation, the controller data in every
// version a client may ask for, colour and mode commands, and broken or hostile packets, which close
// that client.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "controller_reader.h"
#include "fake_host.h"
#include "sdk_server/client_session.h"
#include "sdk_server/packet_reader.h"
#include "sdk_server/sdk_bytes.h"

namespace tavlin::sdk::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Four bytes of one value. Later tests pack a colour into one such value as 0x00BBGGRR, for
// example 0x00030201 for {1, 2, 3}, so the lowest byte goes first.
Bytes U32(uint32_t value) {
  ByteWriter out;
  out.U32(value);
  return out.Take();
}

Bytes Packet(uint32_t device, uint32_t id, const Bytes& data = {}) { return EncodePacket(device, id, data); }

// Builds the body of an LED update: a u32 size, an optional u32 zone, a u16 count, then four bytes
// per colour. For two colours and no zone that is 4 + 2 + 8 = 14 bytes. countDelta and sizeDelta
// make the count or size field lie, for the malformed cases.
Bytes Colours(uint32_t zone, bool zoned, std::vector<Colour> colours, int countDelta = 0, int sizeDelta = 0) {
  ByteWriter out;
  out.U32(0);
  if (zoned) out.U32(zone);
  out.U16(static_cast<uint16_t>(static_cast<int>(colours.size()) + countDelta));
  for (const Colour& c : colours) {
    out.U8(c.red);
    out.U8(c.green);
    out.U8(c.blue);
    out.U8(0);
  }
  // The size is patched only after everything is written, so it counts the whole body including
  // its own four bytes. With sizeDelta +100, one colour gives 110 instead of 10.
  out.PatchU32(0, static_cast<uint32_t>(static_cast<int>(out.size()) + sizeDelta));
  return out.Take();
}

struct Session {
  FakeHost host;
  // Client id 7 is the id the host later records as taking and giving back lights.
  ClientSession session{7, host};
  // Stays false for good once Receive returns false. The && in Send then keeps any later bytes
  // from reaching a closed session.
  bool open = true;

  void Send(const Bytes& bytes) { open = open && session.Receive(bytes, ClientSession::Clock::now()); }
  // The answers queued so far, taken from the outbox.
  std::vector<sdk::Packet> Answers() {
    // A fresh reader parses the whole outbox. Clearing the outbox afterwards means the next call
    // sees only newer answers.
    PacketReader reader;
    reader.Feed(session.outbox());
    session.outbox().clear();
    std::vector<sdk::Packet> packets;
    while (auto packet = reader.Next()) packets.push_back(*packet);
    // Anything left pending would mean the session queued a partial packet.
    EXPECT_EQ(reader.pending(), 0u);
    return packets;
  }
};

TEST(SdkSession, AnswersTheLowerOfTheClientsVersionAndOursAndDescribesControllersInTheVersionAsked) {
  struct Case {
    uint32_t client;
    uint32_t agreed;
  };
  // The server's own highest version is 4. Anything above it, up to 0xFFFFFFFF, is answered with
  // 4, and anything lower is echoed.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{4, 4}, Case{5, 4}, Case{0xFFFFFFFF, 4}}) {
    SCOPED_TRACE(c.client);
    Session s;
    s.Send(Packet(0, kRequestProtocolVersion, U32(c.client)));
    // The controller data request carries the agreed version as its data, so the controller is
    // described in the version the client asked for.
    s.Send(Packet(1, kRequestControllerData, U32(c.agreed)));
    const auto answers = s.Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].header.id, kRequestProtocolVersion);
    EXPECT_EQ(answers[0].data, U32(c.agreed));
    EXPECT_EQ(answers[1].header.id, kRequestControllerData);
    EXPECT_EQ(answers[1].header.device, 1u);
    const auto read = ReadControllerData(answers[1].data, c.agreed);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "Second");
    // The vendor field exists only from version 1, so version 0 reads it as empty.
    EXPECT_EQ(read->vendor, c.agreed >= 1 ? "Vendor" : "");
    EXPECT_EQ(read->location, "/dev/hidraw7");
    ASSERT_EQ(read->modes.size(), 2u);
    EXPECT_EQ(read->modes[0].name, "Direct");
    ASSERT_EQ(read->zones.size(), 2u);
    // The second zone's matrix holds an empty cell, written as kNoLed.
    EXPECT_EQ(read->zones[1].matrix, (std::vector<uint32_t>{0, 1, kNoLed, 2}));
    EXPECT_EQ(read->ledNames.size(), 6u);
    EXPECT_EQ(read->colours.size(), 6u);
  }
}

// Without a version request the session stays at version 0, and a controller data request with no
// data is still answered.
TEST(SdkSession, AClientThatNeverAsksForAVersionIsAnsweredInVersionZero) {
  Session s;
  s.Send(Packet(0, kRequestControllerCount));
  s.Send(Packet(0, kRequestControllerData));
  const auto answers = s.Answers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].data, U32(2));
  EXPECT_TRUE(ReadControllerData(answers[1].data, 0));
  EXPECT_TRUE(s.open);
}

TEST(SdkSession, PacketsArriveInPiecesOfAnySize) {
  Bytes stream = Packet(0, kRequestProtocolVersion, U32(4));
  const Bytes name{'A', 'r', 't', 0};
  const Bytes named = Packet(0, kSetClientName, name);
  stream.insert(stream.end(), named.begin(), named.end());
  const Bytes leds = Packet(0, kUpdateLeds, Colours(0, false, {{1, 2, 3}, {4, 5, 6}}));
  stream.insert(stream.end(), leds.begin(), leds.end());
  // Header-sized pieces of 16, a piece of 17 that straddles a header, single bytes, and 1000,
  // which sends all three packets at once, must all give the same result.
  for (std::size_t piece : {1u, 3u, 16u, 17u, 1000u}) {
    SCOPED_TRACE(piece);
    Session s;
    for (std::size_t at = 0; at < stream.size(); at += piece)
      s.Send(Bytes(stream.begin() + static_cast<long>(at),
                   stream.begin() + static_cast<long>(std::min(stream.size(), at + piece))));
    EXPECT_TRUE(s.open);
    ASSERT_EQ(s.host.colourCalls.size(), 1u);
    // The name set in the second packet is attached to the colours of the third.
    EXPECT_EQ(s.host.colourCalls[0].clientName, "Art");
    EXPECT_EQ(s.host.colourCalls[0].colours, (std::vector<Colour>{{1, 2, 3}, {4, 5, 6}}));
  }
}

TEST(SdkSession, ColoursReachTheirZoneAndLedsOutsideTheControllerAreDropped) {
  Session s;
  // Zone 1 of controller 0 gets four colours but holds three.
  s.Send(Packet(0, kUpdateZoneLeds, Colours(1, true, {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}})));
  // An unknown zone makes no host call and does not close the client.
  s.Send(Packet(0, kUpdateZoneLeds, Colours(5, true, {{1, 1, 1}})));  // no such zone
  ByteWriter single;
  single.U32(5);
  // A single LED body is the LED index followed by one packed colour, 8 bytes in all.
  single.U32(0x00030201);
  s.Send(Packet(1, kUpdateSingleLed, single.bytes()));
  ByteWriter outside;
  // Index 6 is one past controller 1's six LEDs, so it is dropped.
  outside.U32(6);
  outside.U32(0);
  s.Send(Packet(1, kUpdateSingleLed, outside.bytes()));
  s.Send(Packet(9, kUpdateLeds, Colours(0, false, {{1, 1, 1}})));  // no such controller
  // Ten colours are clipped to the controller's six.
  s.Send(Packet(0, kUpdateLeds, Colours(0, false, std::vector<Colour>(10, Colour{5, 5, 5}))));
  EXPECT_TRUE(s.open);
  ASSERT_EQ(s.host.colourCalls.size(), 3u);
  // The grid zone begins after the strip's three LEDs and holds three: the fourth colour is dropped.
  EXPECT_EQ(s.host.colourCalls[0].first, 3u);
  EXPECT_EQ(s.host.colourCalls[0].colours.size(), 3u);
  EXPECT_EQ(s.host.colourCalls[1].controller, 1u);
  EXPECT_EQ(s.host.colourCalls[1].first, 5u);
  EXPECT_EQ(s.host.colourCalls[1].colours, (std::vector<Colour>{{1, 2, 3}}));
  EXPECT_EQ(s.host.colourCalls[2].colours.size(), 6u);
}

TEST(SdkSession, MalformedPacketsCloseTheClient) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Only the first byte of the magic is changed; everything else is a valid count request.
  Bytes badMagic = Packet(0, kRequestControllerCount);
  badMagic[0] = 'X';
  ByteWriter huge;
  for (char c : {'O', 'R', 'G', 'B'}) huge.U8(static_cast<uint8_t>(c));
  huge.U32(0);
  huge.U32(kUpdateLeds);
  // A bare header whose size exceeds kMaxPacketData must be refused from the header alone, before
  // any data arrives.
  huge.U32(kMaxPacketData + 1);
  const std::vector<Case> cases = {
      {"wrong magic", badMagic},
      {"garbage before a header", Bytes{'G', 'E', 'T', ' ', '/'}},
      {"data size beyond any packet", huge.Take()},
      {"more colours counted than sent", Packet(0, kUpdateLeds, Colours(0, false, {{1, 1, 1}}, +3))},
      {"fewer colours counted than sent",
       Packet(0, kUpdateLeds, Colours(0, false, {{1, 1, 1}, {2, 2, 2}}, -1))},
      {"size field not the data's", Packet(0, kUpdateLeds, Colours(0, false, {{1, 1, 1}}, 0, +100))},
      {"zone update cut short", Packet(0, kUpdateZoneLeds, Bytes{10, 0, 0, 0, 1, 0})},
      {"single LED of 7 bytes", Packet(0, kUpdateSingleLed, Bytes(7, 0))},
      {"protocol version of 2 bytes", Packet(0, kRequestProtocolVersion, Bytes{4, 0})},
      {"controller data request of 3 bytes", Packet(0, kRequestControllerData, Bytes{4, 0, 0})},
      {"mode update cut inside its name",
       Packet(0, kUpdateMode, Bytes{40, 0, 0, 0, 1, 0, 0, 0, 200, 0, 'S'})},
      {"profile load without a name", Packet(0, kLoadProfile, Bytes{0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.Send(c.bytes);
    // Every case closes the session, and none reaches the host beforehand.
    EXPECT_FALSE(s.open);
    EXPECT_TRUE(s.host.colourCalls.empty());
    EXPECT_TRUE(s.host.profileCalls.empty());
  }
}

TEST(SdkSession, AnUnfinishedPacketWaitsForItsRest) {
  Session s;
  const Bytes packet = Packet(0, kUpdateLeds, Colours(0, false, {{1, 2, 3}}));
  // Holding back the last byte leaves the packet incomplete. The session keeps it, stays open and
  // does nothing until that byte arrives.
  s.Send(Bytes(packet.begin(), packet.end() - 1));
  EXPECT_TRUE(s.open);
  EXPECT_TRUE(s.host.colourCalls.empty());
  s.Send(Bytes(packet.end() - 1, packet.end()));
  EXPECT_EQ(s.host.colourCalls.size(), 1u);
}

// Mode saves and updates reach the host. Resize and rescan are accepted without an answer, and
// profiles are loaded and listed.
TEST(SdkSession, ModesProfilesAndRefusedRequests) {
  Session s;
  s.Send(Packet(0, kRequestProtocolVersion, U32(4)));
  ByteWriter mode;
  // The mode body follows the same pattern as the LED bodies: a size field patched at the end, the
  // mode index, the name, twelve u32 fields, then a u16 colour count and the colours.
  mode.U32(0);
  mode.U32(1);  // mode index
  mode.String("Static");
  for (uint32_t field : {3u, kModeHasBrightness, 0u, 0u, 0u, 4u, 1u, 1u, 0u, 3u, 0u, kColourModeSpecific})
    mode.U32(field);
  mode.U16(1);
  mode.U32(0x00332211);
  mode.PatchU32(0, static_cast<uint32_t>(mode.size()));
  // The same body is sent as a save to controller 1 and as a plain update to controller 0. That is
  // why the two recorded calls differ only in save and controller.
  s.Send(Packet(1, kSaveMode, mode.bytes()));
  s.Send(Packet(0, kUpdateMode, mode.bytes()));
  s.Send(Packet(0, kResizeZone, Bytes(8, 1)));
  s.Send(Packet(0, kRequestRescanDevices));
  s.Send(Packet(0, kLoadProfile, Bytes{'D', 'e', 's', 'k', 0}));
  s.Send(Packet(0, kProfileList));
  EXPECT_TRUE(s.open);
  ASSERT_EQ(s.host.modeCalls.size(), 2u);
  EXPECT_EQ(s.host.modeCalls[0].controller, 1u);
  EXPECT_EQ(s.host.modeCalls[0].index, 1u);
  EXPECT_TRUE(s.host.modeCalls[0].save);
  EXPECT_FALSE(s.host.modeCalls[1].save);
  EXPECT_EQ(s.host.modeCalls[0].mode.name, "Static");
  EXPECT_EQ(s.host.modeCalls[0].mode.brightness, 3u);
  EXPECT_EQ(s.host.modeCalls[0].mode.colours, (std::vector<Colour>{{0x11, 0x22, 0x33}}));
  EXPECT_EQ(s.host.profileCalls, (std::vector<std::string>{"load Desk"}));
  const auto answers = s.Answers();
  ASSERT_EQ(answers.size(), 2u);  // the version and the profile list; resize and rescan are not answered
  // The profile list begins with its own size, which equals the data length, then a u16 count and
  // the names.
  FieldReader list(answers[1].data);
  EXPECT_EQ(list.U32(), answers[1].data.size());
  EXPECT_EQ(list.U16(), 2);
  EXPECT_EQ(list.Text(), "Desk");
  EXPECT_EQ(list.Text(), "Night");
}

TEST(SdkSession, TheClientsLightsAreGivenBackOnceWhenItGoesQuiet) {
  Session s;
  // Giving back lights before the client has taken any does nothing.
  s.session.ReleaseLights();
  EXPECT_TRUE(s.host.released.empty());  // it drove nothing
  // Custom mode makes client 7 take the lights and starts drivingSince.
  s.Send(Packet(0, kSetCustomMode));
  EXPECT_EQ(s.host.taken, (std::vector<uint32_t>{7}));
  EXPECT_TRUE(s.session.drivingSince());
  s.session.ReleaseLights();
  // A second release is ignored, so the host records the give-back exactly once.
  s.session.ReleaseLights();
  EXPECT_EQ(s.host.released, (std::vector<uint32_t>{7}));
  EXPECT_FALSE(s.session.drivingSince());
}

}  // namespace
}  // namespace tavlin::sdk::testing
