#pragma once
// The level bar inside the drawn battery. Its value is the empty part (100 - level), as the
// power display sets it; the filled part is what it paints.

#include <QProgressBar>

namespace tavlin::ui {

class BatteryLevelBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit BatteryLevelBar(QWidget* parent = nullptr);

  // The battery level shown: 0-100.
  int Level() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavlin::ui
