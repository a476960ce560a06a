/*
 * Turns drawing texts into pictures on a painter. ParseImageText splits the text into file,
 * source, dest and fade. LoadSkinPixmap resolves the file against the skin root and caches the
 * decoded pixmap by its path. DrawImageText clips the source to the picture before drawing it
 * faded. The root is a single process-wide string, and changing it clears the whole pixmap cache
 * so that pictures from the old folder are not served.
 */
#include "ui/controls/skin_image.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <algorithm>

namespace tavlin::ui {
namespace {

// Created on first use; empty means the default folder under the program's directory.
QString& RootOverride() {
  static QString root;
  return root;
}

std::optional<QRect> ParseEdges(const QString& value) {
  const QStringList parts = value.split(QLatin1Char(','));
  if (parts.size() != 4) return std::nullopt;
  int edges[4] = {};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    edges[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
  }
  // Right and bottom must exceed left and top: "0,0,40,20" gives a 40x20 rectangle at the origin,
  // while a zero-width or reversed one is rejected.
  if (edges[2] <= edges[0] || edges[3] <= edges[1]) return std::nullopt;
  return QRect(QPoint(edges[0], edges[1]), QSize(edges[2] - edges[0], edges[3] - edges[1]));
}

// Maps the part of `source` that lies on the picture to the matching part of `target`, so a
// source rectangle that reaches past the picture never stretches what is there.
bool ClipToPicture(const QRect& picture, QRect& source, QRectF& target) {
  const QRect visible = source.intersected(picture);
  if (visible.isEmpty()) return false;
  // Target pixels per source pixel: a 40-wide source drawn 80 wide gives sx 2, so a source
  // starting 5 pixels left of the picture moves the target's left edge right by 10.
  const qreal sx = target.width() / source.width();
  const qreal sy = target.height() / source.height();
  target =
      QRectF(target.left() + (visible.left() - source.left()) * sx,
             target.top() + (visible.top() - source.top()) * sy, visible.width() * sx, visible.height() * sy);
  source = visible;
  return true;
}

}  // namespace

ImageText ParseImageText(const QString& text) {
  ImageText image;
  const QString trimmed = text.trimmed();
  // Without an '=' the whole trimmed text is the file name, shown whole, over the whole control,
  // at full opacity.
  if (!trimmed.contains(QLatin1Char('='))) {
    image.file = trimmed;
    return image;
  }
  static const QRegularExpression pair(QStringLiteral("(\\w+)\\s*=\\s*'([^']*)'"));
  for (auto it = pair.globalMatch(trimmed); it.hasNext();) {
    const auto match = it.next();
    const QString key = match.captured(1).toLower();
    const QString value = match.captured(2);
    if (key == QLatin1String("file")) {
      image.file = value;
    } else if (key == QLatin1String("source")) {
      image.source = ParseEdges(value);
    } else if (key == QLatin1String("dest")) {
      image.dest = ParseEdges(value);
    } else if (key == QLatin1String("fade")) {
      // A fade that is not a number reads as 0, which DrawImageText treats as nothing to draw.
      image.fade = std::clamp(value.toInt(), 0, 255);
    }
  }
  return image;
}

QString SkinImageRoot() {
  if (!RootOverride().isEmpty()) return RootOverride();
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("skin"));
}

void SetSkinImageRoot(const QString& folder) {
  RootOverride() = folder;
  QPixmapCache::clear();
}

QString ResolveSkinImagePath(const QString& file) {
  QString normalised = file;
  normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (QFileInfo(normalised).isAbsolute()) return normalised;
  return QDir(SkinImageRoot()).filePath(normalised);
}

QPixmap LoadSkinPixmap(const QString& file) {
  if (file.isEmpty()) return {};
  const QString path = ResolveSkinImagePath(file);
  QPixmap pixmap;
  if (QPixmapCache::find(path, &pixmap)) return pixmap;
  if (!pixmap.load(path)) return {};
  QPixmapCache::insert(path, pixmap);
  return pixmap;
}

bool DrawImageText(QPainter& painter, const QRect& target, const QString& text) {
  const ImageText image = ParseImageText(text);
  const QPixmap pixmap = LoadSkinPixmap(image.file);
  if (pixmap.isNull() || image.fade == 0) return false;
  QRect source = image.source.value_or(pixmap.rect());
  QRectF dest = image.dest ? QRectF(image.dest->translated(target.topLeft())) : QRectF(target);
  if (!ClipToPicture(pixmap.rect(), source, dest)) return false;
  painter.save();
  // This multiplies with the painter's current opacity, so fades compound: fade 128 on a painter
  // at 0.5 draws at about 0.25.
  painter.setOpacity(painter.opacity() * image.fade / 255.0);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(dest, pixmap, QRectF(source));
  painter.restore();
  return true;
}

QString ImageBaseName(const QString& text) { return QFileInfo(ParseImageText(text).file).completeBaseName(); }

}  // namespace tavlin::ui
