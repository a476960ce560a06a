// The palette document: the colour dialog's twenty user slots, its preset colours and the last
// chosen preset, kept for every device in one file of the data root ("color_option_info.config").
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavlin::lighting {

inline constexpr int kPaletteOptionCount = 20;
inline constexpr char kPaletteFileName[] = "color_option_info.config";
inline constexpr uint32_t kEmptySlotColour = 0xFFFFFFFFu;

// One user slot as the dialog shows it: its background colour and its user data text.
struct PaletteSlot {
  uint32_t colour = kEmptySlotColour;
  std::string userData;

  bool operator==(const PaletteSlot&) const = default;
};

// A slot holds a colour of the user's when its user data is "1".
bool IsFilledSlot(std::string_view userData);

// Colours in the document: eight upper-case hexadecimal digits, alpha first.
std::string PaletteColourText(uint32_t argb);
// Leading blanks are skipped and reading stops at the first character that is not a hexadecimal
// digit; no digits read as 0 and a number too large for 32 bits as 0xFFFFFFFF.
uint32_t ReadPaletteColour(std::string_view text);

// What the dialog restores when it opens.
struct PaletteContents {
  bool present = false;               // the document (or its template) could be read
  std::optional<int> selectedPreset;  // a stored preset number 0-19
  // Slot i when the document holds a "color" text for it.
  std::array<std::optional<PaletteSlot>, kPaletteOptionCount> userSlots;
  bool recordsSelectedSlot = false;  // the document names a selected slot (it is not restored)
};

class PaletteDocument {
 public:
  PaletteDocument(std::filesystem::path file, std::filesystem::path templateFile);
  // The program's document in the data root and its shipped template.
  static PaletteDocument Default();

  const std::filesystem::path& File() const { return file_; }

  // Reads the document. One that is missing or unreadable is replaced by the template (an
  // unreadable file's bytes are kept beside it first; when they cannot be kept it stays as it is).
  PaletteContents Load() const;
  // Each write reads the document again and changes only its own part, so other content stays.
  // Entry i is written at index i; an empty entry (no such control) leaves the stored one. False
  // when the file could not be written.
  bool SaveSlots(std::span<const std::optional<PaletteSlot>> userSlots, int selectedSlot) const;
  bool SavePresets(std::span<const std::optional<uint32_t>> colours, int selectedPreset) const;

 private:
  std::filesystem::path file_;
  std::filesystem::path templateFile_;
};

}  // namespace tavlin::lighting
