/*
 * Builds one row of the update list from a layout file and shows a RowState through a table
 * indexed by that state. SetInfo copies labels, the download address and the local file from a
 * check's result and clears the tick. The status text is the note key when one is set, otherwise
 * the state's own key, and both SetState and SetNote redraw it. SetState sets whether the row can
 * be ticked, but the window may change that afterwards. A hover frame in the colour from the
 * layout's "hotbordercolor" attribute is painted over the base row.
 */
#include "update/ui/update_info_list_item.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>
#include <array>
#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/controls/custom_control_factory.h"
#include "ui/controls/skin_colour.h"
#include "ui/controls/skin_palette.h"
#include "ui/layout_loader.h"

namespace tavlin::update {
namespace {

// If this layout fails to load, content_ stays null and every Find returns nullptr, so all the
// setters below do nothing.
constexpr char kLayout[] = "XML\\CustomControlXML\\device_Update_list_item.xml";

// The update table's own product labels are shown in the user's language; a name the server
// gave is shown as it came.
struct LabelKey {
  std::string_view label;
  const char* textKey;
};
// Only an exact, case-sensitive match of the whole name is translated. "Gaming mouse" shows its
// key's text, while "gaming mouse" or any name from the server is shown as UTF-8.
constexpr std::array<LabelKey, 4> kLabelKeys{{
    {"Gaming mouse", "product_mouse_text"},
    {"Gaming keyboard", "product_keyboard_text"},
    {"Wireless keyboard", "product_wireless_keyboard_text"},
    {"AP", "update_program_row_text"},  // the program's own row
}};

void ShowProductName(QWidget* control, const std::string& name) {
  for (const LabelKey& row : kLabelKeys)
    if (row.label == name) return ui::SetText(control, QLatin1String(row.textKey), true);
  ui::SetText(control, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

// How a row looks in each state: its status text, whether the progress or the done mark shows,
// whether it may be ticked, and the tick text's colours (normal, selected, disabled).
struct RowLook {
  const char* statusKey;
  bool busy;  // "update_status_ing" with "update_progress_value"
  bool done;  // "update_status_ok"
  bool tickEnabled;
  QRgb normal, selected, disabled;
};
// The first pair is used for plain rows and the second for rows that offer or run an update; each
// pair is a normal colour and a disabled colour.
constexpr QRgb kPlain = 0xFFFFFFFF, kPlainOff = 0xFF666666;
constexpr QRgb kOffer = 0xFF0099FF, kOfferOff = 0xFF0078C8;
// Indexed by static_cast of RowState, so there are nine entries in enum order. A failed row can be
// ticked again and keeps the offering colours.
constexpr std::array<RowLook, 9> kRowLooks{{
    {"LessUpdateText", false, false, false, kPlain, kPlain, kPlainOff},
    {"NeedUpdateText", false, false, true, kOffer, kOffer, kOfferOff},
    {"NeedUpdateText", false, false, true, kOffer, kOffer, kOfferOff},
    {"DownloadWaitText", false, false, false, kOffer, kOffer, kOfferOff},
    {"DownloadIngText", true, false, false, kOffer, kOffer, kOfferOff},
    {"DownloadOkText", false, true, false, kOffer, kOffer, kOfferOff},
    {"UpdateIngText", true, false, false, kOffer, kOffer, kOfferOff},
    {"UpdateOkText", false, false, false, kPlain, kPlain, kPlainOff},
    {"UpdateFailText", false, false, true, kOffer, kOffer, kOfferOff},
}};

// Eight zero-padded hex digits with alpha first, for example 0xFF000000 gives "#ff000000".
QString Hex(QRgb colour) { return QStringLiteral("#%1").arg(colour, 8, 16, QLatin1Char('0')); }

QString TickSheet(const RowLook& look) {
  return QStringLiteral(
             "QCheckBox { color: %1; } QCheckBox:checked { color: %2; } QCheckBox:disabled { color: %3; }")
      .arg(Hex(look.normal), Hex(look.selected), Hex(look.disabled));
}

// Passing the size converts the whole std::string, not only the part before a first null byte.
QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The fixed height and zero margins let the loaded content fill the row exactly.
CUpdateInfoListItemUI::CUpdateInfoListItemUI(QWidget* parent)
    : ListElementBase(parent), frameColour_(ui::palette::kAccent) {
  setFixedHeight(kHeight);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  content_ = ui::BuildLayout(QLatin1String(kLayout), this, false);
  if (content_) box->addWidget(content_);
  // Rows keep their columns whether or not an available version shows.
  for (const char* name : {"updateRev", "update_arrow"}) {
    if (QWidget* label = Find(name)) {
      QSizePolicy policy = label->sizePolicy();
      policy.setRetainSizeWhenHidden(true);
      label->setSizePolicy(policy);
      label->setVisible(false);
    }
  }
  // stateSet_ is still false, so this applies the up-to-date look even though state_ already holds
  // it.
  SetState(RowState::kUpToDate);
  if (auto* tick = qobject_cast<QAbstractButton*>(Find("check_name_select")))
    connect(tick, &QAbstractButton::toggled, this, [this] { update(); });
}

QString CUpdateInfoListItemUI::GetClass() const { return QStringLiteral("UpdateInfoListItemUI"); }

// The name is compared without case. A colour that does not parse leaves the frame colour
// unchanged but still returns true, so the base class never sees the attribute.
bool CUpdateInfoListItemUI::SetAttribute(const QString& name, const QString& value) {
  if (name.compare(QLatin1String("hotbordercolor"), Qt::CaseInsensitive) == 0) {
    if (const auto colour = ui::ParseSkinColour(value)) frameColour_ = *colour;
    return true;
  }
  return ListElementBase::SetAttribute(name, value);
}

QWidget* CUpdateInfoListItemUI::Find(const char* name) const {
  return content_ ? ui::FindControl(content_, QLatin1String(name)) : nullptr;
}

// An empty available label hides both the version and the arrow. The row's user data becomes the
// download address, and the tick is cleared with notify false.
void CUpdateInfoListItemUI::SetInfo(const UpdateInfo& info) {
  ShowProductName(Find("check_name_select"), info.name);
  ui::SetText(Find("OldRev"), FromUtf8(info.installedLabel));
  ui::SetText(Find("updateRev"), FromUtf8(info.availableLabel));
  ui::SetVisible(Find("updateRev"), !info.availableLabel.empty());
  ui::SetVisible(Find("update_arrow"), !info.availableLabel.empty());
  downloadAddress_ = FromUtf8(info.downloadAddress);
  localFile_ = FromUtf8(info.localFile);
  ui::SetUserData(this, downloadAddress_);
  SetTicked(false);
}

// After the first call, setting the same state again returns early, so a tick enable the window
// set by hand is not reset.
void CUpdateInfoListItemUI::SetState(RowState state) {
  if (stateSet_ && state == state_) return;
  stateSet_ = true;
  state_ = state;
  const RowLook& look = kRowLooks[static_cast<std::size_t>(state)];
  ui::SetVisible(Find("update_status_ing"), look.busy);
  ui::SetVisible(Find("update_progress_value"), look.busy);
  ui::SetVisible(Find("update_status_ok"), look.done);
  SetTickEnabled(look.tickEnabled);
  if (QWidget* tick = Find("check_name_select")) tick->setStyleSheet(TickSheet(look));
  ShowStatusText();
}

void CUpdateInfoListItemUI::SetNote(const QString& key) {
  noteKey_ = key;
  ShowStatusText();
}

// The note key takes precedence, so the state's own text shows only once SetNote receives an empty
// key.
void CUpdateInfoListItemUI::ShowStatusText() {
  const QString key =
      noteKey_.isEmpty() ? QLatin1String(kRowLooks[static_cast<std::size_t>(state_)].statusKey) : noteKey_;
  ui::SetText(Find("update_status_text"), key, true);
}

// For example 42 shows "42%".
void CUpdateInfoListItemUI::SetProgress(int percent) {
  ui::SetText(Find("update_progress_value"), QStringLiteral("%1%2").arg(percent).arg(QLatin1Char('%')));
}

bool CUpdateInfoListItemUI::IsTicked() const { return ui::IsSelected(Find("check_name_select")); }

void CUpdateInfoListItemUI::SetTicked(bool ticked, bool notify) {
  ui::SetSelected(Find("check_name_select"), ticked, notify);
}

void CUpdateInfoListItemUI::SetTickEnabled(bool enabled) {
  ui::SetEnabled(Find("check_name_select"), enabled);
}

// A row without a tick box counts as not enabled, so it never gets a frame.
bool CUpdateInfoListItemUI::TickEnabled() const {
  const QWidget* tick = Find("check_name_select");
  return tick && tick->isEnabled();
}

// The frame is drawn only while the row is hot, unticked and enabled. The width-1 and height-1
// rectangle keeps the one-pixel pen inside the widget.
void CUpdateInfoListItemUI::PaintRow(QPainter& painter) {
  ListElementBase::PaintRow(painter);
  if (!IsHot() || IsTicked() || !TickEnabled()) return;
  painter.setPen(QPen(QColor::fromRgba(frameColour_), 1.0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
}

// The layout factory creates rows by the class name "UpdateInfoListItemUI", which GetClass also
// returns.
void RegisterUpdateControls() {
  ui::RegisterCustomControl("UpdateInfoListItemUI", "CUpdateInfoListItemUI",
                            [](QWidget* parent) -> QWidget* { return new CUpdateInfoListItemUI(parent); });
}

}  // namespace tavlin::update
