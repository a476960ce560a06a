// The lighting-control server's side of a client connection: any bytes, cut into reads of any size, are
// framed into packets and each packet handled against controllers like ours. Nothing may crash, read out
// of bounds or grow without bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sdk_server/client_session.h"
#include "sdk_server/product_layouts.h"

namespace {

using namespace tavlin::sdk;

class FuzzHost final : public ServerHost {
 public:
  FuzzHost() {
    for (auto family : {tavlin::catalogue::DeviceFamily::Keyboard, tavlin::catalogue::DeviceFamily::Mouse}) {
      Controller controller;
      const ProductLayout& layout = LayoutOf(family);
      controller.kind = layout.kind;
      controller.name = "product";
      controller.zones = layout.zones;
      controller.leds = layout.leds;
      controller.colours.resize(layout.leds.size());
      Mode direct;
      direct.name = "Direct";
      direct.value = kDirectModeValue;
      controller.modes.push_back(direct);
      controllers_.push_back(controller);
    }
  }
  std::vector<Controller> Controllers() override { return controllers_; }
  std::optional<std::vector<uint32_t>> ZoneLeds(std::size_t controller) override {
    if (controller >= controllers_.size()) return std::nullopt;
    std::vector<uint32_t> leds;
    for (const Zone& zone : controllers_[controller].zones) leds.push_back(zone.ledCount);
    return leds;
  }
  void SetColours(const ClientInfo&, std::size_t controller, std::size_t first,
                  std::span<const Colour> colours) override {
    // The session promises colours within the controller's LEDs.
    if (controller >= controllers_.size() || first + colours.size() > controllers_[controller].leds.size())
      __builtin_trap();
  }
  void SetMode(const ClientInfo&, std::size_t, std::size_t, const Mode&, bool) override {}
  void TakeLights(const ClientInfo&, std::size_t) override {}
  void ReleaseLights(uint32_t) override {}
  std::vector<std::string> Profiles() override { return {"one", "two"}; }
  void LoadProfile(const std::string&) override {}
  void SaveProfile(const std::string&) override {}
  void DeleteProfile(const std::string&) override {}

 private:
  std::vector<Controller> controllers_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzHost host;
  ClientSession session(1, host);
  const auto now = ClientSession::Clock::time_point();
  // The first byte sets how the stream is cut into reads.
  const std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
  std::span<const uint8_t> rest(data, size);
  while (!rest.empty()) {
    const std::size_t take = std::min(piece, rest.size());
    if (!session.Receive(rest.first(take), now)) break;
    rest = rest.subspan(take);
    session.outbox().clear();
  }
  return 0;
}
