// The key assignment page ("KeySetControlItem" of the keyboard and mouse pages): the function of the
// key selected on the device picture. The device page gives it the key's current and default record
// and the macro names. What the user chooses is built into a record and shown, nothing more: only
// "Apply" and "Write to device" hand it to the device page (Handlers::apply), which stores it, saves the
// profile and relabels its key buttons; "Cancel" shows the key's stored record again.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "macros/key_label.h"
#include "macros/key_record.h"
#include "macros/key_record_codec.h"
#include "macros/ui/input_grab.h"
#include "ui/notification.h"

namespace tavlin::macros {

class CKeySetControlUI : public QWidget {
  Q_OBJECT
 public:
  struct Handlers {
    std::function<void(const KeyRecord&)> apply;  // the selected key's new current record
    std::function<void()> writeToDevice;          // write used macros and key assignments, save
  };

  // Builds the page from the skin layout "XML/CustomControlXML/KeySetControl.xml".
  explicit CKeySetControlUI(QWidget* parent = nullptr);

  void SetHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
  // A keyboard (1) is offered neither the DPI nor the shooting-assist function.
  void SetDeviceType(int deviceType);
  int DeviceType() const { return deviceType_; }

  // The macro combo's item i is always macro i.
  void SetMacroNames(const std::vector<QString>& names);
  void AppendMacroName(const QString& name);
  void RemoveMacroName(int index);
  void SetMacroName(int index, const QString& name);
  int MacroCount() const;

  // The selected key: stores both records, shows the page and the current record.
  void SetKeyRecords(const KeyRecord& current, const KeyRecord& defaults);
  // No key selected (a profile reset): the page hides its controls.
  void HideKeyLayout();
  void ShowCurrent();
  void ShowDefault();
  // Builds the record from the page and keeps it as current.
  KeyRecord ReadAssignment();
  const KeyRecord& Current() const { return current_; }
  const KeyRecord& Default() const { return default_; }

  // Modifier options 0-4; an index outside selects none. -1 when none is selected.
  void SetModifierOption(int option);
  int ModifierOption() const;
  // Shows a key's text key, translated, in the key field.
  void SetKeyText(const QString& textKey);
  void SetButtonsEnabled(bool enabled);

  // Key capture runs while the key field has focus: the program takes the keyboard (InputGrab) and
  // each keystroke comes as its set-1 code.
  bool Capturing() const { return capturing_; }
  InputGrab::Mode CaptureInput() const { return grab_.mode(); }
  void TakeCapturedKey(uint8_t scanCode, bool extended);

  // Handles a notification of one of the page's controls; false when it is not the page's.
  bool Notify(const ui::Notification& n);

  // Build, hand to the device page, enable the buttons.
  void ApplyKeyAssignment();
  // Build and keep as the page's choice, waiting for Apply, Write or Cancel; enable the buttons.
  void ChooseKeyAssignment();
  // True while the page shows a choice not yet handed to the device page.
  bool HasUnappliedChoice() const { return unapplied_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* Find(const char* name) const;
  QWidget* ModifierOptionAt(int option) const;
  void PrepareCombos();
  void FillTableCombo(const char* combo, KeyFunction function);
  int FunctionItem(KeyFunction function) const;
  std::optional<KeyFunction> SelectedFunction() const;
  void SelectFunction(KeyFunction function);
  void ShowRecord(const KeyRecord& record);
  void ShowView(const RecordView& view);
  PageValues ReadPage() const;
  bool NotifySelection(const QString& name, qint64 index);
  bool NotifyClick(const QString& name);
  bool CaptureKeyEvent(QEvent* event);
  void ChooseTypedNumber();
  void SetCapturing(bool capturing);
  void ShowCaptureNote(InputGrab::Mode input);

  QWidget* root_ = nullptr;
  Handlers handlers_;
  int deviceType_ = 0;
  KeyRecord current_;
  KeyRecord default_;
  KeyRecord stored_;  // what the key holds: the record Cancel shows again
  bool unapplied_ = false;
  bool capturing_ = false;
  InputGrab grab_;
};

// A key button's text for a label: the translated text keys joined by "+", or the macro's name.
// Null for a label that leaves the button as it is.
QString LabelText(const KeyLabel& label, const std::vector<QString>& macroNames);

// Registers the page class with the layout loader.
void RegisterKeySetPage();

}  // namespace tavlin::macros
