// NetCrypt.h: the scrambler of message blocks and payloads.
//
// A byte stream cipher with feedback from the scrambled bytes and a 32-bit state. Mode 0 inverts every byte;
// modes 1 and 2 XOR each byte with bits 8-15 of the state and then step the state with the scrambled byte.
// Mode 1 starts from a fixed value, mode 2 from the connection's key; every run starts afresh, so runs are
// independent of each other. Both peers must use the same constants.
// Threads: pure functions. Failure: false for a null pointer; modes other than 0-2 copy nothing.
#pragma once

#include <windows.h>

// `out` may equal `in`; a length of 0 or less does nothing.
bool Scramble(int mode, DWORD key, BYTE* out, const BYTE* in, int length);
bool Descramble(int mode, DWORD key, BYTE* out, const BYTE* in, int length);
