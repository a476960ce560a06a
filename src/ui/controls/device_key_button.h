#pragma once
// One key or one light of a device picture: a button that shows the key's light in its colour
// and brightness, a marker when the key carries an assignment, and whether the select panel's
// rubber band picked it.

#include <QFont>
#include <QPixmap>
#include <QPushButton>
#include <QRgb>
#include <QTextLayout>
#include <memory>
#include <optional>

#include "ui/controls/custom_control.h"

namespace tavlin::ui {

// The colour a lit key shows: the key's colour (alpha ignored) scaled by brightness 0-255.
QRgb LitKeyColour(QRgb colour, int brightness);

class CDeviceKeyButtonUI : public QPushButton, public CustomControl {
  Q_OBJECT

 public:
  static constexpr QRgb kInitialColour = 0x000000FF;
  static constexpr int kInitialBrightness = 200;

  explicit CDeviceKeyButtonUI(QWidget* parent = nullptr);

  QString GetClass() const override;
  bool SetAttribute(const QString& name, const QString& value) override;

  // Stores the light; the page repaints when its tick is done. False when the key showed this already.
  bool SetKeyLight(QRgb colour, int brightness, bool lit);
  QRgb KeyColour() const { return colour_; }
  int KeyBrightness() const { return brightness_; }
  bool IsLit() const { return lit_; }

  // Repaints when the flag changes.
  void SetKeysetImageHidden(bool hidden);
  bool IsKeysetImageHidden() const { return keysetImageHidden_; }

  // What the parent shows behind the key, as a picture of the whole parent: a key given one paints it
  // first and is opaque, so a light change repaints the key alone, not its parent and every widget
  // under that. Only for a parent that is opaque under the whole key; an empty picture undoes it.
  void SetBackdrop(const QPixmap& picture);

  // The rubber band's choice; the panel repaints after a selection.
  void SetSelected(bool selected) { selected_ = selected; }
  bool IsSelected() const { return selected_; }

  const QString& LightImage() const { return lightImage_; }
  const QString& KeysetImage() const { return keysetImage_; }

 signals:
  void notify(const QString& type, qint64 value, qint64 detail);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QRectF CapRect() const;
  QRgb CapFill() const;
  const QPixmap& CapPicture() const;
  void PaintBackdrop(QPainter& painter) const;
  void PaintLight(QPainter& painter, const QRectF& cap) const;
  void PaintLabel(QPainter& painter, const QRectF& cap) const;
  void PaintKeysetMarker(QPainter& painter, const QRectF& cap) const;

  QString lightImage_;
  QString keysetImage_;
  bool lit_ = false;
  QRgb colour_ = kInitialColour;
  int brightness_ = kInitialBrightness;
  bool keysetImageHidden_ = true;
  bool selected_ = false;

  QPixmap backdrop_;

  // The bare key as last drawn, and what it was drawn for.
  struct CapLook {
    QRgb fill = 0;
    QRect place;
    qint64 backdrop = 0;
    qreal scale = 0;
    bool operator==(const CapLook&) const = default;
  };
  mutable CapLook capLook_;
  mutable QPixmap capPicture_;

  // Where the label is drawn and how: it changes only with the text, its short form, the key's size or
  // the font.
  struct LabelFit {
    QString text;
    QSizeF room;
    QFont base;
    QString label;  // empty: nothing readable fits, a dot stands for it
    QFont font;
    std::shared_ptr<QTextLayout> layout;  // shaped on first paint, in the painter's font
    QPointF at;
  };
  LabelFit& FitLabel(const QFont& base, const QSizeF& room) const;
  void LayOutLabel(LabelFit& fit, const QFont& font, const QRectF& cap) const;
  mutable std::optional<LabelFit> labelFit_;

  // The light picture in the last colour shown.
  mutable QPixmap tint_;
  mutable QRgb tintColour_ = 0;
  mutable qint64 tintSource_ = 0;
};

}  // namespace tavlin::ui
