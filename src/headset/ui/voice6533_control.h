#pragma once

// The headset's sound page ("Voice6533ControlItem"): microphone and monitoring switches and levels,
// the thirteen equaliser types, the ten bands and the user presets. It only finds its controls by
// name, shows what the headset device tells it and reads back what the user set; the user's actions
// reach the device through the main window's routes.

#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <array>
#include <string>

#include "products/headset/headset_pages.h"

namespace tavlin::headset {

class CVoice6533ControlUI : public QWidget, public SoundPageControls {
  Q_OBJECT
 public:
  static constexpr int kEqTypeCount = 13;
  static constexpr int kBandCount = 10;

  explicit CVoice6533ControlUI(QWidget* parent = nullptr);
  static void RegisterClass();

  void SetMicOn(bool on) override;
  void SetMonitorOn(bool on) override;
  void SetMicLevel(int level) override;
  int GetMicLevel() const override;
  void SetMonitorLevel(int level) override;
  int GetMonitorLevel() const override;
  void SelectEqType(int type) override;
  int SelectedEqType() const override { return eqType_; }
  void ShowUserPresetArea(bool on) override;
  void SetBandValue(int band, int value) override;
  int GetBandValue(int band) const override;
  void AddUserPresetName(const std::string& name) override;
  int GetUserPresetSelection() const override;
  int GetUserPresetCount() const override;
  void SelectUserPreset(int index) override;
  void RemoveUserPreset(int index) override;
  void ClearUserPresets() override;
  std::string GetUserPresetName(int index) const override;
  std::string GetNewPresetName() const override;
  void SetNewPresetName(const std::string& name) override;
  void ShowAvailability(const AudioAvailability& availability) override;

  QWidget* Find(const char* name) const;

 private:
  QWidget* EqOption(int type) const;
  QWidget* Band(int band) const;

  QWidget* root_ = nullptr;
  QComboBox* presets_ = nullptr;
  int eqType_ = 0;
  bool equaliserAvailable_ = true;
};

}  // namespace tavlin::headset
