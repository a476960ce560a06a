#pragma once

// The mouse's own part of its page: the five DPI stage rows (enable check, select check, slider, DPI
// edit, colour button), the report-rate options, the pointer, wheel and double-click settings and the
// settings tabs. It finds its controls by name under the page, shows what the driver reports and hands
// the user's changes to the driver; the driver decides what is kept and written.

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string_view>

#include "products/mouse/mouse_page_state.h"
#include "ui/notification.h"

namespace tavlin::devices {

class MouseDriver;

class MouseSettingsPage {
 public:
  MouseSettingsPage(QWidget* root, MouseDriver& driver);

  // Shows the stages, report rate and pointer settings; sends no notification of its own.
  void Show(const MousePageState& state);
  // A notification of one of the controls above; false when it is not one of them.
  bool Notify(const ui::Notification& n);
  // The colour (0xAARRGGBB) chosen for `stage` in the palette dialog.
  void SetStageColour(int stage, quint32 argb);

 private:
  using Handler = void (MouseSettingsPage::*)(int index, const ui::Notification& n);
  struct Route {
    std::string_view type;
    std::string_view name;  // a family prefix ("DPI_slider_") or a whole name
    bool family;
    Handler handler;
  };
  static const std::array<Route, 12> kRoutes;

  void OnStageEnabled(int stage, const ui::Notification& n);
  void OnStageSelected(int stage, const ui::Notification& n);
  void OnSliderReleased(int stage, const ui::Notification& n);
  void OnSliderMoved(int stage, const ui::Notification& n);
  void OnEditLeft(int stage, const ui::Notification& n);
  void OnReportRate(int index, const ui::Notification& n);
  void OnPointerSetting(int, const ui::Notification& n);
  void OnScrollSpeed(int, const ui::Notification& n);
  void OnSettingsOption(int index, const ui::Notification& n);

  void ShowStage(const MousePageState& state, int stage);
  void ShowReportRate(const MousePageState& state);
  void ShowPointer(const MousePageState& state);
  void ShowEditRanges(const MousePageState& state);
  void TakeScreenSize();
  // The driver's state again, after an edit.
  void Refresh();
  // The pointer settings as the controls hold them go to the profile.
  void StorePointerSettings();

  QWidget* Control(const QString& name) const;
  QWidget* Stage(const char* prefix, int stage) const;

  QWidget* root_;
  MouseDriver& driver_;
  bool showing_ = false;  // the page sets its own controls: their notifications are not the user's
};

}  // namespace tavlin::devices
