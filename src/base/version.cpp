/*
 * Hands out the version text that the build compiles in.
 */
#include "base/version.h"

#ifndef VELDROX_VERSION
#error "VELDROX_VERSION must be defined by the build"
#endif

namespace veldrox {

std::string_view programVersion() {
    return VELDROX_VERSION;
}

}  // namespace veldrox
