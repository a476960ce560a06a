// Enter takes a typed value as leaving the field does, once: the notifications a page gets from a
// named edit and from an edit inside a row list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include "ui/controls/row_list.h"
#include "ui/notifier.h"

namespace tavlin::ui {
namespace {

void Leave(QWidget* edit) {
  QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
  QApplication::sendEvent(edit, &out);
}
void Enter(QWidget* edit) {
  QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
  QApplication::sendEvent(edit, &in);
}

class EnterTakesEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("value_edit"));
    capture = new QLineEdit(&window);
    capture->setObjectName(QStringLiteral("capture_edit"));
    capture->setReadOnly(true);
    rows = new CRowListUI(&window);
    rows->setObjectName(QStringLiteral("rows"));
    notifier.SetHandler([this](const Notification& n) {
      if (n.type != QLatin1String("killfocus")) return;
      const auto* field = qobject_cast<const QLineEdit*>(n.sender.data());
      taken.push_back(n.name + QLatin1Char('=') + (field ? field->text() : QString()));
    });
    notifier.Attach(&window);
    // Rows are made after the window attached its controls, as a page fills its list.
    rowEdit = new QLineEdit;
    rowEdit->setObjectName(QStringLiteral("row_edit"));
    rows->setItemWidget(new QListWidgetItem(rows), rowEdit);
    rows->WatchFocus(rowEdit);
  }

  QWidget window;
  Notifier notifier;
  QLineEdit* edit = nullptr;
  QLineEdit* capture = nullptr;
  CRowListUI* rows = nullptr;
  QLineEdit* rowEdit = nullptr;
  QStringList taken;
};

TEST_F(EnterTakesEdit, EnterTakesTheTypedValueAndLeavingAfterwardsDoesNotTakeItAgain) {
  for (QLineEdit* field : {edit, rowEdit}) {
    SCOPED_TRACE(field->objectName().toStdString());
    const QString name = field->objectName();
    taken.clear();
    Enter(field);
    QTest::keyClicks(field, QStringLiteral("1600"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(taken, QStringList{name + QStringLiteral("=1600")});
    Leave(field);  // nothing typed since Enter
    EXPECT_EQ(taken.size(), 1);

    // Typing again after Enter: the next Enter or leaving takes the new value, once.
    Enter(field);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Enter);  // the number pad's Enter
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("5"));
    Leave(field);
    EXPECT_EQ(taken.join(u' ').toStdString(),
              QStringList({name + QStringLiteral("=1600"), name + QStringLiteral("=160"), name + QStringLiteral("=1605")})
                  .join(u' ')
                  .toStdString());

    // Entering and leaving without Enter takes the value as before.
    Enter(field);
    Leave(field);
    EXPECT_EQ(taken.size(), 4);
  }
}

TEST_F(EnterTakesEdit, EnterInAReadOnlyFieldKeepsOnlyItsFocusMeaning) {
  Enter(capture);
  QTest::keyClick(capture, Qt::Key_Return);
  EXPECT_TRUE(taken.isEmpty());
  Leave(capture);
  EXPECT_EQ(taken, QStringList{QStringLiteral("capture_edit=")});
}

}  // namespace
}  // namespace tavlin::ui
