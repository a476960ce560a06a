/*
 * Keeps the process-wide scale and the unscaled skin style sheet, and sets the application's style
 * sheet to that sheet with its pixel lengths scaled. Both setters store into one shared state and
 * call Apply. SetScaleForAllWindows reapplies only when the scale really changes.
 */
#include "ui/scale.h"

#include <QApplication>
#include <QScreen>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace tavlin::ui {

namespace {
constexpr std::array<int, 7> kAcceptedScales{48, 72, 96, 120, 144, 168, 192};

struct ScaleState {
  QString baseStyleSheet;
  int scale = kBaseScale;
};
ScaleState& State() {
  static ScaleState state;
  return state;
}
void Apply() {
  // Before the application exists only the state is stored; the next change applies it.
  if (qApp) qApp->setStyleSheet(ScaleStyleSheet(State().baseStyleSheet, State().scale));
}
}  // namespace

bool IsAcceptedScale(int scale) {
  return std::find(kAcceptedScales.begin(), kAcceptedScales.end(), scale) != kAcceptedScales.end();
}

// 1920 by 1080 gives 144, while 1366 by 768 gives 96; both sides must exceed their limits.
int FitScale(QSize monitor) { return monitor.width() > 1500 && monitor.height() > 960 ? 144 : 96; }

int FitScale(const QScreen* screen) { return screen ? FitScale(screen->size()) : kBaseScale; }

QString ScaleStyleSheet(const QString& styleSheet, int scale) {
  if (scale == kBaseScale) return styleSheet;
  static const QRegularExpression length(QStringLiteral("(\\d+)px"));
  QString scaled;
  scaled.reserve(styleSheet.size());
  qsizetype last = 0;
  for (auto it = length.globalMatch(styleSheet); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    scaled += QStringView(styleSheet).mid(last, m.capturedStart() - last);
    const int px = m.captured(1).toInt();
    // Rounded to nearest: 12px at scale 120 gives (1440 + 48) / 96 = 15px.
    scaled += QString::number((px * scale + kBaseScale / 2) / kBaseScale) + QStringLiteral("px");
    last = m.capturedEnd();
  }
  scaled += QStringView(styleSheet).mid(last);
  return scaled;
}

void SetBaseStyleSheet(const QString& styleSheet) {
  State().baseStyleSheet = styleSheet;
  Apply();
}

void SetBaseStyleSheet(const QString& styleSheet, int scale) {
  if (IsAcceptedScale(scale)) State().scale = scale;
  SetBaseStyleSheet(styleSheet);
}

bool SetScaleForAllWindows(int scale) {
  if (!IsAcceptedScale(scale)) return false;
  if (scale == State().scale) return true;
  State().scale = scale;
  Apply();
  return true;
}

int ScaleOfAllWindows() { return State().scale; }

}  // namespace tavlin::ui
