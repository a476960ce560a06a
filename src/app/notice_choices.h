// Which news the user wants told through the desktop's notifications, kept in the program's settings
// file ("notices/..."): the battery's low, very low and charged news (on unless turned off), and a
// product switching profile for the program in front (off unless turned on). The settings window's
// tick boxes set them.
#pragma once

#include <QString>
#include <array>

namespace tavlin::update {
class CSetWnd;
}

namespace tavlin::app {

enum class NoticeKind { kBatteryLow, kBatteryVeryLow, kCharged, kProgramSwitch };

struct NoticeChoiceRow {
  NoticeKind kind;
  const char* setting;   // key in the settings file
  const char* checkBox;  // the settings window's tick box
  bool byDefault;
};

inline constexpr std::array<NoticeChoiceRow, 4> kNoticeChoices{{
    {NoticeKind::kBatteryLow, "notices/battery_low", "notice_battery_low_check", true},
    {NoticeKind::kBatteryVeryLow, "notices/battery_very_low", "notice_battery_very_low_check", true},
    {NoticeKind::kCharged, "notices/charged", "notice_charged_check", true},
    {NoticeKind::kProgramSwitch, "notices/program_switch", "notice_program_switch_check", false},
}};

// `settingsFile`: the program's settings file; empty: the user's (~/.config/Corvanta/tavlin.conf).
bool NoticeWanted(NoticeKind kind, const QString& settingsFile = QString());
void SetNoticeWanted(NoticeKind kind, bool wanted, const QString& settingsFile = QString());

// The settings window's tick boxes show the choices and set them when ticked (`track`: false only
// shows them, for pictures of the window).
void BindNoticeChoices(const update::CSetWnd& window, bool track = true, const QString& settingsFile = QString());

}  // namespace tavlin::app
