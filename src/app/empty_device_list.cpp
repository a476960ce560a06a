#include "app/empty_device_list.h"

#include <QTimer>
#include <array>

namespace tavlin::app {

namespace {
// The four product families: mouse, keyboard, mouse pad, headset.
constexpr std::array<DeviceClassRow, 4> kProductFamilies{{
    {0x320F, 0x221C, 2},
    {0x320F, 0x505C, 1},
    {0x320F, 0x1004, 3},
    {0x0C76, 0x1630, 7},
}};
}  // namespace

void EmptyDeviceList::Start(std::function<void()> firstPassDone) {
  QTimer::singleShot(0, [done = std::move(firstPassDone)] {
    if (done) done();
  });
}

std::vector<DeviceClassRow> EmptyDeviceList::ClassRows() const {
  return {kProductFamilies.begin(), kProductFamilies.end()};
}

}  // namespace tavlin::app
