/*
 * Runs the companion on one PipeWire main loop that watches the channel descriptor, quits on
 * SIGTERM or SIGINT, and drives the capture stream. Captured samples go into the analyser, and
 * each result it completes is sent back over the channel. Incoming messages are drained in
 * OnChannel and dispatched by HandleMessage, and HandleCommand acknowledges every command. Run
 * returns exitStatus_ once the loop quits.
 */
#include "companion.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace tavlin::recorder {

Companion::Companion(int channelFd) : channelFd_(channelFd) {
  mainLoop_ = pw_main_loop_new(nullptr);
  // Without a loop, channelSource_ stays null and capture_ is never made, so Run reports the
  // failure and returns 1.
  if (!mainLoop_) return;
  pw_loop* loop = pw_main_loop_get_loop(mainLoop_);
  channelSource_ = pw_loop_add_io(loop, channelFd_, SPA_IO_IN | SPA_IO_HUP | SPA_IO_ERR, false,
                                  &Companion::OnChannel, this);
  pw_loop_add_signal(loop, SIGTERM, &Companion::OnSignal, this);
  pw_loop_add_signal(loop, SIGINT, &Companion::OnSignal, this);
  capture_ = std::make_unique<CaptureStream>(loop, [this](std::span<const float> samples, std::size_t channels) {
    analyser_.Push(samples, channels, [this](const SpectrumResult& result) { SendFrame(result); });
  });
}

Companion::~Companion() {
  // The capture's stream and timer live on the loop, so they are released before the loop is
  // destroyed.
  capture_.reset();
  if (mainLoop_) pw_main_loop_destroy(mainLoop_);
}

int Companion::Run() {
  if (!mainLoop_ || !channelSource_) {
    std::fprintf(stderr, "tavlin-light-recorder: cannot reach PipeWire or the channel\n");
    return 1;
  }
  pw_main_loop_run(mainLoop_);
  return exitStatus_;
}

void Companion::OnSignal(void* self, int /*signalNumber*/) {
  pw_main_loop_quit(static_cast<Companion*>(self)->mainLoop_);
}

void Companion::OnChannel(void* self, int /*fd*/, uint32_t /*mask*/) {
  auto& companion = *static_cast<Companion*>(self);
  // One wake-up reads every waiting message; a malformed one is skipped and reading goes on.
  for (;;) {
    Message message;
    switch (ReceiveMessage(companion.channelFd_, message)) {
      case ReceiveResult::kMessage:
        companion.HandleMessage(message);
        break;
      case ReceiveResult::kMalformed:
        break;
      case ReceiveResult::kNothing:
        return;
      case ReceiveResult::kClosed:
        // The program is gone: nobody listens any more.
        pw_main_loop_quit(companion.mainLoop_);
        return;
    }
  }
}

void Companion::HandleMessage(const Message& message) {
  switch (static_cast<MessageKind>(message.kind)) {
    case MessageKind::kCommand: {
      const std::vector<int32_t> words = Int32Values(message.payload, 2);
      // A command without a second word gets 0 as its value.
      if (!words.empty()) HandleCommand(words[0], words.size() > 1 ? words[1] : 0);
      break;
    }
    case MessageKind::kStyleColour: {
      const std::vector<int32_t> levels = Int32Values(message.payload, 3);
      // A style colour is applied only when all three levels are present.
      if (levels.size() == 3) analyser_.SetStyle(levels[0], levels[1], levels[2]);
      break;
    }
    default:
      break;  // not ours
  }
}

void Companion::HandleCommand(int32_t command, int32_t value) {
  (void)value;  // the hello's process id and the sliders' values need nothing here
  switch (command) {
    case kCaptureOn:
      // A refusal is only logged: CaptureStream has already armed its retry, and the command is
      // still acknowledged below.
      if (!capture_->Connect()) std::fprintf(stderr, "tavlin-light-recorder: PipeWire refused the capture\n");
      break;
    case kCaptureOff:
      capture_->Disconnect();
      break;
    case kResetAnalysis:
      analyser_.Reset();
      break;
    case kForgetStyle:
      analyser_.SetStyle(9, 9, 9);
      break;
    case kQuit:
      // The quit takes effect when control returns to the loop, so this command is acknowledged
      // too.
      pw_main_loop_quit(mainLoop_);
      break;
    default:
      break;  // hello, sliders
  }
  // Every command, known or not, is answered with its own number.
  const std::array<int32_t, 1> done{command};
  SendMessage(channelFd_, MessageKind::kCommandDone, Int32Payload(done));
}

void Companion::SendFrame(const SpectrumResult& result) {
  // A frame the program has no room for is dropped: the next one is 21 ms away.
  SendMessage(channelFd_, MessageKind::kSpectrumFrame, Int32Payload(result.values));
  SendMessage(channelFd_, MessageKind::kBands, result.bands);
}

}  // namespace tavlin::recorder
