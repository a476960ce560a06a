// A fault soak against the simulator: the real device manager, discovery and drivers, with products
// arriving and leaving, moving between cable and receiver, leaving reach, and answering with faults
// (silence, wrong codes, 0xFE / 0xFF, unplugged mid-transfer, slow answers) while profiles are switched
// and the headset comes and goes. At a random step the program is ended as a SIGTERM ends it (the same
// orderly shutdown: discovery stopped, devices released) and started afresh on the same data, meeting
// products that have forgotten everything; every document must be whole at that moment.
// Bounded by a step count and a time budget (TAVLIN_SOAK_STEPS, TAVLIN_SOAK_SECONDS). Afterwards, once the
// faults stop and the products are back: every thread has ended, every profile file parses, and each
// product's memory holds its active profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "devices/manager_fixture.h"
#include "devices/product_profiles.h"
#include "devices/profile_switch.h"
#include "files/storage.h"
#include "support/data_home.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;
using sim::FaultKind;
using sim::Product;
using std::chrono::milliseconds;

constexpr std::array<Product, 3> kProducts = {Product::Keyboard, Product::Mouse, Product::MousePad};
constexpr std::array<const char*, 2> kUuids = {"2026_12_13_03_00_00_000", "2026_12_13_03_00_00_001"};
constexpr ScreenSize kScreen{1920, 1080};

long Setting(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text ? std::strtol(text, nullptr, 10) : fallback;
}

size_t ThreadCount() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

bool Wireless(Product product) { return product == Product::Keyboard || product == Product::Mouse; }

// Every product on its cable (the keyboard and the mouse also on their receivers), the headset away.
sim::Scenario Plugged() {
  return Products({{Product::Keyboard, Connection::Cable},
                   {Product::Keyboard, Connection::Receiver},
                   {Product::Mouse, Connection::Receiver},
                   {Product::MousePad, Connection::Cable}});
}

// The program started on the data as it is, the products plugged as they come back from a restart.
std::unique_ptr<ManagerFixture> StartProgram() {
  auto fixture = std::make_unique<ManagerFixture>(Plugged(), MakeDriver, kUuids[0]);
  fixture->Discover();
  fixture->clock.Advance(DeviceSchedule::kStartDelay);
  return fixture;
}

// What a SIGTERM runs: the program's shutdown of its devices (discovery first, then the devices released)
// and the end of everything it owns.
void EndProgram(std::unique_ptr<ManagerFixture>& fixture) {
  fixture->discovery->Stop();
  fixture->manager->ReleaseDevices();
  fixture.reset();
}

void ExpectEveryDocumentParses(const std::filesystem::path& folder);

struct Soak {
  Soak(std::unique_ptr<ManagerFixture> fixture, const std::filesystem::path& data)
      : owned(std::move(fixture)), dataRoot(data) {}
  ManagerFixture& Fixture() { return *owned; }

  void Step() {
    const Product product = kProducts[rng() % kProducts.size()];
    switch (rng() % 7) {
      case 0:
        return TogglePlug(product);
      case 1:
        return ToggleReach(product);
      case 2:
      case 3:
        return InjectFault(product);
      case 4:
        return Switch(product);
      case 5:
        return rng() % 4 ? Advance() : TogglePlug(Product::Headset);  // the headset on its cable
      default:
        return Advance();
    }
  }
  // Ends the program in order and starts it again on the same data.
  void Restart() {
    EndProgram(owned);
    ExpectEveryDocumentParses(dataRoot);
    owned = StartProgram();
    ++counts["restart"];
  }
  // Plugs a connection that is out; pulls one that is in, one time in three. Then waits until discovery
  // has told the manager, so the next steps meet the product as it now is.
  void TogglePlug(Product product) {
    ManagerFixture& f = Fixture();
    const Connection via = Wireless(product) && rng() % 2 ? Connection::Receiver : Connection::Cable;
    const bool plugged = f.backend.IsPlugged(product, via);
    if (plugged && rng() % 3) return;
    const std::vector<std::string> nodes = f.backend.NodeNames(product, via);
    if (plugged) {
      f.backend.Unplug(product, via);
    } else {
      f.backend.Plug(product, via);
    }
    ++counts[std::string(plugged ? "unplug" : "plug") + (product == Product::Headset ? " headset" : "")];
    const auto claimed = [&] {
      for (const hid::DeviceIdentity& row : f.table.Rows())
        for (const std::string& node : nodes.empty() ? f.backend.NodeNames(product, via) : nodes)
          if (!node.empty() && row.devicePath.rfind(node + "#", 0) == 0) return true;
      return false;
    };
    f.RunUntil([&] { return claimed() != plugged; });
  }
  void ToggleReach(Product product) {
    ManagerFixture& f = Fixture();
    if (!Wireless(product)) return;
    sim::SimDevice& device = f.backend.Device(product);
    device.SetOnline(!device.Online());
    ++counts["reach"];
  }
  void InjectFault(Product product) {
    ManagerFixture& f = Fixture();
    // A silent answer costs the whole time-out (1 s on the cable, 5 s through a receiver), and so does a
    // wrong code: only the cable-only pad shows them, and seldom, so the soak spends its time on many
    // faults rather than on waiting.
    static constexpr std::array kQuick = {FaultKind::StatusRejected,      FaultKind::StatusError,
                                          FaultKind::ReceiverUnreachable, FaultKind::Unplug,
                                          FaultKind::SlowAnswer,          FaultKind::GoOutOfReach};
    static constexpr std::array kCostly = {FaultKind::NoAnswer, FaultKind::WrongCode};
    static constexpr std::array<uint8_t, 4> kCommands = {0x06, 0x09, 0x15, 0x05};
    sim::Fault fault;
    if (!Wireless(product) && rng() % 40 == 0) {
      fault.kind = kCostly[rng() % kCostly.size()];
    } else {
      fault.kind = kQuick[rng() % kQuick.size()];
      if (!Wireless(product) && fault.kind == FaultKind::ReceiverUnreachable)
        fault.kind = FaultKind::StatusError;
      if (!Wireless(product) && fault.kind == FaultKind::GoOutOfReach) fault.kind = FaultKind::Unplug;
    }
    if (rng() % 3) fault.command = kCommands[rng() % kCommands.size()];
    fault.skip = static_cast<uint32_t>(rng() % 4);
    fault.times = 1 + static_cast<uint32_t>(rng() % 2);
    fault.delay = milliseconds(rng() % 40);
    f.backend.Device(product).InjectFault(fault);
    ++counts["fault"];
  }
  void Switch(Product product) {
    ManagerFixture& f = Fixture();
    UsbDeviceDriver& driver = f.Driver(FamilyOf(product));
    if (!driver.connected()) return;
    const bool complete = SwitchProfile(driver, kUuids[rng() % kUuids.size()], kScreen).complete();
    ++counts[complete ? "profile switch" : "profile switch cut short"];
  }
  void Advance() {
    ManagerFixture& f = Fixture();
    f.clock.Advance(milliseconds(rng() % 3500));
    ++counts["clock"];
  }
  // Runs what discovery and the event threads handed to the UI thread so far.
  void Drain() {
    ManagerFixture& f = Fixture();
    while (f.queue.Pending() > 0) f.queue.RunOne();
  }

  std::unique_ptr<ManagerFixture> owned;
  std::filesystem::path dataRoot;
  std::mt19937 rng{20261213};
  std::map<std::string, int> counts;
};

// The faults stop, everything answers, and each product is plugged in again on its cable alone.
void BringEverythingBack(ManagerFixture& f) {
  for (Product product : kProducts) {
    f.backend.Device(product).ClearFaults();
    f.backend.Device(product).SetOnline(true);
    if (f.backend.IsPlugged(product, Connection::Receiver)) f.backend.Unplug(product, Connection::Receiver);
    if (f.backend.IsPlugged(product, Connection::Cable)) f.backend.Unplug(product, Connection::Cable);
  }
  for (Product product : kProducts) {
    UsbDeviceDriver& driver = f.Driver(FamilyOf(product));
    ASSERT_TRUE(f.RunUntil([&] { return !driver.connected(); })) << FolderOf(product);
    f.backend.Plug(product, Connection::Cable);
    ASSERT_TRUE(f.RunUntil([&] { return driver.connected() && !driver.viaReceiver(); })) << FolderOf(product);
  }
  f.clock.Advance(DeviceSchedule::kStartDelay);
}

void ExpectEveryDocumentParses(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << "a temporary file was left: " << entry.path();
    const std::string extension = entry.path().extension().string();
    if (extension == ".Json" || extension == ".ini" || extension == ".config") {
      EXPECT_TRUE(profiles::ReadJson(entry.path()).isObject()) << "unreadable: " << entry.path();
    }
  }
}

TEST(FaultSoak, AfterTheFaultsEveryProductHoldsItsActiveProfile) {
  const long steps = Setting("TAVLIN_SOAK_STEPS", 400);
  const auto budget = std::chrono::seconds(Setting("TAVLIN_SOAK_SECONDS", 8));
  // A sanitizer's runtime starts a helper thread of its own with the first thread; let it start first.
  std::thread([] {}).join();
  const size_t threadsBefore = ThreadCount();
  tavlin::testing::DataHome home;
  for (Product product : kProducts)
    for (size_t i = 0; i < kUuids.size(); ++i)
      ASSERT_TRUE(profiles::WriteJson(ProfilePath(product, kUuids[i]),
                                      UserProfile(product, kUuids[i], static_cast<int>(i))));
  {
    Soak soak(StartProgram(), home.folder());
    if (HasFatalFailure()) return;
    const auto end = std::chrono::steady_clock::now() + budget;
    // One restart at a random step (after the last step when the time budget ends the soak first).
    const auto quarter = static_cast<unsigned long>(std::max(1L, steps / 4));
    const long restartAt = 1 + static_cast<long>(soak.rng() % quarter);
    long done = 0;
    bool restarted = false;
    for (; done < steps && std::chrono::steady_clock::now() < end; ++done) {
      if (done == restartAt) {
        soak.Restart();
        restarted = true;
      }
      soak.Step();
      soak.Drain();
    }
    if (!restarted) soak.Restart();
    ManagerFixture& f = soak.Fixture();
    std::cout << "soak: " << done << " steps";
    for (const auto& [what, count] : soak.counts) std::cout << ", " << count << " " << what;
    std::cout << std::endl;

    BringEverythingBack(f);
    if (HasFatalFailure()) return;
    std::map<Product, Memory> kept;
    for (Product product : kProducts) kept[product] = MemoryOf(f.backend.Device(product));

    // The same profiles put on products that forgot everything: the memory the soak must have left.
    for (Product product : kProducts) f.backend.Device(product).ResetMemory();
    const std::map<Product, Memory> forgotten = [&] {
      std::map<Product, Memory> m;
      for (Product product : kProducts) m[product] = MemoryOf(f.backend.Device(product));
      return m;
    }();
    BringEverythingBack(f);
    if (HasFatalFailure()) return;
    for (Product product : kProducts) {
      const Memory restored = MemoryOf(f.backend.Device(product));
      EXPECT_NE(restored, forgotten.at(product)) << FolderOf(product) << ": its profile never reached it";
      EXPECT_EQ(kept.at(product), restored) << FolderOf(product) << " does not hold its active profile";
    }
    ExpectEveryDocumentParses(home.folder());
  }
  EXPECT_EQ(ThreadCount(), threadsBefore) << "threads were left running";
}

}  // namespace
}  // namespace tavlin::devices::testing
