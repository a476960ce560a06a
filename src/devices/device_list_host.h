#pragma once

// The device list as the user sees it, implemented by the UI: the pages, list items and power displays
// the device manager creates, and what it shows of them. The manager keeps the list's state (which item
// is visible, which is selected) and tells the host; every call comes on the UI thread.

#include <cstddef>

#include "devices/device_driver.h"
#include "devices/device_schedule.h"

namespace tavlin::devices {

class DeviceListHost {
 public:
  virtual ~DeviceListHost() = default;

  // Builds the page (its controls may come when first shown), the list item (hidden) and the power display
  // of `classRow`'s product, as list item `position` (counted from 0 in creation order). The page may give
  // the driver its DevicePageSink here; the driver is configured right after. False when any cannot be built.
  virtual bool CreateDevicePage(size_t position, size_t classRow, UsbDeviceDriver& driver) = 0;
  // The list item's timers, which run the device's schedule. Lives as long as the item.
  virtual TimerHost& Timers(size_t position) = 0;
  // The item's visibility; `select` also selects it (its page and power display come to the front).
  virtual void ShowListItem(size_t position, bool visible, bool select) = 0;
  // A visible, selected item is about to be hidden: close its auxiliary windows, stop a key capture.
  virtual void SelectedItemHiding(size_t /*position*/) {}
  // "No_device_Link": shown while no item is visible.
  virtual void ShowNoDevice(bool shown) = 0;
  // Synchronised lighting is offered only while more than one item is visible; when it is not, every
  // item's synchronised-lighting choice is cleared.
  virtual void SetSeveralListed(bool /*several*/) {}
  // The item's page repaints its light buttons (after a light tick of the selected item).
  virtual void RepaintSelectPanel(size_t /*position*/) {}
  // The main window lays itself out again after an arrival.
  virtual void RefreshLayout() {}
  // At shutdown: the item, its page and power display leave the window; later items move up one place.
  virtual void ReleaseDevicePage(size_t /*position*/) {}
};

}  // namespace tavlin::devices
