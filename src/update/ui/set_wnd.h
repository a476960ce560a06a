#pragma once

// The settings window ("setwnd.xml"): the language choice and the update page. When it opens, the
// update thread asks the update server about each product; the list shows the installed and the
// available versions, offers the newer ones to be ticked and shows the states an external updater
// reports. A product that could not be checked says why.

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "ui/notifier.h"
#include "update/update_descriptor_table.h"
#include "update/update_worker.h"

namespace tavlin::update {

class CUpdateInfoListItemUI;

struct SetWndSetup {
  int dpi = 96;
  int languageIndex = -1;  // -1: the shipped English table
  std::vector<UpdateDescriptor> rows;
  UpdateCheckConfig check;
  bool startCheck = true;  // false: the list keeps what is put in by hand (pictures of the window)
  // The user chose language `index` (the main window applies it: message 3089).
  std::function<void(int index)> languageChosen;
  // Every product is up to date (the main window clears the settings button's mark: message 3094).
  std::function<void()> everythingUpToDate;
};

class CSetWnd : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kBaseWidth = 630;
  static constexpr int kBaseHeight = 500;

  enum class WindowState {
    kChecking = 0,
    kUpdatesAvailable = 1,
    kNoServer = 2,
    kUpdating = 3,
    kUpToDate = 4
  };

  CSetWnd(QWidget* owner, SetWndSetup setup);
  ~CSetWnd() override;

  QWidget* Root() const { return root_; }
  QWidget* Find(const char* name) const;
  ui::Notifier& Notifier() { return notifier_; }
  int Scale() const { return scale_; }

  // Window initialisation: the language list, one list row per product, then the update thread.
  void Initialise();
  int RowCount() const { return static_cast<int>(rows_.size()); }
  CUpdateInfoListItemUI* RowAt(int index) const;
  WindowState State() const { return state_; }

  // Results of the update thread, on the UI thread.
  void ApplyCheckResult(std::size_t row, const UpdateInfo& info);
  void FinishCheck(const CheckSummary& summary);
  // What an external updater reports about the row being updated (UpdateStatus): status 4 is
  // progress, `percent` done; 1 installed; 2 and 3 failed.
  void OnUpdateStatus(qint64 status, qint64 percent);
  // The language changed (message 3089): texts made of several pieces are built again.
  void OnLanguageChanged();
  // Stops the update thread within its bound; false when it had to be abandoned.
  bool StopWorkers();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void OnNotify(const ui::Notification& n);
  void SetScale(int dpi);
  void FillLanguages();
  void AddRows();
  void SetWindowState(WindowState state);
  void OfferTickedUpdates();
  void ShowUpdateButton();
  void ConfirmUpdate();
  bool AnyRowBusy() const;
  CUpdateInfoListItemUI* RowBeingUpdated() const;
  void ShowMaxRestore();

  SetWndSetup setup_;
  ui::Notifier notifier_;
  QWidget* root_ = nullptr;
  std::vector<CUpdateInfoListItemUI*> rows_;
  std::unique_ptr<UpdateCheckWorker> worker_;
  WindowState state_ = WindowState::kChecking;
  std::size_t rowsChecked_ = 0;
  std::string lastCheckDate_;
  int scale_ = 96;
};

}  // namespace tavlin::update
