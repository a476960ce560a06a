/*
 * Runs the settings dialog's update page. The constructor loads the layout, routes control
 * notifications to OnNotify and creates the check worker, whose results are queued back to this
 * window's thread. Initialise must then fill the language list, add one row per descriptor and
 * start the check. Each result updates its row and the ring's percentage, and the final summary
 * picks the window state, ticks the rows that offer an update and shows the update button. After
 * the user confirms, OnUpdateStatus moves the first waiting-or-busy row through progress, failure
 * or completion; closing is refused while any row is busy.
 */
#include "update/ui/set_wnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>

#include "files/storage.h"
#include "ui/controls.h"
#include "ui/controls/circle_progress.h"
#include "ui/language_config.h"
#include "ui/layout_scale.h"
#include "ui/scale.h"
#include "ui/skin_observer.h"
#include "ui/text_table.h"
#include "ui/window_layout.h"
#include "update/ui/update_info_list_item.h"
#include "update/update_check.h"

namespace tavlin::update {

// Warning level by default, so the debug message in SetScale stays hidden unless the category is
// enabled.
Q_LOGGING_CATEGORY(lcSetWnd, "tavlin.setwnd", QtWarningMsg)

namespace {

// Object names in setwnd.xml that Find looks up; the language combo and update button names are
// also matched against notification names in OnNotify.
constexpr char kLanguageCombo[] = "Language_combox_info";
constexpr char kList[] = "device_update_list_info";
constexpr char kUpdateButton[] = "update_fw_and_ap";
constexpr char kTabs[] = "get_update_tab_layout";

// The window's status area: the ring while checking, the picture when updates wait, and a text.
struct StateLook {
  const char* textKey;
  bool ring;
  bool image;
};
// Indexed by the WindowState value, so the entries must stay in enum order, kChecking (0) through
// kUpToDate (4). Only kChecking shows the ring and only kUpdatesAvailable shows the picture.
constexpr StateLook kStateLooks[] = {
    {"GetUpdateInfoText", true, false}, {"HaveUpdateInfoText", false, true},
    {"NoUpdateInfoText", false, false}, {"ISUpdateINGText", false, false},
    {"UpdateIsLastText", false, false},
};

// What a row says when its product could not be checked.
QString FailureKey(CheckFailure failure) {
  // kNone and kCancelled give an empty key, which SetNote takes to mean the row shows its state's
  // own text, so a cancelled check leaves no reason on the row.
  switch (failure) {
    case CheckFailure::kNone:
    case CheckFailure::kCancelled:
      return {};
    case CheckFailure::kNoConnection:
      return QStringLiteral("UpdateCheckNoLinkText");
    case CheckFailure::kCertificate:
      return QStringLiteral("UpdateCheckCertificateText");
    case CheckFailure::kTimedOut:
      return QStringLiteral("UpdateCheckTimeoutText");
    case CheckFailure::kInsecureRedirect:
      return QStringLiteral("UpdateCheckRedirectText");
    case CheckFailure::kTooLarge:
      return QStringLiteral("UpdateCheckTooLargeText");
    case CheckFailure::kServerError:
      return QStringLiteral("UpdateCheckServerErrorText");
    case CheckFailure::kBadAnswer:
      return QStringLiteral("UpdateCheckBadAnswerText");
  }
  // Reached only for a value outside the listed enumerators, and it also gives the empty key.
  return {};
}

// These are the two states in which a confirmed tick starts an update, and AnyRowBusy treats them
// as idle.
bool IsOffering(RowState state) {
  return state == RowState::kNeedUpdate || state == RowState::kNeedUpdateToo;
}

// Results travel from the update thread to the window's thread and are dropped once it is gone.
UpdateCheckWorker::PostFunction PostTo(QObject* window) {
  // The window is held through a QPointer captured by value. Each task is queued to the
  // application object with a queued connection and runs only if the window still exists when the
  // queue reaches it.
  return [guard = QPointer<QObject>(window)](std::function<void()> task) {
    QMetaObject::invokeMethod(
        qApp,
        [guard, task = std::move(task)] {
          if (guard) task();
        },
        Qt::QueuedConnection);
  };
}

}  // namespace

// The handler is set before the layout is installed with the notifier, and SetScale runs after
// root_ exists because it scales root_'s layouts. The worker's two events reach ApplyCheckResult
// and FinishCheck only through PostTo, so they never run on the update thread.
CSetWnd::CSetWnd(QWidget* owner, SetWndSetup setup)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), setup_(std::move(setup)) {
  setObjectName(QStringLiteral("SetWnd"));
  setWindowTitle(QStringLiteral("  "));
  notifier_.SetHandler([this](const ui::Notification& n) { OnNotify(n); });
  root_ = ui::InstallWindowLayout(this, QStringLiteral("setwnd.xml"), &notifier_);
  ui::FollowSkin(this, root_);
  worker_ = std::make_unique<UpdateCheckWorker>(
      PostTo(this),
      UpdateCheckEvents{[this](std::size_t row, const UpdateInfo& info) { ApplyCheckResult(row, info); },
                        [this](const CheckSummary& summary) { FinishCheck(summary); }});
  SetScale(setup_.dpi);
  ShowMaxRestore();
}

// Stopping the worker before the members go away keeps it from posting new tasks, and anything
// already queued is dropped by the PostTo guard.
CSetWnd::~CSetWnd() { StopWorkers(); }

QWidget* CSetWnd::Find(const char* name) const { return ui::FindControl(root_, QLatin1String(name)); }

// A negative or out-of-range index, for example row 5 of a three-row list, gives nullptr, which
// ApplyCheckResult ignores.
CUpdateInfoListItemUI* CSetWnd::RowAt(int index) const {
  return index >= 0 && index < RowCount() ? rows_[static_cast<std::size_t>(index)] : nullptr;
}

// A dpi that is not accepted falls back to the base scale. The size uses integer division: at
// twice the base scale the window becomes 1260 by 1000.
void CSetWnd::SetScale(int dpi) {
  scale_ = dpi;
  if (!ui::IsAcceptedScale(dpi)) {
    qCDebug(lcSetWnd) << "SET_WND DPI SET ERROR" << dpi;
    scale_ = ui::kBaseScale;
  }
  ui::ScaleLayouts(root_, scale_);
  // Activating the top layout recomputes the geometry before the resize.
  if (QLayout* box = layout()) box->activate();
  resize(kBaseWidth * scale_ / ui::kBaseScale, kBaseHeight * scale_ / ui::kBaseScale);
}

// Rows exist and the state is set to checking before the worker starts, so the first result finds
// its row. With no rows FinishCheck runs at once with an empty summary and no thread is started.
// When startCheck is false the rows keep their "checking" note.
void CSetWnd::Initialise() {
  FillLanguages();
  AddRows();
  SetWindowState(WindowState::kChecking);
  if (!setup_.startCheck) return;
  if (setup_.rows.empty()) return FinishCheck({});
  worker_->Start(setup_.check, setup_.rows);
}

// One item per language of "Language.config" that has its own table, named by its own text key and
// carrying its language index; the current one selected (else English).
void CSetWnd::FillLanguages() {
  // Without the combo nothing happens. An item's data is its row index in Language.config, not its
  // combo position, because languages without a table are skipped. If the current index has no
  // item, findData gives -1 and the combo shows no selection.
  auto* combo = qobject_cast<QComboBox*>(Find(kLanguageCombo));
  if (!combo) return;
  const std::filesystem::path shipped = profiles::ShippedDataFolder();
  const std::vector<app::LanguageRow> rows = app::ReadLanguageConfig(shipped / "DefaultData" / "Language.config");
  const QString tables = QFile::decodeName((shipped / "Language").c_str());
  // The combo emits no signals while it is cleared, refilled and reselected.
  const QSignalBlocker quiet(combo);
  combo->clear();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (app::HasOwnTable(rows[i], tables))
      combo->addItem(ui::Texts().Translate(rows[i].textKey), static_cast<int>(i));
  const int current = setup_.languageIndex >= 0 ? setup_.languageIndex : app::EnglishIndex(rows);
  combo->setCurrentIndex(combo->findData(current));
}

// Each row starts from the descriptor's unchecked labels. Inserting at RowCount() before push_back
// places it last, and attaching it to the notifier lets its tick changes reach OnNotify.
void CSetWnd::AddRows() {
  QWidget* list = Find(kList);
  for (const UpdateDescriptor& descriptor : setup_.rows) {
    auto* row = new CUpdateInfoListItemUI(list);
    row->SetInfo(UncheckedRow(descriptor));
    row->SetNote(QStringLiteral("UpdateCheckingText"));  // not up to date until the server says so
    ui::InsertChild(list, RowCount(), row);
    rows_.push_back(row);
    notifier_.Attach(row);
  }
}

// The ring shows rows checked out of all rows, for example 2 of 3 gives 66. Only kUpToDate builds
// a composite text, the translated key followed by the last check date. It calls
// everythingUpToDate each time it is shown, including after a language change.
void CSetWnd::SetWindowState(WindowState state) {
  state_ = state;
  const StateLook& look = kStateLooks[static_cast<int>(state)];
  QWidget* ring = Find("update_status_ring");
  ui::SetVisible(ring, look.ring);
  ui::SetVisible(Find("update_status_image"), look.image);
  if (look.ring) ui::SetValue(ring, RowCount() ? static_cast<int>(rowsChecked_ * 100 / rows_.size()) : 0);
  QWidget* text = Find("Update_Status_text");
  if (state != WindowState::kUpToDate) return ui::SetText(text, QLatin1String(look.textKey), true);
  ui::SetText(text,
              ui::Texts().Translate(QLatin1String(look.textKey)) + QString::fromStdString(lastCheckDate_));
  if (setup_.everythingUpToDate) setup_.everythingUpToDate();
}

// Each delivered result counts once toward the ring, which is redrawn only while the window is
// still checking. A result without a failure clears the row's note.
void CSetWnd::ApplyCheckResult(std::size_t index, const UpdateInfo& info) {
  CUpdateInfoListItemUI* row = RowAt(static_cast<int>(index));
  if (!row) return;
  row->SetInfo(info);
  row->SetState(info.status);
  row->SetNote(FailureKey(info.failure));
  ++rowsChecked_;
  if (state_ == WindowState::kChecking) SetWindowState(WindowState::kChecking);
}

// The date is stored first because SetWindowState appends it in the up-to-date state. Example:
// three products, one failure and no updates give kNoServer.
void CSetWnd::FinishCheck(const CheckSummary& summary) {
  lastCheckDate_ = summary.lastCheckDate;
  OfferTickedUpdates();
  // Up to date only when every product answered: a product that could not be asked is not up to date.
  if (summary.updatesExist)
    SetWindowState(WindowState::kUpdatesAvailable);
  else if (summary.failures > 0 || summary.products == 0)
    SetWindowState(WindowState::kNoServer);
  else
    SetWindowState(WindowState::kUpToDate);
}

// Rows with an update are ticked and offered; the others cannot be ticked.
void CSetWnd::OfferTickedUpdates() {
  // Here every state except kUpToDate and kNoUpdate counts as offering. Ticking does not notify,
  // so ShowUpdateButton is called once at the end.
  for (CUpdateInfoListItemUI* row : rows_) {
    const bool offers = row->State() != RowState::kUpToDate && row->State() != RowState::kNoUpdate;
    row->SetTickEnabled(offers);
    row->SetTicked(offers);
  }
  ShowUpdateButton();
}

// The button is enabled and shown only while at least one row is ticked. A tick change reaches
// this through the "selectchanged" notification.
void CSetWnd::ShowUpdateButton() {
  const bool anyTicked = std::any_of(rows_.begin(), rows_.end(), [](auto* row) { return row->IsTicked(); });
  ui::SetEnabled(Find(kUpdateButton), anyTicked);
  ui::SetVisible(Find(kUpdateButton), anyTicked);
}

// Ticked rows that offer an update become waiting, unticked rows are locked, and ticked rows that
// do not offer one are left as they are. The window shows kUpdating only if at least one row now
// waits.
void CSetWnd::ConfirmUpdate() {
  bool anyWaiting = false;
  for (CUpdateInfoListItemUI* row : rows_) {
    if (IsOffering(row->State()) && row->IsTicked()) {
      row->SetState(RowState::kDownloadWaiting);
      anyWaiting = true;
    } else if (!row->IsTicked()) {
      row->SetTickEnabled(false);
    }
  }
  ui::SetEnabled(Find(kUpdateButton), false);
  ui::SelectPage(Find(kTabs), 0);
  if (anyWaiting) SetWindowState(WindowState::kUpdating);
}

// A row is busy in every state other than the two offering states, kUpToDate and kUpdateFailed,
// for example while waiting or downloading.
bool CSetWnd::AnyRowBusy() const {
  return std::any_of(rows_.begin(), rows_.end(), [](const CUpdateInfoListItemUI* row) {
    const RowState s = row->State();
    return !IsOffering(s) && s != RowState::kUpToDate && s != RowState::kUpdateFailed;
  });
}

// The updater works through the confirmed rows in list order: the first one waiting or in progress.
CUpdateInfoListItemUI* CSetWnd::RowBeingUpdated() const {
  // The range test relies on the states from kDownloadWaiting to kUpdating having consecutive
  // enumerator values.
  for (CUpdateInfoListItemUI* row : rows_) {
    const int s = static_cast<int>(row->State());
    if (s >= static_cast<int>(RowState::kDownloadWaiting) && s <= static_cast<int>(RowState::kUpdating))
      return row;
  }
  return nullptr;
}

// Status 4 turns the first report for a waiting row into downloading and clamps the percent, so
// 130 shows 100 and -5 shows 0. Statuses 2 and 3 fail the row, and anything else except 1 is
// ignored.
void CSetWnd::OnUpdateStatus(qint64 status, qint64 percent) {
  CUpdateInfoListItemUI* row = RowBeingUpdated();
  if (!row) return;
  if (status == 4) {
    if (row->State() == RowState::kDownloadWaiting) row->SetState(RowState::kDownloading);
    return row->SetProgress(static_cast<int>(std::clamp<qint64>(percent, 0, 100)));
  }
  if (status == 2 || status == 3) return row->SetState(RowState::kUpdateFailed);
  if (status != 1) return;
  // A finished row is rebuilt from its own controls. Its shown name stays, its former available
  // version becomes the installed one, and the empty available label hides the arrow and clears
  // the tick and download address.
  UpdateInfo done;
  done.name = ui::Text(row->Find("check_name_select")).toStdString();
  done.installedLabel = ui::Text(row->Find("updateRev")).toStdString();
  row->SetInfo(done);
  row->SetState(RowState::kUpToDate);
  if (RowBeingUpdated()) return;  // the updater goes on with the next confirmed row
  // When no confirmed row remains, every row not up to date can be ticked again, and the window
  // shows updates available if any such row exists.
  bool offers = false;
  for (CUpdateInfoListItemUI* other : rows_) {
    if (other->State() == RowState::kUpToDate) continue;
    other->SetTickEnabled(true);
    offers = true;
  }
  SetWindowState(offers ? WindowState::kUpdatesAvailable : WindowState::kUpToDate);
}

// Texts are applied again, and the combo and the status line are rebuilt so that pieces joined in
// code, such as the date, follow the new language.
void CSetWnd::OnLanguageChanged() {
  ui::ApplyTexts(root_);
  FillLanguages();
  SetWindowState(state_);
}

bool CSetWnd::StopWorkers() { return worker_->Stop(); }

// Tick changes only refresh the update button. For the language combo, n.value is a combo position
// that item data maps back to a Language.config index.
void CSetWnd::OnNotify(const ui::Notification& n) {
  if (n.type == QLatin1String("selectchanged") && n.name == QLatin1String("check_name_select"))
    return ShowUpdateButton();
  if (n.type == QLatin1String("itemselect") && n.name == QLatin1String(kLanguageCombo)) {
    const auto* combo = qobject_cast<const QComboBox*>(n.sender.data());
    if (!combo) return;
    setup_.languageIndex = combo->itemData(static_cast<int>(n.value)).toInt();
    if (setup_.languageChosen) setup_.languageChosen(setup_.languageIndex);
    return;
  }
  if (n.type != QLatin1String("click")) return;
  // done(0) ends the dialog without going through closeEvent, after the worker is stopped.
  if (n.name == QLatin1String("closebtn") || n.name == QLatin1String("laterbtn")) {
    StopWorkers();
    return done(0);
  }
  if (n.name == QLatin1String("minbtn")) return showMinimized();
  if (n.name == QLatin1String("maxbtn")) return showMaximized();
  if (n.name == QLatin1String("restorebtn")) return showNormal();
  // The tip layout is hidden and the window returns to its scaled base size.
  if (n.name == QLatin1String("set_in_update_wnd_btn")) {
    ui::SetVisible(Find("update_tishi_layout"), false);
    return resize(kBaseWidth * scale_ / ui::kBaseScale, kBaseHeight * scale_ / ui::kBaseScale);
  }
  // The update button only opens the confirmation page, and its OK button confirms.
  if (n.name == QLatin1String(kUpdateButton)) return ui::SelectPage(Find(kTabs), 1);
  if (n.name == QLatin1String("update_OK_btn")) return ConfirmUpdate();
}

// A close request is ignored while any row is busy; otherwise the worker is stopped before the
// dialog closes.
void CSetWnd::closeEvent(QCloseEvent* event) {
  if (AnyRowBusy()) return event->ignore();
  StopWorkers();
  QDialog::closeEvent(event);
}

// After any window state change, only the button that fits the new state stays visible, max or
// restore.
void CSetWnd::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) ShowMaxRestore();
}

void CSetWnd::ShowMaxRestore() {
  ui::SetVisible(Find("maxbtn"), !isMaximized());
  ui::SetVisible(Find("restorebtn"), isMaximized());
}

}  // namespace tavlin::update
