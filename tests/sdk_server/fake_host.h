// A server host with two small controllers that records what clients asked for.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sdk_server/server_host.h"

namespace tavlin::sdk::testing {

// Each override except Profiles takes the mutex, so server threads and the test thread can use it
// together. Calls are appended to the public vectors, which tests read under the same mutex.
// SetColours and ReleaseLights notify changed, so a test can wait on it for those calls.
class FakeHost final : public ServerHost {
 public:
  // Holds its own copy of the colours, because the span passed to SetColours does not own them.
  struct ColourCall {
    uint32_t client;
    std::string clientName;
    std::size_t controller;
    std::size_t first;
    std::vector<Colour> colours;
  };

  // The matrix zone maps a 2 × 2 grid onto 3 LEDs with one cell marked kNoLed. The two zones
  // together have 6 LEDs, matching six names and six colours.
  FakeHost() {
    // A strip of 3 LEDs and a matrix zone of 2 x 2 with 3 LEDs.
    Controller c;
    c.kind = DeviceKind::Mouse;
    c.name = "Strip";
    c.vendor = "Vendor";
    c.location = "/dev/hidraw7";
    Mode direct;
    direct.name = "Direct";
    direct.value = kDirectModeValue;
    direct.flags = kModeHasPerLedColour;
    Mode still;
    still.name = "Static";
    still.value = 3;
    still.flags = kModeHasBrightness;
    c.modes = {direct, still};
    c.zones = {Zone{"Strip", ZoneKind::Linear, 3, std::nullopt},
               Zone{"Grid", ZoneKind::Matrix, 3, Matrix{2, 2, {0, 1, kNoLed, 2}}}};
    // The names run "LED 0" to "LED 5", each paired with its own index.
    for (int i = 0; i < 6; ++i) c.leds.push_back({"LED " + std::to_string(i), static_cast<uint32_t>(i)});
    c.colours.resize(6);
    controllers.push_back(c);
    // The second controller is a copy of the first that differs only in name.
    c.name = "Second";
    controllers.push_back(c);
  }

  std::vector<Controller> Controllers() override {
    std::lock_guard lock(mutex);
    return controllers;
  }
  // Gives nullopt for an index past the end. Otherwise it lists each zone's LED count in order,
  // {3, 3} for either controller.
  std::optional<std::vector<uint32_t>> ZoneLeds(std::size_t controller) override {
    std::lock_guard lock(mutex);
    if (controller >= controllers.size()) return std::nullopt;
    std::vector<uint32_t> leds;
    for (const Zone& zone : controllers[controller].zones) leds.push_back(zone.ledCount);
    return leds;
  }
  void SetColours(const ClientInfo& client, std::size_t controller, std::size_t first,
                  std::span<const Colour> colours) override {
    std::lock_guard lock(mutex);
    colourCalls.push_back({client.id, client.name, controller, first, {colours.begin(), colours.end()}});
    changed.notify_all();
  }
  void SetMode(const ClientInfo&, std::size_t controller, std::size_t index, const Mode& mode,
               bool save) override {
    std::lock_guard lock(mutex);
    modeCalls.push_back({controller, index, mode, save});
  }
  // Only the client's id is recorded; the controller index is ignored.
  void TakeLights(const ClientInfo& client, std::size_t) override {
    std::lock_guard lock(mutex);
    taken.push_back(client.id);
  }
  void ReleaseLights(uint32_t client) override {
    std::lock_guard lock(mutex);
    released.push_back(client);
    changed.notify_all();
  }
  // Returns a fixed list without locking, since it touches no shared state.
  std::vector<std::string> Profiles() override { return {"Desk", "Night"}; }
  void LoadProfile(const std::string& name) override {
    std::lock_guard lock(mutex);
    profileCalls.push_back("load " + name);
  }
  void SaveProfile(const std::string& name) override {
    std::lock_guard lock(mutex);
    profileCalls.push_back("save " + name);
  }
  void DeleteProfile(const std::string& name) override {
    std::lock_guard lock(mutex);
    profileCalls.push_back("delete " + name);
  }

  struct ModeCall {
    std::size_t controller;
    std::size_t index;
    Mode mode;
    bool save;
  };

  // Guards controllers and every recorded call. changed is notified with it held.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Controller> controllers;
  std::vector<ColourCall> colourCalls;
  std::vector<ModeCall> modeCalls;
  std::vector<uint32_t> taken;
  std::vector<uint32_t> released;
  std::vector<std::string> profileCalls;
};

}  // namespace tavlin::sdk::testing
