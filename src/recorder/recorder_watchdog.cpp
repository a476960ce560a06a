/*
 * Runs one thread that starts the companion when none runs, then sleeps in poll on the stop
 * descriptor, the companion's pidfd and its channel. Messages are drained and handed on. A closed
 * channel or an exited companion leads to collecting it and waiting restartDelay before the next
 * start, while a readable stop descriptor ends the loop with a bounded Stop. channelMutex_
 * serializes the loop's starts, stops and reaps with Send calls from other threads.
 */
#include "recorder/recorder_watchdog.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace tavlin::recorder {

RecorderWatchdog::RecorderWatchdog(RecorderWatchdogOptions options, MessageHandler onMessage,
                                   StartFailedHandler onStartFailed)
    : options_(std::move(options)), onMessage_(std::move(onMessage)), onStartFailed_(std::move(onStartFailed)) {}

// Also serves as the restart pause: a stop during the wait ends it at once.
bool RecorderWatchdog::WaitForStop(int stopFd, std::chrono::milliseconds delay) {
  pollfd watched{stopFd, POLLIN, 0};
  const int ready = poll(&watched, 1, static_cast<int>(delay.count()));
  return ready > 0;
}

bool RecorderWatchdog::StartCompanion() {
  std::lock_guard lock(channelMutex_);
  if (!process_.Start(options_.program)) {
    // failureReported_ is cleared only by a successful start, so three failed starts in a row call
    // onStartFailed_ once.
    if (!failureReported_ && onStartFailed_) onStartFailed_();
    failureReported_ = true;
    return false;
  }
  failureReported_ = false;
  companionPid_.store(process_.pid());
  // Queued in the channel until the companion reads them.
  recorder::SendCommand(process_.channelFd(), kHello, static_cast<int32_t>(getpid()));
  recorder::SendCommand(process_.channelFd(), kResetAnalysis);
  recorder::SendCommand(process_.channelFd(), kCaptureOn);
  // The last colour set is replayed, so a restarted companion gets the same style.
  if (styleColour_) SendMessage(process_.channelFd(), MessageKind::kStyleColour, Int32Payload(*styleColour_));
  return true;
}

bool RecorderWatchdog::DrainChannel() {
  for (;;) {
    Message message;
    switch (ReceiveMessage(process_.channelFd(), message)) {
      case ReceiveResult::kMessage:
        if (onMessage_) onMessage_(message);
        break;
      case ReceiveResult::kMalformed:
        break;  // a bad datagram is skipped; the next one stands on its own
      case ReceiveResult::kNothing:
        // The socket is empty; back to poll.
        return true;
      case ReceiveResult::kClosed:
        return false;
    }
  }
}

void RecorderWatchdog::Run(int stopFd) {
  for (;;) {
    if (!process_.running() && !StartCompanion()) {
      if (WaitForStop(stopFd, options_.restartDelay)) break;
      continue;
    }
    std::array<pollfd, 3> watched{{{stopFd, POLLIN, 0}, {process_.exitFd(), POLLIN, 0},
                                   {process_.channelFd(), POLLIN, 0}}};
    // An interrupted poll goes round again; any other poll failure ends the loop and stops the
    // companion.
    if (poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) break;
    if (watched[0].revents != 0) break;
    bool companionGone = watched[1].revents != 0;
    if (watched[2].revents != 0 && !DrainChannel()) {
      // A companion that closed its channel is of no use: end it and start another.
      std::lock_guard lock(channelMutex_);
      process_.Stop(options_.askedToEnd, options_.terminated);
      companionGone = true;
    }
    // Only messages arrived: the same companion keeps running.
    if (!companionGone) continue;
    {
      std::lock_guard lock(channelMutex_);
      // After Stop has already collected the companion, Reap does nothing; otherwise the pidfd is
      // readable and waitpid returns at once.
      process_.Reap();
      companionPid_.store(0);
    }
    if (WaitForStop(stopFd, options_.restartDelay)) break;
  }
  std::lock_guard lock(channelMutex_);
  process_.Stop(options_.askedToEnd, options_.terminated);
  companionPid_.store(0);
}

bool RecorderWatchdog::SendCommand(int32_t command, int32_t value) {
  std::lock_guard lock(channelMutex_);
  // running() is checked under the lock, since the loop may be stopping or reaping the companion
  // at the same time.
  return process_.running() && recorder::SendCommand(process_.channelFd(), command, value) == SendResult::kSent;
}

bool RecorderWatchdog::SendStyleColour(int red, int green, int blue) {
  const auto values = StyleColourValues(red, green, blue);
  std::lock_guard lock(channelMutex_);
  // Stored even when no companion runs, so the next StartCompanion sends it.
  styleColour_ = values;
  return process_.running() &&
         SendMessage(process_.channelFd(), MessageKind::kStyleColour, Int32Payload(values)) == SendResult::kSent;
}

}  // namespace tavlin::recorder
