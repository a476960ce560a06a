// What one light tick costs the UI thread on the keyboard picture: 170 key buttons on a select
// panel get a new colour and the panel is painted. Run offscreen:
//   build/bin/ui_key_lights_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <vector>

#include "ui/controls/device_key_button.h"
#include "ui/controls/device_power.h"
#include "ui/controls/select_panel.h"

namespace {

// At 22 a row, 170 keys make 7 full rows and 16 keys in an eighth row, so the panel below gets
// kKeys / kColumns + 1 = 8 rows.
constexpr int kKeys = 170;
constexpr int kColumns = 22;

// argc and argv are static because QApplication must not outlive them. The offscreen platform is
// set before the first construction, and only when the environment names none. Later calls return
// the same application.
QApplication& App() {
  static int argc = 1;
  static char name[] = "ui_key_lights_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

struct KeyboardPicture {
  KeyboardPicture() {
    // A 44-pixel pitch holds the 40-pixel buttons with 4-pixel gaps and a 5-pixel margin on each
    // side: 22 × 44 + 10 = 978 by 8 × 44 + 10 = 362.
    panel.resize(kColumns * 44 + 10, (kKeys / kColumns + 1) * 44 + 10);
    for (int i = 0; i < kKeys; ++i) {
      // Each button is a child of the panel, so Qt deletes it with the panel. The vector holds
      // pointers it does not own.
      auto* key = new tavlin::ui::CDeviceKeyButtonUI(&panel);
      key->setGeometry(5 + (i % kColumns) * 44, 5 + (i / kColumns) * 44, 40, 40);
      key->setText(QString::number(i));
      keys.push_back(key);
    }
  }
  tavlin::ui::CSelectPanelUI panel;
  std::vector<tavlin::ui::CDeviceKeyButtonUI*> keys;
};

void BM_LightTickPaint(benchmark::State& state) {
  App();
  KeyboardPicture picture;
  QImage target(picture.panel.size(), QImage::Format_ARGB32_Premultiplied);
  unsigned tick = 0;
  for (auto _ : state) {
    for (int i = 0; i < kKeys; ++i) {
      // The colour depends on tick, so each key gets a different colour on every iteration. The &
      // 0xFF keeps each channel in 0..255.
      const QRgb colour = qRgb((i * 7 + tick) & 0xFF, (i * 3 + tick * 2) & 0xFF, 0x80);
      picture.keys[static_cast<std::size_t>(i)]->SetKeyLight(colour, 200, true);
    }
    // The painter is built inside the loop, so it ends on the image when the iteration closes,
    // before the next render begins.
    QPainter painter(&target);
    picture.panel.render(&painter);
    ++tick;
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_LightTickPaint)->Unit(benchmark::kMillisecond);

void BM_PowerStatus(benchmark::State& state) {
  App();
  tavlin::ui::CMpDevicePowerUI display;
  display.SetDeviceKind(2, 0);
  std::array<std::uint8_t, 6> record{80, 1, 0, 1, 0, 0};
  for (auto _ : state) {
    // The first byte steps through 0..100 and wraps (100 becomes 0). The fourth byte flips on
    // every call, so no two calls in a row show the same record.
    record[0] = static_cast<std::uint8_t>((record[0] + 1) % 101);
    record[3] ^= 1;
    display.ShowStatus(record.data(), record.size());
  }
}
BENCHMARK(BM_PowerStatus)->Unit(benchmark::kMicrosecond);

}  // namespace
