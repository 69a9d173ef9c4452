// Settings access: typed readers and writers of INI keys through the Win32 profile functions, colours from
// setting texts, and the disk existence test.
//
// Argument order is always file, section, key, then the rest. The readers pass "STRING_DEFAULT" as the profile
// default and take a value equal to it as a missing key; they never fail: a missing file, section or key gives the
// caller's default. The writers return the profile function's result. Reentrant; any thread.
#pragma once

#include <cstdint>

class NiColor;
class NiRefString;

// The profile default by which the readers recognise a missing key.
extern const char* const g_szIniMissingValue; // "STRING_DEFAULT"

int32_t GetINI_Int(const char* pcFile, const char* pcSection, const char* pcKey, int32_t iDefault);
// False when pcDefault is null (nothing read) or when the value read equals "STRING_DEFAULT"; the value (or the
// default) is in the buffer otherwise. Pass "STRING_DEFAULT" as the default to learn whether the key exists.
bool GetINI_String(const char* pcFile, const char* pcSection, const char* pcKey, char* pcOut, uint32_t uiSize,
                   const char* pcDefault);
// The value, "DEFAULT" when missing (read into a 1024-byte buffer).
void GetINI_StringOrDefault(NiRefString& kOut, const char* pcFile, const char* pcSection, const char* pcKey);
// "TRUE" / "FALSE" in any letter case; anything else, or a missing key, gives the default.
bool GetINI_Bool(const char* pcFile, const char* pcSection, const char* pcKey, bool bDefault);
// The C run-time text-to-number value of the key (0.0 for a text that is no number); missing: the default.
float GetINI_Float(const char* pcFile, const char* pcSection, const char* pcKey, float fDefault);
// "R,G,B" (0-255 each) as a colour; a missing key gives the default, a malformed text grey (0.5, 0.5, 0.5).
void GetINI_RGB(NiColor& kOut, const char* pcFile, const char* pcSection, const char* pcKey, const NiColor& kDefault);

bool SetINI_String(const char* pcFile, const char* pcSection, const char* pcKey, const char* pcValue);
bool SetINI_Int(const char* pcFile, const char* pcSection, const char* pcKey, int32_t iValue);
bool SetINI_Bool(const char* pcFile, const char* pcSection, const char* pcKey, bool bValue);
bool SetINI_Float(const char* pcFile, const char* pcSection, const char* pcKey, float fValue);

// Three comma-separated numbers 0-255 as a colour (each times 1/255, not clamped). A token that is no number
// makes the whole text fail: the fallback is returned and a debug text is written. Returns whether it parsed.
bool GetColor(NiColor& kOut, const char* pcText, const NiColor& kFallback);

// True when the file exists on disk (pack archives are not consulted).
bool IsFileExist(const char* pcPath);
