// Internal helpers shared by the source files of the Win32 stand-in layer (not installed for other layers).
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "winbase.h"

namespace detail
{

FILETIME FileTimeFromTimespec(const struct timespec& ts);

// The descriptor behind a file handle and whether the handle may write. The returned object keeps the descriptor
// open while the caller uses it; null (ERROR_INVALID_HANDLE set) for anything but a file handle.
std::shared_ptr<void> PinFileDescriptor(HANDLE handle, int& fd, bool& canWrite);

// Sets the last error from errno and returns the mapped code.
DWORD SetLastErrorFromErrno(int err);

// Case-insensitive ASCII comparison of whole names and wildcard matching ('*', '?') ignoring ASCII case.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool WildcardMatch(std::string_view pattern, std::string_view name);

// The platform's attribute bits for a stat result (read-only = no write bit for anyone).
DWORD AttributesFromMode(unsigned mode, std::string_view name);

} // namespace detail
