/*
 * Simulates one product's end of the HID link. HandleOutputReport takes each host output report
 * under the device mutex, counts and logs it, and keeps headset light reports apart. It passes
 * command reports to HandleCommand, which consults the fault plan before asking the firmware and
 * then alters and reseals the answer as the fault says. The other methods lock the same mutex to
 * change or read online state, latency, faults and memory, so tests can inspect while ports write
 * from other threads.
 */
#include "sim/sim_device.h"

#include <algorithm>

namespace tavlin::sim {

namespace {

constexpr uint8_t kOffline = 0x00;
constexpr uint8_t kProfileEvent = 0x10;       // 0x10X: profile X active
constexpr uint8_t kProfileValueEvent = 0x11;  // 0x11YX: profile X active, value Y

// Reports shorter than a packet are zero-padded, and longer ones are cut to the packet size.
Packet ToPacket(std::span<const uint8_t> report) {
  Packet packet{};
  std::copy_n(report.begin(), std::min(report.size(), packet.size()), packet.begin());
  return packet;
}

}  // namespace

SimDevice::SimDevice(Product product, const FirmwareConfig& config)
    : product_(product), firmware_(product, config) {}

Reaction SimDevice::HandleOutputReport(Connection via, std::span<const uint8_t> report) {
  std::lock_guard lock(mutex_);
  const ReportCensus::FirmwareTime firmware(census_.get(), product_);
  if (report.empty()) return {};
  // Empty reports are neither counted nor logged.
  if (census_) census_->Count(product_);
  log_.Add(via, Direction::HostToDevice, {report.begin(), report.end()});
  // ID 0xFF is only a light report for the headset. From any other product it falls through to the
  // command ID check below.
  if (report[0] == kHeadsetLightReportId && product_ == Product::Headset) {
    // Bounded like the packet log: a long run streaming colours does not grow without end.
    if (lightReports_.size() >= sim::PacketLog::kCapacity)
      lightReports_.erase(lightReports_.begin(), lightReports_.begin() + sim::PacketLog::kCapacity / 2);
    lightReports_.emplace_back(report.begin(), report.end());
    return {};
  }
  // Other report IDs are logged but get no reaction.
  if (report[0] != kCommandReportId) return {};
  Reaction reaction = HandleCommand(via, ToPacket(report));
  // Only a produced answer is logged. Unplug and NoAnswer faults leave no device-to-host entry.
  if (reaction.answer)
    log_.Add(via, Direction::DeviceToHost, {reaction.answer->begin(), reaction.answer->end()});
  return reaction;
}

Reaction SimDevice::HandleCommand(Connection via, const Packet& request) {
  // The command code sits in byte 3; the fault plan is matched on it.
  const uint8_t code = request[3];
  const std::optional<Fault> fault = faults_.Match(code);
  Reaction reaction;
  // Unplug and NoAnswer return before the firmware is asked for anything.
  if (fault && fault->kind == FaultKind::Unplug) {
    reaction.unplug = true;
    return reaction;
  }
  if (fault && fault->kind == FaultKind::NoAnswer) return reaction;
  // GoOutOfReach falls through. Over the receiver, the offline check below answers, and later
  // receiver commands keep getting receiver answers until SetOnline(true). Over the cable, the
  // firmware still answers.
  if (fault && fault->kind == FaultKind::GoOutOfReach) online_ = false;
  if (fault && fault->kind == FaultKind::ReceiverUnreachable) {
    reaction.answer = ReceiverAnswer(request);
    return reaction;
  }
  if (via == Connection::Receiver && !online_) {
    // The receiver speaks for a product out of reach: "not online" to the query, 0xAA to anything else.
    reaction.answer = ReceiverAnswer(request);
    return reaction;
  }
  Packet answer = firmware_.Answer(request, via);
  // Only faulted answers are changed and resealed. SealPacket runs after the edit so that what it
  // writes covers the altered bytes; SlowAnswer changes no bytes but is resealed too.
  if (fault) {
    switch (fault->kind) {
      case FaultKind::WrongCode:
        // Flips the top bit of the code: 0x12 comes back as 0x92, and 0x92 as 0x12.
        answer[3] = static_cast<uint8_t>(code ^ 0x80);
        break;
      case FaultKind::StatusRejected:
        answer[7] = kStatusRejected;
        break;
      case FaultKind::StatusError:
        answer[7] = kStatusError;
        break;
      case FaultKind::SlowAnswer:
        reaction.extraDelay = fault->delay;
        break;
      default:
        break;
    }
    SealPacket(answer);
  }
  reaction.answer = answer;
  return reaction;
}

Packet SimDevice::ReceiverAnswer(const Packet& request) {
  // Apart from the report ID, code, status and offline payload byte, the answer is all zero.
  Packet answer{};
  answer[0] = request[0];
  answer[3] = kReceiverUnreachableCode;
  answer[7] = kStatusOk;
  answer[kPayloadOffset] = kOffline;
  SealPacket(answer);
  return answer;
}

void SimDevice::LogInputReport(Connection via, std::span<const uint8_t> report) {
  std::lock_guard lock(mutex_);
  log_.Add(via, Direction::DeviceToHost, {report.begin(), report.end()});
}

void SimDevice::SetOnline(bool online) {
  std::lock_guard lock(mutex_);
  online_ = online;
}

bool SimDevice::Online() const {
  std::lock_guard lock(mutex_);
  return online_;
}

void SimDevice::SetLatency(Connection connection, std::chrono::milliseconds latency) {
  std::lock_guard lock(mutex_);
  // Negative latencies are clamped to zero.
  latency_[Index(connection)] = std::max(latency, std::chrono::milliseconds(0));
}

std::chrono::milliseconds SimDevice::Latency(Connection connection) const {
  std::lock_guard lock(mutex_);
  return latency_[Index(connection)];
}

void SimDevice::InjectFault(const Fault& fault) {
  std::lock_guard lock(mutex_);
  faults_.Add(fault);
}

void SimDevice::ClearFaults() {
  std::lock_guard lock(mutex_);
  faults_.Clear();
}

void SimDevice::ApplyEvent(uint16_t code) {
  std::lock_guard lock(mutex_);
  // Two independent checks. 0x103 has code >> 4 == 0x10 and selects profile 3. 0x1153 has high
  // byte 0x11 and low byte 0x53, which selects profile 3 with value 5. Codes matching neither
  // leave the firmware unchanged.
  const auto high = static_cast<uint8_t>(code >> 8);
  const auto low = static_cast<uint8_t>(code & 0xFF);
  if ((code >> 4) == kProfileEvent) firmware_.SwitchProfile(static_cast<uint8_t>(code & 0x0F));
  if (high == kProfileValueEvent)
    firmware_.SwitchProfile(static_cast<uint8_t>(low & 0x0F), static_cast<uint8_t>(low >> 4));
}

void SimDevice::SetPower(uint8_t level, uint8_t chargeState) {
  std::lock_guard lock(mutex_);
  firmware_.SetPower(level, chargeState);
}

void SimDevice::ResetMemory() {
  std::lock_guard lock(mutex_);
  firmware_.ResetMemory();
}

std::vector<uint8_t> SimDevice::ReadMemory(Region region, size_t offset, size_t length) const {
  std::lock_guard lock(mutex_);
  return firmware_.memory().Read(region, offset, length);
}

std::vector<uint8_t> SimDevice::ReadMemory(Region region) const {
  std::lock_guard lock(mutex_);
  // The whole region is copied out while the lock is held.
  const auto bytes = firmware_.memory().Bytes(region);
  return {bytes.begin(), bytes.end()};
}

void SimDevice::WriteMemory(Region region, size_t offset, std::span<const uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  firmware_.memory().Write(region, offset, bytes);
}

uint64_t SimDevice::CommandCount(uint8_t code) const {
  std::lock_guard lock(mutex_);
  return firmware_.CommandCount(code);
}

uint64_t SimDevice::BadChecksumCount() const {
  std::lock_guard lock(mutex_);
  return firmware_.BadChecksumCount();
}

std::vector<LoggedReport> SimDevice::PacketLog() const {
  std::lock_guard lock(mutex_);
  return log_.Entries();
}

std::vector<std::vector<uint8_t>> SimDevice::LightReports() const {
  std::lock_guard lock(mutex_);
  return lightReports_;
}

void SimDevice::ClearLogs() {
  std::lock_guard lock(mutex_);
  log_.Clear();
  lightReports_.clear();
}

FirmwareConfig SimDevice::config() const {
  std::lock_guard lock(mutex_);
  return firmware_.config();
}

}  // namespace tavlin::sim
