// The window is styled once: the skin's sheet is set on the application before the first widget, already
// at the scale of the screen, and nothing sets it again while the window starts with four products, fits
// itself to the screen and shows its first page (each time would restyle every widget).
#include <gtest/gtest.h>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/main_wnd.h"
#include "app/program_skin.h"
#include "devices/ui/device_list_ui.h"
#include "headset/audio_library_choice.h"
#include "sim/sim_backend.h"
#include "ui/scale.h"

namespace tavlin::app {
namespace {

constexpr int kWaitMs = 10000;

class StyleChanges : public QObject {
 public:
  explicit StyleChanges(QWidget* watched) { watched->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::StyleChange) ++count;
    return QObject::eventFilter(watched, event);
  }
};

TEST(Start, TheStyleSheetIsSetOnceAtTheScaleOfTheScreen) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1920, 1080));
  LoadProgramSkin(QStringLiteral(TAVLIN_BINARY_DIR "/bin"));
  EXPECT_EQ(ui::ScaleOfAllWindows(), 144);

  headset::ChooseAudioSide(headset::AudioSide::Simulated);
  sim::SimBackend backend;  // the simulator's four products
  devices::DeviceListUi list(backend);
  CMainWnd::Services services;
  services.devices = &list;
  services.trayAvailable = [] { return true; };
  CMainWnd window(std::move(services));
  StyleChanges changes(&window);
  list.AttachWindow(window.Root(), [&window](QWidget* page) { window.Notifier().Attach(page); });
  window.Notifier().Send(QStringLiteral("windowinit"), window.Root());
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isVisible() && list.PresentCount() == 4; }, kWaitMs));
  ASSERT_NE(list.Current(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.FitToMonitor();  // as its timer does once after the start
  window.repaint();

  EXPECT_EQ(changes.count, 0);
  EXPECT_EQ(window.Dpi(), 144);
  // Styled at that scale: the caption, 48 px and its 1 px border at 96, is 72 + 2 px.
  EXPECT_EQ(window.Find(QStringLiteral("caption"))->height(), 74);
  window.Shutdown();
}

}  // namespace
}  // namespace tavlin::app
