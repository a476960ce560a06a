// What the user is told after their device switched to another profile or reset the current one.
#pragma once

#include <QString>
#include <functional>

#include "devices/profile_switch.h"

namespace tavlin::profiles::ui {

// Shows a message: a language key, or words already translated.
using TellUser = std::function<void(const QString& text, bool textIsKey)>;

// The macros did not fit (told "message_text_16" with the excess) or their image could not be made (told
// "message_text_7"). Other failures (the wireless product out of reach ...) carry nothing to tell: the
// profile is put on the product again when it comes back.
void TellSwitchOutcome(const devices::ProfileSwitchResult& result, const TellUser& tell);

// The text of "message_text_16" with the number put in its place.
QString MacroExcessText(int excess);

}  // namespace tavlin::profiles::ui
