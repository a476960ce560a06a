#pragma once
// Pictures as the layouts name them. A drawing text is either a bare file name or a list of
// key='value' pairs: file='power/power.png' source='0,0,40,20' dest='2,2,38,18' fade='128'.
// source and dest are edges (left, top, right, bottom), right and bottom exclusive; dest is
// relative to the control. A file name is relative to the skin folder unless it is absolute.

#include <QPixmap>
#include <QRect>
#include <QString>
#include <optional>

class QPainter;

namespace tavlin::ui {

struct ImageText {
  QString file;
  std::optional<QRect> source;  // part of the picture to show; the whole picture when absent
  std::optional<QRect> dest;    // where inside the control; the whole control when absent
  int fade = 255;               // opacity 0-255
};

ImageText ParseImageText(const QString& text);

// The folder relative picture names are found in: "<program folder>/skin" unless set.
QString SkinImageRoot();
void SetSkinImageRoot(const QString& folder);

QString ResolveSkinImagePath(const QString& file);

// The picture, cached; a null pixmap when the file is missing or cannot be decoded.
QPixmap LoadSkinPixmap(const QString& file);

// Draws the drawing text into target. Returns false when there was nothing to draw.
bool DrawImageText(QPainter& painter, const QRect& target, const QString& text);

// The base name of the picture in a drawing text ("power/powering.png" -> "powering").
QString ImageBaseName(const QString& text);

}  // namespace tavlin::ui
