#pragma once

// The private channel between the program and its sound-capture companion, tavlin-light-recorder: a Unix
// SOCK_SEQPACKET socket pair whose companion end is handed over at start. Every datagram is one message:
// an 8-byte header (kind, payload length; both 32-bit, host order) and the payload.
//
//   companion -> program   kSpectrumFrame  500 int32 spectrum values
//                          kBands          6 bytes
//                          kCommandDone    int32 command, after the companion has carried it out
//   program -> companion   kCommand        int32 command (0-8), int32 value
//                          kStyleColour    10 int32: red, green, blue level (0-9) of the audio style, 7 zeros
//
// Sends never block: a message the peer has no room for is dropped (a newer frame follows), so neither
// side can hang the other.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavlin::recorder {

enum class MessageKind : uint32_t {
  kSpectrumFrame = 1,
  kBands = 2,
  kStyleColour = 10,
  kCommand = 100,
  kCommandDone = 101,
};

// What the commands ask of the companion.
enum RecorderCommand : int32_t {
  kHello = 0,           // the program listens (value: its process id)
  kCaptureOn = 1,       // capture the default output's monitor
  kCaptureOff = 2,      // stop capturing
  kResetAnalysis = 3,   // forget the previous frames and the silence state
  kForgetStyle = 4,     // back to the plain style colour
  kQuit = 5,            // end the companion
  kRedSlider = 6,       // the light sliders' values, kept for the band colour
  kGreenSlider = 7,
  kBlueSlider = 8,
};

inline constexpr std::size_t kSpectrumValueCount = 500;
inline constexpr std::size_t kBandCount = 6;
inline constexpr std::size_t kStyleValueCount = 10;
inline constexpr std::size_t kHeaderSize = 8;
// The largest datagram either side sends or reads.
inline constexpr std::size_t kMaxMessageSize = kHeaderSize + kSpectrumValueCount * sizeof(int32_t);

struct Message {
  uint32_t kind = 0;
  std::vector<uint8_t> payload;
};

enum class SendResult { kSent, kNoRoom, kClosed };
enum class ReceiveResult { kMessage, kNothing, kClosed, kMalformed };

std::vector<uint8_t> EncodeMessage(MessageKind kind, std::span<const uint8_t> payload);
// A datagram as a message; nothing when it is shorter than its header says. Extra bytes are cut.
std::optional<Message> DecodeMessage(std::span<const uint8_t> datagram);

// Non-blocking, no SIGPIPE.
SendResult SendMessage(int fd, MessageKind kind, std::span<const uint8_t> payload);
// One datagram, without blocking.
ReceiveResult ReceiveMessage(int fd, Message& message);

// Payloads.
std::vector<uint8_t> Int32Payload(std::span<const int32_t> values);
// The int32 values of a payload, at most `limit`; a trailing partial value is ignored.
std::vector<int32_t> Int32Values(std::span<const uint8_t> payload, std::size_t limit);
SendResult SendCommand(int fd, int32_t command, int32_t value = 0);
// The style colour as sent: a green level of 0 goes as 1; levels are clamped to 0-9.
std::array<int32_t, kStyleValueCount> StyleColourValues(int red, int green, int blue);

}  // namespace tavlin::recorder
