// The macro editor's list of event rows ("macro_action_list"): a view over MacroEventModel, drawn by
// MacroEventDelegate, so a macro of thousands of events costs only the rows in view. A row's
// activation (double click, Enter on the list) reports "itemactivate" (value the row); a typed delay
// that the user leaves or confirms with Enter reports "killfocus" from its edit ("macro_delay").
// A press on a row's delay field opens that field for typing.
#pragma once

#include <QListView>

namespace tavlin::macros {

class MacroEventDelegate;

class CMacroEventListUI : public QListView {
  Q_OBJECT
 public:
  explicit CMacroEventListUI(QWidget* parent = nullptr);

  int count() const;
  int currentRow() const;
  // Selects `row` (-1: none) and scrolls it into view.
  void SelectRow(int row);
  // A delay being typed goes into the model now (as when the user leaves the field), unreported.
  void CommitTypedDelay();
  // The delay edit open now; null when none.
  QWidget* DelayEditor() const;
  // Where the delay field of `row` is drawn, in the viewport.
  QRect DelayRect(int row) const;
  // Opens the delay field of `row` for typing.
  void EditDelay(int row);

 signals:
  void notify(const QString& type, qint64 value, qint64 detail);
  void notifyFrom(QWidget* sender, const QString& type, qint64 value, qint64 detail);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void commitData(QWidget* editor) override;

 private:
  MacroEventDelegate* delegate_;
};

}  // namespace tavlin::macros
