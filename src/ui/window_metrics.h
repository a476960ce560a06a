#pragma once
// What a page or dialog may ask of the window it is shown in: the scale its layouts were built for and
// the screen it is on. The main window provides it; a widget outside it gets the defaults.

#include <QSize>
#include <QWidget>

namespace tavlin::ui {

class WindowMetrics {
 public:
  virtual ~WindowMetrics() = default;
  virtual int Dpi() const = 0;
  // Invalid while the window does not know its screen yet.
  virtual QSize ScreenSize() const = 0;
};

inline constexpr int kDefaultDpi = 96;

// The metrics of the window `widget` is in, or nullptr.
inline const WindowMetrics* MetricsOf(const QWidget* widget) {
  return widget ? dynamic_cast<const WindowMetrics*>(widget->window()) : nullptr;
}

}  // namespace tavlin::ui
