/*
 * Packs the headset's light entries into twelve output reports. A fixed table gives each report a
 * target byte, a command byte, a colour channel and its first light. The report id is written once
 * to a shared buffer. Each pass overwrites the target, the command and that half's channel values,
 * then copies the whole buffer into the result.
 */
#include "products/headset/headset_light_reports.h"

#include <algorithm>

namespace tavlin::headset {

namespace {

enum class Channel : uint8_t { Red, Green, Blue };

// One report: where it goes, what it says, which channel of which lights it carries.
struct ReportLayout {
  uint8_t target;
  uint8_t command;
  Channel channel;
  std::size_t firstLight;  // 0: lights 1..7; 7: lights 8..13
};

constexpr std::size_t kFirstHalf = 0;
constexpr std::size_t kSecondHalf = 7;
constexpr std::size_t kTargetByte = 1;
constexpr std::size_t kCommandByte = 2;
constexpr std::size_t kFirstValueByte = 4;

// The reports run red, then green, then blue. Within each colour, target 0x22 comes before 0x44,
// and each target gets its first half before its second.
constexpr std::array<ReportLayout, kLightReportCount> kReportOrder = {{
    {0x22, 0xAA, Channel::Red, kFirstHalf},    {0x22, 0xAD, Channel::Red, kSecondHalf},
    {0x44, 0xAA, Channel::Red, kFirstHalf},    {0x44, 0xAD, Channel::Red, kSecondHalf},
    {0x22, 0xAB, Channel::Green, kFirstHalf},  {0x22, 0xAE, Channel::Green, kSecondHalf},
    {0x44, 0xAB, Channel::Green, kFirstHalf},  {0x44, 0xAE, Channel::Green, kSecondHalf},
    {0x22, 0xAC, Channel::Blue, kFirstHalf},   {0x22, 0xAF, Channel::Blue, kSecondHalf},
    {0x44, 0xAC, Channel::Blue, kFirstHalf},   {0x44, 0xAF, Channel::Blue, kSecondHalf},
}};

uint8_t ChannelValue(const lighting::LightEntry& light, Channel channel) {
  const uint8_t raw = channel == Channel::Red ? light.red : channel == Channel::Green ? light.green : light.blue;
  // The capped value never exceeds 247; for example, 255 at full brightness is sent as 247.
  return std::min(lighting::ScaleBrightness(raw, light.brightness), kLightChannelCap);
}

}  // namespace

LightReports BuildLightReports(const lighting::LightEntries& lights) {
  LightReports reports{};
  LightReport buffer{};
  // Byte 3 is never written, so it stays 0 in every report.
  buffer[0] = kLightReportId;
  for (std::size_t r = 0; r < kReportOrder.size(); ++r) {
    const ReportLayout& layout = kReportOrder[r];
    buffer[kTargetByte] = layout.target;
    buffer[kCommandByte] = layout.command;
    // The first half carries min(7, 13) = 7 lights; the second carries min(7, 13 − 7) = 6.
    const std::size_t count = std::min(kSecondHalf, kHeadsetLightCount - layout.firstLight);
    for (std::size_t i = 0; i < count; ++i)
      buffer[kFirstValueByte + i] = ChannelValue(lights.Get(layout.firstLight + i), layout.channel);
    reports[r] = buffer;
  }
  return reports;
}

}  // namespace tavlin::headset
