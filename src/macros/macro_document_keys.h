// Member names of "macro.config" and of the event documents, spelled as the files spell them.
#pragma once

namespace tavlin::macros::keys {

// "macro.config"
inline constexpr const char* kMacroInfo = "MacroInfo";
inline constexpr const char* kMacroName = "MacroName";
inline constexpr const char* kGuid = "Guid";

// Event document (<macroId>.mac); also "MacroName" and "Guid".
inline constexpr const char* kEvents = "Events";
inline constexpr const char* kVersion = "Version";

// One event.
inline constexpr const char* kType = "Type";
inline constexpr const char* kButton = "Button";
inline constexpr const char* kAction = "Action";
inline constexpr const char* kDelay = "Delay";
inline constexpr const char* kDown = "down";
inline constexpr const char* kUp = "up";

}  // namespace tavlin::macros::keys
