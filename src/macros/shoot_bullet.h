// One bullet of a shooting-assist sequence document ("ShootData_<gun>.Shoot"): bullet b is the six
// events 6b ... 6b+5 of "Events" (press and release of the left button, the horizontal and vertical
// move with the bullet's pause, and two empty moves). Only those six entries are read or written;
// every other key and entry of the document stays as it is.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tavlin::macros {

inline constexpr int kBulletCount = 30;
inline constexpr int kEventsPerBullet = 6;

struct ShootBullet {
  int64_t x = 0;      // horizontal distance
  int64_t y = 0;      // vertical distance
  int64_t pause = 0;  // milliseconds after the bullet
  bool left = false;  // the horizontal move goes left ("down"); else right
  bool up = false;    // the vertical move goes up ("down"); else down

  bool operator==(const ShootBullet&) const = default;
};

// Absent entries read as 0 and the directions right and down.
ShootBullet ReadBullet(const Json::Value& document, int bullet);
// Makes `document` an object with an "Events" array when it is not one. A shorter array grows; the
// entries in between are null.
void WriteBullet(Json::Value& document, int bullet, const ShootBullet& values);

// A typed value: leading blanks, an optional sign, digits; the first other character ends it; no
// digits give 0.
int64_t ReadTypedNumber(std::string_view text);

// The device replays a distance as one byte and a pause as 16 bits: values outside are brought inside
// before they are stored, so no bullet is dropped from the sequence the mouse receives.
ShootBullet WithinDeviceRange(ShootBullet values);

enum class ShootFileOutcome {
  kDone,
  kNotASequence,  // not a sequence document (or too large): nothing changed
  kNoTemplate,    // the shipped template cannot be read: the document stays as it is
  kNotWritten,    // the document could not be written: it stays as it is
};

// The page's file operations on gun `gun`'s document in `folder`.
// At page start: a document that is missing, empty or no sequence is replaced by the template; the
// bytes of one that was there are kept beside it first ("<name>.unreadable"). True when replaced.
bool SeedShootDocument(const std::filesystem::path& folder, const std::filesystem::path& templateFolder,
                       int gun);
ShootFileOutcome ResetShootDocument(const std::filesystem::path& folder,
                                    const std::filesystem::path& templateFolder, int gun);
ShootFileOutcome ImportShootDocument(const std::filesystem::path& folder, int gun,
                                     const std::filesystem::path& source);
ShootFileOutcome ExportShootDocument(const std::filesystem::path& folder, int gun,
                                     const std::filesystem::path& target);

}  // namespace tavlin::macros
