// The event rows of the macro editor as an item model: one item per event of the editor's
// MacroEventRows, which stays the authority. The editor changes the rows itself (recording, inserts,
// moves) and then tells the model what changed, so the view redraws only that; only a typed delay
// comes in through the model (setData).
#pragma once

#include <QAbstractListModel>
#include <cstddef>

#include "macros/macro_event_rows.h"

namespace tavlin::macros {

class MacroEventModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role {
    kNameKeyRole = Qt::UserRole + 1,  // the event's text key
    kKeyboardRole,                    // a key or modifier (its own style), else a mouse event
    kMoveRole,                        // a move: the action shows its distance
    kDownRole,                        // press (true) or release
    kActionRole,                      // the action's text: a distance, or the press/release text key
    kDelayRole,                       // the delay in milliseconds (Qt::EditRole too)
  };

  explicit MacroEventModel(MacroEventRows& rows, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // A delay as typed: digits only, empty is 0, above the largest delay the largest.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The rows were replaced (a macro chosen, the rows cleared).
  void ShowAll();
  // The rows already hold the change; each call matches one change.
  void ShowInserted(std::size_t row);
  void ShowRemoved(std::size_t row);
  void ShowMoved(std::size_t from, std::size_t to);
  void ShowChanged(std::size_t row);

 private:
  MacroEventRows& rows_;
  int shown_ = 0;  // the rows the view knows of: the count changes only between begin and end
};

}  // namespace tavlin::macros
