// The foreign-toplevel protocol's interface tables, which wayland-scanner makes at build time as C. Built
// as C++ after the header, whose declarations give them the C linkage libwayland and our code expect.
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

extern "C" {
#include "wlr-foreign-toplevel-management-unstable-v1-protocol.c"
}
