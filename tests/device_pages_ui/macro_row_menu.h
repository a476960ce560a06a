// The user double-clicks an event row of the macro editor and chooses an item of the menu it opens.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include "macros/ui/macro_control.h"
#include "macros/ui/macro_event_list.h"

namespace tavlin::devices {

// The event list's rows as the user sees them.
inline QModelIndex RowIndex(macros::CMacroEventListUI* rows, int row) { return rows->model()->index(row, 0); }

// The user scrolls row `row` into view (the list lays its rows out first, as it does before drawing).
inline void ScrollToRow(macros::CMacroEventListUI* rows, int row) {
  rows->doItemsLayout();
  rows->scrollTo(RowIndex(rows, row));
}

// The double click lands on the row's name, at its left end.
inline void DoubleClickRow(macros::CMacroEventListUI* rows, int row) {
  const QRect shown = rows->visualRect(RowIndex(rows, row));
  const QPoint at(shown.left() + 15, shown.center().y());
  for (const QEvent::Type type :
       {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    QMouseEvent click(type, at, rows->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rows->viewport(), &click);
  }
}

inline void ChooseFromRowMenu(macros::CMacroControlUI* editor, macros::CMacroEventListUI* rows, int row,
                              const char* item) {
  ASSERT_LT(row, rows->count());
  ScrollToRow(rows, row);
  DoubleClickRow(rows, row);
  QMenu* menu = editor->RowMenu();
  ASSERT_NE(menu, nullptr) << "no menu for row " << row;
  auto* action = menu->findChild<QAction*>(QLatin1String(item));
  ASSERT_NE(action, nullptr) << item;
  action->trigger();
}

}  // namespace tavlin::devices
