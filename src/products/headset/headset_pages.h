// What the headset device asks of its sound page and its voice page. The pages find their controls by
// name and implement these on the UI thread; the defaults stand for a page that is missing (nothing
// shown, -1 read), so the device works without them.
#pragma once

#include <string>

namespace tavlin::headset {

// Which audio controls can act. `note` is a language key that tells the user why some cannot
// (empty when everything works).
struct AudioAvailability {
  bool microphone = false;
  bool monitoring = false;
  bool equaliser = false;
  bool voiceChanger = false;
  std::string note;
};

class SoundPageControls {
 public:
  virtual ~SoundPageControls() = default;
  // Options are selected without a change notification.
  virtual void SetMicOn(bool /*on*/) {}
  virtual void SetMonitorOn(bool /*on*/) {}
  virtual void SetMicLevel(int /*level*/) {}
  virtual int GetMicLevel() const { return -1; }
  virtual void SetMonitorLevel(int /*level*/) {}
  virtual int GetMonitorLevel() const { return -1; }
  // Every type option unselected, then type t (1..13) selected and kept; 0 kept otherwise.
  virtual void SelectEqType(int /*type*/) {}
  virtual int SelectedEqType() const { return 0; }
  virtual void ShowUserPresetArea(bool /*on*/) {}
  virtual void SetBandValue(int /*band*/, int /*value*/) {}
  virtual int GetBandValue(int /*band*/) const { return -1; }
  virtual void AddUserPresetName(const std::string& /*name*/) {}
  virtual int GetUserPresetSelection() const { return -1; }
  virtual int GetUserPresetCount() const { return 0; }
  // Selects item i (none for -1) without a notification and empties the name edit.
  virtual void SelectUserPreset(int /*index*/) {}
  virtual void RemoveUserPreset(int /*index*/) {}
  virtual void ClearUserPresets() {}
  virtual std::string GetUserPresetName(int /*index*/) const { return {}; }
  virtual std::string GetNewPresetName() const { return {}; }
  virtual void SetNewPresetName(const std::string& /*name*/) {}
  virtual void ShowAvailability(const AudioAvailability& /*availability*/) {}
};

class VoicePageControls {
 public:
  virtual ~VoicePageControls() = default;
  // Selects the switch without a notification and enables the voices with it.
  virtual void SetVoiceChangerOn(bool /*on*/) {}
  virtual bool IsVoiceChangerOn() const { return false; }
  virtual void EnableVoiceChoices(bool /*on*/) {}
  // Every voice unselected, then voice v (1..4) selected and kept; 0 kept otherwise.
  virtual void SelectVoice(int /*voice*/) {}
  virtual int SelectedVoice() const { return 0; }
  virtual void ShowAvailability(const AudioAvailability& /*availability*/) {}
};

}  // namespace tavlin::headset
