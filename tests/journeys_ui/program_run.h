// One run of the program as the user has it: the main window over the four simulated products, each on
// its cable and at its factory settings (a run is as if they had been replugged), the user's data in a
// folder that outlives the run, quit through the tray's Quit and the shutdown that follows it. Several
// runs on one UserData are a user's days with the program.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/language_choice.h"
#include "app/main_wnd.h"
#include "device_pages_ui/prompt_answers.h"
#include "devices/ui/device_list_ui.h"
#include "sim/scenario.h"
#include "sim/sim_backend.h"
#include "update/ui/set_wnd.h"

namespace tavlin::journeys {

// The user's data folder and the program's settings file, kept from run to run. The settings every part
// of the program keeps without being told a file (QSettings' own place) go to the same file, as they do
// in the program: "<folder>/Corvanta/tavlin.conf".
class UserData {
 public:
  UserData();
  ~UserData();
  UserData(const UserData&) = delete;
  UserData& operator=(const UserData&) = delete;

  QString SettingsFile() const { return folder_.filePath(QStringLiteral("Corvanta/tavlin.conf")); }

 private:
  QTemporaryDir folder_;
  QByteArray savedDataHome_;
};

class ProgramRun {
 public:
  static constexpr int kWaitMs = 20000;

  explicit ProgramRun(UserData& data);
  // The products `scenario` describes instead (each must be listed for Open to succeed).
  ProgramRun(UserData& data, const sim::Scenario& scenario);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Shows the window and waits until every plugged product is listed with its profile on its page; false
  // when one is missing.
  bool Open();
  // The tray's Quit, then the program's shutdown; the run is over.
  void Quit();

  app::CMainWnd& Window() { return *window_; }
  devices::DeviceListUi& Devices() { return list_; }
  sim::SimDevice& Device(sim::Product product) { return backend_.Device(product); }
  // The simulated products, to plug and unplug them.
  sim::SimBackend& Backend() { return backend_; }
  devices::CTessaroUSBDevicePage* Page(sim::Product product);
  // The user clicks the product in the device list: its page comes forward and is the current device.
  devices::CTessaroUSBDevicePage* Select(sim::Product product);
  // What the strip's prompts answer on every page.
  devices::Answers& Answers() { return answers_; }
  // Runs `inside` while the settings window is open (opened by its button, closed by its caption).
  bool WithSettingsWindow(const std::function<void(update::CSetWnd& settings)>& inside);
  // What the palette dialog answers next.
  void AnswerPalette(quint32 argb) { paletteAnswer_ = argb; }
  // The language kept in the program's settings file ("LANGUAGE"); none when none is kept.
  std::optional<int> SavedLanguageId() const;
  // The program's settings file.
  const QString& SettingsFile() const { return settingsFile_; }
  // The device document of the profile a product's page is on, as the file on disk holds it.
  Json::Value ProfileDocument(sim::Product product);

 private:
  app::CMainWnd::Services Services();

  sim::SimBackend backend_;
  devices::DeviceListUi list_;
  app::LanguageChoice language_;
  devices::Answers answers_;
  std::optional<quint32> paletteAnswer_;
  QString settingsFile_;
  std::unique_ptr<app::CMainWnd> window_;
  bool quit_ = false;
};

size_t ClassRowOf(sim::Product product);
// Every product on its cable, answering at once: what a run has unless told otherwise.
sim::Scenario EveryProductOnItsCable();

}  // namespace tavlin::journeys
