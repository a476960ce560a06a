/*
 * Reads one element of an event document into a MacroEvent, writes an event back as an element,
 * and packs it into the 4-byte device form. ParseMacroEvent checks Type and Button through Integer
 * and IsMacroEventType, and reads Delay through ReadDelay. It reports in ParsedEvent whether the
 * delay was unreadable or cut, while the event itself holds the clamped value. MacroEventToJson
 * writes Delay back as decimal text, and ToDeviceEvent folds the down flag into the type byte
 * before Bytes lays out the four bytes.
 */
#include "macros/macro_event.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "macros/macro_document_keys.h"
#include "macros/macro_limits.h"

namespace tavlin::macros {
namespace {

constexpr std::array<int64_t, 7> kEventTypes = {1, 2, 3, 4, 5, 9, 10};
constexpr int64_t kMaxButton = 255;

std::optional<int64_t> Integer(const Json::Value& value) {
  if (!value.isIntegral()) return std::nullopt;
  // An unsigned value above the int64 range is refused here rather than turned by asInt64 into
  // some other number.
  if (value.isUInt64() && !value.isInt64()) return std::nullopt;  // beyond any range we take
  return value.asInt64();
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Digits only; a value beyond kMaxDelay, however many digits it has, is cut to kMaxDelay.
std::optional<uint32_t> DecimalDelay(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return 0;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Clamping at kMaxDelay + 1 on every digit keeps the value from wrapping however long the text
    // is, and still shows the caller it was too large: "70000" ends at 65536 and is reported as
    // cut.
    value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(c - '0'), kMaxDelay + 1u);
  }
  return value;
}

std::optional<uint32_t> ReadDelay(const Json::Value& value) {
  // A missing Delay is 0 and does not count as unreadable; a negative number or a non-integer such
  // as 1.5 or true does.
  if (value.isNull()) return 0;
  if (value.isString()) return DecimalDelay(value.asString());
  const std::optional<int64_t> number = Integer(value);
  if (!number || *number < 0) return std::nullopt;
  return static_cast<uint32_t>(std::min<int64_t>(*number, kMaxDelay + 1));
}

}  // namespace

bool IsMacroEventType(int64_t type) {
  return std::find(kEventTypes.begin(), kEventTypes.end(), type) != kEventTypes.end();
}

ParsedEvent ParseMacroEvent(const Json::Value& element) {
  ParsedEvent parsed;
  if (!element.isObject()) return parsed;
  const std::optional<int64_t> type = Integer(element[keys::kType]);
  const std::optional<int64_t> button = Integer(element[keys::kButton]);
  if (!type || !IsMacroEventType(*type) || !button || *button < 0 || *button > kMaxButton) return parsed;

  MacroEvent event;
  event.type = static_cast<uint8_t>(*type);
  event.button = static_cast<uint8_t>(*button);
  const Json::Value& action = element[keys::kAction];
  // Only the exact text "down" is a press; "Down", a number or a missing Action all read as up.
  event.down = action.isString() && action.asString() == keys::kDown;
  const std::optional<uint32_t> delay = ReadDelay(element[keys::kDelay]);
  parsed.delayUnreadable = !delay;
  parsed.delayCut = delay && *delay > kMaxDelay;
  // An unreadable delay becomes 0 and a cut one 65535, while the two flags above keep the reason
  // for the caller's status.
  event.delay = static_cast<uint16_t>(std::min<uint32_t>(delay.value_or(0), kMaxDelay));
  parsed.event = event;
  return parsed;
}

Json::Value MacroEventToJson(const MacroEvent& event) {
  Json::Value element(Json::objectValue);
  element[keys::kType] = event.type;
  element[keys::kButton] = event.button;
  element[keys::kAction] = event.down ? keys::kDown : keys::kUp;
  element[keys::kDelay] = std::to_string(event.delay);
  return element;
}

std::array<uint8_t, kDeviceMacroEventSize> DeviceMacroEvent::Bytes() const {
  // Delay low byte first: 300 ms gives 0x2C, 0x01.
  return {static_cast<uint8_t>(delay & 0xFF), static_cast<uint8_t>(delay >> 8), type, button};
}

DeviceMacroEvent ToDeviceEvent(const MacroEvent& event) {
  // A press of type 10 gives the type byte 0x8A; its release keeps 0x0A.
  return {event.delay, static_cast<uint8_t>(event.type | (event.down ? kPressBit : 0)), event.button};
}

}  // namespace tavlin::macros
