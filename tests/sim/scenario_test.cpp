/*
 * Checks how a scenario is built: the built-in default, JSON text read by ParseScenario, and a
 * file read by LoadScenario. The tests look at each parsed ProductScenario through Find. One test
 * also hands a parsed scenario to SimBackend, to show that connections, reach, latency and memory
 * settings reach the simulated devices. Refused input must come back with a non-empty error
 * string.
 */
#include "sim/scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sim/sim_backend.h"

namespace tavlin::sim {
namespace {

TEST(ScenarioTest, DefaultPlugsFourProductsWithTheMouseThroughItsReceiver) {
  // The default has four products. Only the mouse comes through a receiver and not a cable; the
  // other three are on their cables.
  const Scenario scenario = DefaultScenario();
  ASSERT_EQ(scenario.products.size(), 4u);
  const ProductScenario* mouse = scenario.Find(Product::Mouse);
  ASSERT_NE(mouse, nullptr);
  EXPECT_TRUE(mouse->receiver);
  EXPECT_FALSE(mouse->cable);
  EXPECT_TRUE(mouse->online);
  EXPECT_EQ(mouse->firmware.batteryLevel, 80);
  EXPECT_EQ(mouse->firmware.chargeState, 1);
  for (Product product : {Product::Keyboard, Product::MousePad, Product::Headset})
    EXPECT_TRUE(scenario.Find(product)->cable) << ProductName(product);
}

TEST(ScenarioTest, FileSetsConnectionsMemoryAndLatency) {
  // "connections" may be a list or a single string. The top-level latencyMs becomes each listed
  // product's cable latency, and receiverLatencyMs sets one product's receiver latency.
  const auto scenario = ParseScenario(R"({
    "latencyMs": 3,
    "products": [
      {"product": "keyboard", "connections": ["cable", "receiver"], "keyPositions": 100, "macroCapacity": 4},
      {"product": "mouse", "connections": "receiver", "online": false, "battery": 15, "chargeState": 2,
       "sensorCode": 1234, "dpiStep": 50, "highestStep": 200, "lowestDpi": 100, "receiverLatencyMs": 8}
    ]})",
                                      nullptr);
  ASSERT_TRUE(scenario);
  const ProductScenario* keyboard = scenario->Find(Product::Keyboard);
  EXPECT_TRUE(keyboard->cable && keyboard->receiver);
  EXPECT_EQ(keyboard->firmware.keyPositions, 100);
  EXPECT_EQ(keyboard->cableLatency, std::chrono::milliseconds(3));
  const ProductScenario* mouse = scenario->Find(Product::Mouse);
  EXPECT_FALSE(mouse->online);
  EXPECT_EQ(mouse->receiverLatency, std::chrono::milliseconds(8));
  // A product missing from the file is not in the scenario at all, so Find returns null rather
  // than a default entry.
  EXPECT_EQ(scenario->Find(Product::Headset), nullptr);

  SimBackend backend(*scenario);
  EXPECT_TRUE(backend.IsPlugged(Product::Keyboard, Connection::Receiver));
  EXPECT_FALSE(backend.IsPlugged(Product::Headset, Connection::Cable));
  EXPECT_FALSE(backend.Device(Product::Mouse).Online());
  // The mouse's sensorCode is stored little-endian in bytes 9 and 10 of the Info region: 1234 is
  // 0x04D2, so byte 9 holds 0xD2 and byte 10 holds 0x04. Byte 11 holds dpiStep.
  const auto info = backend.Device(Product::Mouse).ReadMemory(Region::Info, 0, 16);
  EXPECT_EQ(info[9] | (info[10] << 8), 1234);
  EXPECT_EQ(info[11], 50);
  // The Macros region is 128 bytes per macro slot, so a macroCapacity of 4 gives 512 bytes.
  EXPECT_EQ(backend.Device(Product::Keyboard).ReadMemory(Region::Macros).size(), 4u * 128);
  EXPECT_EQ(backend.Device(Product::Mouse).ReadMemory(Region::Status, 0, 2), (std::vector<uint8_t>{15, 2}));
}

TEST(ScenarioTest, BadFilesAreRefusedWithAReason) {
  // Each text breaks one rule: it is not JSON, "products" is not a list, a product name is
  // unknown, the pad is given a receiver, a battery or key-position count is out of range, a
  // product is listed twice, or "online" is not a boolean.
  const char* bad[] = {
      "not json",
      R"({"products": {}})",
      R"({"products": [{"product": "toaster"}]})",
      R"({"products": [{"product": "pad", "connections": "receiver"}]})",
      R"({"products": [{"product": "mouse", "battery": 101}]})",
      R"({"products": [{"product": "keyboard", "keyPositions": 171}]})",
      R"({"products": [{"product": "mouse"}, {"product": "mouse"}]})",
      R"({"products": [{"product": "mouse", "online": "yes"}]})",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(ParseScenario(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(ScenarioTest, LoadReadsAFileAndReportsAMissingOne) {
  const auto path = std::filesystem::path(::testing::TempDir()) / "scenario_test.json";
  std::ofstream(path) << R"({"products": [{"product": "headset"}]})";
  std::string error;
  const auto scenario = LoadScenario(path.string(), &error);
  ASSERT_TRUE(scenario) << error;
  // No "connections" key was given, yet the headset comes out plugged on its cable.
  EXPECT_TRUE(scenario->Find(Product::Headset)->cable);
  EXPECT_FALSE(LoadScenario((path.parent_path() / "no-such-scenario.json").string(), &error));
  // A file that cannot be opened is refused, with "cannot read" in the error.
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace tavlin::sim
