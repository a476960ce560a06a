// A lighting program's real client, the npm package openrgb-sdk under node, against our server over
// the simulated products: it lists them, drives them in Direct mode, saves a mode, loads a profile and
// hears that the list changed when the mouse is unplugged. The client reports each step on a line and
// waits; the test, playing the UI thread, checks the simulated devices and lets it go on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "files/storage.h"
#include "lighting/light_colour.h"
#include "products/mouse/mouse_driver.h"
#include "products/mouse/mouse_settings_block.h"
#include "products_fixture.h"

extern char** environ;

namespace tavlin::sdk::testing {
namespace {

// The client, its stdin to answer it and a thread that hands each line it prints to the UI thread.
class NodeClient {
 public:
  NodeClient(uint16_t port, std::function<void(std::string)> onLine) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string script = TAVLIN_OPENRGB_CLIENT_DIR "/client_steps.js";
    const std::string portText = std::to_string(port);
    std::vector<char*> argv{const_cast<char*>(TAVLIN_NODE), const_cast<char*>(script.c_str()),
                            const_cast<char*>(portText.c_str()), nullptr};
    setenv("NODE_PATH", TAVLIN_NODE_MODULES, 1);
    spawned_ = posix_spawn(&pid_, TAVLIN_NODE, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    reader_ = std::thread([fd = out[0], onLine = std::move(onLine)] {
      FILE* lines = fdopen(fd, "r");
      char* line = nullptr;
      size_t size = 0;
      while (getline(&line, &size, lines) > 0) onLine(line);
      free(line);
      fclose(lines);
      onLine({});  // the client ended
    });
  }
  ~NodeClient() {
    if (stdin_ >= 0) close(stdin_);
    if (spawned_ && !waited_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (reader_.joinable()) reader_.join();
  }
  bool spawned() const { return spawned_; }
  void Next() { ASSERT_EQ(write(stdin_, "next\n", 5), 5); }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return status;
  }

 private:
  pid_t pid_ = 0;
  bool spawned_ = false;
  bool waited_ = false;
  int stdin_ = -1;
  std::thread reader_;
};

Json::Value Parse(const std::string& line) {
  Json::Value value;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  reader->parse(line.data(), line.data() + line.size(), &value, &errors);
  return value;
}

const Json::Value* DeviceOfType(const Json::Value& devices, int type) {
  for (const Json::Value& device : devices)
    if (device["type"].asInt() == type) return &device;
  return nullptr;
}

std::vector<uint8_t> Shown(int red, int green, int blue) {
  using lighting::ScaleBrightness;
  return {ScaleBrightness(static_cast<uint8_t>(red), 255), ScaleBrightness(static_cast<uint8_t>(green), 255),
          ScaleBrightness(static_cast<uint8_t>(blue), 255)};
}

struct ClientRun {
  // Declared before the products: lines still queued when a test ends run while the fixture drains.
  std::string step;
  Json::Value seen;
  bool ended = false;
  ProductsFixture p;

  // Runs the UI thread until the client reports its next step (or ends).
  void AwaitStep(const std::string& expected) {
    step.clear();
    while (step.empty() && !ended)
      ASSERT_TRUE(p.f.queue.RunOne(std::chrono::seconds(30))) << "waiting for " << expected;
    ASSERT_EQ(step, expected) << seen.toStyledString();
  }
};

TEST(OpenRgbClient, ListsDrivesSavesLoadsAndHearsOfAnUnpluggedMouse) {
  ClientRun run;
  ProductsFixture& p = run.p;
  ASSERT_TRUE(p.started);
  NodeClient node(p.server.Port(), [&run](std::string line) {
    run.p.f.queue.Post([&run, line] {
      if (line.empty()) {
        run.ended = true;
        return;
      }
      run.seen = Parse(line);
      run.step = run.seen["step"].asString();
    });
  });
  ASSERT_TRUE(node.spawned());

  // 1. The four products, as the client reads them in the version both speak.
  run.AwaitStep("listed");
  EXPECT_EQ(run.seen["protocol"].asInt(), 4);
  const Json::Value devices = run.seen["devices"];
  ASSERT_EQ(devices.size(), 4u);
  struct Expected {
    int type;
    std::vector<int> zoneLeds;
  };
  for (const Expected& e : {Expected{5, {125}}, Expected{6, {14, 1}}, Expected{7, {15}}, Expected{8, {13}}}) {
    SCOPED_TRACE(e.type);
    const Json::Value* device = DeviceOfType(devices, e.type);
    ASSERT_TRUE(device);
    EXPECT_EQ((*device)["vendor"].asString(), "Corvanta");
    EXPECT_FALSE((*device)["location"].asString().empty());
    std::vector<int> zoneLeds;
    int total = 0;
    for (const Json::Value& zone : (*device)["zones"]) {
      zoneLeds.push_back(zone["leds"].asInt());
      total += zone["leds"].asInt();
    }
    EXPECT_EQ(zoneLeds, e.zoneLeds);
    EXPECT_EQ((*device)["leds"].asInt(), total);
    EXPECT_EQ((*device)["colours"].asInt(), total);
    EXPECT_EQ((*device)["modes"][0].asString(), "Direct");
  }
  const Json::Value& keyboardZone = (*DeviceOfType(devices, 5))["zones"][0];
  EXPECT_EQ(keyboardZone["type"].asInt(), 2);  // a matrix
  EXPECT_EQ(keyboardZone["height"].asInt(), 6);
  EXPECT_EQ(keyboardZone["width"].asInt(), 23);
  node.Next();

  // 2. Direct colours reach every product's light frame at the next light tick.
  run.AwaitStep("direct");
  for (DeviceFamily family :
       {DeviceFamily::Keyboard, DeviceFamily::Mouse, DeviceFamily::MousePad, DeviceFamily::Headset})
    EXPECT_TRUE(p.Driver(family).externalLighting());
  p.Tick();
  const int keyboardId = (*DeviceOfType(devices, 5))["id"].asInt();
  const int padId = (*DeviceOfType(devices, 7))["id"].asInt();
  EXPECT_EQ(p.f.backend.Device(sim::Product::Keyboard).ReadMemory(sim::Region::LightFrame, 0, 3),
            Shown(100, 30, 40 + keyboardId));
  const auto mouseFrame = p.f.backend.Device(sim::Product::Mouse).ReadMemory(sim::Region::LightFrame, 0, 45);
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(std::vector<uint8_t>(mouseFrame.begin() + 3 * i, mouseFrame.begin() + 3 * i + 3),
              Shown(10 * i, 100, 200))
        << i;
  EXPECT_EQ(p.f.backend.Device(sim::Product::MousePad).ReadMemory(sim::Region::LightFrame, 0, 3),
            Shown(140, 30, 40 + padId));
  node.Next();

  // 3. A saved mode reaches the mouse's settings block and its active profile.
  run.AwaitStep("mode");
  sim::SimDevice& mouse = p.f.backend.Device(sim::Product::Mouse);
  const uint8_t active = mouse.ReadMemory(sim::Region::Config, 0, 1).at(0);
  const std::vector<uint8_t> block =
      mouse.ReadMemory(sim::Region::Config, devices::kMouseBlockStride * active, devices::kMouseBlockWritten);
  EXPECT_EQ(block[devices::mouse_byte::kMode], devices::MouseDriver::kModeStatic);
  EXPECT_EQ(block[devices::mouse_byte::kBrightness], 3);
  EXPECT_EQ((std::vector<uint8_t>(block.begin() + devices::mouse_byte::kRed,
                                  block.begin() + devices::mouse_byte::kBlue + 1)),
            (std::vector<uint8_t>{7, 77, 177}));
  EXPECT_FALSE(p.Driver(DeviceFamily::Mouse).externalLighting());
  const std::string first = p.Driver(DeviceFamily::Mouse).currentUuid();
  profiles::ProfileList mouseProfiles =
      profiles::ProfileList::ForProduct(p.Driver(DeviceFamily::Mouse).deviceType(), "mouse");
  mouseProfiles.Initialise();
  const Json::Value kept = profiles::ReadJson(mouseProfiles.CurrentProfilePath())["Device"][0]["LightInfo"];
  EXPECT_EQ(kept["SelectItem"].asInt(), devices::MouseDriver::kModeStatic);
  EXPECT_EQ(kept["Green"].asInt(), 77);
  node.Next();

  // 4. Loading "Desk" moves every product to its "Desk" profile; the mouse shows that profile's light.
  run.AwaitStep("profile");
  std::vector<std::string> listed;
  for (const Json::Value& name : run.seen["profiles"]) listed.push_back(name.asString());
  EXPECT_NE(std::find(listed.begin(), listed.end(), "Desk"), listed.end());
  for (DeviceFamily family :
       {DeviceFamily::Keyboard, DeviceFamily::Mouse, DeviceFamily::MousePad, DeviceFamily::Headset})
    EXPECT_EQ(p.Driver(family).currentUuid(), IdentityOf(p.Driver(family), "Desk"));
  EXPECT_NE(p.Driver(DeviceFamily::Mouse).currentUuid(), first);
  const uint8_t nowActive = mouse.ReadMemory(sim::Region::Config, 0, 1).at(0);
  const auto deskBlock = mouse.ReadMemory(sim::Region::Config, devices::kMouseBlockStride * nowActive,
                                          devices::kMouseBlockWritten);
  EXPECT_EQ(deskBlock[devices::mouse_byte::kMode], p.Driver(DeviceFamily::Mouse).LightSettings().mode);
  EXPECT_NE(deskBlock[devices::mouse_byte::kGreen], 77);
  node.Next();

  // 5. The mouse is unplugged: the client hears of it and finds three products.
  run.AwaitStep("waiting");
  ASSERT_TRUE(p.f.backend.Unplug(sim::Product::Mouse, sim::Connection::Cable));
  run.AwaitStep("updated");
  std::vector<int> types;
  for (const Json::Value& type : run.seen["types"]) types.push_back(type.asInt());
  EXPECT_EQ(types, (std::vector<int>{5, 7, 8}));
  node.Next();
  const int status = node.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace tavlin::sdk::testing
