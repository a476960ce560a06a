#pragma once
// The spectrum view: 500 levels drawn as 1-pixel bars every 2 pixels, standing on the bottom
// edge, each level x height / 8192 high.

#include <QLabel>
#include <QRgb>
#include <array>
#include <cstdint>
#include <span>

#include "ui/controls/custom_control.h"

namespace tavlin::ui {

class CAudioRecordUI : public QLabel, public CustomControl {
  Q_OBJECT

 public:
  static constexpr int kLevelCount = 500;
  static constexpr int kFullScale = 8192;

  explicit CAudioRecordUI(QWidget* parent = nullptr);

  QString GetClass() const override;
  // "barcolor": the bars' colour (black unless set).
  bool SetAttribute(const QString& name, const QString& value) override;

  const std::array<int, kLevelCount>& Levels() const { return levels_; }
  void SetLevel(int index, int level);
  // Every level at once from `levels` (levels past its end become 0), repainted once.
  void SetLevels(std::span<const int32_t> levels);

  // Height in pixels of a bar for `level` in a view `viewHeight` pixels high.
  static int BarHeight(int level, int viewHeight);

 signals:
  void notify(const QString& type, qint64 value, qint64 detail);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<int, kLevelCount> levels_{};
  QRgb barColour_ = 0xFF000000;
};

}  // namespace tavlin::ui
