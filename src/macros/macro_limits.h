// The limits and file names of a product's macros.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavlin::macros {

// Adding or importing stops at this many macros.
inline constexpr std::size_t kMaxMacros = 50;
// Recording stops adding events at this many rows (inserting from the editor is not limited).
inline constexpr std::size_t kMaxMacroEvents = 4000;
// A delay is milliseconds in 16 bits; larger stored values read as this.
inline constexpr uint16_t kMaxDelay = 65535;
// "Version" of an event document.
inline constexpr int kMacroDocumentVersion = 64;

// A key's code byte can name macros 0-255 only: a list file with more entries is no list this
// program wrote, and is read as unusable.
inline constexpr std::size_t kMaxListEntries = 256;
// Far above what 256 entries or a few times kMaxMacroEvents events take in the styled form; a
// larger file is refused before it is read.
inline constexpr std::uintmax_t kMaxListFileBytes = 1u << 20;
inline constexpr std::uintmax_t kMaxEventFileBytes = 4u << 20;

// A new macro's identity is its creation time; a taken time moves on by a millisecond, this often.
inline constexpr int kIdentityTries = 1000;

inline constexpr const char* kMacroListFileName = "macro.config";
inline constexpr const char* kEventFileExtension = ".mac";
// New macros are named "macro_1", "macro_2" ...: the first free number.
inline constexpr const char* kDefaultNamePrefix = "macro_";

}  // namespace tavlin::macros
