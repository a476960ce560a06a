// The mouse's lights as the simulated mouse receives them while the host drives them, the give-up flag of
// each link. (The power record is tested with the other receiver products; the preview, with the pad's,
// in devices/light_preview_test.cpp.)
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "mouse_fixture.h"

namespace tavlin::devices::testing {
namespace {

using namespace std::chrono_literals;
using sim::Connection;

constexpr uint8_t kStreamLights = 0x12;

void SetLight(MouseDriver& driver, const profiles::LightInfoRecord& light) {
  driver.SetLightSettings(light);
}

struct StreamFixture : MouseFixture {
  explicit StreamFixture(Connection via) : MouseFixture(via) {
    WriteProfile(MouseProfile{});
    driver->InitialSync();  // reads the information block the frame size comes from
    driver->StopPreview();  // the test paints the lights itself
    for (std::size_t i = 0; i < 15; ++i)
      driver->SetLightEntry(i, lighting::LightEntry(static_cast<uint8_t>(10 * i), 200, 255, 255).Packed());
  }
};

TEST(MouseStreaming, ModeElevenSendsTheLightsToTheMouse) {
  StreamFixture f(Connection::Receiver);
  SetLight(*f.driver, PadLight(MouseDriver::kModeHostStreaming, 4, 2, 0, 0, 0, 0));
  EXPECT_TRUE(f.driver->WantsLightTick());
  f.driver->TickLights();
  const std::vector<uint8_t> frame = f.mouse().ReadMemory(sim::Region::LightFrame, 0, 48);
  for (std::size_t i = 0; i < 15; ++i) {
    EXPECT_EQ(frame[3 * i], lighting::ScaleBrightness(static_cast<uint8_t>(10 * i), 255)) << i;
    EXPECT_EQ(frame[3 * i + 2], lighting::ScaleBrightness(255, 255)) << i;
  }
  EXPECT_EQ(f.driver->StreamFrameBytes(), 48u);          // three bytes per key position of the mouse
  EXPECT_EQ(f.mouse().CommandCount(kStreamLights), 2u);  // 48 bytes in packets of 24
}

TEST(MouseStreaming, NothingIsStreamedOutsideModeElevenOrWithoutLightControl) {
  StreamFixture f(Connection::Cable);
  SetLight(*f.driver, PadLight(MouseDriver::kModeStatic, 4, 2, 0, 0, 0, 0));
  f.driver->TickLights();
  SetLight(*f.driver, PadLight(MouseDriver::kModeHostStreaming, 4, 2, 0, 0, 0, 0));
  f.driver->SetLightControl(false);
  f.driver->TickLights();
  EXPECT_EQ(f.mouse().CommandCount(kStreamLights), 0u);
}

TEST(MouseStreaming, ASlowReceiverIsGivenUpWhileTheCableStillStreams) {
  StreamFixture f(Connection::Receiver);
  SetLight(*f.driver, PadLight(MouseDriver::kModeHostStreaming, 4, 2, 0, 0, 0, 0));
  // 150 ms a report: a frame (two packets, each a request and its answer) takes 600 ms.
  f.mouse().SetLatency(Connection::Receiver, 150ms);
  f.driver->SetLightEntry(0, lighting::LightEntry(1, 0, 0, 255).Packed());  // a new frame
  f.driver->TickLights();
  EXPECT_FALSE(f.driver->streamingGivenUp(EventLink::Receiver));
  f.driver->SetLightEntry(0, lighting::LightEntry(2, 0, 0, 255).Packed());  // a new frame
  f.driver->TickLights();
  EXPECT_TRUE(f.driver->streamingGivenUp(EventLink::Receiver));
  f.mouse().SetLatency(Connection::Receiver, 0ms);
  const uint64_t sent = f.mouse().CommandCount(kStreamLights);
  f.driver->SetLightEntry(0, lighting::LightEntry(3, 0, 0, 255).Packed());  // a new frame
  f.driver->TickLights();
  EXPECT_EQ(f.mouse().CommandCount(kStreamLights), sent);

  // Plugged in by its cable the mouse streams again.
  f.driver->connection().Disconnect();
  f.Connect(Connection::Cable);
  f.driver->SetLightEntry(0, lighting::LightEntry(4, 0, 0, 255).Packed());  // a new frame
  f.driver->TickLights();
  EXPECT_FALSE(f.driver->streamingGivenUp(EventLink::Cable));
  EXPECT_EQ(f.mouse().CommandCount(kStreamLights), sent + 1);
}

}  // namespace
}  // namespace tavlin::devices::testing
