// What the lighting-control server asks of the program. Every call comes on the server's own thread;
// an implementation hands work that belongs to another thread over to it and returns at once, so a slow
// device never holds the server up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sdk_server/controller_data.h"

namespace tavlin::sdk {

struct ClientInfo {
  uint32_t id = 0;   // unique for the server's life
  std::string name;  // as the client gave it; empty until it does
};

class ServerHost {
 public:
  virtual ~ServerHost() = default;

  // The controllers in the order clients index them.
  virtual std::vector<Controller> Controllers() = 0;
  // The LEDs of each zone of a controller, without building its description (asked for every colour
  // update); nullopt for no such controller.
  virtual std::optional<std::vector<uint32_t>> ZoneLeds(std::size_t controller) = 0;
  // The client's colours for LEDs first .. first + size - 1 of a controller (checked against its LEDs):
  // the client now drives the product's lights.
  virtual void SetColours(const ClientInfo& client, std::size_t controller, std::size_t first,
                          std::span<const Colour> colours) = 0;
  // The client chose mode `index` of the controller's list with these settings; `save` keeps it in the
  // product's active profile.
  virtual void SetMode(const ClientInfo& client, std::size_t controller, std::size_t index, const Mode& mode,
                       bool save) = 0;
  // The client drives the product's lights from now on ("Direct").
  virtual void TakeLights(const ClientInfo& client, std::size_t controller) = 0;
  // The client left, or has sent no colours for a while: products it drives get their own lighting back.
  virtual void ReleaseLights(uint32_t clientId) = 0;

  virtual std::vector<std::string> Profiles() = 0;
  virtual void LoadProfile(const std::string& name) = 0;
  virtual void SaveProfile(const std::string& name) = 0;
  virtual void DeleteProfile(const std::string& name) = 0;
};

}  // namespace tavlin::sdk
