#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

// The tests of the start run on an offscreen screen as large as a common desktop's (1920x1080), on which
// the window takes the scale 144, not the skin's own 96.
int main(int argc, char** argv) {
  QTemporaryDir folder;
  const QString screens = folder.filePath(QStringLiteral("screens.json"));
  QFile config(screens);
  if (!folder.isValid() || !config.open(QIODevice::WriteOnly)) return 2;
  config.write(R"({ "screens": [ { "name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0 } ] })");
  config.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toUtf8());
  // Profiles the devices save go to a folder of the run, never the user's.
  qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
