/*
 * Draws each event row of the macro list as four columns (name, action, delay field, unit) and
 * provides the delay edit. paint reads the row from MacroEventModel's roles and takes fonts and
 * colours from hidden labels that the constructor makes and Style finds by object name. Layout
 * splits a row rectangle into the columns. updateEditorGeometry uses the same split, so an open
 * edit lies exactly over the drawn delay field. The edit's text goes back through setData, and
 * Enter inside it is consumed here.
 */
#include "macros/ui/macro_event_delegate.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <algorithm>

#include "macros/ui/macro_control_names.h"
#include "macros/ui/macro_event_model.h"
#include "ui/text_table.h"

namespace tavlin::macros {

namespace {
// Every row is this tall (sizeHint), and the layout centres the 25-pixel delay field in it: (30 -
// 25) / 2 = 2 pixels above.
constexpr int kRowHeight = 30;
constexpr int kSideMargin = 10;
constexpr int kSpacing = 10;
constexpr int kDelayWidth = 56;
constexpr int kDelayHeight = 25;
// Longest text the delay edit accepts.
constexpr int kDelayDigits = 6;
// The name and action columns share the width left over in a 3:2 ratio.
constexpr int kNameStretch = 3;
constexpr int kActionStretch = 2;

constexpr char kKeyboardStyle[] = "macro_label_keyboard_style";
constexpr char kMouseStyle[] = "macro_label_mouse_style";
constexpr char kDownStyle[] = "macro_label_down_style";
constexpr char kUpStyle[] = "macro_label_up_style";
constexpr char kTextStyle[] = "macro_label_text_style";
constexpr char kUnitStyle[] = "macro_label_unit_style";
constexpr char kUnitText[] = "macro_delay_unit_text";

// A move shows its distance as plain text; presses and releases have styles of their own.
const char* ActionStyle(bool move, bool down) {
  if (move) return kTextStyle;
  return down ? kDownStyle : kUpStyle;
}

// A text key looked up in the skin's text table.
QString Translated(const QString& key) { return ui::Texts().Translate(key); }

// Vertical centring is always added, and text too wide for the rectangle is cut off on the right
// with an ellipsis instead of spilling into the next column.
void DrawText(QPainter* painter, const QRect& rect, const QLabel* style, const QString& text,
              Qt::Alignment alignment) {
  painter->setFont(style->font());
  painter->setPen(style->palette().color(QPalette::WindowText));
  painter->drawText(rect, (alignment | Qt::AlignVCenter).toInt(),
                    QFontMetrics(style->font()).elidedText(text, Qt::ElideRight, rect.width()));
}
}  // namespace

// The labels and the delay edit are hidden children of the view and are never shown. Each label's
// object name equals its style class, so Style can find it again by that name.
MacroEventDelegate::MacroEventDelegate(QWidget* view)
    : QStyledItemDelegate(view), view_(view), delayStyle_(new QLineEdit(view)) {
  delayStyle_->hide();
  delayStyle_->setProperty("class", QLatin1String(kTextStyle));
  for (const char* style : {kKeyboardStyle, kMouseStyle, kDownStyle, kUpStyle, kTextStyle, kUnitStyle}) {
    auto* label = new QLabel(view);
    label->hide();
    label->setObjectName(QLatin1String(style));
    label->setProperty("class", QLatin1String(style));
  }
}

// Only the view's direct children are searched, which are the labels made in the constructor.
// Polishing applies the style sheet first, so the font and palette read afterwards are the skin's.
QLabel* MacroEventDelegate::Style(const char* styleClass) const {
  auto* label = view_->findChild<QLabel*>(QLatin1String(styleClass), Qt::FindDirectChildrenOnly);
  label->ensurePolished();
  return label;
}

// The width follows the view and the height is fixed, whatever the row holds.
QSize MacroEventDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), kRowHeight};
}

// Example: a 500-pixel row with a 20-pixel unit text gives inner 480 and rest 480 - 56 - 20 - 30 =
// 374. The name gets 374*3/5 = 224 and the action gets 150. The +1 is needed because
// QRect::right() is the last pixel inside the rectangle.
MacroEventDelegate::Columns MacroEventDelegate::Layout(const QRect& row) const {
  const QRect inner = row.adjusted(kSideMargin, 0, -kSideMargin, 0);
  const int unitWidth =
      QFontMetrics(Style(kUnitStyle)->font()).horizontalAdvance(Translated(QLatin1String(kUnitText)));
  // In a row too narrow for the fixed columns, rest becomes 0 and does not go negative; the delay
  // and unit columns then run past the row's right edge.
  const int rest = std::max(0, inner.width() - kDelayWidth - unitWidth - 3 * kSpacing);
  const int nameWidth = rest * kNameStretch / (kNameStretch + kActionStretch);
  Columns c;
  c.name = QRect(inner.left(), inner.top(), nameWidth, inner.height());
  c.action = QRect(c.name.right() + 1 + kSpacing, inner.top(), rest - nameWidth, inner.height());
  c.delay = QRect(c.action.right() + 1 + kSpacing, inner.top() + (inner.height() - kDelayHeight) / 2,
                  kDelayWidth, kDelayHeight);
  c.unit = QRect(c.delay.right() + 1 + kSpacing, inner.top(), unitWidth, inner.height());
  return c;
}

QRect MacroEventDelegate::DelayRect(const QRect& row) const { return Layout(row).delay; }

void MacroEventDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  // The item background (selection, hover) is drawn with its text removed, because the columns are
  // drawn below.
  QStyleOptionViewItem panel = option;
  initStyleOption(&panel, index);
  panel.text.clear();
  const QWidget* widget = option.widget;
  // The view's style is used when the option names no widget.
  QStyle* style = widget ? widget->style() : view_->style();
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

  const Columns c = Layout(option.rect);
  painter->save();
  const bool keyboard = index.data(MacroEventModel::kKeyboardRole).toBool();
  const bool move = index.data(MacroEventModel::kMoveRole).toBool();
  const bool down = index.data(MacroEventModel::kDownRole).toBool();
  const QString nameKey = index.data(MacroEventModel::kNameKeyRole).toString();
  DrawText(painter, c.name, Style(keyboard ? kKeyboardStyle : kMouseStyle),
           nameKey.isEmpty() ? QString() : Translated(nameKey), Qt::AlignLeft);
  const QString action = index.data(MacroEventModel::kActionRole).toString();
  // A move's action is its distance and is shown as it stands; press and release are text keys
  // that get translated.
  DrawText(painter, c.action, Style(ActionStyle(move, down)), move ? action : Translated(action),
           Qt::AlignLeft);
  {  // an open delay edit covers this
    // The field is drawn with the hidden edit's own style and palette, so an unedited delay looks
    // the same as the edit that replaces it while typing. The text keeps 6 extra pixels on each
    // side.
    QStyleOptionFrame field;
    field.initFrom(delayStyle_);
    field.rect = c.delay;
    field.lineWidth = 0;
    field.state |= QStyle::State_Sunken;
    delayStyle_->ensurePolished();
    delayStyle_->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &field, painter, delayStyle_);
    const QMargins padding = delayStyle_->textMargins() + QMargins(6, 0, 6, 0);
    painter->setFont(delayStyle_->font());
    painter->setPen(delayStyle_->palette().color(QPalette::Text));
    painter->drawText(c.delay.marginsRemoved(padding), Qt::AlignRight | Qt::AlignVCenter,
                      index.data(MacroEventModel::kDelayRole).toString());
  }
  DrawText(painter, c.unit, Style(kUnitStyle), Translated(QLatin1String(kUnitText)), Qt::AlignLeft);
  painter->restore();
}

// The validator and maximum length allow only up to six digits, so a typed delay never has a sign
// or a separator.
QWidget* MacroEventDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex&) const {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(macro_names::kDelayEdit));
  edit->setProperty("class", QLatin1String(kTextStyle));
  edit->setMaxLength(kDelayDigits);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // editor_ is mutable because createEditor is const. As a QPointer it turns null once the edit is
  // deleted.
  editor_ = edit;
  return edit;
}

void MacroEventDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor))
    edit->setText(index.data(MacroEventModel::kDelayRole).toString());
}

// The edit's text is handed to the model as typed, under the edit role.
void MacroEventDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) model->setData(index, edit->text(), Qt::EditRole);
}

void MacroEventDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const {
  editor->setGeometry(DelayRect(option.rect));
}

// The data is committed before the editor is closed, so the value is stored while the edit still
// exists. Returning true keeps the key from the view. All other events go to the base filter.
bool MacroEventDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(object);
  if (edit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      emit commitData(edit);
      emit closeEditor(edit, QAbstractItemDelegate::NoHint);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace tavlin::macros
