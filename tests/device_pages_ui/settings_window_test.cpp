// The settings window opened from the real main window with the simulated mouse attached, its update
// thread asking a real local HTTPS server: the list's rows, ticks and states, what an external updater
// reports, the language choice, and a server that cannot be trusted or reached.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "mouse_window.h"
#include "ui/controls.h"
#include "ui/text_table.h"
#include "update/https_test_server.h"
#include "update/ui/set_wnd.h"
#include "update/ui/update_info_list_item.h"
#include "update/update_time_file.h"

namespace tavlin::devices {
namespace {

using update::CSetWnd;
using update::CUpdateInfoListItemUI;
using update::RowState;

constexpr char kMouseKey[] = "KELTO_1_KTM2210GS_MOUSE_M1_8732";
constexpr char kProgramKey[] = "KELTO_0_SOFTWARE_TAVLIN_1";

class SettingsWindowTest : public test::WithHttpsTestServer {
 protected:
  void SetUp() override {
    WithHttpsTestServer::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(mouse_.Open(), nullptr);
  }

  void UseServer(const std::string& base, std::string trusted) {
    mouse_.SetUpdateCheck(test::TestUpdateCheck(*server_, base, std::move(trusted)));
  }

  // Clicks the main window's settings button and runs `inside` while the modal window is open; the
  // window is closed with its close button afterwards.
  void WithSettingsWindow(const std::function<void(CSetWnd&)>& inside) {
    app::CMainWnd& window = mouse_.Window();
    bool ran = false;
    QTimer::singleShot(0, &window, [&] {
      CSetWnd* settings = window.SettingsWindow();
      if (settings) {
        ran = true;
        inside(*settings);
        settings->Notifier().Send(QStringLiteral("click"), settings->Find("closebtn"));
      }
    });
    window.Notify({QStringLiteral("click"), window.Find(QStringLiteral("setbtn")), QStringLiteral("setbtn")});
    EXPECT_TRUE(ran) << "the settings window did not open";
    EXPECT_EQ(window.SettingsWindow(), nullptr);
  }

  static bool WaitChecked(CSetWnd& settings) {
    return QTest::qWaitFor([&] { return settings.State() != CSetWnd::WindowState::kChecking; }, 20000);
  }
  static QString Text(CUpdateInfoListItemUI* row, const char* name) { return ui::Text(row->Find(name)); }
  static QString Words(const char* key) { return ui::Texts().Translate(QLatin1String(key)); }

  MouseWindow mouse_;
};

TEST_F(SettingsWindowTest, ListShowsInstalledAndAvailableVersionsAndTicksTheNewer) {
  Json::Value answers;
  answers[kMouseKey]["body"] =
      R"({"name":"Mouse M1","version":"0103","version_name":"1.3","path":"https://x/m"})";
  answers[kProgramKey]["body"] = R"({"name":"Tavlin","version":"10","version_name":"0.1.0"})";
  server_->SetAnswers(answers);
  UseServer(server_->Url("/api/"), server_->CaFile());
  ui::SetBkImage(mouse_.Window().Find(QStringLiteral("setbtn")), QStringLiteral("common/base1.png"));

  WithSettingsWindow([&](CSetWnd& settings) {
    ASSERT_TRUE(WaitChecked(settings));
    // The simulated mouse (firmware 1.2) and the program; the keyboard is not attached.
    ASSERT_EQ(settings.RowCount(), 2);
    CUpdateInfoListItemUI* mouseRow = settings.RowAt(0);
    EXPECT_EQ(Text(mouseRow, "check_name_select"), "Mouse M1");
    EXPECT_EQ(Text(mouseRow, "OldRev"), "V0102");
    EXPECT_EQ(Text(mouseRow, "updateRev"), "V0103");
    EXPECT_TRUE(ui::IsVisible(mouseRow->Find("updateRev")));
    EXPECT_EQ(Text(mouseRow, "update_status_text"), Words("NeedUpdateText"));
    EXPECT_TRUE(mouseRow->IsTicked());
    EXPECT_TRUE(mouseRow->TickEnabled());
    EXPECT_EQ(mouseRow->DownloadAddress(), "https://x/m");
    CUpdateInfoListItemUI* programRow = settings.RowAt(1);
    EXPECT_EQ(Text(programRow, "update_status_text"), Words("UpdateOkText"));
    EXPECT_FALSE(programRow->TickEnabled());
    EXPECT_EQ(settings.State(), CSetWnd::WindowState::kUpdatesAvailable);
    EXPECT_EQ(ui::Text(settings.Find("Update_Status_text")), Words("HaveUpdateInfoText"));
    EXPECT_TRUE(ui::IsVisible(settings.Find("update_fw_and_ap")));

    // Unticking the only offered row hides the update button; ticking it again shows it.
    mouseRow->SetTicked(false, true);
    EXPECT_FALSE(ui::IsVisible(settings.Find("update_fw_and_ap")));
    mouseRow->SetTicked(true, true);
    EXPECT_TRUE(ui::IsVisible(settings.Find("update_fw_and_ap")));

    // Confirmed, the row waits for the updater, which reports progress and then success.
    settings.Notifier().Send(QStringLiteral("click"), settings.Find("update_fw_and_ap"));
    EXPECT_EQ(ui::CurrentPage(settings.Find("get_update_tab_layout")), 1);
    settings.Notifier().Send(QStringLiteral("click"), settings.Find("update_OK_btn"));
    EXPECT_EQ(mouseRow->State(), RowState::kDownloadWaiting);
    EXPECT_EQ(ui::CurrentPage(settings.Find("get_update_tab_layout")), 0);
    EXPECT_FALSE(settings.close()) << "closing is refused while an update runs";

    mouse_.Window().OnUpdateStatus(4, 42);
    EXPECT_EQ(mouseRow->State(), RowState::kDownloading);
    EXPECT_EQ(Text(mouseRow, "update_progress_value"), "42%");
    EXPECT_TRUE(ui::IsVisible(mouseRow->Find("update_status_ing")));
    mouse_.Window().OnUpdateStatus(1, 0);
    EXPECT_EQ(mouseRow->State(), RowState::kUpToDate);
    EXPECT_EQ(Text(mouseRow, "OldRev"), "V0103");
    EXPECT_FALSE(ui::IsVisible(mouseRow->Find("updateRev")));
    EXPECT_EQ(settings.State(), CSetWnd::WindowState::kUpToDate);
    EXPECT_EQ(ui::Text(settings.Find("Update_Status_text")), Words("UpdateIsLastText") + "2026-12-12");
    QTest::qWait(0);  // message 3094 reaches the main window
    EXPECT_TRUE(ui::BkImage(mouse_.Window().Find(QStringLiteral("setbtn"))).isEmpty());
  });
  EXPECT_EQ(server_->UpdateRequests(), std::string("app_key=") + kMouseKey +
                                           "&version=102\\0\napp_key=" + kProgramKey + "&version=10\\0\n");
}

TEST_F(SettingsWindowTest, UntrustedOrAbsentServerIsNamedOnEveryRow) {
  struct Case {
    const char* what;
    std::string base, trusted;
    const char* rowText;
  };
  const Case cases[] = {
      {"unknown authority", server_->Url("/api/"), server_->OtherCaFile(), "UpdateCheckCertificateText"},
      {"server error", server_->Url("/api/"), server_->CaFile(), "UpdateCheckServerErrorText"},
  };
  server_->SetAnswers(Json::Value(Json::objectValue));  // the server knows no product: 404
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseServer(c.base, c.trusted);
    WithSettingsWindow([&](CSetWnd& settings) {
      ASSERT_TRUE(WaitChecked(settings));
      ASSERT_EQ(settings.RowCount(), 2);
      for (int i = 0; i < settings.RowCount(); ++i) {
        EXPECT_EQ(Text(settings.RowAt(i), "update_status_text"), Words(c.rowText)) << i;
        EXPECT_FALSE(settings.RowAt(i)->TickEnabled()) << i;
      }
      // Without the server's names the rows say what they are: the program's own row is no "AP".
      EXPECT_EQ(Text(settings.RowAt(1), "check_name_select"), Words("update_program_row_text"));
      EXPECT_EQ(settings.State(), CSetWnd::WindowState::kNoServer);
      EXPECT_EQ(ui::Text(settings.Find("Update_Status_text")), Words("NoUpdateInfoText"));
      EXPECT_FALSE(ui::IsVisible(settings.Find("update_fw_and_ap")));
    });
  }
}

TEST_F(SettingsWindowTest, ClosingWhileTheServerIsSilentReturnsAtOnce) {
  UseServer(server_->Url("/silent/api/"), server_->CaFile());
  WithSettingsWindow([&](CSetWnd& settings) {
    EXPECT_EQ(settings.State(), CSetWnd::WindowState::kChecking);
    EXPECT_TRUE(ui::IsVisible(settings.Find("update_status_ring")));
    ASSERT_EQ(settings.RowCount(), 2);
    for (int i = 0; i < settings.RowCount(); ++i)  // no row claims to be up to date before an answer
      EXPECT_EQ(Text(settings.RowAt(i), "update_status_text"), Words("UpdateCheckingText")) << i;
    EXPECT_TRUE(settings.StopWorkers()) << "the update thread had to be abandoned";
  });
}

TEST_F(SettingsWindowTest, LanguageChoiceListsTheKnownLanguagesAndTellsTheMainWindow) {
  UseServer(server_->Url("/silent/api/"), server_->CaFile());
  std::vector<qint64> chosen;
  mouse_.Window().SetMessageHandler(app::CMainWnd::Message::kLanguageChosen,
                                    [&](qint64 index, qint64) { chosen.push_back(index); });
  WithSettingsWindow([&](CSetWnd& settings) {
    auto* combo = qobject_cast<QComboBox*>(settings.Find("Language_combox_info"));
    ASSERT_NE(combo, nullptr);
    // Only the languages with a table of their own are offered; each tells the main window its
    // place in "Language.config" (Simplified Chinese is its first row).
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(ui::Text(combo), Words("language_en_us_text"));
    const int chinese = combo->findText(Words("language_zh_cn_text"));
    ASSERT_GE(chinese, 0);
    ui::SetCurSel(combo, chinese, true);
    QTest::qWait(0);
  });
  EXPECT_EQ(chosen, std::vector<qint64>{0});
}

}  // namespace
}  // namespace tavlin::devices
