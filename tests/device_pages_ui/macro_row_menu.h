// The user double-clicks an event row of the macro editor and chooses an item of the menu it opens.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include "macros/ui/macro_control.h"
#include "ui/controls/row_list.h"

namespace tavlin::devices {

inline void ChooseFromRowMenu(macros::CMacroControlUI* editor, ui::CRowListUI* rows, int row, const char* item) {
  ASSERT_LT(row, rows->count());
  // The press lands on the row's name, which passes it on to the list as a real click would.
  QWidget* name = rows->itemWidget(rows->item(row))->findChild<QLabel*>();
  ASSERT_NE(name, nullptr);
  const QPoint at(5, name->height() / 2);
  for (const QEvent::Type type :
       {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    QMouseEvent click(type, at, name->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &click);
  }
  QMenu* menu = editor->RowMenu();
  ASSERT_NE(menu, nullptr) << "no menu for row " << row;
  auto* action = menu->findChild<QAction*>(QLatin1String(item));
  ASSERT_NE(action, nullptr) << item;
  action->trigger();
}

}  // namespace tavlin::devices
