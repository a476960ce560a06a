#pragma once
// A chart of labelled values, as a pie (the first view) or as a histogram of pillars standing
// on a shadow picture, with an optional band of labels below.

#include <QVector>
#include <QWidget>

#include "ui/controls/custom_control.h"

namespace tavlin::ui {

struct ChartValue {
  QString label;
  double value = 0;
};

class CChartViewUI : public QWidget, public CustomControl {
  Q_OBJECT

 public:
  enum class View { Pie, Histogram };
  static constexpr int kTextBandHeight = 25;

  explicit CChartViewUI(QWidget* parent = nullptr);

  QString GetClass() const override;
  // "view" ("pie" or "histpgram"), "shadowimage", "shadowimageheight", "pillarimage",
  // "pillarimagewidth", "showtext", "showhtml", "font".
  bool SetAttribute(const QString& name, const QString& value) override;

  void SetValues(QVector<ChartValue> values);
  const QVector<ChartValue>& Values() const { return values_; }

  View CurrentView() const { return view_; }
  const QString& ShadowImage() const { return shadowImage_; }
  int ShadowImageHeight() const { return shadowHeight_; }
  const QString& PillarImage() const { return pillarImage_; }
  int PillarImageWidth() const { return pillarWidth_; }
  bool ShowsText() const { return showText_; }
  bool ShowsMarkup() const { return showMarkup_; }
  int FontIndex() const { return fontIndex_; }

 signals:
  void notify(const QString& type, qint64 value, qint64 detail);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintPie(QPainter& painter);
  void PaintHistogram(QPainter& painter);
  void PaintLabel(QPainter& painter, const QRect& box, const QString& label);
  double Total() const;

  QVector<ChartValue> values_;
  View view_ = View::Pie;
  QString shadowImage_;
  int shadowHeight_ = 0;
  QString pillarImage_;
  int pillarWidth_ = 0;
  bool showText_ = true;
  bool showMarkup_ = false;
  int fontIndex_ = -1;
};

}  // namespace tavlin::ui
