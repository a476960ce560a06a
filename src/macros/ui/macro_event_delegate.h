// How an event row of the macro editor looks and how its delay is edited: the event's name, press or
// release (or a move's distance), the delay in a field and its unit, side by side. The colours and
// fonts are the skin's row styles, read from hidden labels that carry those styles; only the rows in
// view are drawn. The delay field is a real edit only while the user types in it ("macro_delay").
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

namespace tavlin::macros {

class MacroEventDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit MacroEventDelegate(QWidget* view);

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

  // Where the delay field of a row drawn in `row` lies.
  QRect DelayRect(const QRect& row) const;
  // The delay edit made last; null once it is deleted.
  QLineEdit* LastEditor() const { return editor_; }

 protected:
  // Enter in the delay field applies the delay there: it never reaches the list (which would take it
  // as the row's activation).
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  struct Columns {
    QRect name, action, delay, unit;
  };
  Columns Layout(const QRect& row) const;
  QLabel* Style(const char* styleClass) const;

  QWidget* view_;
  QLineEdit* delayStyle_;  // hidden: the skin's look of the delay field
  mutable QPointer<QLineEdit> editor_;
};

}  // namespace tavlin::macros
