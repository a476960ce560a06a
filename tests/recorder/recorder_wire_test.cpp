// The channel's messages as they travel: header and payload, damaged datagrams, the payload helpers and
// the style colour as the companion receives it; and a real socket pair carrying them without blocking.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "recorder/recorder_wire.h"

namespace tavlin::recorder {
namespace {

// Each datagram starts with two little-endian 32-bit words, the kind and then the payload length,
// followed by the payload. For example, 2 0 0 0 3 0 0 0 7 8 9 decodes to kind 2 with payload {7,
// 8, 9}.
TEST(RecorderWire, DatagramsDecodeToTheirKindAndPayloadOrNotAtAll) {
  struct Case {
    const char* name;
    std::vector<uint8_t> datagram;
    bool decodes;
    uint32_t kind;
    std::vector<uint8_t> payload;
  };
  // A declared length of 0xFFFFFFFF with no bytes after the header has to be refused like a short
  // datagram. When the length is smaller than what follows, only that many bytes are kept: length
  // 1 over 5 6 gives {5}.
  const std::vector<Case> cases = {
      {"bands", {2, 0, 0, 0, 3, 0, 0, 0, 7, 8, 9}, true, 2, {7, 8, 9}},
      {"empty payload", {1, 0, 0, 0, 0, 0, 0, 0}, true, 1, {}},
      {"extra bytes are cut", {2, 0, 0, 0, 1, 0, 0, 0, 5, 6}, true, 2, {5}},
      {"shorter than its length", {2, 0, 0, 0, 4, 0, 0, 0, 5}, false, 0, {}},
      {"no header", {2, 0, 0}, false, 0, {}},
      {"huge length", {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, false, 0, {}},
  };
  for (const Case& c : cases) {
    const std::optional<Message> message = DecodeMessage(c.datagram);
    // ASSERT ends the test on a mismatch. The field checks after it run only for cases that are
    // meant to decode.
    ASSERT_EQ(message.has_value(), c.decodes) << c.name;
    if (!message) continue;
    EXPECT_EQ(message->kind, c.kind) << c.name;
    EXPECT_EQ(message->payload, c.payload) << c.name;
  }
}

// Int32Values reads at most the given count, so a limit of 2 keeps {-1, 2000}.
TEST(RecorderWire, Int32ValuesAreCutToTheLimitAndIgnoreAPartialValue) {
  const std::array<int32_t, 3> values{-1, 2000, 7};
  std::vector<uint8_t> payload = Int32Payload(values);
  EXPECT_EQ(Int32Values(payload, 500), (std::vector<int32_t>{-1, 2000, 7}));
  EXPECT_EQ(Int32Values(payload, 2), (std::vector<int32_t>{-1, 2000}));
  // Dropping the last byte leaves the third value incomplete, so only the two whole values come
  // back. An empty payload gives nothing at any limit.
  payload.pop_back();
  EXPECT_EQ(Int32Values(payload, 500), (std::vector<int32_t>{-1, 2000}));
  EXPECT_TRUE(Int32Values({}, 500).empty());
}

// Levels are held to 0..9, so 12 becomes 9. Green alone turns 0, or anything clamped to 0 such as
// -3, into 1, while red and blue zeros stay 0. The last seven of the ten values are always 0.
TEST(RecorderWire, TheStyleColourSendsGreenZeroAsOneAndKeepsLevelsInRange) {
  EXPECT_EQ(StyleColourValues(3, 0, 9), (std::array<int32_t, 10>{3, 1, 9, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(StyleColourValues(0, 5, 0), (std::array<int32_t, 10>{0, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(StyleColourValues(12, -3, 4), (std::array<int32_t, 10>{9, 1, 4, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(RecorderWire, ASocketPairCarriesWholeMessagesAndAFullPeerNeverBlocksTheSender) {
  int fds[2];
  // SOCK_SEQPACKET keeps message boundaries, so each ReceiveMessage returns exactly one whole
  // message.
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
  std::array<int32_t, 500> frame{};
  // A single nonzero value at a known index shows the 500-value frame arrived intact and in order.
  frame[63] = 16383;
  ASSERT_EQ(SendMessage(fds[0], MessageKind::kSpectrumFrame, Int32Payload(frame)), SendResult::kSent);
  ASSERT_EQ(SendCommand(fds[0], kCaptureOn, 42), SendResult::kSent);
  Message message;
  ASSERT_EQ(ReceiveMessage(fds[1], message), ReceiveResult::kMessage);
  EXPECT_EQ(message.kind, static_cast<uint32_t>(MessageKind::kSpectrumFrame));
  EXPECT_EQ(Int32Values(message.payload, 500)[63], 16383);
  ASSERT_EQ(ReceiveMessage(fds[1], message), ReceiveResult::kMessage);
  EXPECT_EQ(Int32Values(message.payload, 2), (std::vector<int32_t>{kCaptureOn, 42}));
  // With both messages taken, an empty socket reports kNothing instead of waiting.
  EXPECT_EQ(ReceiveMessage(fds[1], message), ReceiveResult::kNothing);

  // Nobody reads: the sender is told there is no room instead of waiting.
  SendResult last = SendResult::kSent;
  // The 100000 bound ends the loop even if the sender never reports kNoRoom, so the test cannot
  // hang.
  for (int i = 0; i < 100000 && last == SendResult::kSent; ++i)
    last = SendMessage(fds[0], MessageKind::kSpectrumFrame, Int32Payload(frame));
  EXPECT_EQ(last, SendResult::kNoRoom);

  // Once the peer is closed, both sending and receiving on the remaining end report kClosed.
  close(fds[1]);
  EXPECT_EQ(SendCommand(fds[0], kQuit), SendResult::kClosed);
  EXPECT_EQ(ReceiveMessage(fds[0], message), ReceiveResult::kClosed);
  close(fds[0]);
}

}  // namespace
}  // namespace tavlin::recorder
