#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "lighting/audio_styles_document.h"
#include "ui/notifier.h"

namespace tavlin::lighting {

// The music window (layout "music.xml"): the four audio light styles, each a name and red, green and
// blue levels 0-9, one of them selected. It ends with 1 (OK: Styles() holds the edit) or 0 (closed).
class MusicWnd : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kBaseWidth = 369;
  static constexpr int kBaseHeight = 356;

  MusicWnd(QWidget* owner, AudioStyles styles);

  const AudioStyles& Styles() const { return styles_; }
  int SelectedStyle() const { return styles_.selected; }
  QWidget* Root() const { return root_; }
  // The spectrum view ("music_spectrum") shows a frame of what is playing.
  void ShowSpectrum(std::span<const int32_t> values);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QWidget* Find(const QString& name) const;
  void OnNotify(const ui::Notification& n);
  void SelectStyle(int style);
  void StoreLevel(int channel, int level);
  void TakeName(int style, bool fillEmpty);
  void Finish(int result);

  AudioStyles styles_;
  ui::Notifier notifier_;
  QWidget* root_ = nullptr;
};

// Opens the music window modally over `owner` with the document's styles. On OK the styles are stored
// and saved, and `sendColour` gets the selected style's colour for the capture companion. False when
// the user closed it, or a music window is already open (there is only ever one). `opened` sees the
// window while it runs.
bool EditAudioStyles(QWidget* owner, AudioStylesDocument& document,
                     const std::function<void(const std::array<int32_t, 10>&)>& sendColour,
                     const std::function<void(MusicWnd*)>& opened = {});

}  // namespace tavlin::lighting
