#include <cstdio>
#include <string_view>

#include "version.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--version") {
    std::printf("tavlinctl %.*s\n", static_cast<int>(tavlin::Version().size()), tavlin::Version().data());
    return 0;
  }
  std::fprintf(stderr, "usage: tavlinctl --version\n");
  return 2;
}
