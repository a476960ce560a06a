/*
 * Returns the version text the build defines as TAVLIN_VERSION.
 */
#include "version.h"

namespace tavlin {

std::string_view Version() { return TAVLIN_VERSION; }

}  // namespace tavlin
