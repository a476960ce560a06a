#pragma once
// A row of a list that holds other controls. The owning list is the parent widget; rows are
// selected one at a time, or toggled with Ctrl when the list's "multipleselect" property is
// true. Activation (double click, Return) reports "itemactivate".

#include <QFrame>

#include "ui/controls/custom_control.h"

namespace tavlin::ui {

class ListElementBase : public QFrame, public CustomControl {
  Q_OBJECT

 public:
  explicit ListElementBase(QWidget* parent = nullptr);

  bool SetAttribute(const QString& name, const QString& value) override;

  bool IsSelected() const { return selected_; }
  // Selecting a row clears the other rows of its list unless `keepOthers`.
  void Select(bool selected, bool keepOthers = false);
  bool IsHot() const { return hot_; }
  void Activate();

  // Whether a context-menu request reports "menu" ("menu" layout attribute).
  void SetUsesContextMenu(bool uses) { usesContextMenu_ = uses; }
  bool UsesContextMenu() const { return usesContextMenu_; }

  // Position among the rows of its list.
  int Index() const;

 signals:
  void notify(const QString& type, qint64 value, qint64 detail);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

  // The row's background for its state; subclasses add to it.
  virtual void PaintRow(QPainter& painter);

 private:
  bool ListAllowsMultipleSelection() const;

  bool selected_ = false;
  bool hot_ = false;
  bool usesContextMenu_ = false;
};

}  // namespace tavlin::ui
