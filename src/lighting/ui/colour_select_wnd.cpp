#include "lighting/ui/colour_select_wnd.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <array>
#include <vector>

#include "files/storage.h"
#include "lighting/ui/colour_palette.h"
#include "lighting/ui/colour_select_names.h"
#include "ui/controls.h"
#include "ui/layout_scale.h"
#include "ui/scale.h"
#include "ui/skin_observer.h"
#include "ui/window_layout.h"

namespace tavlin::lighting {

Q_LOGGING_CATEGORY(lcColourSelect, "tavlin.palette", QtWarningMsg)

namespace names = colour_select_names;

namespace {
constexpr int kBaseWidth = 800;
constexpr int kBaseHeight = 572;
constexpr int kMaxChannel = 255;
constexpr std::array<const char*, 3> kEdits{names::kEditRed, names::kEditGreen, names::kEditBlue};

quint32 Opaque(quint32 rgb) { return 0xFF000000u | (rgb & 0x00FFFFFFu); }
int Channel(quint32 argb, int index) { return static_cast<int>(argb >> (16 - 8 * index)) & 0xFF; }

bool Is(const QString& name, const char* wanted) {
  return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// A slot shows its colour without a border while it holds one, and white inside the layout's
// border while it is empty; the style sheet tells the two apart by the "filled" property.
void ShowSlot(QWidget* slot, quint32 colour, bool filled) {
  if (!slot) return;
  slot->setProperty(names::kFilledProperty, filled);
  ui::SetBkColor(slot, colour);
  // An empty slot keeps the documents' empty colour (white) but looks as the skin says.
  if (!filled) slot->setStyleSheet(QString());
  slot->style()->unpolish(slot);
  slot->style()->polish(slot);
}
}  // namespace

CColorSelectWnd::CColorSelectWnd(QWidget* owner, PaletteDocument document)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), document_(std::move(document)) {
  setObjectName(QLatin1String(names::kWindowClass));
  setWindowTitle(QLatin1String(names::kWindowTitle));
  RegisterColourPaletteControl();
  notifier_.SetHandler([this](const ui::Notification& n) { OnNotify(n); });
  root_ = ui::InstallWindowLayout(this, QLatin1String(names::kLayout), &notifier_);
  ui::FollowSkin(this, root_);
  FitToScale(ui::ScaleOfAllWindows());
  if (!root_) return;

  // Preset swatches take their colour from the layout; the edits take up to three digits.
  for (int n = 0; n < kPaletteOptionCount; ++n) {
    QWidget* swatch = Preset(n);
    const QColor colour(swatch ? swatch->property(names::kSwatchColourProperty).toString() : QString());
    if (colour.isValid()) ui::SetBkColor(swatch, Opaque(colour.rgb()));
  }
  for (const char* name : kEdits) {
    if (auto* edit = qobject_cast<QLineEdit*>(Find(name))) {
      edit->setMaxLength(3);
      edit->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
    }
  }
}

QWidget* CColorSelectWnd::Find(const char* name) const { return ui::FindControl(root_, QLatin1String(name)); }

QWidget* CColorSelectWnd::Preset(int n) const {
  return ui::FindControl(root_, QLatin1String(names::kPresetPrefix) + QString::number(n));
}

QWidget* CColorSelectWnd::Slot(int n) const {
  return ui::FindControl(root_, QLatin1String(names::kSlotPrefix) + QString::number(n));
}

void CColorSelectWnd::SetScale(int dpi) {
  if (ui::IsAcceptedScale(dpi)) {
    scale_ = dpi;
  } else {
    qCDebug(lcColourSelect) << "SET_WND DPI SET ERROR" << dpi;
    scale_ = ui::kBaseScale;
  }
  ui::SetScaleForAllWindows(scale_);
  FitToScale(scale_);
}

void CColorSelectWnd::FitToScale(int scale) {
  ui::ScaleLayouts(root_, scale);
  // The window's least size follows the new scale before the window takes its size.
  if (QLayout* box = layout()) box->activate();
  resize(kBaseWidth * scale / ui::kBaseScale, kBaseHeight * scale / ui::kBaseScale);
}

void CColorSelectWnd::ShowColour(quint32 colour) {
  QWidget* preview = Find(names::kPreview);
  ui::SetBkImage(preview, QString());
  ui::SetBkColor(preview, colour);
  ShowOnPalette(colour);
  current_ = colour;
  ShowChannels(colour);
}

void CColorSelectWnd::EnableMultiColour(bool enable) {
  ui::SetEnabled(Find(names::kMultiColour), enable);
  ui::SetVisible(Find(names::kMultiColourLayout), enable);
  // A hidden switch cannot be on.
  if (!enable) SetMultiColour(false);
}

void CColorSelectWnd::SetMultiColour(bool on) {
  multiColour_ = on;
  ui::SetSelected(Find(names::kMultiColour), on, false);
  ui::SetBkImage(Find(names::kPreview), on ? QLatin1String(names::kMultiColourImage) : QString());
}

void CColorSelectWnd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!initialised_) Initialise();
}

// Runs when the dialog is first shown, after the opener has given it its colour.
void CColorSelectWnd::Initialise() {
  initialised_ = true;
  const PaletteContents contents = document_.Load();
  ShowColour(current_);
  SetMultiColour(multiColour_);
  if (!contents.present) return;
  if (contents.selectedPreset) selectedPreset_ = *contents.selectedPreset;
  for (int n = 0; n < kPaletteOptionCount; ++n) {
    const std::optional<PaletteSlot>& stored = contents.userSlots[static_cast<size_t>(n)];
    QWidget* slot = Slot(n);
    if (!stored || !slot) continue;
    ui::SetUserData(slot, QString::fromStdString(stored->userData));
    const bool filled = IsFilledSlot(stored->userData);
    ShowSlot(slot, filled ? stored->colour : kEmptySlotColour, filled);
  }
  // The slot selected last time is not selected again: no slot changes until the user picks one.
  if (contents.recordsSelectedSlot) selectedSlot_ = -1;
}

void CColorSelectWnd::OnNotify(const ui::Notification& n) {
  if (n.type == QLatin1String("colorchanged")) {
    if (!Is(n.name, names::kPalette)) return;
    if (const auto* palette = qobject_cast<const CColorPaletteUI*>(n.sender.data()))
      current_ = palette->SelectedColor();
    ApplyCurrentColour();
    return ShowChannels(current_);
  }
  if (n.type == QLatin1String("killfocus")) {  // also on Enter
    if (std::any_of(kEdits.begin(), kEdits.end(), [&](const char* edit) { return Is(n.name, edit); }))
      TakeTypedColour();
    return;
  }
  if (n.type == QLatin1String("selectchanged")) {
    if (!Is(n.name, names::kMultiColour)) return;
    multiColour_ = n.value != 0;
    ui::SetBkImage(Find(names::kPreview), multiColour_ ? QLatin1String(names::kMultiColourImage) : QString());
    return;
  }
  if (n.type != QLatin1String("click")) return;
  if (n.name == QLatin1String(names::kOk)) return Accept();
  if (Is(n.name, names::kClose) || Is(n.name, names::kLater)) return done(0);
  if (Is(n.name, names::kMinimise)) return showMinimized();
  if (Is(n.name, names::kMaximise)) return showMaximized();
  if (Is(n.name, names::kRestore)) return showNormal();
  // Swatches and slots act on every click, so that clicking the selected one again takes its
  // colour back after the palette moved on.
  const auto family = profiles::SplitNumberedName(n.name.toLower().toStdString());
  if (!family) return;
  if (family->first == names::kPresetPrefix) return ChoosePreset(family->second);
  if (family->first == names::kSlotPrefix) return ChooseSlot(family->second);
}

void CColorSelectWnd::ChoosePreset(int n) {
  QWidget* swatch = Preset(n);
  if (!swatch) return;
  selectedPreset_ = n;
  SavePresets();
  current_ = ui::BkColor(swatch);
  ShowOnPalette(current_);
  ApplyCurrentColour();
  ShowChannels(current_);
}

void CColorSelectWnd::ChooseSlot(int n) {
  QWidget* slot = Slot(n);
  if (!slot) return;
  selectedSlot_ = n;
  if (!IsFilledSlot(ui::UserData(slot).toStdString())) return;  // it waits for a colour
  SaveSlots();
  current_ = ui::BkColor(slot);
  ui::SetBkColor(Find(names::kPreview), current_);
  SetMultiColour(false);
  ShowOnPalette(current_);
  ShowChannels(current_);
}

// True when an edit no longer shows its channel of the current colour.
bool CColorSelectWnd::TypedColourPending() const {
  for (size_t i = 0; i < kEdits.size(); ++i) {
    if (ui::Text(Find(kEdits[i])) != QString::number(Channel(current_, static_cast<int>(i)))) return true;
  }
  return false;
}

void CColorSelectWnd::TakeTypedColour() {
  if (!TypedColourPending()) return;  // leaving an edit unchanged changes nothing
  quint32 colour = 0xFF000000u;
  for (size_t i = 0; i < kEdits.size(); ++i) {
    const QString text = ui::Text(Find(kEdits[i])).trimmed();
    const int value = text.isEmpty() ? 0 : std::clamp(text.toInt(), 0, kMaxChannel);
    colour |= static_cast<quint32>(value) << (16 - 8 * i);
  }
  current_ = colour;
  ShowChannels(current_);  // "300" shows as 255, an empty edit as 0
  ShowOnPalette(current_);
  ApplyCurrentColour();
}

void CColorSelectWnd::Accept() {
  if (!Find(names::kPalette)) return done(2);
  // OK takes no focus, so an edit being typed in has not been left yet.
  TakeTypedColour();
  QWidget* preview = Find(names::kPreview);
  current_ = preview ? ui::BkColor(preview) : 0;
  done(1);
}

// After every colour change but a slot's own: the selected slot keeps the colour, and the
// preview shows it.
void CColorSelectWnd::ApplyCurrentColour() {
  QWidget* slot = selectedSlot_ >= 0 ? Slot(selectedSlot_) : nullptr;
  if (slot && ui::IsSelected(slot)) {
    ui::SetUserData(slot, QStringLiteral("1"));
    ShowSlot(slot, current_, true);
    SaveSlots();
  }
  ui::SetBkColor(Find(names::kPreview), current_);
  SetMultiColour(false);
}

void CColorSelectWnd::ShowChannels(quint32 colour) {
  for (size_t i = 0; i < kEdits.size(); ++i)
    ui::SetText(Find(kEdits[i]), QString::number(Channel(colour, static_cast<int>(i))));
}

void CColorSelectWnd::ShowOnPalette(quint32 colour) {
  if (auto* palette = qobject_cast<CColorPaletteUI*>(Find(names::kPalette)))
    palette->SetSelectedColor(colour);
}

void CColorSelectWnd::SaveSlots() {
  std::vector<std::optional<PaletteSlot>> userSlots(kPaletteOptionCount);
  for (int n = 0; n < kPaletteOptionCount; ++n) {
    if (QWidget* slot = Slot(n))
      userSlots[static_cast<size_t>(n)] = PaletteSlot{ui::BkColor(slot), ui::UserData(slot).toStdString()};
  }
  if (!document_.SaveSlots(userSlots, selectedSlot_)) qCDebug(lcColourSelect) << "palette slots not saved";
}

void CColorSelectWnd::SavePresets() {
  std::vector<std::optional<uint32_t>> colours(kPaletteOptionCount);
  for (int n = 0; n < kPaletteOptionCount; ++n) {
    if (QWidget* swatch = Preset(n)) colours[static_cast<size_t>(n)] = ui::BkColor(swatch);
  }
  if (!document_.SavePresets(colours, selectedPreset_))
    qCDebug(lcColourSelect) << "palette presets not saved";
}

void CColorSelectWnd::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const bool wasMaximised = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMaximized;
  if (wasMaximised != isMaximized()) SwapMaxRestore();
}

// Maximise and restore trade places when the window's maximised state changes.
void CColorSelectWnd::SwapMaxRestore() {
  QWidget* maximise = Find(names::kMaximise);
  QWidget* restore = Find(names::kRestore);
  const bool maximiseShown = ui::IsVisible(maximise);
  ui::SetVisible(maximise, ui::IsVisible(restore));
  ui::SetVisible(restore, maximiseShown);
}

std::optional<quint32> PickColour(QWidget* owner, quint32 colour, int dpi,
                                  const std::function<void(QDialog*)>& opened) {
  static QPointer<CColorSelectWnd> running;
  if (running) return std::nullopt;
  CColorSelectWnd dialog(owner);
  running = &dialog;
  dialog.SetScale(dpi);
  dialog.ShowColour(colour);
  dialog.EnableMultiColour(false);
  if (opened) opened(&dialog);
  const int result = dialog.exec();
  running = nullptr;
  if (result != 1) return std::nullopt;
  return dialog.CurrentColour();
}

}  // namespace tavlin::lighting
