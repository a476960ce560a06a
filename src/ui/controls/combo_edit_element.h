#pragma once
// A macro-style row: two texts and a delay edit ("text1", "text2", "delay_edit"). Return on the
// row activates it and also reports "return".

#include "ui/controls/list_element_base.h"

class QLabel;
class QLineEdit;

namespace tavlin::ui {

class CComboEditContainerElementUI : public ListElementBase {
  Q_OBJECT

 public:
  explicit CComboEditContainerElementUI(QWidget* parent = nullptr);

  QString GetClass() const override;
  // "normalimage", "hotimage" and "selectedimage" are taken and ignored; the row paints its
  // states itself.
  bool SetAttribute(const QString& name, const QString& value) override;

  QLabel* Text1() const { return text1_; }
  QLabel* Text2() const { return text2_; }
  QLineEdit* DelayEdit() const { return delayEdit_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildContent();

  QLabel* text1_ = nullptr;
  QLabel* text2_ = nullptr;
  QLineEdit* delayEdit_ = nullptr;
};

}  // namespace tavlin::ui
