#pragma once

// The list item's product pictures, drawn rather than loaded: keyboard, mouse, mouse pad and headset,
// each with a synchronised variant (a small link badge) shown while the item follows synchronised lighting.

#include <QColor>
#include <QPainter>
#include <QRectF>

#include "devices/device_class_table.h"

namespace tavlin::devices {

void DrawDeviceIcon(QPainter& painter, const QRectF& box, DeviceFamily family, bool synchronised,
                    const QColor& ink);

}  // namespace tavlin::devices
