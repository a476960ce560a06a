/*
 * An item model that reads each event of a MacroEventRows it does not own and shows it through
 * custom roles. shown_ is the row count the view has been told about; the editor changes the rows
 * first and then calls one Show function per change, each wrapping the matching begin and end
 * notifications. setData is the only path that writes, and it writes only delays.
 */
#include "macros/ui/macro_event_model.h"

#include <algorithm>

#include "macros/macro_event_labels.h"
#include "macros/macro_limits.h"
#include "macros/shoot_bullet.h"

namespace tavlin::macros {

namespace {
QString Latin(std::string_view text) {
  // The explicit size is passed because a string_view need not end in a null character.
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

uint16_t TypedDelay(const QString& text) {
  // The typed number is clamped into 0..kMaxDelay; a negative result, for example, becomes 0.
  return static_cast<uint16_t>(std::clamp<int64_t>(ReadTypedNumber(text.toStdString()), 0, kMaxDelay));
}
}  // namespace

MacroEventModel::MacroEventModel(MacroEventRows& rows, QObject* parent)
    : QAbstractListModel(parent), rows_(rows), shown_(static_cast<int>(rows.size())) {}

int MacroEventModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

QVariant MacroEventModel::data(const QModelIndex& index, int role) const {
  // Both bounds are checked because the rows may already hold a change that has not yet been
  // shown.
  if (!index.isValid() || index.row() >= shown_ || static_cast<std::size_t>(index.row()) >= rows_.size())
    return {};
  const MacroEvent& event = rows_.events()[static_cast<std::size_t>(index.row())];
  const EventLabel label = LabelOf(event);
  switch (role) {
    case Qt::DisplayRole:
    case kNameKeyRole:
      return Latin(label.nameKey);
    case kKeyboardRole:
      return label.keyboard;
    case kMoveRole:
      return label.move;
    case kDownRole:
      return event.down;
    case kActionRole:
      // For a move, the button field is the value shown as the action.
      if (label.move) return QString::number(event.button);
      return event.down ? QStringLiteral("macro_action_down_text") : QStringLiteral("macro_action_up_text");
    case Qt::EditRole:
    case kDelayRole:
      // EditRole returns the delay too, so the editor opens holding the current value.
      return QString::number(event.delay);
    default:
      return {};
  }
}

bool MacroEventModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || (role != Qt::EditRole && role != kDelayRole)) return false;
  // A row SetDelay refuses leaves the model unchanged and reports failure.
  if (!rows_.SetDelay(static_cast<std::size_t>(index.row()), TypedDelay(value.toString()))) return false;
  emit dataChanged(index, index, {Qt::EditRole, kDelayRole});
  return true;
}

Qt::ItemFlags MacroEventModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Every valid row can be selected and edited.
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

void MacroEventModel::ShowAll() {
  beginResetModel();
  shown_ = static_cast<int>(rows_.size());
  endResetModel();
}

void MacroEventModel::ShowInserted(std::size_t row) {
  // A row beyond the known count is shown at the end: with shown_ 5 and row 9, the insertion is
  // announced at 5.
  const int at = std::min(static_cast<int>(row), shown_);
  beginInsertRows({}, at, at);
  ++shown_;
  endInsertRows();
}

void MacroEventModel::ShowRemoved(std::size_t row) {
  // Rows the view never knew of need no removal notice.
  if (static_cast<int>(row) >= shown_) return;
  beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
  --shown_;
  endRemoveRows();
}

// Qt names the place before which the row lands, counted before it leaves.
void MacroEventModel::ShowMoved(std::size_t from, std::size_t to) {
  const int source = static_cast<int>(from);
  const int target = static_cast<int>(to);
  if (source == target || source >= shown_ || target >= shown_) return;
  // Moving row 2 to row 5 passes 6 as the destination, while moving 5 to 2 passes 2. If Qt refuses
  // the move, the whole model is reset instead.
  if (!beginMoveRows({}, source, source, {}, target > source ? target + 1 : target)) return ShowAll();
  endMoveRows();
}

void MacroEventModel::ShowChanged(std::size_t row) {
  if (static_cast<int>(row) >= shown_) return;
  const QModelIndex changed = index(static_cast<int>(row));
  // With no roles given, every role of the row counts as changed.
  emit dataChanged(changed, changed);
}

}  // namespace tavlin::macros
