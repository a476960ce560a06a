/*
 * Reads the frames-per-second setting and applies it, or the default when the stored value is not
 * a number.
 */
#include "app/light_pace_setting.h"

#include <QSettings>

#include "lighting/frame_pace.h"

namespace tavlin::app {

void ApplyLightFrameSetting() {
  bool number = false;
  const int value = QSettings().value(QLatin1String(kLightFramesSetting)).toInt(&number);
  lighting::SetFramesPerSecond(number ? value : lighting::kDefaultFramesPerSecond);
}

}  // namespace tavlin::app
