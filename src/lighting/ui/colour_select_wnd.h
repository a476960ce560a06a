#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "lighting/palette_document.h"
#include "ui/notifier.h"

namespace tavlin::lighting {

// The colour palette dialog (layout "PalletDialog.xml"): the user chooses one colour on the
// palette, from twenty preset swatches, by typing red, green and blue, or from twenty slots of
// their own that the palette document remembers. It ends with 1 (OK: CurrentColour() is the
// choice) or 0 (closed). Colours are 0xAARRGGBB.
class CColorSelectWnd : public QDialog {
  Q_OBJECT
 public:
  explicit CColorSelectWnd(QWidget* owner = nullptr, PaletteDocument document = PaletteDocument::Default());

  // Accepts 48, 72, 96, 120, 144, 168 and 192 (others become 96); sizes the window and scales
  // all windows to it.
  void SetScale(int dpi);
  int Scale() const { return scale_; }
  // Shows `colour` in the preview, on the palette and in the edits; it becomes the current colour.
  void ShowColour(quint32 colour);
  // Offers the multicolour switch; without it the switch is hidden and cleared.
  void EnableMultiColour(bool enable);
  void SetMultiColour(bool on);
  bool MultiColour() const { return multiColour_; }
  quint32 CurrentColour() const { return current_; }
  QWidget* Root() const { return root_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QWidget* Find(const char* name) const;
  QWidget* Preset(int n) const;
  QWidget* Slot(int n) const;
  void FitToScale(int scale);
  void Initialise();
  void OnNotify(const ui::Notification& n);
  void ChoosePreset(int n);
  void ChooseSlot(int n);
  bool TypedColourPending() const;
  void TakeTypedColour();
  void Accept();
  void ApplyCurrentColour();
  void ShowChannels(quint32 colour);
  void ShowOnPalette(quint32 colour);
  void SaveSlots();
  void SavePresets();
  void SwapMaxRestore();

  PaletteDocument document_;
  ui::Notifier notifier_;
  QWidget* root_ = nullptr;
  quint32 current_ = 0xFF000000u;
  int selectedPreset_ = 4;
  int selectedSlot_ = 0;  // receives colour changes while its option is selected; -1: none
  bool multiColour_ = false;
  int scale_ = 96;
  bool initialised_ = false;
};

// Opens the dialog modally over `owner` at scale `dpi`, showing `colour` without the multicolour
// switch. Returns the colour chosen with OK; nothing when the user closed the dialog, or when a
// palette dialog is already open (there is only ever one). `opened` sees the dialog while it runs.
std::optional<quint32> PickColour(QWidget* owner, quint32 colour, int dpi,
                                  const std::function<void(QDialog*)>& opened = {});

}  // namespace tavlin::lighting
