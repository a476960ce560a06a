// What a device does when the user switches to another profile or resets the current one:
// load it, show it and write it to the hardware, macros and key assignments included.
#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <string>

#include "profiles/ui/profile_strip_device.h"

namespace tavlin::profiles::ui {

// Shows a message: a language key, or words already translated.
using TellUser = std::function<void(const QString& text, bool textIsKey)>;

enum class MacroUploadOutcome {
  kWritten,   // the macros are on the device, or the upload failed without a reason to tell
  kNoMemory,  // told "message_text_7"; the key assignments are still written
  kTooLarge,  // told "message_text_16" with the excess; nothing more is written
};

// Uploads the macros the profile uses and tells the user when they did not fit.
MacroUploadOutcome UploadUsedMacros(ProfileStripDevice& device, const TellUser& tell);

// The device takes `identity` as its profile, loads and shows it and writes it to the device.
void RunProfileSwitch(ProfileStripDevice& device, const std::string& identity, QSize screen,
                      const TellUser& tell);

// After the current profile file was reset to the template: the device reloads it and writes
// it; keyboards and mice also rewrite their macros and key assignments. The file is already
// written, so nothing saves the profile again.
void RunProfileReset(ProfileStripDevice& device, const std::string& identity, QSize screen,
                     const TellUser& tell);

// The text of "message_text_16" with the number put in its place.
QString MacroExcessText(int excess);

}  // namespace tavlin::profiles::ui
