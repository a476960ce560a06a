// The battery's news reach a notification server on the test's private session bus (a stand-in that
// records each Notify call), while the simulated wireless mouse's battery is walked down and up, out of
// reach in between: exactly the expected notices, none while the mouse is out of reach, and the tray's
// tooltip shows the battery.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/notice_choices.h"
#include "app/product_notices.h"
#include "program_run.h"

namespace tavlin::app {
namespace {

using sim::Product;

// The mouse through its receiver, the others on their cables.
sim::Scenario MouseThroughItsReceiver() {
  sim::Scenario scenario = journeys::EveryProductOnItsCable();
  for (sim::ProductScenario& product : scenario.products)
    if (product.product == Product::Mouse) {
      product.cable = false;
      product.receiver = true;
    }
  return scenario;
}

struct Step {
  int level;
  uint8_t charge;  // 0 full, 1 charging, 2 on battery
  bool reachable;
};

TEST(BatteryNotices, WalkedDownAndUpWithTheMouseOutOfReachInBetween) {
  QTemporaryDir folder;
  const QString log = folder.filePath(QStringLiteral("notices.log"));
  QProcess server;
  server.start(QStringLiteral(NOTIFICATION_RECORDER), {log});
  ASSERT_TRUE(server.waitForReadyRead(20000));
  ASSERT_EQ(server.readLine().trimmed(), QByteArray("ready"));

  journeys::UserData data;
  const QString settings = data.SettingsFile();
  journeys::ProgramRun run(data, MouseThroughItsReceiver());
  ui::DesktopNotices desktop;
  QString tooltip;
  ProductNotices notices(run.Devices(), desktop, [&tooltip](const QString& tip) { tooltip = tip; }, settings);
  run.Devices().AddPageCreated([&notices](devices::CTessaroUSBDevicePage& page) { notices.Watch(page); });
  ASSERT_TRUE(run.Open());
  devices::CTessaroUSBDevicePage* mouse = run.Page(Product::Mouse);
  ASSERT_NE(mouse, nullptr);
  // The window is hidden, as in the tray: the battery is read all the same.
  run.Devices().SetWindowHidden(true);

  const Step walk[] = {
      {40, 2, true}, {16, 2, true}, {15, 2, true}, {14, 2, true},  // low, once
      {9, 2, false}, {3, 2, false},                 // out of reach: nothing read, nothing told
      {4, 2, true},                                 // very low
      {50, 1, true}, {100, 1, true}, {100, 0, true},  // charged
      {100, 0, true},
  };
  sim::SimDevice& sim = run.Device(Product::Mouse);
  for (const Step& step : walk) {
    sim.SetOnline(step.reachable);
    sim.SetPower(static_cast<uint8_t>(step.level), step.charge);
    mouse->Driver().PollPower();  // the poll its schedule runs every few seconds
  }
  // The last call goes through the same bus after every earlier one: once it is recorded, all are.
  desktop.Show(QStringLiteral("end"), QString());
  QStringList lines;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QFile file(log);
        lines = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                               : QStringList();
        return !lines.isEmpty() && lines.back().startsWith(QLatin1String("end|"));
      },
      20000));
  lines.removeLast();
  ASSERT_EQ(lines.size(), 3) << qPrintable(lines.join(QLatin1Char('\n')));
  EXPECT_TRUE(lines[0].contains(QLatin1String("battery low (15 %)"))) << qPrintable(lines[0]);
  EXPECT_TRUE(lines[1].contains(QLatin1String("battery very low (4 %)"))) << qPrintable(lines[1]);
  EXPECT_TRUE(lines[2].contains(QLatin1String("is charged"))) << qPrintable(lines[2]);
  EXPECT_TRUE(tooltip.contains(QLatin1String("battery 100 %"))) << qPrintable(tooltip);

  // Turned off in the settings: the next discharge tells nothing of it.
  SetNoticeWanted(NoticeKind::kBatteryLow, false, settings);
  for (const int level : {60, 12}) {
    sim.SetPower(static_cast<uint8_t>(level), 2);
    mouse->Driver().PollPower();
  }
  desktop.Show(QStringLiteral("end2"), QString());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) && file.readAll().trimmed().endsWith("end2|");
      },
      20000));
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().count('\n'), 5) << "a low battery was told though turned off";
  server.terminate();
  server.waitForFinished();
}

}  // namespace
}  // namespace tavlin::app
