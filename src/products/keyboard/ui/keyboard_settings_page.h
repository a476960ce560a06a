#pragma once

// The keyboard's own settings on its page: the report-rate options, the Windows-key lock, W A S D swap
// and 6-key flags (written to the keyboard at once), and the key repeat delay and rate, which only the
// profile keeps. It finds its controls by name under the page, shows what the driver reports and hands
// the user's changes to the driver.

#include <QWidget>
#include <array>
#include <string_view>

#include "products/keyboard/keyboard_page_state.h"
#include "ui/notification.h"

namespace tavlin::devices {

class KeyboardDriver;

class KeyboardSettingsPage {
 public:
  KeyboardSettingsPage(QWidget* root, KeyboardDriver& driver);

  // Shows the flags, repeat and report rate; sends no notification of its own.
  void Show(const KeyboardPageState& state);
  // A notification of one of the controls above; false when it is not one of them.
  bool Notify(const ui::Notification& n);
  // The language changed: the repeat delay's line is built again.
  void Retext();

 private:
  using Handler = void (KeyboardSettingsPage::*)(int index, const ui::Notification& n);
  struct Route {
    std::string_view type;
    std::string_view name;  // a family prefix ("repeat_delay_check_") or a whole name
    bool family;
    Handler handler;
  };
  static const std::array<Route, 6> kRoutes;

  void OnReportRate(int index, const ui::Notification& n);
  void OnWinLock(int, const ui::Notification& n);
  void OnWLock(int, const ui::Notification& n);
  void OnKey6(int, const ui::Notification& n);
  void OnRepeatDelay(int index, const ui::Notification& n);
  void OnRepeatRate(int, const ui::Notification& n);

  void ShowRepeatDelay(int index);
  QWidget* Control(const QString& name) const;

  QWidget* root_;
  KeyboardDriver& driver_;
  bool showing_ = false;
  int repeatDelay_ = -1;  // the delay shown; -1: none yet
};

}  // namespace tavlin::devices
