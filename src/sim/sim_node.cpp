/*
 * Models hidraw delivery with deadlines rather than sleeps. A SimNode keeps weak references to one
 * PortQueue per opened SimPort and copies each broadcast report into every live queue, stamped
 * with the time it becomes readable. A SimPort write first waits out the connection latency on its
 * own queue, then hands the report to the SimDevice. Any answer is broadcast to all ports of the
 * node, readable one more latency plus any fault delay later. MarkGone on the node ends every wait
 * with Gone.
 */
#include "sim/sim_node.h"

#include <algorithm>

namespace tavlin::sim {

using hid::IoResult;
using hid::IoStatus;

void PortQueue::Push(std::vector<uint8_t> report, SimClock::time_point arrival) {
  std::lock_guard lock(mutex_);
  // After the node is gone, pushed reports are discarded.
  if (gone_) return;
  // When full, the oldest report goes first, so a slow reader keeps the newest kCapacity.
  if (reports_.size() == kCapacity) reports_.pop_front();
  reports_.push_back({arrival, std::move(report)});
  changed_.notify_all();
}

void PortQueue::Cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
  changed_.notify_all();
}

void PortQueue::MarkGone() {
  std::lock_guard lock(mutex_);
  gone_ = true;
  reports_.clear();
  changed_.notify_all();
}

IoResult PortQueue::Pop(std::span<uint8_t> buffer, std::optional<std::chrono::milliseconds> timeout) {
  std::optional<SimClock::time_point> deadline;
  if (timeout) deadline = SimClock::now() + *timeout;
  std::unique_lock lock(mutex_);
  for (;;) {
    // Cancel takes precedence over Gone, and both over queued reports. Nothing resets either flag.
    if (cancelled_) return {IoStatus::Cancelled, 0};
    if (gone_) return {IoStatus::Gone, 0};
    const auto now = SimClock::now();
    // Only the front is examined, so a report queued behind one not yet due waits with it.
    if (!reports_.empty() && reports_.front().arrival <= now) break;
    if (deadline && now >= *deadline) return {IoStatus::TimedOut, 0};
    // Sleep until the next report arrives, the deadline passes, or something changes.
    std::optional<SimClock::time_point> wake = deadline;
    // With a deadline 50 ms away and the front due in 3 ms, the wait ends at 3 ms. With neither a
    // deadline nor a report, it waits for a Push, Cancel or MarkGone notification.
    if (!reports_.empty()) wake = wake ? std::min(*wake, reports_.front().arrival) : reports_.front().arrival;
    if (wake)
      changed_.wait_until(lock, *wake);
    else
      changed_.wait(lock);
  }
  const std::vector<uint8_t> report = std::move(reports_.front().bytes);
  reports_.pop_front();
  // A report longer than the buffer is truncated and the rest is lost; the result counts only the
  // copied bytes.
  const size_t n = std::min(report.size(), buffer.size());
  std::copy_n(report.begin(), n, buffer.begin());
  return {IoStatus::Ok, n};
}

IoStatus PortQueue::WaitTransfer(SimClock::time_point done, std::chrono::milliseconds timeout) {
  // Here the queue only lets Cancel and MarkGone interrupt the latency wait. A timeout shorter
  // than the latency gives TimedOut.
  const auto deadline = SimClock::now() + timeout;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (cancelled_) return IoStatus::Cancelled;
    if (gone_) return IoStatus::Gone;
    const auto now = SimClock::now();
    if (now >= done) return IoStatus::Ok;
    if (now >= deadline) return IoStatus::TimedOut;
    changed_.wait_until(lock, std::min(done, deadline));
  }
}

SimNode::SimNode(hid::HidNode info, std::optional<hid::ReportDescriptor> descriptor, Connection connection,
                 std::shared_ptr<SimDevice> device, std::function<void()> unplug)
    : info_(std::move(info)),
      descriptor_(std::move(descriptor)),
      connection_(connection),
      device_(std::move(device)),
      unplug_(std::move(unplug)) {}

std::shared_ptr<PortQueue> SimNode::Attach() {
  std::lock_guard lock(mutex_);
  if (gone_) return nullptr;
  auto queue = std::make_shared<PortQueue>();
  // Weak references of ports already closed are pruned on each attach.
  std::erase_if(ports_, [](const std::weak_ptr<PortQueue>& port) { return port.expired(); });
  ports_.push_back(queue);
  return queue;
}

void SimNode::Broadcast(std::span<const uint8_t> report, SimClock::time_point arrival) {
  std::lock_guard lock(mutex_);
  for (const auto& weak : ports_)
    if (auto port = weak.lock()) port->Push({report.begin(), report.end()}, arrival);
}

void SimNode::MarkGone() {
  std::lock_guard lock(mutex_);
  gone_ = true;
  for (const auto& weak : ports_)
    if (auto port = weak.lock()) port->MarkGone();
  // With gone_ set and the list cleared, every later Attach returns nullptr.
  ports_.clear();
}

SimPort::SimPort(std::shared_ptr<SimNode> node, std::shared_ptr<PortQueue> queue, bool write)
    : node_(std::move(node)), queue_(std::move(queue)), write_(write) {}

IoResult SimPort::Read(std::span<uint8_t> buffer, std::optional<std::chrono::milliseconds> timeout) {
  return queue_->Pop(buffer, timeout);
}

IoResult SimPort::Write(std::span<const uint8_t> report, std::chrono::milliseconds timeout) {
  // Read-only ports and empty reports fail without waiting.
  if (!write_ || report.empty()) return {IoStatus::Failed, 0};
  // Times run from when the report was handed over, so a late wake-up does not stretch the answer too.
  const auto latency = node_->device().Latency(node_->connection());
  // Computed once. With 1 ms latency, a report handed over at t reaches the device at t+1 and its
  // answer is readable at t+2, plus extraDelay.
  const auto delivered = SimClock::now() + latency;
  // If this wait does not end Ok, the report never reaches the device.
  const IoStatus sent = queue_->WaitTransfer(delivered, timeout);
  if (sent != IoStatus::Ok) return {sent, 0};
  const Reaction reaction = node_->device().HandleOutputReport(node_->connection(), report);
  if (reaction.unplug) {
    // The device mutex has been released by now, so the backend can unplug without this thread
    // holding the device lock.
    node_->RequestUnplug();
  } else if (reaction.answer) {
    node_->Broadcast(*reaction.answer, delivered + latency + reaction.extraDelay);
  }
  // Success reports the full length whether or not an answer came.
  return {IoStatus::Ok, report.size()};
}

void SimPort::Cancel() { queue_->Cancel(); }

}  // namespace tavlin::sim
