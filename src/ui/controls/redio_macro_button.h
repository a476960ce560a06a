#pragma once
// The macro page's record button: a plain button that keeps its "redioimage" attribute.

#include <QPushButton>

#include "ui/controls/custom_control.h"

namespace tavlin::ui {

class CRedioMacroButtonUI : public QPushButton, public CustomControl {
  Q_OBJECT

 public:
  explicit CRedioMacroButtonUI(QWidget* parent = nullptr);

  QString GetClass() const override;
  bool SetAttribute(const QString& name, const QString& value) override;

  const QString& RecordImage() const { return recordImage_; }

 signals:
  void notify(const QString& type, qint64 value, qint64 detail);

 protected:
  bool event(QEvent* event) override;

 private:
  QString recordImage_;
};

}  // namespace tavlin::ui
