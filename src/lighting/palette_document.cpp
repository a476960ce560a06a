/*
 * Reads and writes the colour dialog's JSON document, whose content sits under one root member.
 * Load falls back to the template when the file gives no object, and it copies the template over
 * the file only once the unreadable file has been kept. Each save goes through Update, which reads
 * the file afresh, edits only its own list and selection inside the root member, and writes the
 * whole document back.
 */
#include "lighting/palette_document.h"

#include <json/value.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "files/json_access.h"
#include "files/storage.h"

namespace tavlin::lighting {

namespace json = profiles::json;

namespace {
// Member names are matched exactly as written here.
constexpr char kRoot[] = "coloroptioninfo";
constexpr char kPresets[] = "palletDialogcoloroption";
constexpr char kSelectedPreset[] = "palletDialogcoloroption_selectitem";
constexpr char kSlots[] = "palletDialogcollectcoloroption";
constexpr char kSelectedSlot[] = "palletDialogcollectcoloroption_selectitem";
constexpr char kColour[] = "color";
constexpr char kUserData[] = "UserData";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the document, lets `change` edit its content and writes it back. A file that does not
// hold a document is kept beside it before it is replaced, or left alone when it cannot be kept.
bool Update(const std::filesystem::path& file, const std::function<void(Json::Value& info)>& change) {
  Json::Value document = profiles::ReadJson(file);
  // When the read gives no object, the file is replaced only if KeepUnreadableFile succeeds;
  // otherwise Update returns false and writes nothing.
  if (!document.isObject()) {
    if (!profiles::KeepUnreadableFile(file)) return false;
    document = Json::Value(Json::objectValue);
  }
  change(json::ObjectMember(document, kRoot));
  return profiles::WriteJson(file, document);
}

// A span longer than 20 writes only its first 20 entries, so a span of 25 gives 20.
Json::ArrayIndex Count(size_t size) {
  return static_cast<Json::ArrayIndex>(std::min<size_t>(size, kPaletteOptionCount));
}
}  // namespace

// Only the exact text "1" counts; "01" or " 1" do not.
bool IsFilledSlot(std::string_view userData) { return userData == "1"; }

std::string PaletteColourText(uint32_t argb) { return profiles::ToHex8(argb); }

uint32_t ReadPaletteColour(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  uint64_t value = 0;
  // Digits accumulate in 64 bits and the check runs after each one, so "  ff00ff00x" reads
  // 0xFF00FF00 and "123456789" returns 0xFFFFFFFF at its ninth digit; leading zeros never
  // overflow.
  for (; at < text.size() && HexDigit(text[at]) >= 0; ++at) {
    value = value * 16 + static_cast<uint64_t>(HexDigit(text[at]));
    if (value > 0xFFFFFFFFu) return 0xFFFFFFFFu;
  }
  return static_cast<uint32_t>(value);
}

PaletteDocument::PaletteDocument(std::filesystem::path file, std::filesystem::path templateFile)
    : file_(std::move(file)), templateFile_(std::move(templateFile)) {}

PaletteDocument PaletteDocument::Default() {
  return PaletteDocument(profiles::DataRoot() / kPaletteFileName,
                         profiles::DefaultDataFolder() / kPaletteFileName);
}

PaletteContents PaletteDocument::Load() const {
  Json::Value document = profiles::ReadJson(file_);
  if (!document.isObject()) {
    Json::Value seed = profiles::ReadJson(templateFile_);
    if (seed.isObject()) {
      // The template is used for this load even when the file could not be kept and is left
      // unchanged; the result of the write is not checked.
      if (profiles::KeepUnreadableFile(file_)) profiles::WriteJson(file_, seed);
      document = std::move(seed);
    }
  }
  PaletteContents contents;
  if (!document.isObject()) return contents;
  contents.present = true;

  const Json::Value& info = json::Member(document, kRoot);
  if (const Json::Value& preset = json::Member(info, kSelectedPreset); !preset.isNull()) {
    const int64_t number = json::Int(preset, -1);
    // A number outside 0-19 leaves selectedPreset empty.
    if (number >= 0 && number < kPaletteOptionCount) contents.selectedPreset = static_cast<int>(number);
  }
  const Json::Value& userSlots = json::Member(info, kSlots);
  for (Json::ArrayIndex i = 0; i < kPaletteOptionCount; ++i) {
    const Json::Value& slot = json::Element(userSlots, i);
    const Json::Value& colour = json::Member(slot, kColour);
    // A slot whose element has no "color" text stays empty, even when it has user data.
    if (!colour.isString()) continue;
    contents.userSlots[i] =
        PaletteSlot{ReadPaletteColour(colour.asString()), json::Text(json::Member(slot, kUserData))};
  }
  // Only the member's presence is recorded; its value is not read.
  contents.recordsSelectedSlot = !json::Member(info, kSelectedSlot).isNull();
  return contents;
}

bool PaletteDocument::SaveSlots(std::span<const std::optional<PaletteSlot>> userSlots,
                                int selectedSlot) const {
  return Update(file_, [&](Json::Value& info) {
    Json::Value& list = json::ArrayMember(info, kSlots);
    for (Json::ArrayIndex i = 0; i < Count(userSlots.size()); ++i) {
      if (!userSlots[i]) continue;
      Json::Value& entry = json::ObjectElement(list, i);
      entry[kColour] = PaletteColourText(userSlots[i]->colour);
      entry[kUserData] = userSlots[i]->userData;
    }
    // The selected slot is stored as given, with no range check.
    info[kSelectedSlot] = selectedSlot;
  });
}

bool PaletteDocument::SavePresets(std::span<const std::optional<uint32_t>> colours,
                                  int selectedPreset) const {
  return Update(file_, [&](Json::Value& info) {
    Json::Value& list = json::ArrayMember(info, kPresets);
    for (Json::ArrayIndex i = 0; i < Count(colours.size()); ++i)
      if (colours[i]) json::ObjectElement(list, i)[kColour] = PaletteColourText(*colours[i]);
    info[kSelectedPreset] = selectedPreset;
  });
}

}  // namespace tavlin::lighting
