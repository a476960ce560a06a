#pragma once

// The headset's voice page ("MagicControlItem"): the voice changer's switch and its four voices,
// which can be chosen only while the changer is on.

#include <QWidget>

#include "products/headset/headset_pages.h"

namespace tavlin::headset {

class CMagicControlUI : public QWidget, public VoicePageControls {
  Q_OBJECT
 public:
  static constexpr int kVoiceCount = 4;

  explicit CMagicControlUI(QWidget* parent = nullptr);
  static void RegisterClass();

  void SetVoiceChangerOn(bool on) override;
  bool IsVoiceChangerOn() const override;
  void EnableVoiceChoices(bool on) override;
  void SelectVoice(int voice) override;
  int SelectedVoice() const override { return voice_; }
  void ShowAvailability(const AudioAvailability& availability) override;

  QWidget* Find(const char* name) const;

 private:
  QWidget* root_ = nullptr;
  int voice_ = 0;
  bool available_ = true;
};

}  // namespace tavlin::headset
