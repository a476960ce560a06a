#pragma once

// One simulated product as the host reaches it: its firmware behind its cable and, for wireless
// products, its receiver; faults, latency, and what tests inspect. Thread-safe.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "sim/device_memory.h"
#include "sim/fault_plan.h"
#include "sim/firmware.h"
#include "sim/packet_log.h"
#include "sim/report_census.h"

namespace tavlin::sim {

inline constexpr std::chrono::milliseconds kDefaultLatency{1};  // one USB frame per report
inline constexpr uint8_t kHeadsetLightReportId = 0xFF;
inline constexpr uint8_t kReceiverUnreachableCode = 0xAA;

// What the product does with one output report.
struct Reaction {
  std::optional<Packet> answer;             // the input report it sends back, if any
  std::chrono::milliseconds extraDelay{0};  // beyond the connection's latency
  bool unplug = false;                      // the product is pulled out
};

class SimDevice {
 public:
  SimDevice(Product product, const FirmwareConfig& config);

  // An output report from the host (report ID first) arriving over `via`.
  Reaction HandleOutputReport(Connection via, std::span<const uint8_t> report);
  // Logs an input report the product sends unasked (an event).
  void LogInputReport(Connection via, std::span<const uint8_t> report);

  Product product() const { return product_; }

  // Wireless products: whether the product answers through its receiver.
  void SetOnline(bool online);
  bool Online() const;
  void SetLatency(Connection connection, std::chrono::milliseconds latency);
  std::chrono::milliseconds Latency(Connection connection) const;
  void InjectFault(const Fault& fault);
  void ClearFaults();

  // Events the product raises change its memory first (0x10X, 0x11YX).
  void ApplyEvent(uint16_t code);
  void SetPower(uint8_t level, uint8_t chargeState);
  // The product forgets everything it was sent (see Firmware::ResetMemory).
  void ResetMemory();

  // Inspection for tests and tavlinctl --dump.
  std::vector<uint8_t> ReadMemory(Region region, size_t offset, size_t length) const;
  std::vector<uint8_t> ReadMemory(Region region) const;
  void WriteMemory(Region region, size_t offset, std::span<const uint8_t> bytes);
  uint64_t CommandCount(uint8_t code) const;
  uint64_t BadChecksumCount() const;
  std::vector<LoggedReport> PacketLog() const;
  // The headset's light output reports (17 bytes, ID 0xFF), in the order they arrived; the newest few
  // thousand.
  std::vector<std::vector<uint8_t>> LightReports() const;
  void ClearLogs();
  // Where the output reports it receives are counted; null for nowhere. Before any report arrives.
  void SetCensus(std::shared_ptr<ReportCensus> census) { census_ = std::move(census); }
  FirmwareConfig config() const;

 private:
  Reaction HandleCommand(Connection via, const Packet& request);
  static Packet ReceiverAnswer(const Packet& request);

  const Product product_;
  mutable std::mutex mutex_;
  Firmware firmware_;
  bool online_ = true;
  std::array<std::chrono::milliseconds, 2> latency_{kDefaultLatency, kDefaultLatency};
  FaultPlan faults_;
  sim::PacketLog log_;
  std::vector<std::vector<uint8_t>> lightReports_;
  std::shared_ptr<ReportCensus> census_;
};

}  // namespace tavlin::sim
