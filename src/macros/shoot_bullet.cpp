/*
 * Reads and writes single bullets of a shooting-assist sequence held as a JSON value, turns typed
 * text into numbers, keeps values in the device's range, and runs the per-gun file operations the
 * page offers. Bullet b owns the six entries 6b to 6b+5 of "Events". ReadBullet looks only at
 * entries 2 and 3 of a bullet, and WriteBullet replaces all six. Each file operation reads through
 * ReadBoundedJson with kMaxEventFileBytes, then writes the exact bytes it checked, not a
 * re-serialized value.
 */
#include "macros/shoot_bullet.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "files/storage.h"
#include "macros/macro_event.h"
#include "macros/macro_events_file.h"
#include "macros/macro_files.h"
#include "macros/macro_limits.h"
#include "macros/shoot_image.h"

namespace tavlin::macros {
namespace {

// Member names of one event entry; "down" and "up" are the Action values, written in lower case
// and compared without regard to case on read.
constexpr char kEvents[] = "Events";
constexpr char kType[] = "Type";
constexpr char kButton[] = "Button";
constexpr char kAction[] = "Action";
constexpr char kDelay[] = "Delay";
constexpr char kDown[] = "down";
constexpr char kUp[] = "up";
// Largest distance WithinDeviceRange keeps, since the device replays a distance as one byte.
constexpr int64_t kMaxDistance = 255;
// Fixed parts of the generated events: a left-button click whose press waits kPressDelay ms and a
// horizontal move that waits kMoveDelay ms.
constexpr int kLeftButton = 1;
constexpr int kPressDelay = 10;
constexpr int kMoveDelay = 5;

// Gives 0 for a non-object entry or a missing or non-numeric member; an unsigned value too large
// for int64 reads as int64 max; a double is truncated toward zero (3.9 gives 3, -2.5 gives -2).
int64_t IntegerMember(const Json::Value& entry, const char* key) {
  if (!entry.isObject()) return 0;
  const Json::Value& value = entry[key];
  if (value.isInt64()) return value.asInt64();
  if (value.isUInt64()) return std::numeric_limits<int64_t>::max();
  if (value.isDouble()) return static_cast<int64_t>(value.asDouble());
  return 0;
}

// Case-insensitive: "Down" and "DOWN" count as down; a missing or non-string Action reads as up,
// which is the right or down direction.
bool IsDown(const Json::Value& entry) {
  if (!entry.isObject() || !entry[kAction].isString()) return false;
  std::string action = entry[kAction].asString();
  std::transform(action.begin(), action.end(), action.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return action == kDown;
}

// Type is stored as the enum's integer value; `down` picks the Action word.
Json::Value Entry(MacroEventType type, int64_t button, bool down, int64_t delay) {
  Json::Value entry(Json::objectValue);
  entry[kAction] = down ? kDown : kUp;
  entry[kButton] = Json::Int64(button);
  entry[kDelay] = Json::Int64(delay);
  entry[kType] = static_cast<int>(type);
  return entry;
}

// The document must have been read in full and recognized as an event document; size is not
// checked here.
bool IsSequence(const JsonFile& file) {
  return file.reading == FileReading::kRead && IsEventDocument(file.document);
}

// A file to import must hold every bullet: a macro file is an event document too, and would
// leave the gun with bullets of nothing.
bool IsWholeSequence(const JsonFile& file) {
  // 30 bullets times 6 events: exactly 180 entries, no more and no fewer.
  return IsSequence(file) && file.document[kEvents].size() == static_cast<Json::ArrayIndex>(kBulletCount * kEventsPerBullet);
}

}  // namespace

// Reads bullet `bullet` from its entries 2 and 3; for bullet 4 those are indexes 26 and 27. The
// pause comes from the vertical move's Delay, matching where WriteBullet puts it. An index past
// the array's end gives null, so 0 and false.
ShootBullet ReadBullet(const Json::Value& document, int bullet) {
  const Json::Value& events = document.isObject() ? document[kEvents] : Json::Value::nullSingleton();
  const auto at = [&](int entry) -> const Json::Value& {
    const auto index = static_cast<Json::ArrayIndex>(kEventsPerBullet * bullet + entry);
    return events.isArray() && index < events.size() ? events[index] : Json::Value::nullSingleton();
  };
  const Json::Value& horizontal = at(2);
  const Json::Value& vertical = at(3);
  return {IntegerMember(horizontal, kButton), IntegerMember(vertical, kButton),
          IntegerMember(vertical, kDelay), IsDown(horizontal), IsDown(vertical)};
}

// Replaces a non-object document and a non-array "Events" before writing.
void WriteBullet(Json::Value& document, int bullet, const ShootBullet& v) {
  if (!document.isObject()) document = Json::Value(Json::objectValue);
  Json::Value& events = document[kEvents];
  if (!events.isArray()) events = Json::Value(Json::arrayValue);
  // Order must match ReadBullet: horizontal at offset 2, vertical at 3. The two trailing moves
  // carry distance 0 with the same direction flags.
  const Json::Value entries[kEventsPerBullet] = {
      Entry(MacroEventType::kMouseButtonEvent, kLeftButton, true, kPressDelay),
      Entry(MacroEventType::kMouseButtonEvent, kLeftButton, false, 0),
      Entry(MacroEventType::kMouseMoveX, v.x, v.left, kMoveDelay),
      Entry(MacroEventType::kMouseMoveY, v.y, v.up, v.pause),
      Entry(MacroEventType::kMouseMoveX, 0, v.left, 0),
      Entry(MacroEventType::kMouseMoveY, 0, v.up, 0),
  };
  // Indexing an array past its end grows it, so a short array is extended with nulls up to this
  // bullet.
  for (int entry = 0; entry < kEventsPerBullet; ++entry)
    events[static_cast<Json::ArrayIndex>(kEventsPerBullet * bullet + entry)] = entries[entry];
}

// Trace: "  -12x" gives -12, "+" gives 0, and "abc" gives 0.
int64_t ReadTypedNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // More digits than 64 bits hold read as the largest value.
  constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    const int digit = text[at] - '0';
    // Saturation guard: value*10+digit would exceed the maximum exactly when value >
    // (max-digit)/10. Once saturated, the value stays at max for all later digits, so a negative
    // overflow gives -max.
    value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
  }
  return negative ? -value : value;
}

ShootBullet WithinDeviceRange(ShootBullet v) {
  // Negative values become 0: x = -5 gives 0, and y = 300 gives 255.
  v.x = std::clamp<int64_t>(v.x, 0, kMaxDistance);
  v.y = std::clamp<int64_t>(v.y, 0, kMaxDistance);
  v.pause = std::clamp<int64_t>(v.pause, 0, kMaxDelay);
  return v;
}

// Gives false when the document already reads as a sequence (even a short one) or when its bytes
// cannot be kept aside; true only when the template was then written.
bool SeedShootDocument(const std::filesystem::path& folder, const std::filesystem::path& templateFolder,
                       int gun) {
  const std::filesystem::path path = ShootDocumentPath(folder, gun);
  if (IsSequence(ReadBoundedJson(path, kMaxEventFileBytes))) return false;
  if (!profiles::KeepUnreadableFile(path)) return false;
  return ResetShootDocument(folder, templateFolder, gun) == ShootFileOutcome::kDone;
}

ShootFileOutcome ResetShootDocument(const std::filesystem::path& folder,
                                    const std::filesystem::path& templateFolder, int gun) {
  // The template's own bytes are copied, so its formatting is kept as shipped.
  const JsonFile shipped = ReadBoundedJson(ShootDocumentPath(templateFolder, gun), kMaxEventFileBytes);
  if (!IsSequence(shipped)) return ShootFileOutcome::kNoTemplate;
  // A directory that cannot be created is not reported here; the write that follows fails and
  // gives kNotWritten.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return profiles::WriteFileAtomically(ShootDocumentPath(folder, gun), shipped.bytes)
             ? ShootFileOutcome::kDone
             : ShootFileOutcome::kNotWritten;
}

// The bytes that were checked are the ones written, whatever happens to the source meanwhile.
ShootFileOutcome ImportShootDocument(const std::filesystem::path& folder, int gun,
                                     const std::filesystem::path& source) {
  const JsonFile chosen = ReadBoundedJson(source, kMaxEventFileBytes);
  // Stricter than seeding: a sequence must hold all 180 entries before it can replace the gun's
  // document.
  if (!IsWholeSequence(chosen)) return ShootFileOutcome::kNotASequence;
  return profiles::WriteFileAtomically(ShootDocumentPath(folder, gun), chosen.bytes)
             ? ShootFileOutcome::kDone
             : ShootFileOutcome::kNotWritten;
}

ShootFileOutcome ExportShootDocument(const std::filesystem::path& folder, int gun,
                                     const std::filesystem::path& target) {
  // The document is copied as it is, without checking it first.
  return profiles::CopyFileBytes(ShootDocumentPath(folder, gun), target) ? ShootFileOutcome::kDone
                                                                         : ShootFileOutcome::kNotWritten;
}

}  // namespace tavlin::macros
