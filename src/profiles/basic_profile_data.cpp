// Paths, loading and saving of the device document.
#include "profiles/basic_profile_data.h"

#include "files/json_access.h"
#include "files/storage.h"
#include "profiles/device_document_shape.h"
#include "profiles/profile_keys.h"

namespace tavlin::profiles {
namespace {

Json::ArrayIndex AsIndex(int deviceIndex) { return static_cast<Json::ArrayIndex>(deviceIndex); }

// "Device"[index] of a profile file when it is a usable device document, else null.
Json::Value DeviceElement(const Json::Value& file, int index) {
  const Json::Value& element = json::Element(json::Member(file, keys::kDevice), AsIndex(index));
  return element.isObject() ? element : Json::Value();
}

// True when the file holds no device document at all (no "Device", or nothing at the index): completing it
// loses nothing of the user's. Anything else in that place is damage whose bytes are kept first.
bool LacksDeviceDocument(const Json::Value& file, int index) {
  if (!file.isObject()) return false;
  const Json::Value& devices = file.get(keys::kDevice, Json::Value());
  if (devices.isNull()) return true;
  return devices.isArray() && json::Element(devices, AsIndex(index)).isNull();
}

}  // namespace

void CBasicProfiledata::SetProfilePath(const std::filesystem::path& path) {
  if (!path.empty()) profilePath_ = path;
}

void CBasicProfiledata::SetTemplatePath(const std::filesystem::path& path) {
  if (!path.empty()) templatePath_ = path;
}

void CBasicProfiledata::SetDeviceIndex(int index) {
  if (index >= 0 && index <= kMaxDeviceIndex) deviceIndex_ = index;
}

bool CBasicProfiledata::IsTemplate(const std::filesystem::path& path) const {
  if (templatePath_.empty()) return false;
  std::error_code error;
  return path == templatePath_ || std::filesystem::equivalent(path, templatePath_, error);
}

Json::Value CBasicProfiledata::Load(const std::filesystem::path& path) { return LoadInto(path, document_); }

Json::Value CBasicProfiledata::LoadOther(const std::filesystem::path& path) {
  return LoadInto(path, otherDocument_);
}

Json::Value CBasicProfiledata::LoadInto(const std::filesystem::path& path, Json::Value& target) {
  Json::Value file = ReadJson(path);
  target = DeviceElement(file, deviceIndex_);
  const auto templateDevice = [this] { return DeviceElement(ReadJson(templatePath_), deviceIndex_); };
  if (target.isNull()) {
    target = templateDevice();
    // Without a template element there is nothing to complete the file with, and a damaged file
    // whose bytes cannot be kept is not replaced: leave it alone.
    if (target.isNull() || IsTemplate(path)) return target;
    if (!LacksDeviceDocument(file, deviceIndex_) && !KeepUnreadableFile(path)) return target;
  } else {
    // Members of the wrong type take the template's values; the file as it was is kept first.
    if (WrongTypedMembers(target).empty()) return target;
    DefaultWrongTypedMembers(target, templateDevice());
    if (IsTemplate(path) || !KeepUnreadableFile(path)) return target;
  }
  if (!file.isObject()) file = Json::Value(Json::objectValue);
  json::ElementSlot(json::ArrayMember(file, keys::kDevice), AsIndex(deviceIndex_)) = target;
  WriteJson(path, file);
  return target;
}

Json::Value CBasicProfiledata::LoadLightConfig(const std::filesystem::path& path) {
  lightConfig_ = ReadJson(path);
  effectFolder_ = path.parent_path();
  return lightConfig_;
}

bool CBasicProfiledata::Save() { return SaveDeviceDocument(document_, profilePath_); }

bool CBasicProfiledata::SaveDeviceDocument(const Json::Value& device, const std::filesystem::path& path) {
  if (path.empty() || IsTemplate(path)) return false;
  Json::Value file = ReadJson(path);
  if (!file.isObject()) {
    if (!KeepUnreadableFile(path)) return false;
    file = Json::Value(Json::objectValue);
  }
  json::ElementSlot(json::ArrayMember(file, keys::kDevice), AsIndex(deviceIndex_)) = device;
  return WriteJson(path, file);
}

bool CBasicProfiledata::SaveOtherDocument(const std::filesystem::path& path) {
  return SaveDeviceDocument(otherDocument_, path);
}

bool CBasicProfiledata::WriteDocument(const Json::Value& document, const std::filesystem::path& path) {
  if (path.empty() || IsTemplate(path)) return false;
  return WriteJson(path, document);
}

}  // namespace tavlin::profiles
