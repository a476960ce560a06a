#include "app/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "app/about_wnd.h"
#include "app/main_wnd.h"
#include "app/message_box.h"

namespace tavlin::app {

namespace {
constexpr int kSettleMs = 600;

void Save(QWidget& window, const QString& folder, const QString& file) {
  const QString path = QDir(folder).filePath(file);
  if (!window.grab().save(path))
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
  else
    std::printf("%s\n", qPrintable(path));
}

void TakeAll(CMainWnd& window, const QString& folder) {
  Save(window, folder, QStringLiteral("main.png"));

  CAboutWnd about(&window);
  about.SetVersionLine();
  about.show();
  QApplication::processEvents();
  Save(about, folder, QStringLiteral("about.png"));
  about.close();

  CMsgWnd box(&window);
  box.SetMessage(QStringLiteral("message_text_22"), true);
  box.SetButtons(1);
  box.show();
  QApplication::processEvents();
  Save(box, folder, QStringLiteral("message.png"));
  box.close();
  QCoreApplication::exit(0);
}
}  // namespace

void ScheduleScreenshots(CMainWnd& window, const QString& folder) {
  QDir().mkpath(folder);
  QTimer::singleShot(kSettleMs, &window, [&window, folder] { TakeAll(window, folder); });
}

}  // namespace tavlin::app
