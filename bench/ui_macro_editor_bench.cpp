// What choosing a long macro in the macro editor costs the UI thread: a macro of 4000 events (the most
// a recording makes) is chosen and the editor is drawn with it; the other macro of the list has one
// event, so every round shows the long one anew. Reported: the time per round (choosing and drawing),
// and the most the resident memory stood above what it was with the short macro shown
// ("rss_growth_MB"). Run offscreen
// from the build's bin folder (the skin and texts beside it):
//   build-release/bin/ui_macro_editor_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "macros/macro_event.h"
#include "macros/macro_list.h"
#include "macros/ui/macro_control.h"
#include "ui/controls/skin_image.h"
#include "ui/resource_index.h"
#include "ui/scale.h"
#include "ui/text_table.h"

namespace {

constexpr std::size_t kEvents = 4000;
constexpr int kLong = 0;
constexpr int kShort = 1;

QApplication& App() {
  static int argc = 1;
  static char name[] = "ui_macro_editor_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  static const bool loaded = [] {
    const QString bin = QCoreApplication::applicationDirPath();
    tavlin::ui::Skin().Load(bin + QStringLiteral("/skin"));
    tavlin::ui::SetSkinImageRoot(tavlin::ui::Skin().SkinFolder());
    tavlin::ui::Texts().Load(bin + QStringLiteral("/Language/lan_en.xml"));
    // The skin's style sheet, as the program sets it: the rows are drawn in their styles.
    QFile sheet(tavlin::ui::Skin().ResolveFile(QStringLiteral("style.qss")));
    if (sheet.open(QIODevice::ReadOnly)) tavlin::ui::SetBaseStyleSheet(QString::fromUtf8(sheet.readAll()));
    tavlin::macros::RegisterMacroPage();
    return true;
  }();
  (void)loaded;
  return app;
}

// Key presses and releases of the letters, 10 ms apart, as a recording makes them.
std::vector<tavlin::macros::MacroEvent> LongMacro() {
  std::vector<tavlin::macros::MacroEvent> events;
  for (std::size_t i = 0; i < kEvents; ++i)
    events.push_back({10, static_cast<uint8_t>(4 + (i / 2) % 26), i % 2 == 0, 10});
  return events;
}

double ResidentMegabytes() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  if (fields.size() < 2) return 0;
  return fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_ChooseLongMacro(benchmark::State& state) {
  App();
  QTemporaryDir folder;
  {
    tavlin::macros::MacroList list = tavlin::macros::MacroList::Load(folder.path().toStdString());
    list.Add();
    list.Add();
    list.SaveEvents(kLong, LongMacro());
    list.SaveEvents(kShort, std::vector<tavlin::macros::MacroEvent>{{1, 1, true, 10}});
  }
  tavlin::macros::CMacroControlUI editor;
  if (!editor.findChild<QListView*>(QStringLiteral("macro_action_list"))) {
    state.SkipWithError("no skin beside the bench: the editor has no event list");
    return;
  }
  editor.resize(1100, 640);
  editor.SetProductFolder(folder.path().toStdString());
  editor.show();
  QImage target(editor.size(), QImage::Format_ARGB32_Premultiplied);
  editor.SelectMacro(kShort);
  QApplication::processEvents();
  const double before = ResidentMegabytes();
  double growth = 0;
  for (auto _ : state) {
    editor.SelectMacro(kLong);
    QApplication::processEvents();  // what the view does once the rows are in
    QPainter painter(&target);
    editor.render(&painter);
    painter.end();
    state.PauseTiming();
    if (editor.Rows().size() != kEvents) state.SkipWithError("the long macro was not shown");
    growth = std::max(growth, ResidentMegabytes() - before);
    editor.SelectMacro(kShort);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rss_growth_MB"] = growth;
}
BENCHMARK(BM_ChooseLongMacro)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
