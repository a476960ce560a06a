#pragma once

#include <QByteArray>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/audio_capture.h"
#include "app/game_light_effect.h"
#include "app/route_table.h"
#include "app/worker_slots.h"
#include "lighting/audio_styles_document.h"
#include "ui/device_list.h"
#include "ui/notifier.h"
#include "ui/one_shot_timer.h"
#include "ui/window_metrics.h"
#include "update/update_worker.h"

namespace tavlin::update {
class CSetWnd;
}

namespace tavlin::app {

class ShellTray;

// The program's one top-level window, "Corvanta", built from "XML_MAIN". Every notification
// of its controls and pages arrives in Notify and is routed by the route table; messages
// from other programs (D-Bus), the tray, timers and power changes arrive here too.
class CMainWnd : public QWidget, public ui::WindowMetrics {
  Q_OBJECT
 public:
  struct Services {
    DeviceList* devices = nullptr;  // required
    // Asks the user to confirm the message of a language key; 1 when confirmed.
    std::function<unsigned(QWidget* owner, const QString& textKey, int buttons)> ask;
    // Opens the desktop's keyboard (0) or mouse (1) settings; false when nothing was opened.
    std::function<bool(int which)> openDesktopSettings;
    std::function<bool()> trayAvailable;
    std::unique_ptr<OneShotTimer> gameRestoreTimer;
    // Lets the user choose a colour in the palette dialog, starting from `colour`; nothing when
    // the dialog was closed or one is already open.
    std::function<std::optional<quint32>(QWidget* owner, quint32 colour)> pickColour;
    // Where and how the settings window asks for updates; the default reads TAVLIN_UPDATE_URL and
    // the user's setting.
    std::function<update::UpdateCheckConfig()> updateCheck;
    // Tells the capture companion the colour of the selected audio light style; nothing without one.
    std::function<void(const std::array<int32_t, 10>& colour)> sendStyleColour;
    // Opens the music window over the main window; the default is the real window.
    std::function<bool(QWidget* owner, lighting::AudioStylesDocument& styles)> editAudioStyles;
    // Where the chosen background is remembered ("main.ini"); empty: it is not.
    QString skinIniFile;
    // Lets the user choose a background picture of their own; nothing when cancelled.
    std::function<std::optional<QString>(QWidget* owner)> choosePicture;
    // Keep the sound-capture companion running for the audio light modes (the program does; window
    // tests leave it out unless they are about it).
    bool runAudioCapture = false;
  };

  explicit CMainWnd(Services services, QWidget* parent = nullptr);
  ~CMainWnd() override;

  QWidget* Root() const { return root_; }
  QWidget* Find(const QString& name) const;
  // The audio light styles the music window edits ("AudioFile.json").
  lighting::AudioStylesDocument& AudioStyleDocument() { return audioStyles_; }
  ui::Notifier& Notifier() { return notifier_; }
  void Notify(const ui::Notification& n);

  // Window initialisation ("windowinit"): the window stays hidden until the device list's
  // first pass, which brings it to the front.
  void Initialise();
  bool IsInitialised() const { return initialised_; }
  // The first discovery pass leaves the window in the tray (start at login).
  void SetStartInTray(bool inTray) { startInTray_ = inTray; }

  // Messages from other programs and from our own threads.
  // The instance message: show and bring to the front; `activationToken` is the one a second start was
  // launched with (see ui/window_activation.h).
  void Activate(const QString& activationToken = QString());
  void OnGameEvent(qint64 kind, qint64 mode);
  void OnLightControlCommand(qint64 command, qint64 on);
  QByteArray DeviceTableBlock() const;
  void OnUpdateStatus(qint64 status, qint64 percent);
  void OnPrepareForSleep(bool sleeping);
  // Messages of our own, handled later on the UI thread in arrival order, and not while the system
  // sleeps. Subsystems plug in handlers for the messages they own.
  enum class Message : int {
    kScaleChanged = 1224,
    kUpdateProgress = 3072,  // the settings button shows the update's progress
    kLanguageChosen = 3089,  // value: the language's index
    kDeviceArrived = 3090,   // value: the device type
    kOpenSettings = 3093,
    kEverythingUpToDate = 3094,  // the settings button loses its mark
  };
  void PostMessage(Message message, qint64 value = 0, qint64 detail = 0);
  void SetMessageHandler(Message message, std::function<void(qint64 value, qint64 detail)> handler);

  // Tray and menu.
  void ToggleFromTray();
  // The tray icon's tooltip ("Corvanta" and what the products have to say); empty without a tray.
  void SetTrayToolTip(const QString& text);
  QString TrayToolTip() const;
  void OnMenuChoice(const QString& item);
  void OpenAboutWindow();
  // The settings window, modal: centred, or at the main window's top right (its button).
  void OpenSettingsWindow(bool centred);
  update::CSetWnd* SettingsWindow() const;
  // The background frame under the skin button; it closes itself when the user clicks elsewhere.
  void OpenSkinFrame();
  QWidget* SkinFrame() const { return skinFrame_; }
  void Exit();

  void FitToMonitor();
  int Dpi() const override { return dpi_; }
  bool LightControl() const { return lightControl_; }
  bool Awake() const { return awake_; }
  QSize ScreenSize() const override { return screenSize_; }
  WorkerSlots& Workers() { return workers_; }
  // The audio-reactive lighting (the music window sends the style colour through it).
  AudioCapture& Audio() { return *audio_; }
  // Windows that close with the main window's caption close and exit (settings, palette ...).
  void AddSecondaryWindow(QWidget* window);
  void CloseSecondaryWindows();
  // Shutdown: stops the workers within their bound and releases the devices; returns the
  // number of abandoned workers.
  int Shutdown();

  // Handlers later windows plug in (macro editor menu, language change).
  std::function<void(const QString& item)> otherMenuChoice;
  std::function<void(int languageIndex)> applyLanguage;  // -1: the saved language
  std::function<int()> languageIndex;                    // the current language

 signals:
  void lightControlStateChanged(int kind, int on);
  void updateStatusRelayed(qint64 status, qint64 percent);
  void exitRequested();
  void broughtToFront();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void RunRoute(const RouteMatch& route, const ui::Notification& n);
  void HandleMessage(Message message, qint64 value, qint64 detail);
  void CloseToTray();
  void SetLightControl(bool on);
  void ClampDpiEdit(int index);
  void PickDpiColour(int stage, QWidget* option);
  void ShowNoDeviceLink();
  void BringToFront(const QString& activationToken);
  void FollowBackground();

  Services services_;
  ui::Notifier notifier_;
  QWidget* root_ = nullptr;
  std::unique_ptr<ShellTray> tray_;
  GameLightEffect gameEffect_;
  WorkerSlots workers_;
  std::unique_ptr<AudioCapture> audio_;
  QTimer fitTimer_;      // 1011: fit to the monitor once after initialisation
  QTimer profileTimer_;  // 1055: switch profile 400 ms after the choice
  std::vector<QPointer<QWidget>> secondaryWindows_;
  std::map<Message, std::function<void(qint64, qint64)>> messageHandlers_;
  QPointer<QWidget> aboutWnd_;
  QPointer<update::CSetWnd> setWnd_;
  QPointer<QWidget> skinFrame_;
  QSize screenSize_;
  lighting::AudioStylesDocument audioStyles_ = lighting::AudioStylesDocument::Default();
  int dpi_ = 96;
  bool initialised_ = false;
  bool fitted_ = false;
  QSize fittedSize_;  // the size FitToMonitor gave the window
  bool firstSizeSeen_ = false;
  bool lightControl_ = true;
  bool awake_ = true;
  bool exiting_ = false;
  bool shutDown_ = false;
  bool startInTray_ = false;
};

}  // namespace tavlin::app
