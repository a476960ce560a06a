// A stand-in for the desktop's notification service on a private session bus: it owns
// org.freedesktop.Notifications, answers Notify as a real server does and writes each call's summary
// and body as one line to the file given as its argument. Prints "ready" once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

class Recorder : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  explicit Recorder(QString file) : file_(std::move(file)) {}

 public slots:
  uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
              const QStringList&, const QVariantMap&, int) {
    QFile out(file_);
    if (out.open(QIODevice::Append)) out.write((summary + QLatin1Char('|') + body + QLatin1Char('\n')).toUtf8());
    return ++count_;
  }
  QStringList GetCapabilities() { return {QStringLiteral("body")}; }

 private:
  QString file_;
  uint count_ = 0;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  Recorder recorder(QString::fromLocal8Bit(argv[1]));
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &recorder,
                          QDBusConnection::ExportAllSlots) ||
      !bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
    return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  return QCoreApplication::exec();
}

#include "notification_recorder.moc"
