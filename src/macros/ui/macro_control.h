// The macro editor ("MacroControlItem" of the keyboard and mouse pages): the product's macro list, the
// events of the selected macro as rows, the mouse actions that can be inserted, and saving the events
// to the macro's event document. The page that hosts it gives it the product folder and wires what it
// hands out (SetHandlers): the key page's macro names, the key assignments that follow a deleted macro,
// and the device that receives a saved macro a key runs.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "macros/macro_event_labels.h"
#include "macros/macro_event_rows.h"
#include "macros/macro_list.h"
#include "macros/macro_recorder.h"
#include "macros/ui/input_grab.h"
#include "profiles/ui/profile_strip_prompts.h"
#include "ui/notification.h"

namespace tavlin::ui {
class CRowListUI;
}

namespace tavlin::macros {

class CMacroEventListUI;
class MacroEventModel;

class CMacroControlUI : public QWidget {
  Q_OBJECT
 public:
  struct Handlers {
    std::function<void(const QString& name)> macroAdded;  // added or imported: the last macro
    std::function<void(int index, const QString& name)> macroRenamed;
    std::function<void(int index)> macroRemoved;
    // Whether a key of the current profile runs macro `index` (asked before it is deleted).
    std::function<bool(int index)> macroInUse;
    // Macro `index` has left the list: the key assignments follow it.
    std::function<void(int index)> forgetMacro;
    // The events of the macro `macroId` were written to its document.
    std::function<void(const std::string& macroId)> eventsSaved;
  };

  // Builds the editor from the skin layout "XML/CustomControlXML/MacroControl.xml".
  explicit CMacroControlUI(QWidget* parent = nullptr);
  ~CMacroControlUI() override;

  void SetHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
  // File dialogs and messages (tests answer them).
  void SetPrompts(std::unique_ptr<profiles::ui::ProfileStripPrompts> prompts);
  // The product folder of "macro.config" and the ".mac" files; loads the list.
  void SetProductFolder(std::filesystem::path folder);
  void LoadMacroList();
  std::filesystem::path ProductFolder() const { return list_ ? list_->folder() : std::filesystem::path(); }
  std::vector<QString> MacroNames() const;
  int SelectedMacro() const;
  const MacroEventRows& Rows() const { return rows_; }
  // The open row menu; null when none is open.
  QMenu* RowMenu() const { return menu_; }

  // Handles a notification of one of the editor's controls; false when it is not the editor's.
  bool Notify(const ui::Notification& n);

  void SelectMacro(int index);
  void AddMacro();
  void DeleteMacro();
  void RenameMacro();
  void ExportMacro();
  void ImportMacro();
  // The rows as shown (delays as typed) become the macro's event document.
  void SaveEvents();
  // The document's events again; edits are dropped.
  void ReloadEvents();
  void MoveRow(RowMove move);
  void DeleteRow();
  void DeleteAllRows();
  void InsertMove(MoveDirection direction);
  // A choice of the row menu: a mouse button's press, release or click after the selected row.
  void ChooseMenuItem(const QString& item);
  // The row menu at the cursor for row `row`; one at a time.
  void OpenRowMenu(int row);

  // Recording: the editor takes the keyboard and mouse (InputGrab) and each event it receives becomes
  // a row; `nowMs` is the start on InputGrab's clock. The constant delay of kConstant is the delay
  // field's, brought within 0-65535. Stopping gives the input back and saves the events.
  void StartRecording(Placement placement, RecordMode mode, uint64_t nowMs);
  void StopRecording();
  bool Recording() const { return recorder_.recording(); }
  Placement RecordingPlacement() const { return recorder_.placement(); }
  // How the input is taken while recording (kNone when idle).
  InputGrab::Mode RecordingInput() const { return grab_.mode(); }
  void RecordKeyEvent(uint8_t scanCode, bool extended, bool down, uint64_t nowMs);
  void RecordMouseEvent(MouseMessage message, uint16_t xButton, uint64_t nowMs);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* Find(const char* name) const;
  ui::CRowListUI* NameList() const;
  CMacroEventListUI* EventList() const;
  void PrepareEdits();
  bool NotifyClick(const QString& name);
  void AfterListChange(const MacroResult& result);
  void Tell(const char* textKey);
  void EnableMacroControls(bool enabled);
  void AppendNameRow(const QString& name);
  // Rows: the model and its display.
  void ShowAllRows();
  void ShowRowInserted(std::size_t row);
  void ShowRowRemoved(std::size_t row);
  void ShowRowChanged(std::size_t row);
  void ShowRecorded(const std::optional<RecordedChange>& change);
  RecordMode MeasuredOrConstant() const;
  // A recording choice of the row menu; false for other items.
  bool ChooseRecording(const QString& item);
  void ShowRecordingState(bool recording, InputGrab::Mode input);
  bool OnStopButton(const QPoint& global) const;
  void ShowSelection();
  void TakeSelectionFromList();
  void TakeDelaysFromEdits();
  void InsertEvents(const std::vector<MacroEvent>& events);
  uint16_t ConstantDelay() const;

  QWidget* root_ = nullptr;
  Handlers handlers_;
  std::unique_ptr<profiles::ui::ProfileStripPrompts> prompts_;
  std::optional<MacroList> list_;
  MacroEventRows rows_;
  MacroEventModel* model_ = nullptr;  // shows rows_ in the event list
  MacroRecorder recorder_;
  InputGrab grab_;
  QPointer<QMenu> menu_;
};

// Registers the editor's classes with the layout loader.
void RegisterMacroPage();

}  // namespace tavlin::macros
