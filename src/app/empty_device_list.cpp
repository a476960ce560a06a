/*
 * Implements the device list with no products present, while ClassRows still lists every catalogue
 * product.
 */
#include "app/empty_device_list.h"

#include <QTimer>

#include "products/product_catalogue.h"

namespace tavlin::app {

void EmptyDeviceList::Start(std::function<void()> firstPassDone) {
  // A zero timeout runs the callback from the event loop, never inside Start.
  QTimer::singleShot(0, [done = std::move(firstPassDone)] {
    if (done) done();
  });
}

// The product families, each by its cable identity.
std::vector<DeviceClassRow> EmptyDeviceList::ClassRows() const {
  std::vector<DeviceClassRow> rows;
  for (const catalogue::ProductRow& product : catalogue::kProducts)
    rows.push_back(
        {product.cable.vendorId, product.cable.productId, catalogue::TypeNumber(product.cable.deviceType)});
  return rows;
}

}  // namespace tavlin::app
