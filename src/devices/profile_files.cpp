/*
 * Binds a profile's three file paths and its recorded-effect list to a profile data object, then
 * loads the profile and reads its display name. LoadProfileFile binds first and does nothing when
 * binding fails.
 */
#include "devices/profile_files.h"

#include <filesystem>

#include "files/storage.h"
#include "profiles/profile_keys.h"

namespace tavlin::devices {

namespace {
constexpr const char* kProfileExtension = ".Json";
constexpr const char* kLightConfigExtension = ".config";
}  // namespace

bool BindProfileFiles(profiles::CBasicProfiledata& data, const DriverSetup& setup, const std::string& uuid) {
  // Both checks come before any setter, so a refusal leaves the paths in data as they were.
  if (!profiles::IsPlainFileName(uuid)) return false;
  const std::filesystem::path folder = profiles::ProductFolder(setup.folderName);
  if (folder.empty()) return false;
  data.SetProfilePath(folder / (uuid + kProfileExtension));
  data.SetTemplatePath(profiles::TemplatePath(setup.folderName));
  data.SetLightConfigPath(folder / (setup.lightConfigName + kLightConfigExtension));
  // The recorded effects the light page lists are the ones the product plays.
  data.SetRecordedEffectList(setup.pageVariant);
  return true;
}

std::optional<LoadedProfile> LoadProfileFile(profiles::CBasicProfiledata& data, const DriverSetup& setup,
                                             const std::string& uuid) {
  if (!BindProfileFiles(data, setup, uuid)) return std::nullopt;
  const std::filesystem::path& path = data.GetProfilePath();
  LoadedProfile result;
  result.loaded = data.Load(path).isObject();
  // The file is read a second time here just for the name; a non-object file or a non-string name
  // leaves the name empty.
  const Json::Value file = profiles::ReadJson(path);
  const Json::Value& name =
      file.isObject() ? file[profiles::keys::kProfileName] : Json::Value::nullSingleton();
  if (name.isString()) result.name = name.asString();
  return result;
}

}  // namespace tavlin::devices
