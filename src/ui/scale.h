#pragma once

#include <QSize>
#include <QString>

class QScreen;

namespace tavlin::ui {

// The window scale value, in dots per inch as the skin was drawn for 96.
inline constexpr int kBaseScale = 96;

bool IsAcceptedScale(int scale);  // 48, 72, 96, 120, 144, 168 or 192
// The scale that fits a window to a monitor of `monitor` pixels: 144 on monitors wider
// than 1500 and taller than 960 pixels, otherwise 96.
int FitScale(QSize monitor);
// The scale that fits a window to `screen`; 96 without one.
int FitScale(const QScreen* screen);

// The style sheet with every "<n>px" length scaled from 96 to `scale`.
QString ScaleStyleSheet(const QString& styleSheet, int scale);

// The scale of all toolkit windows: the application style sheet is the skin's sheet scaled
// to it. Setting a scale that is not accepted leaves it unchanged and returns false. The sheet is
// set on the application only when it or the scale changes: each time restyles every widget.
void SetBaseStyleSheet(const QString& styleSheet);
// The sheet and the scale at once (a scale that is not accepted leaves the scale as it is).
void SetBaseStyleSheet(const QString& styleSheet, int scale);
bool SetScaleForAllWindows(int scale);
int ScaleOfAllWindows();

}  // namespace tavlin::ui
