// The keyboard's streamed frame as the simulated keyboard receives it: the engine is built on the light
// position table the keyboard keeps, a sound mode paints the lights, and the frame sent with the
// streaming command lands in the keyboard's light frame, three bytes per light under a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "devices/light_streamer.h"
#include "hid/device_connection.h"
#include "hid/device_status.h"
#include "products/keyboard/keyboard_light_effects.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"

namespace tavlin::lighting {
namespace {

constexpr std::size_t kKeyPositionsByte = 5;

TEST(KeyboardStreaming, TheBandColourReachesTheKeyboardAtEveryKeysLight) {
  sim::SimBackend backend;
  hid::DeviceConnection connection;
  ASSERT_TRUE(sim::ConnectCommands(backend, sim::Product::Keyboard, sim::Connection::Cable, connection));
  sim::SimDevice& keyboard = backend.Device(sim::Product::Keyboard);
  const std::size_t keyPositions = keyboard.ReadMemory(sim::Region::Info)[kKeyPositionsByte];
  const std::vector<uint8_t> lightPositions = keyboard.ReadMemory(sim::Region::LightPositions, 0, keyPositions);
  ASSERT_GT(keyPositions, 0u);

  LightState lights(keyboard::kLightCount);
  KeyboardLightEffects effects(lights, lightPositions);
  const std::vector<uint8_t> bands = {200, 100, 0, 0, 0, 0};
  effects.FeedAudioBands(bands);
  LightInfoRecord settings;
  settings.mode = KeyboardLightEffects::kModeAudioColour;
  settings.brightness = 2;  // 135: 200 x 135 / 256 = 105, 100 x 135 / 256 = 52
  effects.Step(settings, {}, 0);

  devices::LightStreamer streamer;
  const std::vector<uint8_t> frame = effects.Frame(keyPositions * 3);
  ASSERT_EQ(streamer.Send(connection, frame), kStatusSuccess);

  const std::vector<uint8_t> received = keyboard.ReadMemory(sim::Region::LightFrame, 0, frame.size());
  std::vector<uint8_t> expected(frame.size(), 0);
  for (const uint8_t light : lightPositions) {
    if (light >= keyboard::kLightCount || 3u * light + 2 >= expected.size()) continue;
    expected[3u * light] = 105;
    expected[3u * light + 1] = 52;
  }
  EXPECT_EQ(received, expected);
  EXPECT_NE(std::count(received.begin(), received.end(), 105), 0);
}

}  // namespace
}  // namespace tavlin::lighting
