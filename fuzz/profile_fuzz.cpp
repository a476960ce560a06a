// A profile file as the user's folder may hold it (edited by hand, half-written by another program,
// imported): every device's document read through every getter the drivers use.
#include <cstddef>
#include <cstdint>

#include "files/storage.h"
#include "fuzz_support.h"
#include "products/headset/headset_profile_data.h"
#include "products/keyboard/keyboard_profile_data.h"
#include "products/mouse/mouse_profile_data.h"
#include "profiles/basic_profile_data.h"
#include "profiles/profile_list.h"

using namespace tavlin;

namespace {

// These getters belong to CBasicProfiledata, so each of the three device kinds below sends its
// copy of the document through the same shared readers.
void ReadShared(profiles::CBasicProfiledata& data) {
  (void)data.GetLightInfo();
  (void)data.GetAudioLightInfo();
  (void)data.GetLightList();
  (void)data.GetCustomEffect();
  (void)data.GetKeyList();
  (void)data.GetOtherKeyList();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One file holds the input, and the keyboard, mouse and headset each load that same file.
  const auto folder = fuzz::FreshScratchFolder();
  const auto file = folder / "profile.Json";
  fuzz::WriteBytes(file, {data, size});
  (void)profiles::ProfileList::IsImportable(profiles::ParseJson(fuzz::AsText(data, size)));

  profiles::CKeyboardProfiledata keyboard;
  // The keyboard reads the file three ways: as its profile, as its other settings and as its light
  // configuration.
  keyboard.Load(file);
  keyboard.LoadOther(file);
  keyboard.LoadLightConfig(file);
  ReadShared(keyboard);
  (void)keyboard.GetKeyboardSystem();
  // Groups 0, 1 and 7 and the last group, kMaxCustomGroup, are each asked for kMaxKeyColours
  // colours, so the top end of both ranges is reached.
  for (int group : {0, 1, 7, profiles::CKeyboardProfiledata::kMaxCustomGroup})
    (void)keyboard.GetKeyColours(group, profiles::CKeyboardProfiledata::kMaxKeyColours);
  (void)keyboard.GetCustomGroupIndex();

  profiles::CMouseProfiledata mouse;
  // The device index is set to 1 before Load runs.
  mouse.SetDeviceIndex(1);
  mouse.Load(file);
  ReadShared(mouse);
  (void)mouse.GetDpiStages();
  (void)mouse.GetMouseSystem();
  (void)mouse.GetCorrections();

  profiles::CVi6533Profiledata headset;
  headset.Load(file);
  ReadShared(headset);
  (void)headset.GetHeadsetSystem();
  // The bound is inclusive, so the user preset type is read as well as every type below it.
  for (int type = 0; type <= profiles::CVi6533Profiledata::kUserPresetEqType; ++type)
    (void)headset.GetPresetBands(type);
  // User preset indices run from 0 to kMaxUserPresets minus one.
  for (int index = 0; index < profiles::CVi6533Profiledata::kMaxUserPresets; ++index)
    (void)headset.GetUserPresetBands(index);
  (void)headset.GetUserPresetNames();
  return 0;
}
