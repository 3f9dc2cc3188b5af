// The system's own answers behind platform/dos_services.h, one definition per system: the POSIX
// stand-ins in dos_services.cpp, the Windows services in dos_services_windows.cpp.
#pragma once

#include <string>

namespace varn {

int native_current_drive();
bool native_volume_has_long_names(const char* root);
bool native_short_path_name(const char* path, std::string& out);

}  // namespace varn
