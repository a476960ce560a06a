// tavlin-light-recorder: the program's sound-capture companion. Started by the program with its channel
// as a descriptor (--channel-fd=N); see companion.h.
#include <pipewire/pipewire.h>
#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "companion.h"

namespace {

constexpr std::string_view kChannelOption = "--channel-fd=";

int ChannelFd(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(kChannelOption)) return std::atoi(argument.substr(kChannelOption.size()).data());
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int channelFd = ChannelFd(argc, argv);
  if (channelFd < 0) {
    std::fprintf(stderr, "usage: tavlin-light-recorder --channel-fd=N\n"
                         "Started by tavlin: captures what the computer plays and sends its spectrum.\n");
    return 2;
  }
  // Ends with the program's thread that started it even if the program could not stop it (killed outright).
  // A program already gone before this line is seen as the channel closing.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  std::signal(SIGPIPE, SIG_IGN);
  pw_init(&argc, &argv);
  int status = 0;
  {
    tavlin::recorder::Companion companion(channelFd);
    status = companion.Run();
  }
  pw_deinit();
  return status;
}
