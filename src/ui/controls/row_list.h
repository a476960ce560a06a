#pragma once
// A list of rows for pages that fill it themselves: a row is text, or a widget of the page's own
// (setItemWidget). The user's choice of a row reports "itemselect" (value the row) from the list; a
// row's activation (double click, Return) reports "itemactivate" from the row's widget, and a watched
// control inside a row reports "killfocus" when the focus leaves it or Enter takes its text. The rows' notifications go out
// through notifyFrom, since the rows are made after the window attached its controls.

#include <QListWidget>

namespace tavlin::ui {

class CRowListUI : public QListWidget {
  Q_OBJECT

 public:
  explicit CRowListUI(QWidget* parent = nullptr);
  ~CRowListUI() override;

  // Selects `row` (-1: none) without reporting it.
  void SelectRow(int row);
  // Reports "killfocus" from `control` (a child of a row) when it loses the focus or on Enter.
  void WatchFocus(QWidget* control);
  // The row `child` belongs to; -1 when none.
  int RowOf(const QWidget* child) const;
  // Scrolls so that the selected row is in view.
  void ShowSelected();

 signals:
  void notify(const QString& type, qint64 value, qint64 detail);
  void notifyFrom(QWidget* sender, const QString& type, qint64 value, qint64 detail);

 private:
  bool quiet_ = false;
};

}  // namespace tavlin::ui
