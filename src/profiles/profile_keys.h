// Member names of profile files and device documents, spelled exactly as the files on users'
// disks spell them (including the historical "ScorllPage", "WheelScorlllinse", "Cyle" and
// "CustomEqSeletIndex").
#pragma once

namespace tavlin::profiles::keys {

// Profile file.
inline constexpr const char* kProfileName = "profilename";
inline constexpr const char* kProfileUuid = "profileUUID";
// The profile file's array of device documents. CBasicProfiledata reads and replaces only the
// element at deviceIndex (0 to kMaxDeviceIndex) and writes the other elements back as they were
// read.
inline constexpr const char* kDevice = "Device";

// Every device.
inline constexpr const char* kLightInfo = "LightInfo";
// GetLightInfo reads SelectItem into the record's mode, Light into brightness and Fx into
// direction, each as one byte.
inline constexpr const char* kSelectItem = "SelectItem";
inline constexpr const char* kLight = "Light";
inline constexpr const char* kSpeed = "Speed";
inline constexpr const char* kFx = "Fx";
// Written as 0 or 1 whatever nonzero value the record holds, so a read after a write gives back 0
// or 1.
inline constexpr const char* kMultiColor = "MultiColor";
inline constexpr const char* kRed = "Red";
inline constexpr const char* kGreen = "Green";
inline constexpr const char* kBlue = "Blue";
inline constexpr const char* kAlpha = "Alpha";
inline constexpr const char* kZzccLedMode = "ZZCCLedMode";
inline constexpr const char* kCustomGroup = "CustomGroup";
inline constexpr const char* kOldLedMode = "OldLedmode";

// An array of light mode entries; an element that is not an object still yields an entry, but one
// whose present field is not set to 1.
inline constexpr const char* kLightList = "LightList";
// These LED member names serve both the LightList elements and the steps of an effect file's
// LEDEffectList. In LightList, direction and multicolour read as 0 or 1; in effect steps they read
// as whole bytes.
inline constexpr const char* kLedMode = "LEDREGMode";
inline constexpr const char* kLedBrightness = "LEDBrightness";
inline constexpr const char* kLedSpeed = "LEDSpeed";
inline constexpr const char* kLedDirection = "LEDDirection";
inline constexpr const char* kLedMultiColor = "LEDMultiColor";
// Lower-case colour members, distinct from LightInfo's Red, Green and Blue; member lookup is
// case-sensitive, so the two spellings never match each other.
inline constexpr const char* kLowerRed = "red";
inline constexpr const char* kLowerGreen = "green";
inline constexpr const char* kLowerBlue = "blue";

// SetKeyList and SetOtherKeyList rewrite only Assignment, so DefaultAssignment keeps what the file
// held. Writing N entries touches elements 0 to N-1 only.
inline constexpr const char* kKeyList = "KeyList";
inline constexpr const char* kAssignment = "Assignment";
inline constexpr const char* kDefaultAssignment = "DefaultAssignment";

// Keyboard.
inline constexpr const char* kAudioLightInfo = "AudioLightInfo";
inline constexpr const char* kAudioMode = "AudioMode";
inline constexpr const char* kBkColorR = "BkColorR";
inline constexpr const char* kBkColorG = "BkColorG";
inline constexpr const char* kBkColorB = "BkColorB";
inline constexpr const char* kFgColorR = "FgColorR";
inline constexpr const char* kFgColorG = "FgColorG";
inline constexpr const char* kFgColorB = "FgColorB";
// 7ColorFlags holds the record's multiColor and ColorTypeFlags holds its colorType, both written
// as 0 or 1.
inline constexpr const char* kSevenColorFlags = "7ColorFlags";
inline constexpr const char* kColorTypeFlags = "ColorTypeFlags";

// SystemStages, CustomLightMode, DPIStages, ReportStages and SystemSetStages must be objects, and
// CorrectInfo and the three EQ lists must be arrays; Load replaces a member of another type.
inline constexpr const char* kSystemStages = "SystemStages";
inline constexpr const char* kRepeat = "Repeat";
inline constexpr const char* kRepeatDelay = "RepeatDelay";
inline constexpr const char* kKey6Flag = "Key6Flag";
inline constexpr const char* kPollingRate = "PollingRate";
inline constexpr const char* kWFlag = "WFlag";
inline constexpr const char* kWinFlag = "WinFlag";

inline constexpr const char* kCustomLightMode = "CustomLightMode";
inline constexpr const char* kCustomLightModeGroupIndex = "CustomLightModeGroupIndex";
inline constexpr const char* kLightColorInfo = "LightColorInfo";

// Mouse.
inline constexpr const char* kDpiStages = "DPIStages";
inline constexpr const char* kStageActive = "StageActive";
inline constexpr const char* kStageDpis = "StageDPIs";
inline constexpr const char* kStageXY = "StageXY";
inline constexpr const char* kStageDpiX = "StageDPIX";
inline constexpr const char* kStageDpiY = "StageDPIY";
inline constexpr const char* kStageColorR = "StageColorR";
inline constexpr const char* kStageColorG = "StageColorG";
inline constexpr const char* kStageColorB = "StageColorB";

inline constexpr const char* kDoubleClickTime = "DoubleClickTime";
inline constexpr const char* kMouseSpeed = "MouseSpeed";
inline constexpr const char* kPointerPrecision = "PointerPrecision";
inline constexpr const char* kScrollPage = "ScorllPage";
inline constexpr const char* kWheelScrollLines = "WheelScorlllinse";
inline constexpr const char* kReportStages = "ReportStages";

inline constexpr const char* kCorrectInfo = "CorrectInfo";
inline constexpr const char* kCorrectPixThresh = "CorrectPixThresh";
inline constexpr const char* kCorrectMinSq = "CorrectMinSq";
inline constexpr const char* kCorrectSelect = "CorrectSelect";
inline constexpr const char* kCorrectName = "CorrectName";

// Headset.
inline constexpr const char* kSystemSetStages = "SystemSetStages";
inline constexpr const char* kMagicEnable = "MagicEnable";
inline constexpr const char* kMagicType = "MagicType";
inline constexpr const char* kEqType = "EqType";
inline constexpr const char* kCustomEqSelectIndex = "CustomEqSeletIndex";
inline constexpr const char* kMicInSelect = "MicInSelect";
inline constexpr const char* kMicInValue = "MicInValue";
inline constexpr const char* kMicMonitorSelect = "MicMoniterSelect";
inline constexpr const char* kMicMonitorValue = "MicMoniterValue";

inline constexpr const char* kEqHzValueInfo = "EQHzValueInfo";
inline constexpr const char* kCustomEqNameInfo = "CustomEQNameInfo";
inline constexpr const char* kCustomEqHzValueInfo = "CustomEQHzValueInfo";
inline constexpr const char* kName = "Name";
inline constexpr const char* kValue = "value";

// Light configuration ("kelto_light.config") and recorded effect files.
inline constexpr const char* kLightName = "LightName";
// Each element of the selected list in the light configuration's LightInfo array names its effect
// file by Guid. The file is the Guid plus .light, beside the configuration.
inline constexpr const char* kGuid = "Guid";
inline constexpr const char* kEffectFileExtension = ".light";
// The steps of an effect file; each step's Time and cycle are read as 32-bit integers.
inline constexpr const char* kLedEffectList = "LEDEffectList";
inline constexpr const char* kTime = "Time";
inline constexpr const char* kCycle = "Cyle";

}  // namespace tavlin::profiles::keys
