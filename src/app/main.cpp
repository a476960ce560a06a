#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QTimer>

#include "version.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("tavlin");
  QApplication::setApplicationVersion(QString::fromUtf8(tavlin::Version().data(),
                                                        static_cast<qsizetype>(tavlin::Version().size())));
  QCommandLineParser parser;
  parser.setApplicationDescription("Tavlin: configuration centre for Corvanta gaming peripherals");
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption simulate("simulate", "Run against simulated devices.");
  QCommandLineOption quitAfter("quit-after", "Quit after the given milliseconds.", "ms");
  parser.addOption(simulate);
  parser.addOption(quitAfter);
  parser.process(app);

  QLabel window("Tavlin — configuration centre for Corvanta peripherals.\nThe device pages are on their way.");
  window.setWindowTitle("Corvanta");
  window.setMargin(24);
  window.show();
  if (parser.isSet(quitAfter)) QTimer::singleShot(parser.value(quitAfter).toInt(), &app, &QApplication::quit);
  return QApplication::exec();
}
