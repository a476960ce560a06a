#include "app/shell_app.h"

#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QSessionManager>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>
#include <cstdio>
#include <memory>
#include <string_view>

#include "app/device_backend.h"
#include "app/language_choice.h"
#include "app/light_pace_setting.h"
#include "app/main_wnd.h"
#include "app/product_notices.h"
#include "app/private_fonts.h"
#include "app/program_folder.h"
#include "app/program_skin.h"
#include "app/quit_signals.h"
#include "app/screenshots.h"
#include "app/shell_service.h"
#include "app/start_report.h"
#include "app/sleep_watcher.h"
#include "devices/device_class_table.h"
#include "devices/ui/device_list_ui.h"
#include "files/storage.h"
#include "sdk_server/ui/sdk_server_choice.h"
#include "headset/audio_library_choice.h"
#include "programs/ui/program_following.h"
#include "ui/desktop_notices.h"
#include "ui/window_activation.h"
#include "update/ui/update_info_list_item.h"
#include "version.h"

namespace tavlin::app {

namespace {
struct Options {
  bool simulate = false;
  QString scenarioFile;  // --simulate=FILE
  bool startInTray = false;
  int quitAfterMs = -1;
  QString screenshotFolder;
  std::optional<int> sdkServerPort;  // --sdk-server[=PORT]: the lighting-control server for this run
};

// --help and --version only print: they must work without a display.
void AvoidDisplayForInformationOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg == "--help" || arg == "-h" || arg == "--version" || arg == "-v")
      qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  }
}

Options ParseOptions() {
  // "--simulate=FILE" carries an optional value, which the parser cannot express: take it apart here.
  QStringList arguments = QApplication::arguments();
  QString scenarioFile;
  std::optional<int> sdkServerPort;
  for (QString& argument : arguments)
    if (argument.startsWith(QLatin1String("--simulate="))) {
      scenarioFile = argument.mid(11);
      argument = QStringLiteral("--simulate");
    } else if (const std::optional<int> port = sdk::SdkServerArgument(argument)) {
      sdkServerPort = port;
      argument = QStringLiteral("--sdk-server");
    }
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Tavlin: configuration centre for Corvanta gaming peripherals"));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption simulate(
      QStringLiteral("simulate"),
      QStringLiteral(
          "Run against simulated devices (--simulate=FILE: the products and memory FILE describes)."));
  const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                     QStringLiteral("Quit after <ms> milliseconds."), QStringLiteral("ms"));
  const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                      QStringLiteral("Write pictures of the windows to <folder> and quit."),
                                      QStringLiteral("folder"));
  const QCommandLineOption tray(QStringLiteral("tray"),
                                QStringLiteral("Start in the tray, without showing the window."));
  const QCommandLineOption sdkServer(
      QStringLiteral("sdk-server"),
      QStringLiteral("Let other lighting programs drive the devices for this run (OpenRGB SDK protocol on "
                     "127.0.0.1; --sdk-server=PORT: on PORT, else 6742)."));
  parser.addOptions({simulate, tray, quitAfter, screenshot, sdkServer});
  parser.process(arguments);
  Options options;
  options.simulate = parser.isSet(simulate);
  options.scenarioFile = scenarioFile;
  options.startInTray = parser.isSet(tray);
  if (parser.isSet(quitAfter)) options.quitAfterMs = parser.value(quitAfter).toInt();
  options.screenshotFolder = parser.value(screenshot);
  options.sdkServerPort = sdkServerPort;
  return options;
}

// The lighting-control server as the settings keep it, or switched on for this run by --sdk-server.
void StartSdkServer(devices::DeviceListUi& devices, std::optional<int> portForThisRun) {
  QSettings settings;
  sdk::ServerChoice choice = sdk::ReadServerChoice(settings);
  if (portForThisRun) {
    choice.enabled = true;
    choice.port = *portForThisRun;
  }
  devices.SetSdkServer(sdk::ServerOptionsOf(choice));
}

LanguagePlaces ShippedLanguagePlaces(const QString& shipped) {
  const QDir folder(shipped);
  return {folder.filePath(QStringLiteral("DefaultData/Language.config")),
          folder.filePath(QStringLiteral("Language")), QString()};
}

// Saves cut short by a crash or a kill leave temporary files beside the user's documents; the one running
// instance clears them away.
void RemoveStaleSaves() {
  const std::filesystem::path root = profiles::DataRoot();
  if (root.empty()) return;
  profiles::RemoveStaleTemporaries(root);
  for (const devices::DeviceClassRow& row : devices::kDeviceClassTable)
    profiles::RemoveStaleTemporaries(root / row.folderName);
}

}  // namespace

int RunProgram(int argc, char** argv) {
  AvoidDisplayForInformationOnly(argc, argv);
  // Taken before the window system starts, which may spend it: a second start hands it to the first.
  const QString activationToken = qEnvironmentVariable(ui::kActivationTokenVariable);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tavlin"));
  QApplication::setOrganizationName(QStringLiteral("Corvanta"));
  // Matches the installed menu entry, so that docks and Wayland compositors show its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("tavlin"));
  const std::string_view version = Version();
  QApplication::setApplicationVersion(
      QString::fromUtf8(version.data(), static_cast<qsizetype>(version.size())));
  QApplication::setQuitOnLastWindowClosed(false);
  const Options options = ParseOptions();
  const QString shipped = ShippedFilesFolder();

  PrivateFonts fonts;
  fonts.Load(QDir(shipped).filePath(QStringLiteral("Font")));

  ShellService service;
  if (ClaimSingleInstance(service, QDBusConnection::sessionBus(), activationToken) == InstanceRole::kSecond)
    return 0;
  // From here on a kill, Ctrl+C or the end of the session quits as the tray's "exit" does, so that
  // pending saves are written, the capture companion stopped and grabs released. A signal that comes
  // during start-up is handled once the event loop runs, when the window exists.
  CMainWnd* quitTarget = nullptr;
  QuitSignals quitSignals([&quitTarget](int) {
    if (quitTarget) quitTarget->Exit();
  });
  RemoveStaleSaves();

  update::RegisterUpdateControls();
  LoadProgramSkin(shipped);
  // The simulated products come with the headset's simulated audio chip.
  headset::ChooseAudioSide(options.simulate ? headset::AudioSide::Simulated : headset::AudioSide::Linux);
  std::unique_ptr<hid::HidBackend> backend = MakeDeviceBackend(options.simulate, options.scenarioFile);
  if (!backend) return 2;
  ApplyLightFrameSetting();
  devices::DeviceListUi devices(*backend);
  int abandoned = 0;
  {
    CMainWnd::Services services;
    services.devices = &devices;
    // Pictures of the windows leave the user's choices alone and always start in English.
    const bool pictures = !options.screenshotFolder.isEmpty();
    QTemporaryDir scratch;
    if (!pictures) services.skinIniFile = QFile::decodeName((profiles::DataRoot() / "main.ini").c_str());
    LanguagePlaces places = ShippedLanguagePlaces(shipped);
    if (pictures) places.settingsFile = scratch.filePath(QStringLiteral("settings.ini"));
    LanguageChoice language(places, pictures ? QStringLiteral("en_US") : QLocale::system().name());
    // The sound-capture companion runs for the audio light modes (not while drawing pictures).
    services.runAudioCapture = !pictures;
    CMainWnd window(std::move(services));
    window.applyLanguage = [&language](int index) {
      language.Apply(index < 0 ? language.SavedIndex() : index);
    };
    window.languageIndex = [&language] { return language.Current(); };
    devices.AttachWindow(window.Root(), [&window](QWidget* page) { window.Notifier().Attach(page); });
    StartSdkServer(devices, options.sdkServerPort);
    service.SetWindow(&window);
    // The battery's news and the tray's tooltip.
    ui::DesktopNotices desktopNotices;
    ProductNotices notices(devices, desktopNotices, [&window](const QString& tip) { window.SetTrayToolTip(tip); });
    devices.AddPageCreated([&notices](tavlin::devices::CTessaroUSBDevicePage& page) { notices.Watch(page); });
    // The products follow the program in front: seen on the X server or a wlroots compositor, GameMode's
    // games, or told over the session bus.
    programs::ui::ProgramFollowing following(devices);
    following.switchedForProgram = [&notices](tavlin::devices::CTessaroUSBDevicePage& page, const std::string& profile) {
      notices.ProgramSwitched(page, QString::fromStdString(profile));
    };
    following.StartX11();
    following.StartWayland();
    following.StartGameMode();
    service.SetProgramActivation([&following](const QString& appId) { following.ActivateProgram(appId); });
    SleepWatcher sleep([&window](bool sleeping) { window.OnPrepareForSleep(sleeping); });
    QObject::connect(
        &window, &CMainWnd::exitRequested, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    quitTarget = &window;
#if QT_CONFIG(sessionmanager)
    // Logging out: the window would otherwise refuse to close (it goes to the tray) and hold the
    // logout up.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.Exit(); });
#endif
    ReportStart(window);
    window.SetStartInTray(options.startInTray);
    window.Notifier().Send(QStringLiteral("windowinit"), window.Root());
    if (!options.screenshotFolder.isEmpty()) ScheduleScreenshots(window, options.screenshotFolder);
    if (options.quitAfterMs >= 0)
      QTimer::singleShot(options.quitAfterMs, &app, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    quitTarget = nullptr;
    service.SetProgramActivation({});
    following.Stop();
    abandoned = window.Shutdown();
    service.SetWindow(nullptr);
  }
  fonts.Unload();
  if (abandoned > 0) {
    // A worker that did not stop must not keep the process alive or run during teardown.
    std::fflush(nullptr);
    _exit(0);
  }
  return 0;
}

}  // namespace tavlin::app
