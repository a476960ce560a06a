// Identities, names and text conversions shared by every document.
#include <charconv>
#include <cstdio>
#include <ctime>

#include "files/storage.h"

namespace tavlin::profiles {
namespace {

// U+FFFD takes the place of each byte that does not start a valid UTF-8 sequence and of each
// unpaired surrogate.
constexpr char16_t kReplacement = 0xFFFD;
// The six ASCII white-space characters IsBlank skips; any other character, including non-ASCII
// spaces, counts as content.
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// Decodes one UTF-8 sequence at text[i]; returns the code point or nullopt for a bad sequence
// (the caller then skips one byte).
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& i) {
  // The lead byte's high bits give the sequence length, and its low bits start the code point:
  // 0xE2 matches 1110xxxx, so length is 3 and point starts as 0x2.
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  char32_t point = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, point = lead & 0x1Fu, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, point = lead & 0x0Fu, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, point = lead & 0x07u, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is rejected without reading past it; i stays where
  // it was.
  if (i + length > text.size()) return std::nullopt;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    point = (point << 6) | (next & 0x3Fu);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values past U+10FFFF and
  // surrogate code points, which UTF-8 may not carry.
  if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
  i += length;
  return point;
}

void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

std::string MakeIdentity() { return MakeIdentity(std::chrono::system_clock::now()); }

// Builds a local-time stamp joined by underscores, ending in milliseconds; floor rather than
// truncation keeps the milliseconds in 0..999 for times before the epoch, and 1.234 s past a whole
// second gives 234.
std::string MakeIdentity(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto sinceEpoch = when.time_since_epoch();
  const auto wholeSeconds = floor<seconds>(sinceEpoch);
  const auto millis = duration_cast<milliseconds>(sinceEpoch - wholeSeconds).count();
  const std::time_t seconds = static_cast<std::time_t>(wholeSeconds.count());
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
  return text;
}

// The file name without its last extension: "a/b.tar.gz" gives "b.tar".
std::string BaseName(const std::filesystem::path& path) { return path.stem().string(); }

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // DecodeUtf8 advances i on success; on failure the loop skips one byte, so each bad byte yields
  // exactly one U+FFFD.
  for (size_t i = 0; i < text.size();) {
    const auto point = DecodeUtf8(text, i);
    if (!point) {
      out += kReplacement;
      ++i;
    } else if (*point >= 0x10000) {
      // Code points above U+FFFF become a surrogate pair: U+1F600 gives offset 0xF600, high unit
      // 0xD800 + 0x3D = 0xD83D and low unit 0xDC00 + 0x200 = 0xDE00.
      const char32_t offset = *point - 0x10000;
      out += static_cast<char16_t>(0xD800 + (offset >> 10));
      out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    } else {
      out += static_cast<char16_t>(*point);
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  // Only a lower bound; units at or above 0x80 take two or three bytes each.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    // A high surrogate followed by a low one is joined into one code point; the pair uses two
    // units, hence the extra ++i.
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
      ++i;
    } else if (high || low) {
      AppendUtf8(out, kReplacement);  // an unpaired surrogate has no UTF-8 form
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

// True for empty text and for text made only of the kWhiteSpace characters.
bool IsBlank(std::string_view text) { return text.find_first_not_of(kWhiteSpace) == std::string_view::npos; }

// Uses the last underscore and keeps it in the prefix: "a_b_3" gives ("a_b_", 3); "a_", "a_-1" and
// "a_1x" give nullopt.
std::optional<std::pair<std::string, int>> SplitNumberedName(std::string_view name) {
  const size_t underscore = name.rfind('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  const std::string_view digits = name.substr(underscore + 1);
  // Digits only: from_chars alone would take a sign and stop at the first other character.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int number = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc()) {
    return std::nullopt;  // too large for an int
  }
  return std::pair<std::string, int>{std::string(name.substr(0, underscore + 1)), number};
}

// Eight upper-case hex digits, zero-padded: 255 gives "000000FF"; the ninth byte holds the
// terminator.
std::string ToHex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

// Accepts only a single path component: rejects empty, ".", any slash, backslash or NUL, and any
// ".." anywhere, so "a..b" is refused too; the explicit length 3 keeps the NUL in the set.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace tavlin::profiles
