/*
 * Connects the mouse page's named controls to the driver. Notify matches each notification against
 * kRoutes by type and by whole name or numbered prefix, then calls the handler with the number
 * taken from the name. Most handlers pass the change to the driver and then call Refresh, which
 * redraws every control through Show from the driver's PageState. Show and the handlers that tick
 * options themselves set showing_ around those updates, so the notifications they cause are
 * consumed without being handled. The screen size is sent to the driver at construction and before
 * each handled change, because every settings block carries it.
 */
#include "products/mouse/ui/mouse_settings_page.h"

#include <QGuiApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

#include "files/storage.h"
#include "products/mouse/mouse_driver.h"
#include "ui/controls.h"
#include "ui/layout_loader.h"

namespace tavlin::devices {
namespace {
// Five, the number of stage rows the page expects, taken from the state type.
constexpr int kStages = static_cast<int>(MousePageState::kStages);
constexpr int kReportOptions = 5;
constexpr int kLongestDpi = 99999;
// Forces the alpha bits on, so a stage's colour button always shows an opaque colour.
constexpr quint32 kOpaque = 0xFF000000u;
// The slider of the stage in use shows the bright thumb; the skin draws it from this property.
constexpr char kCurrentStageProperty[] = "currentStage";

QLatin1String Latin(std::string_view text) {
  return QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

quint32 StageColour(const profiles::DpiStageRecord& stage) {
  // Red 255, green 128 and blue 0 give 0xFFFF8000.
  return kOpaque | quint32{stage.red} << 16 | quint32{stage.green} << 8 | stage.blue;
}

void MarkCurrent(QWidget* slider, bool current) {
  // Returns early when the property already matches, so the slider is re-polished only on a real
  // change; unpolish and polish make the style sheet look at the property again.
  if (!slider || slider->property(kCurrentStageProperty).toBool() == current) return;
  slider->setProperty(kCurrentStageProperty, current);
  slider->style()->unpolish(slider);
  slider->style()->polish(slider);
}
}  // namespace

// The first route whose type and name both match wins. "DPI_slider_" appears twice, and the two
// entries are told apart only by the notification type.
const std::array<MouseSettingsPage::Route, 12> MouseSettingsPage::kRoutes{{
    {"selectchanged", "DPI_enable_check_", true, &MouseSettingsPage::OnStageEnabled},
    {"selectchanged", "DPI_select_check_", true, &MouseSettingsPage::OnStageSelected},
    {"valuechanged", "DPI_slider_", true, &MouseSettingsPage::OnSliderReleased},
    {"movevaluechanged", "DPI_slider_", true, &MouseSettingsPage::OnSliderMoved},
    {"killfocus", "DPI_edit_", true, &MouseSettingsPage::OnEditLeft},
    {"selectchanged", "polling_rate_option_", true, &MouseSettingsPage::OnReportRate},
    {"selectchanged", "mouse_device_seting_option_", true, &MouseSettingsPage::OnSettingsOption},
    {"valuechanged", "pointer_speed_slider", false, &MouseSettingsPage::OnPointerSetting},
    {"selectchanged", "pointer_precision_check", false, &MouseSettingsPage::OnPointerSetting},
    {"valuechanged", "scroll_speed_slider", false, &MouseSettingsPage::OnScrollSpeed},
    {"selectchanged", "scrolls_page_check", false, &MouseSettingsPage::OnPointerSetting},
    {"valuechanged", "double_click_slider", false, &MouseSettingsPage::OnPointerSetting},
}};

MouseSettingsPage::MouseSettingsPage(QWidget* root, MouseDriver& driver) : root_(root), driver_(driver) {
  // The settings tabs and the report rates are groups of exclusive options.
  ui::JoinOptionGroups(Control(QStringLiteral("device_system_panel")));
  for (int stage = 0; stage < kStages; ++stage)
    if (auto* edit = qobject_cast<QLineEdit*>(Stage("DPI_edit_", stage)))
      edit->setValidator(new QIntValidator(0, kLongestDpi, edit));
  // The profile goes on the mouse at the start, before any edit: its block carries the screen too.
  TakeScreenSize();
}

QWidget* MouseSettingsPage::Control(const QString& name) const { return ui::FindControl(root_, name); }

QWidget* MouseSettingsPage::Stage(const char* prefix, int stage) const {
  return Control(QLatin1String(prefix) + QString::number(stage));
}

bool MouseSettingsPage::Notify(const ui::Notification& n) {
  // The name is split once for all routes; the result is empty for a name without a trailing
  // number.
  const auto numbered = profiles::SplitNumberedName(n.name.toStdString());
  for (const Route& route : kRoutes) {
    if (n.type != Latin(route.type)) continue;
    // A family route matches only when the split succeeded, so a family handler is reached only
    // with a number available.
    const bool member = route.family ? numbered && numbered->first == route.name : n.name == Latin(route.name);
    if (!member) continue;
    // During the page's own updates the notification is still claimed with true, but it is not
    // handled, so those updates do not feed back into the driver.
    if (!showing_) {
      TakeScreenSize();
      (this->*route.handler)(route.family ? numbered->second : 0, n);
    }
    return true;
  }
  return false;
}

// The mouse is told the size of the screen it moves on with every settings block.
void MouseSettingsPage::TakeScreenSize() {
  // Falls back to the primary screen while the page has no screen of its own; with no screen at
  // all, nothing is sent.
  const QScreen* screen = root_->screen() ? root_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // Geometry is in device-independent pixels; at a ratio of 1.5, a 1280x720 screen is sent as
  // 1920x1080.
  const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
  driver_.SetScreenSize(pixels.width(), pixels.height());
}

// ---- showing ------------------------------------------------------------------------------------

void MouseSettingsPage::Show(const MousePageState& state) {
  showing_ = true;
  ShowEditRanges(state);
  // Each of the five rows is redrawn, whether or not the state has a record for it.
  for (int stage = 0; stage < kStages; ++stage) ShowStage(state, stage);
  ShowReportRate(state);
  ShowPointer(state);
  showing_ = false;
}

void MouseSettingsPage::ShowEditRanges(const MousePageState& state) {
  // Otherwise all five sliders are set to run from 0 to highestStep.
  if (state.highestStep <= 0) return;  // the mouse has not told its limits: the skin's ranges stay
  for (int stage = 0; stage < kStages; ++stage) ui::SetRange(Stage("DPI_slider_", stage), 0, state.highestStep);
}

void MouseSettingsPage::ShowStage(const MousePageState& state, int stage) {
  const auto at = static_cast<std::size_t>(stage);
  const bool present = at < state.stages.size();
  // A row the state lacks shows a default record; its layout and its enable check are both
  // disabled.
  const profiles::DpiStageRecord record = present ? state.stages[at] : profiles::DpiStageRecord{};
  const bool current = stage == state.currentStage;
  ui::SetEnabled(Stage("DPI_layout_", stage), present && record.enabled != 0);
  QWidget* enable = Stage("DPI_enable_check_", stage);
  ui::SetSelected(enable, record.enabled != 0, false);
  ui::SetEnabled(enable, present && state.enableCheckUsable[at]);
  ui::SetSelected(Stage("DPI_select_check_", stage), current, false);
  QWidget* slider = Stage("DPI_slider_", stage);
  // The slider holds steps, matching its highestStep range, while the edit below shows the state's
  // DPI value for the stage.
  ui::SetValue(slider, record.dpiX);
  MarkCurrent(slider, current);
  ui::SetText(Stage("DPI_edit_", stage), QString::number(state.stageDpi[at]));
  ui::SetBkColor(Stage("DPI_color_option_", stage), StageColour(record));
}

void MouseSettingsPage::ShowReportRate(const MousePageState& state) {
  // A report stage of 5 or more shows the first option.
  const int index = state.system.reportStage < kReportOptions ? state.system.reportStage : 0;
  ui::SetSelected(Control(QStringLiteral("polling_rate_option_%1").arg(index)), true, false);
}

void MouseSettingsPage::ShowPointer(const MousePageState& state) {
  const profiles::MouseSystemRecord& system = state.system;
  ui::SetValue(Control(QStringLiteral("pointer_speed_slider")), system.mouseSpeed);
  ui::SetSelected(Control(QStringLiteral("pointer_precision_check")), system.pointerPrecision != 0, false);
  ui::SetValue(Control(QStringLiteral("scroll_speed_slider")), system.wheelScrollLines);
  ui::SetSelected(Control(QStringLiteral("scrolls_page_check")), system.scrollPage != 0, false);
  ui::SetValue(Control(QStringLiteral("double_click_slider")), system.doubleClickTime);
}

void MouseSettingsPage::Refresh() { Show(driver_.PageState()); }

// ---- the user's changes -------------------------------------------------------------------------

void MouseSettingsPage::OnStageEnabled(int stage, const ui::Notification& n) {
  driver_.SetStageEnabled(static_cast<std::size_t>(stage), n.value != 0);
  // Refresh redraws every row, because changing one stage can change what the driver reports for
  // the others.
  Refresh();
}

void MouseSettingsPage::OnStageSelected(int stage, const ui::Notification& n) {
  // Unticking a select check changes nothing in the driver; the refresh ticks the current stage's
  // check again.
  if (n.value != 0) driver_.SelectStage(static_cast<std::size_t>(stage));
  Refresh();
}

void MouseSettingsPage::OnSliderReleased(int stage, const ui::Notification& n) {
  // The released slider's value is passed to the driver as steps.
  driver_.SetStageSteps(static_cast<std::size_t>(stage), static_cast<int>(n.value));
  Refresh();
}

// While the thumb moves the edit follows it; the stage is written when the thumb is let go.
void MouseSettingsPage::OnSliderMoved(int stage, const ui::Notification& n) {
  // Only the edit is updated here: there is no driver call and no refresh while the thumb moves.
  const int dpi = StepToDpi(driver_.sensorLimits(), static_cast<int>(n.value));
  ui::SetText(Stage("DPI_edit_", stage), QString::number(dpi));
}

void MouseSettingsPage::OnEditLeft(int stage, const ui::Notification& n) {
  // The DPI is read from the edit that lost focus, which the notification names as its sender.
  driver_.SetStageDpi(static_cast<std::size_t>(stage), ui::Value(n.sender));
  Refresh();
}

void MouseSettingsPage::OnReportRate(int index, const ui::Notification& n) {
  if (n.value == 0) return;  // the option the new one replaces
  driver_.SetReportRate(index);
  Refresh();
}

void MouseSettingsPage::SetStageColour(int stage, quint32 argb) {
  // A negative stage is ignored.
  if (stage < 0) return;
  // This call does not come through Notify, so it takes the screen size itself.
  TakeScreenSize();
  // 0xFF3366CC gives red 0x33, green 0x66 and blue 0xCC; the alpha byte is dropped.
  driver_.SetStageColour(static_cast<std::size_t>(stage), static_cast<uint8_t>(argb >> 16),
                         static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb));
  Refresh();
}

void MouseSettingsPage::StorePointerSettings() {
  const auto value = [this](const char* name) {
    // Slider values are narrowed to uint16_t for the profile record.
    return static_cast<uint16_t>(ui::Value(Control(QLatin1String(name))));
  };
  const auto ticked = [this](const char* name) -> uint16_t {
    return ui::IsSelected(Control(QLatin1String(name))) ? 1 : 0;
  };
  // All five controls are read each time, so one change stores the whole set.
  driver_.SetPointerSettings({.mouseSpeed = value("pointer_speed_slider"),
                              .pointerPrecision = ticked("pointer_precision_check"),
                              .wheelScrollLines = value("scroll_speed_slider"),
                              .scrollPage = ticked("scrolls_page_check"),
                              .doubleClickTime = value("double_click_slider")});
}

void MouseSettingsPage::OnPointerSetting(int, const ui::Notification&) { StorePointerSettings(); }

// Lines per notch replace a page per notch.
void MouseSettingsPage::OnScrollSpeed(int, const ui::Notification&) {
  // The page-per-notch check is unticked under showing_, so its notification does not reach
  // OnPointerSetting; one store then follows.
  showing_ = true;
  ui::SetSelected(Control(QStringLiteral("scrolls_page_check")), false, false);
  showing_ = false;
  StorePointerSettings();
}

void MouseSettingsPage::OnSettingsOption(int index, const ui::Notification& n) {
  // Ignores the notification for the option being deselected.
  if (n.value == 0) return;
  QWidget* pages = Control(QStringLiteral("mouse_device_seting_layout"));
  // An index past the last page shows the first page.
  ui::SelectPage(pages, index < ui::ChildCount(pages) ? index : 0);
  QWidget* options = Control(QStringLiteral("mouse_option_layout"));
  showing_ = true;
  // Ticks the option of the same name under mouse_option_layout, again under showing_ so the tick
  // is not handled.
  ui::SetSelected(ui::FindControl(options, n.name), true, false);
  showing_ = false;
}

}  // namespace tavlin::devices
