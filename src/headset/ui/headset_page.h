#pragma once

// The headset's own parts of its device page: the sound and voice pages handed to the headset
// device, and the page's notifications turned into the device's sound operations. Each acts only
// for the headset (the page holds one only when its device is the headset).

#include <memory>

#include "headset/ui/magic_control.h"
#include "headset/ui/voice6533_control.h"
#include "products/headset/vi6533_device.h"
#include "profiles/ui/profile_strip_prompts.h"
#include "ui/notification.h"

namespace tavlin::headset {

class HeadsetPage {
 public:
  // Finds "Voice6533ControlItem" and "MagicControlItem" under `content` and gives them to `device`.
  // The device goes before its page (the device manager releases it first), so the page never
  // touches it on the way out.
  HeadsetPage(QWidget* content, CTessaroVI6533Device& device);
  HeadsetPage(const HeadsetPage&) = delete;
  HeadsetPage& operator=(const HeadsetPage&) = delete;

  // True when the notification was one of the sound or voice page's.
  bool Notify(const ui::Notification& n);
  // Where "message_text_5" goes (tests answer instead of the message box).
  void SetPrompts(std::unique_ptr<profiles::ui::ProfileStripPrompts> prompts) { prompts_ = std::move(prompts); }

  CVoice6533ControlUI* SoundPage() const { return sound_; }
  CMagicControlUI* VoicePage() const { return voice_; }

 private:
  bool OnSelectChanged(const ui::Notification& n);
  bool OnValueChanged(const ui::Notification& n);
  bool OnClick(const ui::Notification& n);

  QWidget* content_;
  CTessaroVI6533Device& device_;
  CVoice6533ControlUI* sound_ = nullptr;
  CMagicControlUI* voice_ = nullptr;
  std::unique_ptr<profiles::ui::ProfileStripPrompts> prompts_;
};

}  // namespace tavlin::headset
