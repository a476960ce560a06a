// Where Tavlin keeps its files and the small routines every document uses:
// reading and writing JSON files, profile identities, UTF-8 text and name helpers.
#pragma once

#include <json/value.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tavlin::profiles {

// ---- files -------------------------------------------------------------------------------------

// The whole file as bytes; empty when it cannot be opened, is not a regular file, is larger than
// kMaxDocumentBytes or cannot be read completely.
std::string ReadTextFile(const std::filesystem::path& path);

// The parsed document; null when the file is missing, empty, unreadable or not JSON.
Json::Value ReadJson(const std::filesystem::path& path);
// The parsed text (comments allowed); null when it is empty or not JSON.
Json::Value ParseJson(std::string_view text);

// The exact bytes WriteJson puts in a file: the styled form (three-space indentation) and one
// extra line end.
std::string StyledText(const Json::Value& document);

// Writes the styled form atomically: a temporary file in the same folder is flushed to disk and
// renamed over the old file. On failure the old file is left as it was and false is returned.
bool WriteJson(const std::filesystem::path& path, const Json::Value& document);

// Writes bytes with the same atomic replacement as WriteJson.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that saves of a program no longer running left in `folder` (a save killed
// between writing and renaming leaves one). A temporary of a running process is kept. Returns how many
// were removed.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder);

// Copies a file byte for byte (atomically at the destination); false when the source cannot be
// read or the destination cannot be written.
bool CopyFileBytes(const std::filesystem::path& from, const std::filesystem::path& to);

// The document at path; when it reads as null, the template is read, written to path and used.
Json::Value ReadOrSeedJson(const std::filesystem::path& path, const std::filesystem::path& templatePath);

// Call before replacing a file that does not read as the document it should hold: its bytes are
// kept beside it as "<name>.unreadable" (or another suffix), or ".unreadable.2" and on when an
// earlier, different copy is there, which is never overwritten. True when they are kept or there is nothing to keep (no
// file, or an empty one); false when they could not be kept, and the file must stay as it is.
bool KeepUnreadableFile(const std::filesystem::path& path, std::string_view suffix = ".unreadable");

inline constexpr std::uintmax_t kMaxDocumentBytes = 64u * 1024u * 1024u;
inline constexpr int kMaxUnreadableCopies = 100;

// ---- identities and text -----------------------------------------------------------------------

// Local time as "YYYY_MM_DD_hh_mm_ss_mmm", e.g. 2024_03_05_14_07_09_042.
std::string MakeIdentity();
std::string MakeIdentity(std::chrono::system_clock::time_point when);

// File name without folder and extension.
std::string BaseName(const std::filesystem::path& path);

// UTF-8 <-> UTF-16. Malformed input never fails: each bad sequence becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);

// True when nothing but white space remains after trimming.
bool IsBlank(std::string_view text);

// "6533_eq_hz_slider_7" -> {"6533_eq_hz_slider_", 7}: split at the last '_'. Empty when there is
// no '_' or the rest is not a plain decimal number (digits only) that fits an int. The one way
// every control family's numbered names ("key_3", "color_option_12" ...) are read.
std::optional<std::pair<std::string, int>> SplitNumberedName(std::string_view name);

// Eight upper-case hexadecimal digits, most significant first.
std::string ToHex8(uint32_t value);

// A name read from a file may only become part of a path when it is one plain file name:
// not empty, no '/', '\\' or NUL, and no "..".
bool IsPlainFileName(std::string_view name);

// ---- folders -----------------------------------------------------------------------------------

// Folder of the running executable.
std::filesystem::path ProgramFolder();
// The shipped files (DefaultData, Language, skin, Font): $TAVLIN_DATA_DIR when set, beside the
// executable in a build tree, else the installed data folder found from the executable's folder
// (bin/../share/tavlin), wherever the prefix is. Read only: user data lives under DataRoot().
std::filesystem::path ShippedDataFolder();
// ShippedDataFolder()/DefaultData: the profile templates and default light effects.
std::filesystem::path DefaultDataFolder();
// $XDG_DATA_HOME/Corvanta (default ~/.local/share/Corvanta), created when missing.
std::filesystem::path DataRoot();
// DataRoot()/folderName, created when missing; empty when folderName is not a plain file name.
std::filesystem::path ProductFolder(std::string_view folderName);
// DefaultDataFolder()/folderName + ".Json": the product's profile template.
std::filesystem::path TemplatePath(std::string_view folderName);

}  // namespace tavlin::profiles
