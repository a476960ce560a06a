/*
 * Implements the main window. It fills in default services, builds the layout, owns the tray, the
 * audio capture and the game light effect, and relays device-list, sleep, tray and menu events.
 * Initialise hides the window until the device list's first pass, which either brings the window
 * forward or leaves it in the tray. Posted messages are queued onto the UI thread and dropped
 * while awake_ is false. Shutdown runs at most once, also from the destructor. It releases input
 * grabs, timers, workers, devices and the tray in that order.
 */
#include "app/main_wnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QSystemTrayIcon>

#include "app/about_wnd.h"
#include "app/desktop_settings.h"
#include "app/device_table_block.h"
#include "app/shell_tray.h"
#include "lighting/ui/colour_select_wnd.h"
#include "lighting/ui/music_wnd.h"
#include "macros/ui/input_grab.h"
#include "ui/controls.h"
#include "ui/file_dialogs.h"
#include "ui/message_box.h"
#include "ui/scale.h"
#include "ui/window_activation.h"
#include "ui/window_layout.h"
#include "update/ui/set_wnd.h"

namespace tavlin::app {

Q_LOGGING_CATEGORY(lcMainWnd, "tavlin.mainwnd", QtWarningMsg)

namespace {
constexpr int kBaseWidth = 1000;
constexpr int kBaseHeight = 640;

// Only empty services are replaced, so callers can inject their own timer, desktop settings opener
// or tray check.
CMainWnd::Services WithDefaults(CMainWnd::Services s) {
  if (!s.gameRestoreTimer) s.gameRestoreTimer = std::make_unique<QtOneShotTimer>();
  if (!s.openDesktopSettings) s.openDesktopSettings = OpenDesktopDeviceSettings;
  if (!s.trayAvailable) s.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  return s;
}
}  // namespace

// gameEffect_ is built from services_ after WithDefaults has filled in the timer. This relies on
// services_ being declared before gameEffect_, and devices must be non-null.
CMainWnd::CMainWnd(Services services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      services_(WithDefaults(std::move(services))),
      gameEffect_(*services_.devices, *services_.gameRestoreTimer) {
  setObjectName(QStringLiteral("MainWnd"));
  setWindowTitle(QStringLiteral("Corvanta"));
  setWindowIcon(ProgramIcon());
  resize(800, 572);
  // Defaults that need this window (its dpi_ or its secondary-window list) are set here rather
  // than in WithDefaults.
  if (!services_.ask) {
    services_.ask = [this](QWidget* owner, const QString& key, int buttons) {
      return ShowMessageBox(owner, QString(), key, dpi_, true, buttons);
    };
  }
  if (!services_.pickColour) {
    services_.pickColour = [this](QWidget* owner, quint32 colour) {
      return lighting::PickColour(owner, colour, dpi_,
                                  [this](QDialog* dialog) { AddSecondaryWindow(dialog); });
    };
  }
  if (!services_.sendStyleColour) {
    services_.sendStyleColour = [this](const std::array<int32_t, 10>& colour) {
      // Only indexes 0 to 2 of the ten values are sent. audio_ is created further down, so this
      // lambda must not run during construction.
      audio_->SendStyleColour(colour[0], colour[1], colour[2]);
    };
  }
  if (!services_.editAudioStyles) {
    services_.editAudioStyles = [this](QWidget* owner, lighting::AudioStylesDocument& styles) {
      return lighting::EditAudioStyles(owner, styles, services_.sendStyleColour,
                                       [this](lighting::MusicWnd* window) {
                                         // The music window is tracked for closing. Because the
                                         // window is the connection's context object, the
                                         // connection below ends when the window is destroyed.
                                         AddSecondaryWindow(window);
                                         // While it is open the window shows what is playing.
                                         connect(audio_.get(), &AudioCapture::spectrumFrame, window,
                                                 [window](const std::vector<int32_t>& values) {
                                                   window->ShowSpectrum(values);
                                                 });
                                       });
    };
  }
  if (!services_.choosePicture)
    services_.choosePicture = [](QWidget* owner) { return ChooseFileToOpen(owner, QStringLiteral("(*.png)")); };
  // The handler is set before the layout is installed, so notifications from the built controls
  // reach Notify.
  notifier_.SetHandler([this](const ui::Notification& n) { Notify(n); });
  root_ = ui::InstallWindowLayout(this, QStringLiteral("XML_MAIN"), &notifier_);
  // Recording and key capture read the products' own input where their nodes can be opened.
  macros::InputGrab::SetDeviceNodes([devices = services_.devices] { return devices->InputNodes(); });
  tray_ = std::make_unique<ShellTray>(*this);
  audio_ = std::make_unique<AudioCapture>(*services_.devices, [this] {
    ShowMessageBox(this, QString(), QStringLiteral("Record open failed!"), dpi_, false, 0);
  });

  // fitTimer_ fits the window once, 100 ms after Initialise starts it. profileTimer_ applies the
  // chosen profile, and each restart before it fires postpones it.
  fitTimer_.setSingleShot(true);
  connect(&fitTimer_, &QTimer::timeout, this, [this] { FitToMonitor(); });
  profileTimer_.setSingleShot(true);
  connect(&profileTimer_, &QTimer::timeout, this, [this] {
    if (ShellDevice* device = services_.devices->Current()) device->ApplyChosenProfile();
  });
}

// Shutdown guards itself with shutDown_, so after an explicit call this does nothing.
CMainWnd::~CMainWnd() { Shutdown(); }

QWidget* CMainWnd::Find(const QString& name) const { return ui::FindControl(root_, name); }

void CMainWnd::Initialise() {
  // A second windowinit returns here, because initialised_ is set only at the very end.
  if (initialised_) return;
  emit lightControlStateChanged(1, 1);
  if (applyLanguage) applyLanguage(-1);
  FollowBackground();
  // screenSize_ stays empty when there is no primary screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) screenSize_ = screen->size();
  audioStyles_.Load();
  // The colour of the loaded styles is sent once at start.
  if (services_.sendStyleColour) services_.sendStyleColour(lighting::StyleColourMessage(audioStyles_.Styles()));
  hide();
  // Runs once the list's first pass is done. Without startInTray_ it activates the window;
  // otherwise it only updates the no-device link and the hidden state.
  services_.devices->Start([this] {
    if (!startInTray_) return Activate();
    ShowNoDeviceLink();
    services_.devices->SetWindowHidden(true);
    if (!services_.trayAvailable()) showMinimized();  // without a tray it must stay reachable
  });
  // About 100 ms from now FitToMonitor sizes the window for its screen.
  fitTimer_.start(100);
  if (services_.runAudioCapture) audio_->Start(workers_);
  // A changed display (resolution, monitor plugged or unplugged) fits the window again.
  const auto watch = [this](QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { FitToMonitor(); });
  };
  for (QScreen* screen : QGuiApplication::screens()) watch(screen);
  // Screens added later get the same geometry watch as the screens hooked just above.
  connect(qApp, &QGuiApplication::screenAdded, this, watch);
  initialised_ = true;
}

void CMainWnd::ShowNoDeviceLink() {
  ui::SetVisible(Find(QStringLiteral("No_device_Link")), services_.devices->PresentCount() == 0);
}

void CMainWnd::BringToFront(const QString& activationToken) {
  // A window brought up before the fit timer fired is still fitted first.
  if (!fitted_) FitToMonitor();
  showNormal();
  raise();
  ui::ActivateWindow(*this, activationToken);
}

void CMainWnd::Activate(const QString& activationToken) {
  qCDebug(lcMainWnd) << "instance message";
  ShowNoDeviceLink();
  services_.devices->SetWindowHidden(false);
  BringToFront(activationToken);
  emit broughtToFront();
}

void CMainWnd::FitToMonitor() {
  // The window's own screen is preferred, so it scales for the monitor it is on; the primary
  // screen is only the fallback.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  int scale = ui::FitScale(screen);
  // An unaccepted scale is logged and replaced by the base scale, so dpi_ always holds an accepted
  // value.
  if (!ui::IsAcceptedScale(scale)) {
    qCDebug(lcMainWnd) << "MAIN_WND DPI SET ERROR" << scale;
    scale = ui::kBaseScale;
  }
  dpi_ = scale;
  ui::SetScaleForAllWindows(scale);
  // Integer arithmetic on the 1000 by 640 base: a scale of one and a half times kBaseScale gives
  // 1500 by 960.
  fittedSize_ = QSize(kBaseWidth * scale / ui::kBaseScale, kBaseHeight * scale / ui::kBaseScale);
  resize(fittedSize_);
  // Centres the window in the screen's available area, which leaves out panels and taskbars.
  if (screen) move(screen->availableGeometry().center() - rect().center());
  fitted_ = true;
}

bool CMainWnd::event(QEvent* event) {
  // The base handler runs first, so Qt's own processing of the layout request is done before the
  // sizes are compared.
  const bool handled = QWidget::event(event);
  // A page that asks for more room for a moment (a page arriving before its settings are shown) grows
  // the window; once the pages fit again the window returns to its own size. Only this program sizes the
  // window (it has no frame to drag), so nothing the user chose is undone.
  if (event->type() == QEvent::LayoutRequest && fitted_ && !isMaximized() && !isFullScreen()) {
    const QSize wanted = fittedSize_.expandedTo(minimumSizeHint());
    // The window shrinks only when it exceeds wanted in some direction. With fittedSize_ 1000x640
    // and a hint of 1100x600, wanted is 1100x640: a 1200x640 window goes back to 1100x640, while a
    // smaller window is left alone here.
    if (size() != wanted && (width() > wanted.width() || height() > wanted.height())) resize(wanted);
  }
  return handled;
}

// QPointer entries become null when their window is destroyed, so a gone window is never
// dereferenced.
void CMainWnd::AddSecondaryWindow(QWidget* window) { secondaryWindows_.emplace_back(window); }

void CMainWnd::CloseSecondaryWindows() {
  for (const QPointer<QWidget>& window : secondaryWindows_)
    if (window) window->close();
  // Entries whose window is already destroyed are removed. A window that was only asked to close
  // stays listed until it is deleted.
  std::erase_if(secondaryWindows_, [](const QPointer<QWidget>& w) { return w.isNull(); });
}

void CMainWnd::CloseToTray() {
  // Without a tray nothing could bring the window back, nor quit: closing it quits.
  if (!services_.trayAvailable()) return Exit();
  CloseSecondaryWindows();
  services_.devices->SetWindowHidden(true);
  hide();
}

void CMainWnd::closeEvent(QCloseEvent* event) {
  // Once Exit has set exiting_, the close is accepted and the window really closes.
  if (exiting_) return event->accept();
  event->ignore();
  if (services_.trayAvailable()) return CloseToTray();
  // Without a tray the desktop's close quits; Exit closes the window again once this close is over.
  QMetaObject::invokeMethod(this, [this] { Exit(); }, Qt::QueuedConnection);
}

void CMainWnd::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // While the system sleeps, focus changes are not passed to the devices.
  if (event->type() == QEvent::ActivationChange && awake_) services_.devices->SetFocusFlag(isActiveWindow());
}

void CMainWnd::SetLightControl(bool on) {
  // The choice is kept in lightControl_, so waking from sleep can restore it after sleep forced it
  // off.
  lightControl_ = on;
  ui::SetText(Find(QStringLiteral("control_light_status")),
              on ? QStringLiteral("control_light_on_text") : QStringLiteral("control_light_off_text"), true);
  ui::SetSelected(Find(QStringLiteral("control_light_status")), on, false);
  services_.devices->SetLightControl(on);
}

void CMainWnd::OnLightControlCommand(qint64 command, qint64 on) {
  // Only command 1 with on equal to 0 or 1 is accepted; anything else is ignored.
  if (command != 1 || (on != 0 && on != 1)) return;
  SetLightControl(on == 1);
}

void CMainWnd::OnGameEvent(qint64 kind, qint64 mode) {
  // While asleep, game events neither show lights nor start the restore timer.
  if (awake_) gameEffect_.OnGameEvent(kind, mode);
}

QByteArray CMainWnd::DeviceTableBlock() const {
  const std::vector<DeviceClassRow> rows = services_.devices->ClassRows();
  const app::DeviceTableBlock block = BuildDeviceTableBlock(rows);
  // QByteArray(data, size) copies the bytes, so the result outlives block.
  return QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
}

void CMainWnd::OnUpdateStatus(qint64 status, qint64 percent) {
  // The status is relayed by the signal even when no settings window is open.
  emit updateStatusRelayed(status, percent);
  if (setWnd_) setWnd_->OnUpdateStatus(status, percent);
}

void CMainWnd::OnPrepareForSleep(bool sleeping) {
  // awake_ false also blocks posted messages, tray toggles, menu choices and game events.
  awake_ = !sleeping;
  macros::InputGrab::SetSuspended(sleeping);
  // Sleep turns light control off on the devices without touching lightControl_, so waking hands
  // back the user's choice.
  services_.devices->SetLightControl(sleeping ? false : lightControl_);
  if (!sleeping) services_.devices->SystemResumed();
}

void CMainWnd::PostMessage(Message message, qint64 value, qint64 detail) {
  // Queued, so the message is handled later on the window's thread in posting order, even when
  // posted from another thread.
  QMetaObject::invokeMethod(
      this, [this, message, value, detail] { HandleMessage(message, value, detail); }, Qt::QueuedConnection);
}

void CMainWnd::SetMessageHandler(Message message, std::function<void(qint64, qint64)> handler) {
  // A later handler replaces the earlier one for the same message.
  messageHandlers_[message] = std::move(handler);
}

void CMainWnd::HandleMessage(Message message, qint64 value, qint64 detail) {
  // Checked when the message is handled, not when it is posted, so messages that arrive during
  // sleep are dropped.
  if (!awake_) return;
  // A plugged-in handler takes over the message entirely; the switch below only sees messages that
  // no handler claimed.
  if (const auto it = messageHandlers_.find(message); it != messageHandlers_.end() && it->second)
    return it->second(value, detail);
  switch (message) {
    case Message::kScaleChanged:
      qCDebug(lcMainWnd) << "window scale changed";
      break;
    case Message::kUpdateProgress:
      ui::SetVisible(Find(QStringLiteral("setting_progress")), true);
      break;
    case Message::kLanguageChosen:
      if (applyLanguage) applyLanguage(static_cast<int>(value));
      if (setWnd_) setWnd_->OnLanguageChanged();
      break;
    case Message::kOpenSettings:
      OpenSettingsWindow(true);
      break;
    case Message::kEverythingUpToDate:
      ui::SetBkImage(Find(QStringLiteral("setbtn")), QString());
      break;
    case Message::kDeviceArrived:
      // kDeviceArrived has no action of its own; without a plugged-in handler it is only logged.
      qCDebug(lcMainWnd) << "message" << static_cast<int>(message) << value << detail << "not handled";
      break;
  }
}

void CMainWnd::ToggleFromTray() {
  if (!awake_) return;
  ShowNoDeviceLink();
  // A minimised window counts as not shown, so a tray click restores it instead of hiding it.
  const bool wasShown = isVisible() && !isMinimized();
  CloseSecondaryWindows();
  if (wasShown) {
    hide();
    services_.devices->SetWindowHidden(true);
    return;
  }
  // The window is refitted each time the tray shows it.
  FitToMonitor();
  BringToFront(QString());
  services_.devices->SetWindowHidden(false);
}

void CMainWnd::OnMenuChoice(const QString& item) {
  if (!awake_) return;
  if (item == QLatin1String("exit")) return Exit();
  if (item == QLatin1String("about_menu")) return OpenAboutWindow();
  if (item == QLatin1String("setwnd_menu")) return OpenSettingsWindow(true);
  // Items this window does not know go to otherMenuChoice when it is set; otherwise they are
  // ignored.
  if (otherMenuChoice) otherMenuChoice(item);
}

void CMainWnd::OpenAboutWindow() {
  // While exec runs its nested loop, aboutWnd_ blocks a second About window.
  if (aboutWnd_) return;
  CAboutWnd about(this);
  about.SetVersionLine();
  // aboutWnd_ points at this stack object only until exec returns, when it is reset.
  aboutWnd_ = &about;
  AddSecondaryWindow(&about);
  about.exec();
  aboutWnd_ = nullptr;
}

void CMainWnd::Exit() {
  CloseSecondaryWindows();
  // exiting_ is set before close() so that closeEvent accepts the close instead of going to the
  // tray.
  exiting_ = true;
  close();
  emit exitRequested();
}

int CMainWnd::Shutdown() {
  // A second call returns 0 at once.
  if (shutDown_) return 0;
  shutDown_ = true;
  macros::InputGrab::ReleaseAll();  // a grab left behind would keep the user's keyboard
  // Clearing the node source drops its lambda, which holds the device list pointer that is
  // released below.
  macros::InputGrab::SetDeviceNodes({});
  hide();
  fitTimer_.stop();
  // A profile chosen just before the end is still put on the device and remembered.
  if (profileTimer_.isActive()) {
    profileTimer_.stop();
    if (ShellDevice* device = services_.devices->Current()) device->ApplyChosenProfile();
  }
  // This count of abandoned workers is what Shutdown returns. Workers stop before the device list
  // is released and the tray is destroyed.
  const int abandoned = workers_.StopAll();
  services_.devices->Release();
  tray_.reset();
  return abandoned;
}

void CMainWnd::SetTrayToolTip(const QString& text) {
  // After Shutdown the tray is gone and the text is dropped.
  if (tray_) tray_->SetToolTip(text);
}

QString CMainWnd::TrayToolTip() const { return tray_ ? tray_->ToolTip() : QString(); }

}  // namespace tavlin::app
