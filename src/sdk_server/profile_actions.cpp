/*
 * Carries out a client's profile commands on one product through its profile list, which each call
 * builds and initialises afresh, so nothing is kept between calls. Load and Delete fail when the
 * name is missing; Save makes the profile when it is new. Load, and Delete of the active profile,
 * end in the profile switch and return whether it completed.
 */
#include "sdk_server/profile_actions.h"

#include <algorithm>
#include <optional>

#include "profiles/profile_list.h"

namespace tavlin::sdk {
namespace {

profiles::ProfileList ListOf(devices::UsbDeviceDriver& product) {
  profiles::ProfileList list =
      profiles::ProfileList::ForProduct(product.deviceType(), product.setup().folderName);
  list.Initialise();
  return list;
}

std::optional<int> IndexOf(const profiles::ProfileList& list, const std::string& name) {
  const std::vector<std::string>& names = list.Names();
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return std::nullopt;
  // Position of the first exact match, e.g. "Work" in {"Game", "Work"} gives 1.
  return static_cast<int>(found - names.begin());
}

}  // namespace

std::vector<std::string> FileProfileActions::Names(devices::UsbDeviceDriver& product) {
  return ListOf(product).Names();
}

bool FileProfileActions::Load(devices::UsbDeviceDriver& product, const std::string& name) {
  profiles::ProfileList list = ListOf(product);
  const std::optional<int> index = IndexOf(list, name);
  if (!index || !list.SelectProfile(*index)) return false;
  return devices::SwitchProfile(product, list.CurrentIdentity(), screen_()).complete();
}

bool FileProfileActions::Save(devices::UsbDeviceDriver& product, const std::string& name) {
  profiles::ProfileList list = ListOf(product);
  if (const std::optional<int> index = IndexOf(list, name)) {
    // An existing name is selected and overwritten; a new one needs both the creation and the
    // rename to succeed.
    list.SelectProfile(*index);
  } else if (!list.CreateProfile() || list.RenameProfile(name) != profiles::RenameResult::kRenamed) {
    return false;
  }
  // The product takes the list's current identity and the name before saving, so the settings are
  // kept as that profile.
  product.SetCurrentUuid(list.CurrentIdentity());
  product.SetProfileName(name);
  product.SaveProfile();
  return true;
}

bool FileProfileActions::Delete(devices::UsbDeviceDriver& product, const std::string& name) {
  profiles::ProfileList list = ListOf(product);
  const std::optional<int> index = IndexOf(list, name);
  if (!index || !list.SelectProfile(*index)) return false;
  // Read before deleting, since afterwards the list has moved to another profile.
  const bool active = list.CurrentIdentity() == product.currentUuid();
  if (!list.DeleteProfile()) return false;
  // Switch to whichever profile the list selected after the deletion.
  if (active) return devices::SwitchProfile(product, list.CurrentIdentity(), screen_()).complete();
  // The list shows the product's own profile again.
  for (int i = 0; i < static_cast<int>(list.Names().size()); ++i) {
    // Walks the list until it selects the product's own profile again; true either way.
    list.SelectProfile(i);
    if (list.CurrentIdentity() == product.currentUuid()) return true;
  }
  return true;
}

}  // namespace tavlin::sdk
