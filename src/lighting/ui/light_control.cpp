/*
 * Builds the light page from a layout and keeps its controls in step with a device's light record.
 * The constructor loads the layout, colours the swatches from a layout property, limits the colour
 * edits to three digits and fills the numbered combos. FillEffects then fills the effect list and
 * the slider ranges, and Show puts a record into the controls. ApplyLayoutRules runs whenever the
 * device type or the shown record changes: it first resets the areas and then applies the rule for
 * the selected effect. The single colour is kept in colour_ as 0x00RRGGBB; ShowColour mirrors it
 * to the edits, palette and preview, and PageSettings with ApplyLight carries it back to the
 * device together with the other controls.
 */
#include "lighting/ui/light_control.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QBoxLayout>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "files/storage.h"
#include "lighting/ui/colour_palette.h"
#include "lighting/ui/light_control_names.h"
#include "lighting/ui/light_layout_rules.h"
#include "ui/control_factory.h"
#include "ui/controls.h"
#include "ui/layout_loader.h"
#include "ui/text_table.h"

namespace tavlin::lighting {

namespace names = light_control_names;

namespace {
// The height given to every combo item as a size hint; width 0 leaves the width to the view.
constexpr int kEffectItemHeight = 30;
constexpr int kMaxChannel = 255;
// The opacity DimIfDisabled gives the whole colour area while it is disabled.
constexpr qreal kDisabledOpacity = 0.3;
// The colour field's least width when the cards stand side by side, and where its own is kept meanwhile.
constexpr int kRowFieldWidth = 110;
// Written only on the first cardsInRow change, so that later changes restore the layout's own
// minimum width rather than 110.
constexpr char kColumnWidthProperty[] = "columnWidth";

// Builds the string from pointer and size, so the view need not end in a null character.
QString KeyText(std::string_view key) {
  return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// Keeps the red, green and blue bytes and forces alpha to 0xFF: 0x00123456 becomes 0xFF123456, the
// form the palette and the preview are given.
quint32 Opaque(quint32 rgb) { return 0xFF000000u | (rgb & 0x00FFFFFFu); }
}  // namespace

// Each entry gives the combo, its text-key pattern, the number of its first item and the item
// count. The custom schemes start at 1, so item 0 gets key light_custom_scheme_1_text; the audio
// modes start at 0.
const CLightControlUI::NumberedItems CLightControlUI::kNumberedItems[3] = {
    {names::kAudioModeCombo, "audio_mode_text_%1", 0, names::kAudioModeCount},
    {names::kCustomSchemeCombo, "light_custom_scheme_%1_text", 1, names::kCustomSchemeCount},
    {names::kCustomModeCombo, "light_colour_set_%1_text", 1, names::kColourSetCount},
};

CLightControlUI::CLightControlUI(QWidget* parent) : QWidget(parent) {
  // Runs before BuildLayout so that the loader can make the page's own control types when it reads
  // the layout.
  RegisterLightPageControls();
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  root_ = ui::BuildLayout(QLatin1String(names::kLayout), this, true);
  // Without a layout root_ stays null: Find then returns null for every name, and Show and
  // ApplyLayoutRules return at once.
  if (!root_) return;
  box->addWidget(root_);
  ui::JoinOptionGroups(this);

  // Swatches take their colour from the layout; colour edits take up to three digits.
  for (QAbstractButton* button : root_->findChildren<QAbstractButton*>()) {
    // Only buttons whose name splits into a prefix and a number, with the single-colour or audio
    // swatch prefix, are coloured.
    const auto swatch = profiles::SplitNumberedName(button->objectName().toStdString());
    if (!swatch || (swatch->first != names::kSwatchPrefix && swatch->first != names::kAudioSwatchPrefix)) continue;
    // A missing or unreadable colour property gives an invalid QColor, and the button keeps its
    // laid-out look.
    const QColor colour(button->property(names::kSwatchColourProperty).toString());
    if (colour.isValid()) ui::SetBkColor(button, Opaque(colour.rgb()));
  }
  for (const char* name : {names::kEditRed, names::kEditGreen, names::kEditBlue, names::kAudioEditRed,
                           names::kAudioEditGreen, names::kAudioEditBlue}) {
    if (auto* edit = qobject_cast<QLineEdit*>(Find(name))) {
      // The validator allows 256 to 999; TakeColourEdit clamps those to 255.
      edit->setMaxLength(3);
      edit->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
    }
  }
  for (const NumberedItems& items : kNumberedItems) FillNumberedItems(items);
}

void CLightControlUI::FillNumberedItems(const NumberedItems& items) {
  auto* combo = qobject_cast<QComboBox*>(Find(items.combo));
  if (!combo) return;
  // Blocked so that clearing and refilling report no selection change.
  const QSignalBlocker quiet(combo);
  combo->clear();
  for (int item = 0; item < items.count; ++item) {
    // With first number 0 the items get keys audio_mode_text_0, audio_mode_text_1 and so on; the
    // item's data is its untranslated key.
    const QString key = QString::fromLatin1(items.textKey).arg(item + items.firstNumber);
    combo->addItem(ui::Texts().Translate(key), key);
    combo->setItemData(item, key, ui::kItemTextKeyRole);
    combo->setItemData(item, QSize(0, kEffectItemHeight), Qt::SizeHintRole);
  }
}

// Reacts only to changes of the page's own dynamic property cardsInRow; every event still goes on
// to QWidget::event.
bool CLightControlUI::event(QEvent* event) {
  if (event->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kCardsInRowProperty && root_) {
    const bool row = property(kCardsInRowProperty).toBool();
    if (auto* box = qobject_cast<QBoxLayout*>(root_->layout()))
      box->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side the effect card is as tall as the colour card: its controls stay at its top.
    QWidget* effects = Find(names::kEffectCard);
    // The effect card's own cardsInRow property marks the stretch as added, so it is added once;
    // going back to a column does not remove it.
    if (row && effects && !effects->property(kCardsInRowProperty).toBool()) {
      if (auto* column = qobject_cast<QBoxLayout*>(effects->layout())) column->addStretch(1);
      effects->setProperty(kCardsInRowProperty, true);
    }
    // Side by side the colour field gives up width; it keeps its height.
    if (QWidget* field = Find(names::kPalette)) {
      // On a column the saved width is restored; side by side the field's minimum becomes
      // kRowFieldWidth.
      if (!field->property(kColumnWidthProperty).isValid()) field->setProperty(kColumnWidthProperty, field->minimumWidth());
      field->setMinimumWidth(row ? kRowFieldWidth : field->property(kColumnWidthProperty).toInt());
    }
  }
  return QWidget::event(event);
}

QWidget* CLightControlUI::Find(const char* name) const {
  return root_ ? ui::FindControl(root_, QLatin1String(name)) : nullptr;
}

void CLightControlUI::SetLightStyle(int deviceType) {
  style_ = deviceType;
  ApplyLayoutRules();
}

void CLightControlUI::FillEffects(const std::vector<QString>& effectNames, const std::vector<bool>& visible,
                                  int maxBrightness, int maxSpeed) {
  if (auto* combo = qobject_cast<QComboBox*>(Find(names::kModeCombo))) {
    const QSignalBlocker quiet(combo);
    combo->clear();
    // The row number is the effect's index, so hidden rows stay in the model and later rows keep
    // their numbers.
    for (size_t i = 0; i < effectNames.size(); ++i) {
      const int row = static_cast<int>(i);
      combo->addItem(ui::Texts().Translate(effectNames[i]), effectNames[i]);
      combo->setItemData(row, effectNames[i], ui::kItemTextKeyRole);
      combo->setItemData(row, QSize(0, kEffectItemHeight), Qt::SizeHintRole);
      // An effect without an entry in `visible` is shown.
      const bool shown = i < visible.size() ? visible[i] : true;
      // Rows can only be hidden when the combo's view is a list view.
      if (auto* list = qobject_cast<QListView*>(combo->view())) list->setRowHidden(row, !shown);
    }
  }
  // A negative maximum becomes 0; signals are blocked so a range change reports no value change.
  for (const auto& [slider, maximum] :
       {std::pair{names::kBrightnessSlider, maxBrightness}, std::pair{names::kSpeedSlider, maxSpeed}}) {
    QWidget* control = Find(slider);
    const QSignalBlocker quiet(control);
    ui::SetRange(control, 0, std::max(0, maximum));
  }
}

void CLightControlUI::FillEffects(const LightEffectList& effects, int maxBrightness, int maxSpeed) {
  // The same as the list form with no recorded effects.
  FillEffects(effects, {}, maxBrightness, maxSpeed);
}

void CLightControlUI::FillEffects(const LightEffectList& effects, const std::vector<QString>& recordedNames,
                                  int maxBrightness, int maxSpeed) {
  std::vector<QString> effectNames;
  std::vector<bool> visible;
  for (const LightEffect& effect : effects) {
    effectNames.push_back(QString::fromStdString(effect.name));
    visible.push_back(effect.visible);
  }
  // Recorded names are added after the built-in effects, untranslated and without a text-key role,
  // so the first recorded effect's index equals the number of built-in effects.
  FillEffects(effectNames, visible, maxBrightness, maxSpeed);
  auto* combo = qobject_cast<QComboBox*>(Find(names::kModeCombo));
  if (!combo) return;
  const QSignalBlocker quiet(combo);
  for (const QString& name : recordedNames) {
    combo->addItem(name, name);
    combo->setItemData(combo->count() - 1, QSize(0, kEffectItemHeight), Qt::SizeHintRole);
  }
}

void CLightControlUI::Show(const profiles::LightInfoRecord& settings) {
  if (!root_) return;
  QWidget* modeCombo = Find(names::kModeCombo);
  // The mode is selected before the rules run, so they follow the record's effect; they run again
  // at the end, after the custom mode is set.
  ui::SetCurSel(modeCombo, settings.mode);
  ApplyLayoutRules();
  for (const auto& [slider, label, value] :
       {std::tuple{names::kBrightnessSlider, names::kBrightnessValue, settings.brightness},
        std::tuple{names::kSpeedSlider, names::kSpeedValue, settings.speed}}) {
    QWidget* control = Find(slider);
    {
      const QSignalBlocker quiet(control);
      // The signal is blocked while the value is set; the label then shows the value the control
      // holds, not the record's.
      ui::SetValue(control, value);
    }
    ShowSliderValue(label, ui::Value(control));
  }
  // Packs the record's channels as 0x00RRGGBB: red 255, green 128, blue 0 give 0xFF8000.
  const quint32 rgb = quint32{settings.red} << 16 | quint32{settings.green} << 8 | settings.blue;
  ShowColour(rgb, true);
  ui::SetSelected(Find(names::kSevenColourCheck), settings.multiColor != 0, false);
  // Direction 1 selects the first option; any other value selects the second.
  ui::SetSelected(Find(settings.direction == 1 ? names::kFirstDirection : names::kSecondDirection), true,
                  false);
  ui::SetCurSel(Find(names::kCustomModeCombo), settings.zzccLedMode);
  ApplyLayoutRules();
}

void CLightControlUI::ShowCustomScheme(int index) {
  QWidget* combo = Find(names::kCustomSchemeCombo);
  const QSignalBlocker quiet(combo);
  ui::SetCurSel(combo, index);
}

void CLightControlUI::SetSameModeOffered(bool offered) {
  sameModeOffered_ = offered;
  // Only the button follows: the other areas keep what the device's setting gave them.
  const LightStyleRules* rules = FindLightStyle(style_);
  // The button shows only when the device type has rules, same mode is offered and the selected
  // effect's rule asks for it.
  const bool shown = rules && offered && (FindLightRule(*rules, EffectIndex()).extras & kSameMode);
  ui::SetVisible(Find(names::kSameModeButton), shown);
}

void CLightControlUI::ApplyLayoutRules() {
  // An unknown device type or a page without layout leaves every control as it is.
  const LightStyleRules* rules = FindLightStyle(style_);
  if (!rules || !root_) return;
  // These defaults are set again on each call, so what an earlier effect's rule hid or disabled is
  // undone first.
  ui::SetVisible(Find(names::kSameModeButton), false);
  ui::SetVisible(Find(names::kSevenColourCheck), true);
  ui::SetEnabled(Find(names::kDirectionLayout), true);
  ui::SetVisible(Find(names::kSpeedLayout), true);
  if (rules->resetsCustomAreas) {
    ui::SetVisible(Find(names::kCustomSchemeLayout), false);
    ui::SetVisible(Find(names::kCustomModeLayout), false);
    ui::SetEnabled(Find(names::kLightColourLayout), true);
  }
  if (rules->resetsAudioArea) {
    ui::SetVisible(Find(names::kAudioModeLayout), false);
    ui::SelectPage(Find(names::kColourTabs), 0);
  }
  const auto setLabels = [this](const DirectionLabels& labels) {
    // An empty first label leaves both direction texts as they are.
    if (labels.first.empty()) return;
    ui::SetText(Find(names::kFirstDirection), KeyText(labels.first), true);
    ui::SetText(Find(names::kSecondDirection), KeyText(labels.second), true);
  };
  setLabels(rules->resetLabels);

  const LightLayoutRule& rule = FindLightRule(*rules, EffectIndex());
  for (size_t area = 0; area < kLightAreaCount; ++area) {
    // Areas marked kKeep keep their current enabled state; the others are enabled or disabled as
    // the rule says.
    if (rule.areas[area] != AreaState::kKeep)
      ui::SetEnabled(Find(names::kAreas[area]), rule.areas[area] == AreaState::kOn);
  }
  if ((rule.extras & kSameMode) && sameModeOffered_) ui::SetVisible(Find(names::kSameModeButton), true);
  if (rule.extras & kHideSpeed) ui::SetVisible(Find(names::kSpeedLayout), false);
  if (rule.extras & kShowCustomMode) ui::SetVisible(Find(names::kCustomModeLayout), true);
  if (rule.extras & kShowCustomScheme) ui::SetVisible(Find(names::kCustomSchemeLayout), true);
  if (rule.extras & kShowAudio) {
    // The audio colours have their own colourful switch.
    ui::SetVisible(Find(names::kSevenColourCheck), false);
    ui::SetVisible(Find(names::kAudioModeLayout), true);
    ui::SelectPage(Find(names::kColourTabs), 1);
  }
  setLabels(rule.labels);
  // Runs last, after the rule has set whether the colour area is enabled.
  DimIfDisabled(Find(names::kColourArea));
}

void CLightControlUI::DimIfDisabled(QWidget* area) {
  if (!area) return;
  // The swatches keep their own colours when disabled; the whole area fades instead.
  if (area->isEnabled()) {
    // Setting no effect removes the fade; Qt deletes the effect it replaces.
    area->setGraphicsEffect(nullptr);
  } else if (!area->graphicsEffect()) {
    auto* fade = new QGraphicsOpacityEffect(area);
    fade->setOpacity(kDisabledOpacity);
    area->setGraphicsEffect(fade);
  }
}

// Whatever CurSel gives for the mode combo; PageSettings treats a negative index as no choice.
int CLightControlUI::EffectIndex() const { return ui::CurSel(Find(names::kModeCombo)); }
int CLightControlUI::CustomSchemeIndex() const { return ui::CurSel(Find(names::kCustomSchemeCombo)); }
int CLightControlUI::CustomModeIndex() const { return ui::CurSel(Find(names::kCustomModeCombo)); }
int CLightControlUI::Brightness() const { return ui::Value(Find(names::kBrightnessSlider)); }
int CLightControlUI::Speed() const { return ui::Value(Find(names::kSpeedSlider)); }

std::array<QString, 3> CLightControlUI::ColourTexts() const {
  return {ui::Text(Find(names::kEditRed)), ui::Text(Find(names::kEditGreen)),
          ui::Text(Find(names::kEditBlue))};
}

quint32 CLightControlUI::PaletteColour() const {
  const auto* palette = qobject_cast<const CColorPaletteUI*>(Find(names::kPalette));
  return palette ? palette->SelectedColor() : 0;
}

bool CLightControlUI::MultiColour() const { return ui::IsSelected(Find(names::kSevenColourCheck)); }
bool CLightControlUI::FirstDirection() const { return ui::IsSelected(Find(names::kFirstDirection)); }

quint32 CLightControlUI::SwatchColour(int n) const {
  if (n < 0 || !root_) return 0;
  // Looks the swatch up by name: n = 3 finds kSwatchPrefix followed by "3".
  return ui::BkColor(ui::FindControl(root_, QLatin1String(names::kSwatchPrefix) + QString::number(n)));
}

void CLightControlUI::ShowColour(quint32 rgb, bool rewriteEdits) {
  // Alpha is dropped in colour_ and put back as 0xFF for the palette and preview; rewriteEdits is
  // false when an edit supplied the colour, so the user's text stays.
  colour_ = rgb & 0x00FFFFFFu;
  if (rewriteEdits) {
    ui::SetText(Find(names::kEditRed), QString::number((colour_ >> 16) & 0xFF));
    ui::SetText(Find(names::kEditGreen), QString::number((colour_ >> 8) & 0xFF));
    ui::SetText(Find(names::kEditBlue), QString::number(colour_ & 0xFF));
  }
  if (auto* palette = qobject_cast<CColorPaletteUI*>(Find(names::kPalette)))
    palette->SetSelectedColor(Opaque(colour_));
  ui::SetBkColor(Find(names::kColourPreview), Opaque(colour_));
}

void CLightControlUI::ShowSliderValue(const char* valueLabel, int value) {
  ui::SetText(Find(valueLabel), QString::number(value));
}

void CLightControlUI::TakeColourEdit(QWidget* edit) {
  // "300" gives 255 and the edit is rewritten; "abc" and an empty edit give 0 and show "0"; " 12 "
  // gives 12 and its text is left as typed.
  const QString text = ui::Text(edit).trimmed();
  bool ok = false;
  const long long typed = text.toLongLong(&ok);
  const int value = ok ? static_cast<int>(std::clamp<long long>(typed, 0, kMaxChannel)) : 0;
  if (text.isEmpty() || !ok || typed != value) ui::SetText(edit, QString::number(value));
  // Any edit other than the red or green one is taken as blue.
  const int shift = edit->objectName() == QLatin1String(names::kEditRed)     ? 16
                    : edit->objectName() == QLatin1String(names::kEditGreen) ? 8
                                                                             : 0;
  // Replaces one byte: colour_ 0x123456 with 255 in the green edit gives 0x12FF56.
  const quint32 rgb = (colour_ & ~(0xFFu << shift)) | static_cast<quint32>(value) << shift;
  // Typing a channel turns the multicolour option off before the colour is shown and sent.
  ui::SetSelected(Find(names::kSevenColourCheck), false, false);
  ShowColour(rgb, false);
  ApplyLight();
}

void CLightControlUI::TakeColour(quint32 rgb) {
  // Clears multicolour and rewrites the edits, but sends nothing to the device.
  ui::SetSelected(Find(names::kSevenColourCheck), false, false);
  ShowColour(rgb, true);
}

profiles::LightInfoRecord CLightControlUI::PageSettings() const {
  // Starts from the device's record so fields the page does not show keep their values; without a
  // device it starts from a default record.
  profiles::LightInfoRecord settings = device_ ? device_->LightSettings() : profiles::LightInfoRecord{};
  // Clamps to one byte: 300 becomes 255 and -5 becomes 0.
  const auto byte = [](int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); };
  // A combo with nothing chosen keeps the device's mode and custom mode.
  if (const int effect = EffectIndex(); effect >= 0) settings.mode = byte(effect);
  if (const int customMode = CustomModeIndex(); customMode >= 0) settings.zzccLedMode = byte(customMode);
  settings.brightness = byte(Brightness());
  settings.speed = byte(Speed());
  // Stores 1 for the first direction and 0 otherwise, the values Show reads back.
  settings.direction = FirstDirection() ? 1 : 0;
  settings.multiColor = MultiColour() ? 1 : 0;
  settings.red = static_cast<uint8_t>(colour_ >> 16);
  settings.green = static_cast<uint8_t>(colour_ >> 8);
  settings.blue = static_cast<uint8_t>(colour_);
  return settings;
}

// Clears the synchronisation first, then stores, saves and sends; with no device nothing happens.
void CLightControlUI::ApplyLight(bool leaveSynchronisation) {
  if (!device_) return;
  if (leaveSynchronisation) device_->ClearSynchronisedLighting();
  device_->SetLightSettings(PageSettings());
  device_->SaveProfile();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen the default QSize is passed, whose width and height are -1.
  const QSize size = screen ? screen->size() : QSize();
  device_->WriteSettings(0, 0, 1, size.width(), size.height());
}

}  // namespace tavlin::lighting
