/*
 * Builds the sound page from its layout file and reads and writes its controls by name. The
 * numbered option and band families are reached through EqOption and Band, and the preset combo is
 * kept in presets_. Sliders, equaliser options and the preset list block their signals while code
 * changes them, so the device's own updates do not come back as user notifications. eqType_
 * records the equaliser type last shown. equaliserAvailable_ holds the limit that ShowAvailability
 * places on the user preset area. If the layout fails to load, lookups return null and the getters
 * return -1, 0 or an empty name.
 */
#include "headset/ui/voice6533_control.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include "ui/control_factory.h"
#include "ui/controls.h"
#include "ui/layout_loader.h"
#include "ui/text_table.h"

namespace tavlin::headset {

namespace {
constexpr char kLayout[] = "XML/CustomControlXML/Voice6533Control.xml";
constexpr char kMicSlider[] = "6533_MicIn_slider";
constexpr char kMonitorSlider[] = "6533_MicMoniter_slider";
constexpr char kUserArea[] = "custom_eq_option_layout";
constexpr char kNameEdit[] = "custom_eq_name_edit";
constexpr char kNote[] = "sound_audio_note";
// The preset list's items are as tall as the skin's list labels.
constexpr int kPresetItemHeight = 30;

constexpr char kMicBadge[] = "6533_MicIn_value";
constexpr char kMonitorBadge[] = "6533_MicMoniter_value";

// A badge beside a slider shows its value as the user moves it.
void ShowValueBeside(QWidget* slider, QWidget* badge) {
  auto* s = qobject_cast<QSlider*>(slider);
  auto* b = qobject_cast<QLabel*>(badge);
  if (!s || !b) return;
  // The badge shows the current value once, and the connection keeps it up to date. The badge is
  // the connection's context, so the connection ends when the badge is destroyed.
  b->setText(QString::number(s->value()));
  QObject::connect(s, &QSlider::valueChanged, b, [b](int value) { b->setText(QString::number(value)); });
}

// Sets a slider without the change notification the user's moves give; its badge follows.
void SetSilently(QWidget* control, int value, QWidget* badge = nullptr) {
  // A missing slider is ignored and its badge is left alone.
  if (!control) return;
  {
    // Blocking the slider also stops the ShowValueBeside connection, so the badge has to be
    // written by hand after the block ends.
    const QSignalBlocker blocker(control);
    ui::SetValue(control, value);
  }
  // The badge shows the value the control actually holds. For a QSlider that value is clamped to
  // its range, so 150 on a 0 to 100 slider shows 100.
  if (badge) ui::SetText(badge, QString::number(ui::Value(control)));
}
}  // namespace

CVoice6533ControlUI::CVoice6533ControlUI(QWidget* parent) : QWidget(parent) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  root_ = ui::BuildLayout(QLatin1String(kLayout), this, true);
  // Without a layout, presets_ stays null and the badges are never connected.
  if (!root_) return;
  box->addWidget(root_);
  presets_ = ui::FindControlAs<QComboBox>(root_, QStringLiteral("custom_eq_name_combo"));
  // The style sheet sets the height of the drop-down list's items only.
  if (presets_) presets_->view()->setStyleSheet(QStringLiteral("QListView::item { height: %1px; }").arg(kPresetItemHeight));
  if (auto* edit = qobject_cast<QLineEdit*>(Find(kNameEdit)))
    edit->setPlaceholderText(ui::Texts().Translate(QStringLiteral("custom_eq_name_hint")));
  ShowValueBeside(Find(kMicSlider), Find(kMicBadge));
  ShowValueBeside(Find(kMonitorSlider), Find(kMonitorBadge));
}

void CVoice6533ControlUI::RegisterClass() {
  ui::RegisterControlClass(QStringLiteral("CVoice6533ControlUI"),
                           [](QWidget* parent) -> QWidget* { return new CVoice6533ControlUI(parent); });
}

QWidget* CVoice6533ControlUI::Find(const char* name) const {
  return root_ ? ui::FindControl(root_, QString::fromLatin1(name)) : nullptr;
}

QWidget* CVoice6533ControlUI::EqOption(int type) const {
  // Type 3 looks up "6533_eq_option_3". Band below builds "6533_eq_hz_slider_<n>" in the same way.
  return Find(QStringLiteral("6533_eq_option_%1").arg(type).toLatin1().constData());
}

QWidget* CVoice6533ControlUI::Band(int band) const {
  return Find(QStringLiteral("6533_eq_hz_slider_%1").arg(band).toLatin1().constData());
}

// ---- microphone and monitoring ----------------------------------------------------------------------

void CVoice6533ControlUI::SetMicOn(bool on) { ui::SetSelected(Find("6533_MicIn_option"), on, false); }

void CVoice6533ControlUI::SetMonitorOn(bool on) { ui::SetSelected(Find("6533_MicMoniter_option"), on, false); }

void CVoice6533ControlUI::SetMicLevel(int level) { SetSilently(Find(kMicSlider), level, Find(kMicBadge)); }

int CVoice6533ControlUI::GetMicLevel() const {
  QWidget* slider = Find(kMicSlider);
  // A missing slider gives -1, and GetMonitorLevel and GetBandValue do the same.
  return slider ? ui::Value(slider) : -1;
}

void CVoice6533ControlUI::SetMonitorLevel(int level) { SetSilently(Find(kMonitorSlider), level, Find(kMonitorBadge)); }

int CVoice6533ControlUI::GetMonitorLevel() const {
  QWidget* slider = Find(kMonitorSlider);
  return slider ? ui::Value(slider) : -1;
}

// ---- equaliser ------------------------------------------------------------------------------------

void CVoice6533ControlUI::SelectEqType(int type) {
  // Every option is cleared first, and then only the chosen one is checked, so a type out of range
  // leaves all of them cleared.
  for (int t = 1; t <= kEqTypeCount; ++t) {
    auto* option = qobject_cast<QAbstractButton*>(EqOption(t));
    if (!option) continue;
    // Radio buttons refuse to clear themselves while exclusive; no type at all must be showable.
    const QSignalBlocker blocker(option);
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
  }
  // A type of 0 or 14 is stored as 0 and leaves nothing selected.
  eqType_ = type >= 1 && type <= kEqTypeCount ? type : 0;
  if (eqType_ != 0) ui::SetSelected(EqOption(eqType_), true, false);
}

// The area is enabled only when asked for and when the last ShowAvailability reported the
// equaliser as available.
void CVoice6533ControlUI::ShowUserPresetArea(bool on) { ui::SetEnabled(Find(kUserArea), on && equaliserAvailable_); }

void CVoice6533ControlUI::SetBandValue(int band, int value) { SetSilently(Band(band), value); }

int CVoice6533ControlUI::GetBandValue(int band) const {
  QWidget* slider = Band(band);
  return slider ? ui::Value(slider) : -1;
}

void CVoice6533ControlUI::AddUserPresetName(const std::string& name) {
  if (!presets_) return;
  const QString text = QString::fromStdString(name);
  const QSignalBlocker blocker(presets_);
  // The name is stored both as the item's text and as its data, and GetUserPresetName reads the
  // data.
  presets_->addItem(text, text);
}

// This also gives -1 when the combo has no current item.
int CVoice6533ControlUI::GetUserPresetSelection() const { return presets_ ? presets_->currentIndex() : -1; }

int CVoice6533ControlUI::GetUserPresetCount() const { return presets_ ? presets_->count() : 0; }

void CVoice6533ControlUI::SelectUserPreset(int index) {
  // An index at or past the count becomes -1, which selects nothing; a negative index is passed on
  // as it is. The new-name box is emptied every time.
  if (presets_) ui::SetCurSel(presets_, index < presets_->count() ? index : -1, false);
  SetNewPresetName({});
}

void CVoice6533ControlUI::RemoveUserPreset(int index) {
  // An index out of range is ignored. The block stops the change of current item that a removal
  // can cause from reaching the device.
  if (!presets_ || index < 0 || index >= presets_->count()) return;
  const QSignalBlocker blocker(presets_);
  presets_->removeItem(index);
}

void CVoice6533ControlUI::ClearUserPresets() {
  if (!presets_) return;
  const QSignalBlocker blocker(presets_);
  presets_->clear();
}

std::string CVoice6533ControlUI::GetUserPresetName(int index) const {
  if (!presets_ || index < 0 || index >= presets_->count()) return {};
  return presets_->itemData(index).toString().toStdString();
}

std::string CVoice6533ControlUI::GetNewPresetName() const {
  // Leading and trailing spaces are dropped, so "  Mine " is read as "Mine".
  return ui::Text(Find(kNameEdit)).trimmed().toStdString();
}

void CVoice6533ControlUI::SetNewPresetName(const std::string& name) {
  ui::SetText(Find(kNameEdit), QString::fromStdString(name));
}

// ---- what the headset can do -------------------------------------------------------------------------

void CVoice6533ControlUI::ShowAvailability(const AudioAvailability& availability) {
  // The microphone's switch and slider are enabled or disabled together; the monitoring pair below
  // is handled the same way.
  for (const char* name : {"6533_MicIn_option", kMicSlider}) ui::SetEnabled(Find(name), availability.microphone);
  for (const char* name : {"6533_MicMoniter_option", kMonitorSlider})
    ui::SetEnabled(Find(name), availability.monitoring);
  // The preset area's limit is only stored here and takes effect at the next ShowUserPresetArea.
  equaliserAvailable_ = availability.equaliser;
  ui::SetEnabled(Find("sound_eq_card"), availability.equaliser);
  QWidget* note = Find(kNote);
  ui::SetText(note, QString::fromStdString(availability.note), true);
  // An empty note hides the note label.
  ui::SetVisible(note, !availability.note.empty());
}

}  // namespace tavlin::headset
