/*
 * Shows the keyboard driver's system settings on the page's controls and passes the user's changes
 * back to the driver. Notify matches each notification against kRoutes by its type and by either a
 * whole control name or a numbered family prefix, then calls the route's handler. Show sets every
 * control with showing_ raised. Any matching notification that arrives meanwhile is claimed but
 * not handled, so the page's own updates are never sent back to the driver. ShowRepeatDelay
 * remembers the delay it shows, so Retext can rebuild that label in the new language.
 */
#include "products/keyboard/ui/keyboard_settings_page.h"

#include <QLineEdit>

#include "files/storage.h"
#include "products/keyboard/keyboard_driver.h"
#include "ui/controls.h"
#include "ui/layout_loader.h"
#include "ui/text_table.h"

namespace tavlin::devices {
namespace {
// Report-rate and repeat-delay indices 0-3 have options; any other stored index is shown as 0.
constexpr int kReportOptions = 4;
constexpr int kRepeatDelayOptions = 4;

// Wraps the view without copying, so the text must outlive the result; the route strings are
// literals.
QLatin1String Latin(std::string_view text) {
  return QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

// A family route passes the number after its prefix as the index, so "polling_rate_option_2" calls
// OnReportRate(2, n). A whole-name route passes 0.
const std::array<KeyboardSettingsPage::Route, 6> KeyboardSettingsPage::kRoutes{{
    {"selectchanged", "polling_rate_option_", true, &KeyboardSettingsPage::OnReportRate},
    {"selectchanged", "winlockflag_option", false, &KeyboardSettingsPage::OnWinLock},
    {"selectchanged", "wflag_option", false, &KeyboardSettingsPage::OnWLock},
    {"selectchanged", "6flag_option", false, &KeyboardSettingsPage::OnKey6},
    {"selectchanged", "repeat_delay_check_", true, &KeyboardSettingsPage::OnRepeatDelay},
    {"valuechanged", "repeat_rate_slider", false, &KeyboardSettingsPage::OnRepeatRate},
}};

KeyboardSettingsPage::KeyboardSettingsPage(QWidget* root, KeyboardDriver& driver) : root_(root), driver_(driver) {
  // The report rates and the repeat delays are groups of exclusive options.
  ui::JoinOptionGroups(Control(QStringLiteral("device_system_panel")));
}

QWidget* KeyboardSettingsPage::Control(const QString& name) const { return ui::FindControl(root_, name); }

bool KeyboardSettingsPage::Notify(const ui::Notification& n) {
  // The name is split once, ahead of the loop, because every family route needs it.
  const auto numbered = profiles::SplitNumberedName(n.name.toStdString());
  for (const Route& route : kRoutes) {
    if (n.type != Latin(route.type)) continue;
    // A family member's name must split and its prefix must equal the route's name exactly; a
    // whole-name route compares the full name.
    const bool member = route.family ? numbered && numbered->first == route.name : n.name == Latin(route.name);
    if (!member) continue;
    if (!showing_) (this->*route.handler)(route.family ? numbered->second : 0, n);
    // The first route that matches claims the notification, and later routes are not tried.
    return true;
  }
  // False lets the caller offer the notification elsewhere.
  return false;
}

void KeyboardSettingsPage::Show(const KeyboardPageState& state) {
  showing_ = true;
  const profiles::KeyboardSystemRecord& system = state.system;
  // A stored rate of 4 or more is shown as option 0, so pollingRate 7 selects
  // "polling_rate_option_0".
  const int rate = system.pollingRate < kReportOptions ? system.pollingRate : 0;
  ui::SetSelected(Control(QStringLiteral("polling_rate_option_%1").arg(rate)), true, false);
  ui::SetSelected(Control(QStringLiteral("winlockflag_option")), system.winFlag != 0, false);
  ui::SetSelected(Control(QStringLiteral("wflag_option")), system.wFlag != 0, false);
  ui::SetSelected(Control(QStringLiteral("6flag_option")), system.key6Flag != 0, false);
  ui::SetValue(Control(QStringLiteral("repeat_rate_slider")), system.repeat);
  ShowRepeatDelay(system.repeatDelay < kRepeatDelayOptions ? system.repeatDelay : 0);
  // The try-out field is emptied and given a translated placeholder; this is skipped when no
  // QLineEdit has that name.
  if (auto* tryout = qobject_cast<QLineEdit*>(Control(QStringLiteral("repeat_input_richedit")))) {
    tryout->clear();
    tryout->setPlaceholderText(ui::Texts().Translate(QStringLiteral("Repeat_input_text")));
  }
  showing_ = false;
}

void KeyboardSettingsPage::Retext() {
  // While repeatDelay_ is still -1, nothing has been shown yet and nothing is rebuilt.
  if (repeatDelay_ >= 0) ShowRepeatDelay(repeatDelay_);
}

void KeyboardSettingsPage::ShowRepeatDelay(int index) {
  repeatDelay_ = index;
  ui::SetSelected(Control(QStringLiteral("repeat_delay_check_%1").arg(index)), true, false);
  // The label is the translated "Repeat_Delay_Time" followed by the driver's delay for the index
  // and "ms".
  ui::SetText(Control(QStringLiteral("repeat_delay_time_label1")),
              ui::Texts().Translate(QStringLiteral("Repeat_Delay_Time")) +
                  QString::number(KeyboardDriver::RepeatDelayMs(index)) + QStringLiteral("ms"));
}

void KeyboardSettingsPage::OnReportRate(int index, const ui::Notification& n) {
  if (n.value == 0) return;  // the option the new one replaces
  driver_.SetPollingRate(index);
}

void KeyboardSettingsPage::OnWinLock(int, const ui::Notification& n) { driver_.SetWinLock(n.value != 0); }
void KeyboardSettingsPage::OnWLock(int, const ui::Notification& n) { driver_.SetWLock(n.value != 0); }
void KeyboardSettingsPage::OnKey6(int, const ui::Notification& n) { driver_.SetKey6(n.value != 0); }

void KeyboardSettingsPage::OnRepeatDelay(int index, const ui::Notification& n) {
  // Choosing a delay also deselects the previous one, whose notification carries value 0 and is
  // ignored here. Only the newly chosen delay is written.
  if (n.value == 0) return;
  // An index of 4 or more becomes 0, and the driver and the label both get that same index.
  const int shown = index < kRepeatDelayOptions ? index : 0;
  driver_.SetRepeatDelay(shown);
  ShowRepeatDelay(shown);
}

void KeyboardSettingsPage::OnRepeatRate(int, const ui::Notification&) {
  // Sends the slider's current value, read from the control itself.
  driver_.SetRepeatRate(ui::Value(Control(QStringLiteral("repeat_rate_slider"))));
}

}  // namespace tavlin::devices
