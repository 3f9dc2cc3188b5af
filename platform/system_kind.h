// Which system the program was built for, for the few tests and callers whose expectations differ
// between the POSIX and the Windows build.
#pragma once

namespace varn {

#ifdef _WIN32
constexpr bool BUILT_FOR_WINDOWS = true;
#else
constexpr bool BUILT_FOR_WINDOWS = false;
#endif

}  // namespace varn
