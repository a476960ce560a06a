/*
 * Formats the first 64 bytes of a buffer as a two-line hex dump and sends it to the debug log.
 * Bytes past 64 are not shown.
 */
#include "hid/packet_dump.h"

#include <cstdio>

#include "hid/debug_log.h"

namespace tavlin::hid {

namespace {

constexpr size_t kBytesPerLine = 32;
constexpr size_t kBytesPerGroup = 4;
constexpr size_t kWideGaps = 3;  // the first three gaps between groups are three spaces wide, later ones two

void AppendLine(std::string& out, std::span<const uint8_t> bytes, size_t first) {
  char hex[3];
  for (size_t i = 0; i < kBytesPerLine; ++i) {
    if (i > 0) {
      if (i % kBytesPerGroup != 0)
        out += ' ';
      else
        out += (i / kBytesPerGroup <= kWideGaps) ? "   " : "  ";
    }
    const size_t index = first + i;
    std::snprintf(hex, sizeof hex, "%02x", index < bytes.size() ? bytes[index] : 0u);
    out += hex;
  }
}

}  // namespace

std::string FormatPacketDump(std::span<const uint8_t> bytes) {
  std::string out;
  // Room for two lines of about three characters per byte plus slack: 2 × (96 + 16) = 224.
  out.reserve(2 * (kBytesPerLine * 3 + 16));
  AppendLine(out, bytes, 0);
  out += '\n';
  AppendLine(out, bytes, kBytesPerLine);
  return out;
}

void LogPacket(std::string_view caption, std::span<const uint8_t> bytes) {
  if (!DebugLogEnabled()) return;
  std::string text(caption);
  text += '\n';
  text += FormatPacketDump(bytes);
  DebugLog(text);
}

}  // namespace tavlin::hid
