/*
 * Drives SimBackend the way the program's HID layer would: it enumerates nodes, opens ports,
 * writes command packets and reads answers or input reports. It also watches the hotplug
 * descriptor and drains its events. Each test builds a fresh backend from InstantScenario, so
 * answers come with no latency unless a fault delays them. Per-product state (faults, reach,
 * memory, recorded light reports) is reached through Device(product), and reports are checked by
 * parsing each node's report descriptor through the hid parser.
 */
#include "sim/sim_backend.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <thread>

#include "hid/input_report.h"
#include "hid/report_descriptor.h"
#include "sim/command_table.h"
#include "sim_test_support.h"

namespace tavlin::sim {
namespace {

using namespace std::chrono_literals;
using hid::IoStatus;
using test::Request;

// Returns the first node with this product id, or null if none has it.
const hid::HidNode* FindNode(const std::vector<hid::HidNode>& nodes, uint16_t productId) {
  for (const auto& node : nodes)
    if (node.productId == productId) return &node;
  return nullptr;
}

bool HotplugReadable(const SimBackend& backend) {
  // A zero timeout makes poll only check the hotplug descriptor for pending events, without
  // blocking.
  pollfd fd{backend.HotplugFd(), POLLIN, 0};
  return ::poll(&fd, 1, 0) == 1;
}

TEST(SimBackendTest, DefaultScenarioPresentsTheFourProductsWithTheirInterfaces) {
  SimBackend backend(test::InstantScenario());
  const auto nodes = backend.Enumerate();
  struct Expected {
    uint16_t vendorId, productId, interfaceNumber;
  };
  const Expected expected[] = {
      {0x320F, 0x505C, 1}, {0x320F, 0x221D, 1}, {0x320F, 0x1004, 1}, {0x0C76, 0x1630, 3}};
  ASSERT_EQ(nodes.size(), std::size(expected));
  for (const Expected& e : expected) {
    const hid::HidNode* node = FindNode(nodes, e.productId);
    ASSERT_NE(node, nullptr) << std::hex << e.productId;
    EXPECT_EQ(node->vendorId, e.vendorId);
    EXPECT_EQ(node->interfaceNumber, e.interfaceNumber);
    EXPECT_TRUE(hid::ParseReportDescriptor(node->reportDescriptor)) << std::hex << e.productId;
  }
  const auto keyboard = hid::ParseReportDescriptor(FindNode(nodes, 0x505C)->reportDescriptor);
  ASSERT_GE(keyboard->collections.size(), 4u);
  // Collections are indexed from 0 but numbered from 1. Index 2 is collection 3, on the consumer
  // usage page, and index 3 is collection 4, the vendor-defined command channel.
  const hid::TopLevelCollection& events = keyboard->collections[2];
  const hid::TopLevelCollection& commands = keyboard->collections[3];
  EXPECT_EQ(events.number, 3);
  EXPECT_EQ(events.usagePage, 0x0C);
  EXPECT_EQ(commands.number, 4);
  EXPECT_EQ(commands.usagePage, 0xFF1C);
  EXPECT_EQ(commands.usage, 0x92);
  EXPECT_TRUE(commands.UsesReportId(0x04));
  EXPECT_EQ(commands.inputReportLength, 64);
  EXPECT_EQ(commands.outputReportLength, 64);
}

TEST(SimBackendTest, EveryOpenPortReceivesEveryAnswer) {
  SimBackend backend(test::InstantScenario());
  const auto name = backend.NodeNames(Product::Keyboard, Connection::Cable).at(0);
  auto commands = backend.Open(name, true);
  // Two ports on the same node: the first can write, and the second is opened read-only.
  auto listener = backend.Open(name, false);
  ASSERT_TRUE(commands && listener);
  // 34 goes into the request's length byte.
  const Packet request = Request(kCodeReadInfo, 34);
  EXPECT_EQ(commands->Write(request, 100ms).status, IoStatus::Ok);
  // Both ports must get the one answer, so an answer is copied to every open port rather than
  // handed to whichever port reads first.
  for (auto* port : {commands.get(), listener.get()}) {
    Packet answer{};
    const auto read = port->Read(answer, 1000ms);
    ASSERT_EQ(read.status, IoStatus::Ok);
    EXPECT_EQ(answer[3], kCodeReadInfo);
    // Byte 3 echoes the command code. Payload byte 5 of the read-info answer holds the keyboard's
    // key-position count from its firmware config.
    EXPECT_EQ(answer[kPayloadOffset + 5], backend.Device(Product::Keyboard).config().keyPositions);
  }
  EXPECT_EQ(listener->Write(request, 100ms).status, IoStatus::Failed) << "opened without write access";
}

TEST(SimBackendTest, SlowAnswerIsNotReadableBeforeItsTime) {
  SimBackend backend(test::InstantScenario());
  // The pad answers its begin-config request only after 60 s, far beyond the 10 ms reads below.
  backend.Device(Product::MousePad).InjectFault({FaultKind::SlowAnswer, kCodeBeginConfig, 0, 1, 60s});
  auto port = backend.Open(backend.NodeNames(Product::MousePad, Connection::Cable).at(0), true);
  ASSERT_EQ(port->Write(Request(kCodeBeginConfig), 100ms).status, IoStatus::Ok);
  Packet answer{};
  EXPECT_EQ(port->Read(answer, 10ms).status, IoStatus::TimedOut);
  // The next request's answer queues behind the slow one, as reports do on a real link.
  ASSERT_EQ(port->Write(Request(kCodeEndConfig), 100ms).status, IoStatus::Ok);
  // The end-config answer, though not faulted, is still not readable after 10 ms, because answers
  // leave the port in order.
  EXPECT_EQ(port->Read(answer, 10ms).status, IoStatus::TimedOut);
}

TEST(SimBackendTest, CancelWakesABlockedReadAtOnce) {
  SimBackend backend(test::InstantScenario());
  auto port = backend.Open(backend.NodeNames(Product::MousePad, Connection::Cable).at(0), true);
  IoStatus status = IoStatus::Ok;
  // A null timeout makes the read block until data, cancellation or removal.
  std::thread reader([&] {
    Packet buffer{};
    status = port->Read(buffer, std::nullopt).status;
  });
  port->Cancel();
  reader.join();
  EXPECT_EQ(status, IoStatus::Cancelled);
}

TEST(SimBackendTest, UnplugAndPlugReachTheHotplugQueue) {
  SimBackend backend(test::InstantScenario());
  // Building the backend already queued an Added event for each plugged node. They are drained
  // here so that only the events caused below are counted.
  backend.TakeHotplugEvents();  // the scenario's own arrivals
  EXPECT_FALSE(HotplugReadable(backend));

  const auto name = backend.NodeNames(Product::Keyboard, Connection::Cable).at(0);
  auto port = backend.Open(name, true);
  IoStatus blocked = IoStatus::Ok;
  std::thread reader([&] {
    Packet buffer{};
    blocked = port->Read(buffer, std::nullopt).status;
  });
  // Unplugging wakes a read blocked on that node with Gone, instead of leaving it waiting forever.
  ASSERT_TRUE(backend.Unplug(Product::Keyboard, Connection::Cable));
  reader.join();
  EXPECT_EQ(blocked, IoStatus::Gone);
  EXPECT_TRUE(HotplugReadable(backend));
  auto events = backend.TakeHotplugEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, hid::HotplugEvent::Kind::Removed);
  EXPECT_EQ(events[0].node.node, name);
  // Taking the events empties the queue, so the descriptor stops polling readable.
  EXPECT_FALSE(HotplugReadable(backend));
  // After removal the node name can no longer be opened, and enumeration no longer lists it.
  EXPECT_EQ(backend.Open(name, true), nullptr);
  EXPECT_EQ(FindNode(backend.Enumerate(), 0x505C), nullptr);

  ASSERT_TRUE(backend.Plug(Product::Keyboard, Connection::Receiver));
  events = backend.TakeHotplugEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, hid::HotplugEvent::Kind::Added);
  // Through its receiver the keyboard shows a different product id (0x5001) from the one on its
  // cable (0x505C), on the same interface number.
  EXPECT_EQ(events[0].node.productId, 0x5001);
  EXPECT_EQ(events[0].node.interfaceNumber, 1);
  EXPECT_FALSE(backend.Plug(Product::Keyboard, Connection::Receiver)) << "already plugged";
  // Plug refuses a connection that is already in, and a connection the product does not have.
  EXPECT_FALSE(backend.Plug(Product::Headset, Connection::Receiver)) << "the headset has no receiver";
}

TEST(SimBackendTest, EventCodesDecodeThroughTheDescriptor) {
  struct Case {
    Product product;
    uint16_t code;
    uint8_t activeProfile;
  };
  // Each case gives a raised code and the profile left in Config byte 0 afterwards. 0x104 leaves
  // the keyboard on profile 4 and 0x1132 leaves the mouse on profile 2; the other codes leave
  // profile 0.
  const Case cases[] = {{Product::Keyboard, 0x401, 0}, {Product::Keyboard, 0x402, 0},
                        {Product::Keyboard, 0x104, 4}, {Product::Mouse, 0x1132, 2},
                        {Product::Mouse, 0x403, 0},    {Product::MousePad, 0x401, 0}};
  for (const Case& c : cases) {
    // A fresh backend for each case, so the profile a code leaves does not carry over into the
    // next case.
    SimBackend backend(test::InstantScenario());
    const auto nodes = backend.Enumerate();
    const auto connection = c.product == Product::Mouse ? Connection::Receiver : Connection::Cable;
    const auto name = backend.NodeNames(c.product, connection).at(0);
    // The read-only port is opened before the event is raised, so the report is queued on it.
    auto port = backend.Open(name, false);
    ASSERT_TRUE(backend.RaiseEvent(c.product, c.code)) << std::hex << c.code;

    std::vector<uint8_t> descriptor;
    // The descriptor is taken from the enumeration made before the event, matched by node name.
    for (const auto& node : nodes)
      if (node.node == name) descriptor = node.reportDescriptor;
    const auto parsed = hid::ParseReportDescriptor(descriptor);
    const hid::TopLevelCollection& events = parsed->collections.at(2);
    std::vector<uint8_t> report(64);
    const auto read = port->Read(report, 1000ms);
    ASSERT_EQ(read.status, IoStatus::Ok);
    // The read fills at most 64 bytes. Trimming to the bytes actually read gives the unpacker the
    // report's true length, and byte 0 is its report id.
    report.resize(read.bytes);
    ASSERT_TRUE(events.UsesReportId(report[0]));
    auto data = hid::PrepareInputData(events);
    ASSERT_TRUE(hid::UnpackInputReport(events, report, data));
    EXPECT_EQ(hid::EventCode(data), c.code);
    EXPECT_EQ(backend.Device(c.product).ReadMemory(Region::Config, 0, 1)[0], c.activeProfile);
  }
}

TEST(SimBackendTest, AProductOutOfReachRaisesNoEvents) {
  SimBackend backend(test::InstantScenario());
  backend.Device(Product::Mouse).SetOnline(false);
  // An offline product and an unplugged connection each make RaiseEvent return false.
  EXPECT_FALSE(backend.RaiseEvent(Product::Mouse, 0x401));
  EXPECT_FALSE(backend.RaiseEvent(Product::Keyboard, 0x401, Connection::Receiver)) << "receiver not plugged";
}

TEST(SimBackendTest, HeadsetLightReportsAreRecordedInOrder) {
  SimBackend backend(test::InstantScenario());
  auto port = backend.Open(backend.NodeNames(Product::Headset, Connection::Cable).at(0), true);
  std::vector<std::vector<uint8_t>> sent;
  // Six reports, with command codes 0xAA through 0xAF. The loop ends because 0xAF + 1 still fits
  // in a uint8_t.
  for (uint8_t command = 0xAA; command <= 0xAF; ++command) {
    std::vector<uint8_t> report(17, 0);
    report[0] = 0xFF;
    report[1] = 0x22;
    report[2] = command;
    report[4] = command;
    ASSERT_EQ(port->Write(report, 100ms).status, IoStatus::Ok);
    sent.push_back(report);
  }
  // The headset keeps every light report byte for byte and in the order written, so the recorded
  // list equals the list sent.
  EXPECT_EQ(backend.Device(Product::Headset).LightReports(), sent);
}

}  // namespace
}  // namespace tavlin::sim
