/*
 * Runs the whole program for journey tests. ProgramRun builds a simulated backend, a device list
 * and a language chooser, then the main window from Services that keep colour picking and the
 * update check inside the test. UserData points XDG_DATA_HOME and QSettings' user scope at its own
 * folder while it lives, so every run sharing one UserData sees the same saved files. Open must
 * come before Page, Select or answers are useful: it waits until every plugged product's page is
 * shown, then routes their questions to the run's answers. Quit ends the run once; the destructor
 * calls it if the test did not.
 */
#include "program_run.h"

#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <utility>
#include <vector>

#include "devices/device_class_table.h"
#include "files/storage.h"
#include "headset/audio_library_choice.h"
#include "sim/scenario.h"
#include "ui/controls.h"
#include "update/ui/set_wnd.h"

namespace tavlin::journeys {

// Every product on its cable, answering at once.
sim::Scenario EveryProductOnItsCable() {
  sim::Scenario scenario;
  // Each product is a copy of the default scenario's, so its other settings stay; only the
  // connection is forced to the cable, with no delay on either link.
  for (sim::ProductScenario product : sim::DefaultScenario().products) {
    product.cable = true;
    product.receiver = false;
    product.cableLatency = product.receiverLatency = std::chrono::milliseconds(0);
    scenario.products.push_back(product);
  }
  return scenario;
}

namespace {

// The language list and folder come from the source tree; the third place is the run's own
// settings file inside UserData's folder.
app::LanguagePlaces Languages(const UserData& data) {
  return {QStringLiteral(TAVLIN_SOURCE_DIR "/data/DefaultData/Language.config"),
          QStringLiteral(TAVLIN_SOURCE_DIR "/data/Language"), data.SettingsFile()};
}

// The strip's and the sound page's questions go to the run's answers.
class ForwardedPrompts : public profiles::ui::ProfileStripPrompts {
 public:
  // Only a reference is kept, so the answers must outlive every page holding one of these.
  explicit ForwardedPrompts(devices::Answers& answers) : answers_(answers) {}
  std::optional<QString> ChooseImportFile(QWidget* owner) override {
    return answers_.ChooseImportFile(owner);
  }
  std::optional<QString> ChooseExportFile(QWidget* owner) override {
    return answers_.ChooseExportFile(owner);
  }
  bool Confirm(QWidget* owner, const QString& textKey) override { return answers_.Confirm(owner, textKey); }
  void Tell(QWidget* owner, const QString& text, bool textIsKey) override {
    answers_.Tell(owner, text, textIsKey);
  }

 private:
  devices::Answers& answers_;
};

constexpr sim::Product kProducts[] = {sim::Product::Mouse, sim::Product::Keyboard, sim::Product::MousePad,
                                      sim::Product::Headset};

}  // namespace

// The headset breaks out of the switch and reaches the final return, so any value not named in the
// switch also gets the headset's class row.
size_t ClassRowOf(sim::Product product) {
  switch (product) {
    case sim::Product::Mouse:
      return devices::kMouseClass;
    case sim::Product::Keyboard:
      return devices::kKeyboardClass;
    case sim::Product::MousePad:
      return devices::kMousePadClass;
    case sim::Product::Headset:
      break;
  }
  return devices::kHeadsetClass;
}

// The earlier value is kept for the destructor; an empty one is treated as unset, so the variable
// is removed rather than set to empty.
UserData::UserData() : savedDataHome_(qgetenv("XDG_DATA_HOME")) {
  qputenv("XDG_DATA_HOME", folder_.path().toUtf8());
  // The main's organisation and application names make this "<folder>/Corvanta/tavlin.conf".
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
  // Both formats point at the folder, so settings land there whichever format a caller uses.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
}

UserData::~UserData() {
  if (savedDataHome_.isEmpty()) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", savedDataHome_);
  }
}

ProgramRun::ProgramRun(UserData& data) : ProgramRun(data, EveryProductOnItsCable()) {}

ProgramRun::ProgramRun(UserData& data, const sim::Scenario& scenario)
    : backend_(scenario),
      list_(backend_, {}),
      language_(Languages(data), QStringLiteral("en_US")),
      settingsFile_(data.SettingsFile()) {
  // As under --simulate: the headset's sound goes to the simulated audio chip.
  headset::ChooseAudioSide(headset::AudioSide::Simulated);
  // The window is made after the audio side is chosen, so it starts on the simulated chip.
  window_ = std::make_unique<app::CMainWnd>(Services());
  // A negative index means the saved language is applied instead.
  window_->applyLanguage = [this](int index) { language_.Apply(index < 0 ? language_.SavedIndex() : index); };
  window_->languageIndex = [this] { return language_.Current(); };
}

ProgramRun::~ProgramRun() {
  // Quit sets quit_ first, so a test that already quit does not send a second exit here.
  if (!quit_) Quit();
  window_.reset();
  headset::ChooseAudioSide(headset::AudioSide::Linux);
}

app::CMainWnd::Services ProgramRun::Services() {
  app::CMainWnd::Services services;
  services.devices = &list_;
  services.trayAvailable = [] { return true; };
  // std::exchange gives the prepared colour once and clears it, so a second pick without a new
  // answer gets nullopt.
  services.pickColour = [this](QWidget*, quint32) { return std::exchange(paletteAnswer_, std::nullopt); };
  // The settings window's update check asks a port where nothing listens, never the internet.
  services.updateCheck = [] {
    update::UpdateCheckConfig config;
    config.updatesUrl = "http://127.0.0.1:9/api/updates";
    config.systemProxy = [](int) { return update::ProxySetting{}; };
    return config;
  };
  return services;
}

bool ProgramRun::Open() {
  list_.AttachWindow(window_->Root(), [this](QWidget* page) { window_->Notifier().Attach(page); });
  window_->Notifier().Send(QStringLiteral("windowinit"), window_->Root());
  std::vector<sim::Product> plugged;
  for (sim::Product product : kProducts)
    if (backend_.IsPlugged(product, sim::Connection::Cable) || backend_.IsPlugged(product, sim::Connection::Receiver))
      plugged.push_back(product);
  // Only products plugged now are waited for; each needs a visible option and a non-empty profile
  // name label. On timeout Open returns false and no prompts are forwarded.
  const bool shown = QTest::qWaitFor(
      [&] {
        for (sim::Product product : plugged) {
          const auto at = list_.PositionOfClass(ClassRowOf(product));
          if (!at || !ui::IsVisible(list_.Option(*at))) return false;
          const auto* name = list_.Page(*at)->findChild<QLabel*>(QStringLiteral("device_page_profile"));
          if (!name || name->text().isEmpty()) return false;
        }
        return true;
      },
      kWaitMs);
  if (!shown) return false;
  for (sim::Product product : plugged) {
    devices::CTessaroUSBDevicePage* page = Page(product);
    if (page->ProfileStrip()) page->ProfileStrip()->SetPrompts(std::make_unique<ForwardedPrompts>(answers_));
    if (page->Headset()) page->Headset()->SetPrompts(std::make_unique<ForwardedPrompts>(answers_));
  }
  return true;
}

void ProgramRun::Quit() {
  if (quit_) return;
  quit_ = true;
  // The spy must exist before the menu choice so the exit request it causes is counted.
  QSignalSpy exit(window_.get(), &app::CMainWnd::exitRequested);
  window_->OnMenuChoice(QStringLiteral("exit"));
  EXPECT_EQ(exit.count(), 1) << "the tray's Quit did not ask the program to end";
  // What the program does once its event loop has ended.
  EXPECT_EQ(window_->Shutdown(), 0) << "workers were abandoned";
}

devices::CTessaroUSBDevicePage* ProgramRun::Page(sim::Product product) {
  const auto at = list_.PositionOfClass(ClassRowOf(product));
  return at ? list_.Page(*at) : nullptr;
}

devices::CTessaroUSBDevicePage* ProgramRun::Select(sim::Product product) {
  const auto at = list_.PositionOfClass(ClassRowOf(product));
  if (!at) return nullptr;
  list_.Option(*at)->click();
  // The page is returned only if clicking its option made it the list's current page.
  return list_.Current() == list_.Page(*at) ? list_.Page(*at) : nullptr;
}

bool ProgramRun::WithSettingsWindow(const std::function<void(update::CSetWnd& settings)>& inside) {
  bool ran = false;
  // Queued before the click, this runs on a later pass of the event loop; if no settings window
  // exists then, inside is skipped and the result is false.
  QTimer::singleShot(0, window_.get(), [&] {
    update::CSetWnd* settings = window_->SettingsWindow();
    if (!settings) return;
    ran = true;
    inside(*settings);
    settings->Notifier().Send(QStringLiteral("click"), settings->Find("closebtn"));
  });
  window_->Notify(
      {QStringLiteral("click"), window_->Find(QStringLiteral("setbtn")), QStringLiteral("setbtn")});
  // True only when inside ran and the close click left no settings window behind.
  return ran && window_->SettingsWindow() == nullptr;
}

std::optional<int> ProgramRun::SavedLanguageId() const {
  const QVariant saved =
      QSettings(settingsFile_, QSettings::IniFormat).value(QLatin1String(app::kLanguageSetting));
  // A missing or non-numeric setting gives nullopt rather than 0.
  bool number = false;
  const int id = saved.toInt(&number);
  return number ? std::optional<int>(id) : std::nullopt;
}

Json::Value ProgramRun::ProfileDocument(sim::Product product) {
  devices::CTessaroUSBDevicePage* page = Page(product);
  // With no page for the product the result is a null value; otherwise it is the first "Device"
  // entry read from the profile file on disk.
  if (!page) return {};
  return profiles::ReadJson(page->Driver().profile()->GetProfilePath())["Device"][0];
}

}  // namespace tavlin::journeys
