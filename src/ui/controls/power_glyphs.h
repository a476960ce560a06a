#pragma once
// The power display's pictures drawn by code, for skins that do not ship them: the battery in
// its charge states, the wireless mark and the phone types of a charging pad.

#include <QRectF>
#include <QString>

class QPainter;

namespace tavlin::ui {

// The inside of the battery drawn by PaintPowerGlyph for a picture filling `bounds`, where the
// level bar goes.
QRectF BatteryInterior(const QRectF& bounds);

// Draws the picture with base name `name` ("powering", "wuxian_logo", "Phone_type_iphone", ...).
// Returns false for a name it does not know.
bool PaintPowerGlyph(QPainter& painter, const QRectF& bounds, const QString& name);

}  // namespace tavlin::ui
