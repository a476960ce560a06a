# -DTAVLIN_FUZZ=ON: libFuzzer targets for every parser of outside input (fuzz/), with clang only.
# Everything is instrumented for coverage and built with AddressSanitizer and UndefinedBehaviorSanitizer.
option(TAVLIN_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(TAVLIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVLIN_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(TAVLIN_WITH_UI)
    message(FATAL_ERROR "TAVLIN_FUZZ builds the core only: add -DTAVLIN_WITH_UI=OFF")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
