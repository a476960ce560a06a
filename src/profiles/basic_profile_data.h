// The settings of one device as a JSON tree (the device document, element "Device"[deviceIndex]
// of a profile file), with typed getters and setters for each group of settings. Setters change
// only the in-memory document; nothing reaches the disk until Save.
//
// A member that is missing, null or of the wrong type is never an error: its getter yields the
// default (zeros, empty lists). Device documents come from user files, so every access is guarded.
#pragma once

#include <json/value.h>

#include <filesystem>
#include <string>
#include <vector>

#include "profiles/profile_records.h"

namespace tavlin::profiles {

class CBasicProfiledata {
 public:
  // The largest "Device" element index a profile file is addressed with.
  static constexpr int kMaxDeviceIndex = 15;

  CBasicProfiledata() = default;
  CBasicProfiledata(const CBasicProfiledata&) = default;
  CBasicProfiledata& operator=(const CBasicProfiledata&) = default;
  virtual ~CBasicProfiledata() = default;

  // ---- files (virtual, in this order; no subclass overrides them) ----------------------------
  // Writes `document` as "Device"[deviceIndex] of the profile file.
  virtual bool Save();
  // Reads the file at path, sets its "Device"[deviceIndex] to device and writes it back. A file
  // that exists but cannot be used is kept beside it as "<name>.unreadable" before it is replaced.
  virtual bool SaveDeviceDocument(const Json::Value& device, const std::filesystem::path& path);
  // SaveDeviceDocument with the other profile's document.
  virtual bool SaveOtherDocument(const std::filesystem::path& path);
  // Writes the tree as the whole file at path.
  virtual bool WriteDocument(const Json::Value& document, const std::filesystem::path& path);

  // ---- paths and loading ---------------------------------------------------------------------
  // An empty path leaves the old one.
  void SetProfilePath(const std::filesystem::path& path);
  const std::filesystem::path& GetProfilePath() const { return profilePath_; }
  void SetTemplatePath(const std::filesystem::path& path);
  const std::filesystem::path& GetTemplatePath() const { return templatePath_; }
  void SetLightConfigPath(const std::filesystem::path& path) { lightConfigPath_ = path; }
  const std::filesystem::path& GetLightConfigPath() const { return lightConfigPath_; }
  // Indexes outside 0..kMaxDeviceIndex are ignored.
  void SetDeviceIndex(int index);
  int GetDeviceIndex() const { return deviceIndex_; }
  // Light modes below this count are built in; the ones from it on are recorded effects.
  void SetBuiltInLightModeCount(int count) { builtInLightModeCount_ = count < 0 ? 0 : count; }
  int GetBuiltInLightModeCount() const { return builtInLightModeCount_; }
  // Which "LightInfo" list of the light configuration is the product's: the page variant, whose list
  // the light page shows. Until it is set the device index is used.
  void SetRecordedEffectList(int index) { recordedEffectList_ = index; }

  // Reads the device document of the profile file at path into `document` and returns a copy.
  // A file without one (missing, unreadable, or lacking "Device"[deviceIndex]) is completed from
  // the template and written back; the shipped template itself is never written. Members of the
  // wrong type (device_document_shape.h) take the template's values. Whenever the user's bytes are
  // replaced, not merely completed, they are kept beside the file as "<name>.unreadable" first.
  Json::Value Load(const std::filesystem::path& path);
  // The same into the other profile's document (editing a profile that is not the current one).
  Json::Value LoadOther(const std::filesystem::path& path);
  // Reads the whole light configuration document; recorded effect files are looked up beside it.
  Json::Value LoadLightConfig(const std::filesystem::path& path);

  const Json::Value& GetDocument() const { return document_; }
  const Json::Value& GetOtherDocument() const { return otherDocument_; }
  const Json::Value& GetLightConfig() const { return lightConfig_; }

  // ---- lighting ------------------------------------------------------------------------------
  // "LightInfo" (all zeros when missing); "MultiColor" reads as 0 or 1.
  LightInfoRecord GetLightInfo();
  void SetLightInfo(const LightInfoRecord& record);
  // "AudioLightInfo" (keyboards); the two flags read as 0 or 1.
  AudioLightRecord GetAudioLightInfo();
  void SetAudioLightInfo(const AudioLightRecord& record);
  // "LightList": one entry per element, empty when missing.
  std::vector<LightModeEntry> GetLightList();
  // The steps of the recorded effect the current light record selects; empty when a built-in
  // mode is selected, there is no light configuration or the effect file cannot be read.
  std::vector<EffectStep> GetCustomEffect();
  // The same for the light mode index `mode` (a mode the page has just chosen).
  std::vector<EffectStep> GetCustomEffect(int mode);
  // The names of the product's recorded effects, in mode order after the built-in modes; empty
  // without a light configuration. A name that is not text reads as empty and keeps its place.
  std::vector<std::string> GetRecordedEffectNames() const;

  // ---- keys ----------------------------------------------------------------------------------
  // "KeyList"; SetKeyList writes "Assignment" only, never "DefaultAssignment".
  std::vector<KeyListEntry> GetKeyList();
  void SetKeyList(const std::vector<KeyListEntry>& list);
  std::vector<KeyListEntry> GetOtherKeyList();
  void SetOtherKeyList(const std::vector<KeyListEntry>& list);

 protected:
  // The device document, for the device-specific getters and setters of the subclasses.
  Json::Value& document() { return document_; }
  const Json::Value& document() const { return document_; }

 private:
  Json::Value LoadInto(const std::filesystem::path& path, Json::Value& target);
  const Json::Value& RecordedEffects() const;
  bool IsTemplate(const std::filesystem::path& path) const;

  std::filesystem::path profilePath_;
  std::filesystem::path templatePath_;
  int builtInLightModeCount_ = 0;
  LightInfoRecord lightInfo_;
  LightInfoRecord fallbackLightInfo_;
  AudioLightRecord audioLightInfo_;
  std::vector<LightModeEntry> lightList_;
  Json::Value document_;
  Json::Value otherDocument_;
  std::filesystem::path lightConfigPath_;
  std::filesystem::path effectFolder_;
  std::vector<EffectStep> effectSteps_;
  Json::Value lightConfig_;
  std::vector<KeyListEntry> keyList_;
  std::vector<KeyListEntry> otherKeyList_;
  int deviceIndex_ = 0;
  int recordedEffectList_ = -1;
};

}  // namespace tavlin::profiles
