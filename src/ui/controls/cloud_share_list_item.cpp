/*
 * Adds a hover frame to a shared-list row. After the base row is painted, a 1-pixel outline in the
 * frame colour is drawn around an unselected row that is hot. Two attributes set the frame colour
 * and the hot image, and all other attributes go to ListElementBase.
 */
#include "ui/controls/cloud_share_list_item.h"

#include <QPainter>

#include "ui/controls/skin_colour.h"
#include "ui/controls/skin_palette.h"

namespace tavlin::ui {

CCloudShareListItemUI::CCloudShareListItemUI(QWidget* parent)
    : ListElementBase(parent), frameColour_(palette::kAccent) {}

QString CCloudShareListItemUI::GetClass() const { return QStringLiteral("CloudShareListItemUI"); }

bool CCloudShareListItemUI::SetAttribute(const QString& name, const QString& value) {
  const QString key = name.toLower();
  if (key == QLatin1String("hotbordercolor")) {
    // An unparseable colour keeps the current frame colour.
    if (const auto colour = ParseSkinColour(value)) frameColour_ = *colour;
    return true;
  }
  if (key == QLatin1String("hotimage")) {
    hotImage_ = value;
    return true;
  }
  return ListElementBase::SetAttribute(name, value);
}

void CCloudShareListItemUI::PaintRow(QPainter& painter) {
  ListElementBase::PaintRow(painter);
  // The hot image is only tested for emptiness here; selected rows and rows that are not hot get
  // no frame.
  if (IsSelected() || !IsHot() || hotImage_.isEmpty()) return;
  painter.setPen(QPen(QColor::fromRgba(frameColour_), 1.0));
  painter.setBrush(Qt::NoBrush);
  // The rectangle is one pixel smaller than the widget so the 1-pixel pen's right and bottom edges
  // fall inside it.
  painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
}

}  // namespace tavlin::ui
