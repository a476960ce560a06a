#include "app/screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QListWidget>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/about_wnd.h"
#include "app/main_wnd.h"
#include "app/notice_choices.h"
#include "app/skin_choice.h"
#include "app/skin_frame.h"
#include "files/storage.h"
#include "lighting/palette_document.h"
#include "lighting/ui/colour_select_wnd.h"
#include "lighting/ui/light_control.h"
#include "lighting/ui/music_wnd.h"
#include "macros/macro_list.h"
#include "macros/ui/input_grab.h"
#include "macros/ui/key_set_control.h"
#include "macros/ui/macro_control.h"
#include "macros/ui/macro_event_list.h"
#include "macros/ui/shoot_control.h"
#include "profiles/ui/device_profile_ui.h"
#include "sdk_server/ui/sdk_server_choice.h"
#include "sdk_server/ui/sdk_server_row.h"
#include "ui/controls.h"
#include "ui/controls/audio_record.h"
#include "ui/file_dialogs.h"
#include "ui/language_config.h"
#include "ui/message_box.h"
#include "ui/refused_file.h"
#include "ui/skin_observer.h"
#include "update/ui/set_wnd.h"
#include "update/ui/update_info_list_item.h"
#include "update/update_check.h"

namespace tavlin::app {

namespace {
constexpr int kSettleMs = 600;
// The first picture waits until the products are read and the mouse answers through its receiver (its first
// presence check comes 2 s after it is found): the window itself is up long before.
constexpr int kProductsReadMs = 3000;

void Save(QWidget& window, const QString& folder, const QString& file) {
  const QString path = QDir(folder).filePath(file);
  if (!window.grab().save(path))
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
  else
    std::printf("%s\n", qPrintable(path));
}

// A page's keys tab with a key chosen on its picture and being turned into wheel down, 3 steps.
struct KeysShot {
  const char* page;
  const char* key;
  const char* file;
};
constexpr KeysShot kKeysShots[] = {
    {"mousedevice", "key_0", "mousedevice_keys.png"},        // the left button
    {"keyboarddevice", "key_63", "keyboarddevice_keys.png"},  // Caps Lock
};

void SaveKeysTab(QWidget& window, QWidget* page, const QString& folder) {
  for (const KeysShot& shot : kKeysShots) {
    if (page->objectName() != QLatin1String(shot.page)) continue;
    auto* tab = qobject_cast<QAbstractButton*>(ui::FindControl(page, QStringLiteral("key_Op_tab")));
    auto* keys = ui::FindControlAs<macros::CKeySetControlUI>(page, QStringLiteral("KeySetControlItem"));
    if (!tab || !keys) return;
    tab->click();
    if (auto* key = qobject_cast<QAbstractButton*>(ui::FindControl(page, QLatin1String(shot.key)))) key->click();
    QApplication::processEvents();
    keys->SetKeyRecords({0, 0x12, 0x23, 0xFD, 0}, {0, 0x10, 0x01, 0, 0});
    QApplication::processEvents();
    Save(window, folder, QLatin1String(shot.file));
    keys->HideKeyLayout();
  }
}

void Settle(int milliseconds);
void ClickTab(QWidget* page, const char* tab);

// A macro of the kind a player makes: crouch, reload and a burst with a pull-down.
std::vector<macros::MacroEvent> SampleMacro() {
  using T = macros::MacroEventType;
  const auto e = [](T type, uint8_t button, bool down, uint16_t delay) {
    return macros::MacroEvent{static_cast<uint8_t>(type), button, down, delay};
  };
  return {e(T::kModifierKeyEvent, 0x01, true, 40),  e(T::kKeyEvent, 0x15, true, 60),
          e(T::kKeyEvent, 0x15, false, 30),         e(T::kModifierKeyEvent, 0x01, false, 120),
          e(T::kMouseButtonEvent, 0x01, true, 25),  e(T::kMouseMoveY, 6, false, 10),
          e(T::kMouseButtonEvent, 0x01, false, 80), e(T::kMouseMoveX, 3, true, 10),
          e(T::kMouseButtonEvent, 0x02, true, 200), e(T::kMouseButtonEvent, 0x02, false, 0)};
}

// A recording under way into the second macro: the keys and clicks as they arrive, "stop" shown.
void SaveRecording(CMainWnd& window, macros::CMacroControlUI& editor, const QString& folder) {
  editor.SelectMacro(1);
  const uint64_t start = macros::InputGrab::Now();
  editor.StartRecording(macros::Placement::kAppend, macros::RecordMode::kMeasured, start);
  const struct {
    uint8_t scanCode;
    bool extended;
    bool down;
    uint64_t at;
  } keys[] = {{0x1D, false, true, 0}, {0x39, false, true, 140}, {0x39, false, false, 235}, {0x1D, false, false, 260}};
  for (const auto& key : keys) editor.RecordKeyEvent(key.scanCode, key.extended, key.down, start + key.at);
  editor.RecordMouseEvent(macros::MouseMessage::kXDown, macros::kXButtonBack, start + 610);
  editor.RecordMouseEvent(macros::MouseMessage::kXUp, macros::kXButtonBack, start + 690);
  Settle(200);
  Save(window, folder, QStringLiteral("mousedevice_macro_recording.png"));
  editor.StopRecording();
}

// The macros tab with a few macros of a scratch folder, so the user's own macros stay as they are.
void SaveMacroEditor(CMainWnd& window, QWidget* page, const QString& folder) {
  auto* editor = ui::FindControlAs<macros::CMacroControlUI>(page, QStringLiteral("MacroControlItem"));
  if (!editor) return;
  QTemporaryDir scratch;
  const std::filesystem::path samples(scratch.path().toStdString());
  macros::MacroList list = macros::MacroList::Load(samples);
  for (const char* name : {"Reload burst", "Crouch jump", "Build ramp"}) {
    const macros::MacroResult added = list.Add();
    list.Rename(added.index, name);
  }
  list.SaveEvents(0, SampleMacro());
  const std::filesystem::path own = editor->ProductFolder();
  editor->SetProductFolder(samples);
  if (auto* rows = ui::FindControlAs<macros::CMacroEventListUI>(editor, QStringLiteral("macro_action_list")))
    rows->SelectRow(4);
  ClickTab(page, "macro_Op_tab");
  Settle(200);
  Save(window, folder, QStringLiteral("mousedevice_macros.png"));
  SaveRecording(window, *editor, folder);
  editor->SetProductFolder(own);
  ClickTab(page, "deng_Op_tab");
}

// The settings tab's shooting-assist panel with a bullet chosen.
void SaveShootPanel(CMainWnd& window, QWidget* page, const QString& folder) {
  auto* shoot = ui::FindControlAs<macros::CShootControlUI>(page, QStringLiteral("ShootControlItem"));
  if (!shoot) return;
  ClickTab(page, "system_Op_tab");
  ClickTab(page, "mouse_device_seting_option_2");
  shoot->SelectGun(1);
  shoot->SelectBullet(6);
  Settle(200);
  Save(window, folder, QStringLiteral("mousedevice_shooting.png"));
  ClickTab(page, "mouse_device_seting_option_0");
  ClickTab(page, "deng_Op_tab");
}

// Pages whose other tabs are worth a picture of their own: the page, the strip's tab button, the file.
struct TabShot {
  const char* page;
  const char* tab;
  const char* file;
};
constexpr TabShot kTabShots[] = {
    {"mousedevice", "system_Op_tab", "mousedevice_settings.png"},
    {"mousedevice", "cursor_Op_tab", "mousedevice_pointer.png"},
    {"keyboarddevice", "system_Op_tab", "keyboarddevice_settings.png"},
    {"vi6533device", "6533_voice_Op_tab", "vi6533device_sound.png"},
    {"vi6533device", "magic_Op_tab", "vi6533device_voice.png"},
};

void Settle(int milliseconds) {
  QEventLoop settle;
  QTimer::singleShot(milliseconds, &settle, &QEventLoop::quit);
  settle.exec();
}

void ClickTab(QWidget* page, const char* tab) {
  if (auto* button = ui::FindControlAs<QAbstractButton>(page, QLatin1String(tab))) button->click();
}

// The page's other tabs, then back to the one it opened on.
void SaveTabs(CMainWnd& window, QWidget* page, const QString& folder) {
  bool moved = false;
  for (const TabShot& shot : kTabShots) {
    if (page->objectName() != QLatin1String(shot.page)) continue;
    ClickTab(page, shot.tab);
    Settle(200);
    Save(window, folder, QLatin1String(shot.file));
    moved = true;
  }
  if (moved) ClickTab(page, "deng_Op_tab");
}

// The keyboard's light page in a mode of its own (its first audio mode, its custom schemes), then back in
// the mode it had.
void SaveLightPageInMode(CMainWnd& window, QWidget* page, int mode, const QString& file, const QString& folder) {
  auto* light = page->findChild<lighting::CLightControlUI*>();
  QWidget* modes = light ? ui::FindControl(light, QStringLiteral("light_combo_modeSelect")) : nullptr;
  if (!modes) return;
  ClickTab(page, "deng_Op_tab");
  const int before = ui::CurSel(modes);
  ui::SetCurSel(modes, mode, true);
  Settle(300);
  Save(window, folder, file);
  ui::SetCurSel(modes, before, true);
}

void SaveKeyboardLightModes(CMainWnd& window, QWidget* page, const QString& folder) {
  constexpr int kAudioLevelsMode = 29;
  constexpr int kCustomMode = 20;
  SaveLightPageInMode(window, page, kAudioLevelsMode, QStringLiteral("keyboarddevice_audio.png"), folder);
  SaveLightPageInMode(window, page, kCustomMode, QStringLiteral("keyboarddevice_custom.png"), folder);
}

// A spectrum frame as music gives it: strong low notes falling off towards the treble, a few partials.
std::vector<int32_t> MusicLikeFrame() {
  std::vector<int32_t> frame(ui::CAudioRecordUI::kLevelCount);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    const double fall = 6500.0 / (1.0 + static_cast<double>(i) / 12.0);
    const double partials = (i % 17 == 4 ? 2.2 : 1.0) * (0.75 + 0.25 * std::sin(static_cast<double>(i) * 0.9));
    frame[i] = static_cast<int32_t>(fall * partials);
  }
  return frame;
}

// The music window with the user's audio light styles, while music plays.
void SaveMusicWindow(CMainWnd& window, const QString& folder) {
  lighting::MusicWnd music(&window, window.AudioStyleDocument().Styles());
  music.ShowSpectrum(MusicLikeFrame());
  music.show();
  QApplication::processEvents();
  Save(music, folder, QStringLiteral("music.png"));
  music.close();
}

// Each listed product's page in turn, named after the page ("mousepaddevice.png" ...).
// The strip's Programs row open, offering the programs running now (nothing is bound: the user's
// bindings stay as they are).
void SaveProgramsRow(CMainWnd& window, QWidget* page, const QString& folder) {
  auto* strip = page->findChild<profiles::ui::CDeviceProfileUI*>();
  if (!strip) return;
  strip->ShowProgramsRow(true);
  QApplication::processEvents();
  Save(window, folder, QStringLiteral("mousedevice_programs.png"));
  strip->ShowProgramsRow(false);
}

void SavePages(CMainWnd& window, const QString& folder) {
  auto* pages = qobject_cast<QStackedWidget*>(window.Find(QStringLiteral("device_switch")));
  QWidget* next = window.Find(QStringLiteral("device_select_next"));
  if (!pages || !next) return;
  QStringList taken;
  for (int step = 0; step < pages->count(); ++step) {
    window.Notify({QStringLiteral("click"), next, QStringLiteral("device_select_next")});
    QApplication::processEvents();
    const QString name = pages->currentWidget() ? pages->currentWidget()->objectName() : QString();
    if (name.isEmpty() || taken.contains(name) || pages->currentIndex() == 0) break;
    taken << name;
    Settle(300);  // a few light ticks paint the page
    Save(window, folder, name + QStringLiteral(".png"));
    SaveKeysTab(window, pages->currentWidget(), folder);
    if (name == QLatin1String("mousedevice")) {
      SaveProgramsRow(window, pages->currentWidget(), folder);
      SaveMacroEditor(window, pages->currentWidget(), folder);
      SaveShootPanel(window, pages->currentWidget(), folder);
    }
    if (name == QLatin1String("keyboarddevice")) SaveKeyboardLightModes(window, pages->currentWidget(), folder);
    SaveTabs(window, pages->currentWidget(), folder);
  }
}

// The palette dialog with a few colours of the user's, kept in a document of its own so that
// the user's palette stays as it is.
void SavePalette(CMainWnd& window, const QString& folder) {
  QTemporaryDir scratch;
  const lighting::PaletteDocument document(
      std::filesystem::path(scratch.path().toStdString()) / lighting::kPaletteFileName,
      profiles::DefaultDataFolder() / lighting::kPaletteFileName);
  std::vector<std::optional<lighting::PaletteSlot>> userSlots(lighting::kPaletteOptionCount,
                                                              lighting::PaletteSlot{});
  const uint32_t kept[] = {0xFF39E6C4u, 0xFFFF2D3Cu, 0xFF7A5CFFu, 0xFFFFB020u,
                           0xFF1E90FFu, 0xFFF5F5F5u, 0xFFFF5FA2u};
  for (size_t i = 0; i < std::size(kept); ++i) userSlots[i] = lighting::PaletteSlot{kept[i], "1"};
  document.SaveSlots(userSlots, 2);

  lighting::CColorSelectWnd palette(&window, document);
  palette.SetScale(window.Dpi());
  palette.ShowColour(0xFF1FB89Cu);
  palette.EnableMultiColour(true);
  palette.show();
  ui::SetSelected(ui::FindControl(palette.Root(), QStringLiteral("collect_color_option_2")), true, false);
  QApplication::processEvents();
  Save(palette, folder, QStringLiteral("palette.png"));
  palette.close();
}

update::UpdateInfo Checked(const char* name, const char* installed, const char* available,
                           update::RowState state) {
  update::UpdateInfo info;
  info.name = name;
  info.installedLabel = installed;
  info.availableLabel = available;
  info.status = state;
  return info;
}

// The settings window after a check (a mouse update offered, the keyboard's server unreachable, the
// program up to date), then with the mouse's update under way. No server is asked.
void SaveSettings(CMainWnd& window, const QString& folder) {
  update::SetWndSetup setup;
  setup.dpi = window.Dpi();
  setup.rows = update::RowsToCheck(update::UpdateDescriptorTable("V0.1.0"), {0x0102, 0x0200}, 10);
  setup.startCheck = false;
  update::CSetWnd settings(&window, std::move(setup));
  QSettings kept;
  new sdk::ServerRow(settings.Root(), sdk::ReadServerChoice(kept), nullptr);  // shown, never applied
  BindNoticeChoices(settings, false);
  settings.Initialise();
  settings.show();
  QApplication::processEvents();
  Save(settings, folder, QStringLiteral("settings_checking.png"));
  settings.ApplyCheckResult(0, Checked("Gaming mouse M1", "V0102", "V0103", update::RowState::kNeedUpdate));
  update::UpdateInfo keyboard = Checked("Gaming keyboard", "V0200", "", update::RowState::kUpToDate);
  keyboard.failure = update::CheckFailure::kTimedOut;
  settings.ApplyCheckResult(1, keyboard);
  settings.ApplyCheckResult(2, Checked("Tavlin", "V0.1.0", "0.1.0", update::RowState::kUpToDate));
  settings.FinishCheck({true, 1, 3, "2026-12-12"});
  QApplication::processEvents();
  Save(settings, folder, QStringLiteral("settings.png"));
  settings.Notifier().Send(QStringLiteral("click"), settings.Find("update_OK_btn"));
  settings.OnUpdateStatus(4, 42);
  QApplication::processEvents();
  Save(settings, folder, QStringLiteral("settings_updating.png"));
  settings.close();
}

// The background frame as it opens under the skin button, then the main window with one of its
// pictures and with one of its colours. The background in use is shown again afterwards.
void SaveBackgrounds(CMainWnd& window, const QString& folder) {
  const std::optional<ui::SkinChangedParam> before = ui::SkinChanges().Current();
  window.OpenSkinFrame();
  QApplication::processEvents();
  if (QWidget* frame = window.SkinFrame()) {
    Save(*frame, folder, QStringLiteral("skin_frame.png"));
    frame->close();
  }
  ui::SkinChanges().Broadcast({false, 0, QLatin1String(kSkinPictures[0])});
  QApplication::processEvents();
  Save(window, folder, QStringLiteral("main_background_picture.png"));
  ui::SkinChanges().Broadcast({true, kSkinColours[3], QString()});
  QApplication::processEvents();
  Save(window, folder, QStringLiteral("main_background_colour.png"));
  ui::SkinChanges().Broadcast(before.value_or(ui::SkinChangedParam{false, 0, QLatin1String(kDefaultBackground)}));
}

// The main window and the current page's keys in the second language, then back.
void SaveSecondLanguage(CMainWnd& window, const QString& folder) {
  if (!window.applyLanguage || !window.languageIndex) return;
  const int before = window.languageIndex();
  const std::vector<LanguageRow> rows = ReadLanguageConfig(profiles::DefaultDataFolder() / "Language.config");
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].file == QLatin1String(kEnglishTableFile)) continue;
    window.applyLanguage(static_cast<int>(i));
    QApplication::processEvents();
    Save(window, folder, QStringLiteral("main_%1.png").arg(rows[i].name));
    break;
  }
  window.applyLanguage(before);
  QApplication::processEvents();
}

// A box that only tells (an import refused) and the import dialog, in the data folder.
void SaveToldBoxAndFileDialog(CMainWnd& window, const QString& folder) {
  CMsgWnd told(&window);
  told.SetMessage(ui::RefusedFileText(QStringLiteral("profile_import_refused_text"), QStringLiteral("notes.json")),
                  false);
  told.SetButtons(0);
  told.show();
  QApplication::processEvents();
  Save(told, folder, QStringLiteral("message_told.png"));
  told.close();

  const std::unique_ptr<QFileDialog> dialog =
      MakeFileDialog(&window, QStringLiteral("Profile Files(*.json)"), QFileDialog::AcceptOpen);
  dialog->setDirectory(QString::fromStdString(profiles::DataRoot().string()));
  dialog->resize(900, 560);
  dialog->show();
  Settle(kSettleMs);
  Save(*dialog, folder, QStringLiteral("file_dialog.png"));
  dialog->close();
}

void TakeAll(CMainWnd& window, const QString& folder) {
  Save(window, folder, QStringLiteral("main.png"));
  SavePages(window, folder);

  CAboutWnd about(&window);
  about.SetVersionLine();
  about.show();
  QApplication::processEvents();
  Save(about, folder, QStringLiteral("about.png"));
  about.close();

  CMsgWnd box(&window);
  box.SetMessage(QStringLiteral("message_text_22"), true);
  box.SetButtons(1);
  box.show();
  QApplication::processEvents();
  Save(box, folder, QStringLiteral("message.png"));
  box.close();

  SaveToldBoxAndFileDialog(window, folder);
  SavePalette(window, folder);
  SaveMusicWindow(window, folder);
  SaveSettings(window, folder);
  SaveBackgrounds(window, folder);
  SaveSecondLanguage(window, folder);
  QCoreApplication::exit(0);
}
}  // namespace

void ScheduleScreenshots(CMainWnd& window, const QString& folder) {
  QDir().mkpath(folder);
  QTimer::singleShot(kProductsReadMs, &window, [&window, folder] { TakeAll(window, folder); });
}

}  // namespace tavlin::app
