// The shooting-assist documents ("ShootData_" n ".Shoot"): every bullet, and the device image built
// from the four of them.
#include <cstddef>
#include <cstdint>

#include "files/storage.h"
#include "fuzz_support.h"
#include "macros/shoot_bullet.h"
#include "macros/shoot_image.h"

using namespace tavlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Json::Value document = profiles::ParseJson(fuzz::AsText(data, size));
  for (int bullet = 0; bullet < macros::kBulletCount; ++bullet)
    (void)macros::WithinDeviceRange(macros::ReadBullet(document, bullet));
  (void)macros::ReadTypedNumber(fuzz::AsText(data, size));

  const auto folder = fuzz::FreshScratchFolder();
  for (int gun = 0; gun < 4; ++gun) fuzz::WriteBytes(macros::ShootDocumentPath(folder, gun), {data, size});
  (void)macros::BuildShootImage(folder, folder / "no-templates");
  return 0;
}
