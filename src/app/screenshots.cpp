#include "app/screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QStackedWidget>
#include <QTimer>
#include <cstdio>

#include "app/about_wnd.h"
#include "app/main_wnd.h"
#include "app/message_box.h"
#include "macros/ui/key_set_control.h"
#include "ui/controls.h"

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

// The mouse's keys tab with a key chosen: its first button set to wheel down, 3 steps.
void SaveMouseKeys(QWidget& window, QWidget* page, const QString& folder) {
  auto* tab = qobject_cast<QAbstractButton*>(ui::FindControl(page, QStringLiteral("key_Op_tab")));
  auto* keys = ui::FindControlAs<macros::CKeySetControlUI>(page, QStringLiteral("KeySetControlItem"));
  if (!tab || !keys) return;
  tab->click();
  keys->SetKeyRecords({0, 0x12, 0x23, 0xFD, 0}, {0, 0x10, 0x01, 0, 0});
  QApplication::processEvents();
  Save(window, folder, QStringLiteral("mousedevice_keys.png"));
  keys->HideKeyLayout();
}

// Each listed product's page in turn, named after the page ("mousepaddevice.png" ...).
void SavePages(CMainWnd& window, const QString& folder) {
  auto* pages = qobject_cast<QStackedWidget*>(window.Find(QStringLiteral("device_switch")));
  QWidget* next = window.Find(QStringLiteral("device_select_next"));
  if (!pages || !next) return;
  QStringList taken;
  for (int step = 0; step < pages->count(); ++step) {
    window.Notify({QStringLiteral("click"), next, QStringLiteral("device_select_next")});
    QApplication::processEvents();
    const QString name = pages->currentWidget() ? pages->currentWidget()->objectName() : QString();
    if (name.isEmpty() || taken.contains(name) || pages->currentIndex() == 0) break;
    taken << name;
    // Let a few light ticks paint the page.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    Save(window, folder, name + QStringLiteral(".png"));
    if (name == QLatin1String("mousedevice")) SaveMouseKeys(window, pages->currentWidget(), folder);
  }
}

void TakeAll(CMainWnd& window, const QString& folder) {
  Save(window, folder, QStringLiteral("main.png"));
  SavePages(window, folder);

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
