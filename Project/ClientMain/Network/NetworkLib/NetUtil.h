// NetUtil.h: the network library's small toolbox: its millisecond clock, the date stamp of log file names, the
// login server port, hexadecimal conversion, and a few helpers of its interface that the client itself does not
// call.
//
// Threads: every function may be called from any thread.
// Failure: none of these fail; parsers give 255 / 'X' / zero bytes for bad input as documented.
#pragma once

#include <windows.h>

// Milliseconds of the performance counter (timeGetTime when there is none), or of the clock source installed
// with SetNetClockSource.
ULONGLONG GetNetCurTime();

// A replacement for GetNetCurTime's clock, so that the library's time-outs can be driven by tests. Returns the
// previous source; null restores the performance counter.
typedef ULONGLONG (*NetClockSource)();
NetClockSource SetNetClockSource(NetClockSource source);

// The local date and time as the decimal digits Y MM DD hh mm (Y the last digit of the year).
int GetDateStamp();

// The login server's port: 3724, or TALUVESTA_LOGIN_PORT from the environment, or what SetNetLoginPort set.
WORD GetNetLoginPort();
void SetNetLoginPort(WORD port);

// A 32-bit value from the system's random source, for connection keys.
DWORD NetSecureRandom();

void ParseIPText(const char* text, BYTE out[4]);
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
BYTE HexDigitValue(char ch);
char HexDigit(BYTE value);
void HexToBytes(const char* text, BYTE* out, int count);
void BytesToHex(const BYTE* data, char* out, int count);
DWORD RandomU32();
DWORD Mix(DWORD value);
