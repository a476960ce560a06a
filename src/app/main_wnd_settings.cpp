// The main window's settings window: the products to check and where the window opens.
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "app/main_wnd.h"
#include "app/notice_choices.h"
#include "app/update_settings.h"
#include "sdk_server/ui/sdk_server_row.h"
#include "ui/scale.h"
#include "update/ui/set_wnd.h"
#include "update/update_descriptor_table.h"
#include "version.h"

namespace tavlin::app {

namespace {
// Scaled in OpenSettingsWindow by the window's scale over ui::kBaseScale; at a scale of twice
// ui::kBaseScale the gap becomes 60 pixels.
constexpr int kRightGap = 30;  // from the main window's right edge, at scale 96
constexpr int kTopGap = 60;    // below the main window's top

// Used as the descriptor table's version label; a Version() of "1.2.3" gives "V1.2.3".
std::string ProgramVersionLabel() { return "V" + std::string(Version()); }
}  // namespace

// Non-null only while OpenSettingsWindow's modal loop is running.
update::CSetWnd* CMainWnd::SettingsWindow() const { return setWnd_; }

// Shows the settings window modally and returns only after it closes; a second call while it is
// open returns at once because setWnd_ is already set.
void CMainWnd::OpenSettingsWindow(bool centred) {
  if (setWnd_) return;
  update::SetWndSetup setup;
  setup.dpi = dpi_;
  // Rows are built from the descriptor table, the connected devices' firmware versions and the
  // program's own version number.
  setup.rows =
      update::RowsToCheck(update::UpdateDescriptorTable(ProgramVersionLabel()),
                          services_.devices->FirmwareVersions(), update::ProgramVersionNumber(Version()));
  // An injected update check is used when present; otherwise the default check is used.
  setup.check = services_.updateCheck ? services_.updateCheck() : DefaultUpdateCheck();
  if (languageIndex) setup.languageIndex = languageIndex();
  // The callbacks post messages to the main window instead of acting inside the settings window's
  // loop.
  setup.languageChosen = [this](int index) { PostMessage(Message::kLanguageChosen, index); };
  setup.everythingUpToDate = [this] { PostMessage(Message::kEverythingUpToDate); };

  // The window lives on this stack frame, so setWnd_ must be cleared before this method returns.
  update::CSetWnd window(this, std::move(setup));
  QSettings kept;
  // Created with new under the window's root; its callback saves the choice to the settings, then
  // returns the devices' result of applying that server.
  new sdk::ServerRow(window.Root(), sdk::ReadServerChoice(kept), [this](const sdk::ServerChoice& choice) {
    QSettings settings;
    sdk::WriteServerChoice(settings, choice);
    return services_.devices->SetSdkServer(sdk::ServerOptionsOf(choice));
  });
  BindNoticeChoices(window);
  const int scale = window.Scale();
  if (centred) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Centres on the main window's screen, else the primary screen; with no screen at all the
    // window stays where it is.
    if (screen) window.move(screen->availableGeometry().center() - window.rect().center());
  } else {
    // Right-aligns inside the main frame, inset by the scaled gaps; integer division rounds the
    // scaled gaps down.
    window.move(frameGeometry().right() - window.width() - kRightGap * scale / ui::kBaseScale,
                frameGeometry().top() + kTopGap * scale / ui::kBaseScale);
  }
  // Set before exec() so SettingsWindow() can reach the window while it runs.
  setWnd_ = &window;
  AddSecondaryWindow(&window);
  window.Initialise();
  window.exec();
  setWnd_ = nullptr;
}

}  // namespace tavlin::app
