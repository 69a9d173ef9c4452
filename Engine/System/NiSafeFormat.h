// NiSafeFormat: bounded printf-style formatting into a caller's buffer.
//
// The text in the buffer is always NUL-terminated when the buffer has room for at least the terminator.
// Returns the number of characters written (without the NUL), or -1 when the text was cut, when the buffer is
// null or its size is 0 (nothing is written then), or on a formatting error. Any thread may call it.
#pragma once

#include <cstdarg>
#include <cstddef>

int NiSafeFormat(char* pcBuffer, size_t uiSize, const char* pcFormat, ...) __attribute__((format(printf, 3, 4)));
int NiSafeVFormat(char* pcBuffer, size_t uiSize, const char* pcFormat, va_list kArgs)
    __attribute__((format(printf, 3, 0)));
