// Text helpers: wide <-> multi-byte conversion into rotating static buffers, text tests, splitting, money
// amounts, key names and the key state.
//
// ConvertToMultiByte and ConvertToWide each own five result buffers of 1024 units and use them in turn, so the
// five most recent results of each stay valid; callers copy what they keep longer. Those two are main thread
// only; the other helpers are reentrant. Texts longer than a buffer are cut (and stay terminated).
// The wide character U+FEFE stands for an apostrophe in escaped wide text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <windef.h>

class NiRefString;

constexpr uint32_t CONVERT_BUFFER_SIZE = 1024;
constexpr WCHAR APOSTROPHE_ESCAPE = 0xFEFE;

// Wide text to the system code page; with bRestoreApostrophes every U+FEFE becomes an apostrophe first.
const char* ConvertToMultiByte(const WCHAR* pwcText, bool bRestoreApostrophes);
// Multi-byte text to wide text; with bEscapeApostrophes every apostrophe becomes U+FEFE.
const WCHAR* ConvertToWide(const char* pcText, bool bEscapeApostrophes);
// A new[] multi-byte copy of everything after a leading U+FEFF, or null when the mark is missing. The caller
// deletes it with delete[].
char* ConvertBomTextToMultiByte(const WCHAR* pwcText);

// The text of a fixed-width field: up to its first terminator, at most stSize characters.
std::string FixedFieldText(const char* pcField, std::size_t stSize);

// True when every character is a space (an empty or null text counts as blank).
bool IsBlankText(const char* pcText);
// True when the wide text holds U+0020 or the ideographic space U+3000.
bool ContainsSpace(const WCHAR* pwcText);
// Matches pcPattern as a subsequence of pcText (starting at the first occurrence of its first character); when
// all of it matched and text follows the last matched character, copies that rest to pcOut (when given, at most
// uiOutSize - 1 bytes) and returns true.
bool FindTextAfter(const char* pcText, const char* pcPattern, char* pcOut, uint32_t uiOutSize = 1024);

constexpr int32_t SPLIT_TEXT_MAX_ITEMS = 10;
constexpr uint32_t SPLIT_TEXT_ITEM_SIZE = 32;
// Cuts pcText at each occurrence of pcSeparator's first character; each piece before a separator becomes one new
// 32-byte text (owned by the caller, delete[]); the piece after the last separator is dropped. ppcItems must hold
// SPLIT_TEXT_MAX_ITEMS pointers: at most that many items are made, each cut to 31 characters. iCount receives
// the number of items made.
void SplitText(char** ppcItems, int32_t& iCount, const char* pcSeparator, const char* pcText);

// "0" for amounts of 0 or less; else the amount "%.0f" with ',' between groups of three digits.
NiRefString MakeMoneyString(double dAmount);

// The virtual-key code of a key name ("A", "F1", "PAGE UP", ...); for other names the first character's code
// (sign-extended), 0 for an empty or null name.
int32_t GetVirtualKeyByName(const char* pcName);

// True while the key of the virtual-key code is held (asked of the keyboard now, not of the message queue). Any
// thread.
bool IsKeyDown(int32_t iVirtualKey);

// A UTF-8 text of the source code in the system code page. The program keeps its Korean texts (column names,
// error texts) in UTF-8 in the source and converts each once on first use.
std::string Utf8ToSystemText(const char* pcUtf8);
// The other way: code-page text (a data item's value, a name from a table) as UTF-8, for the terminal.
std::string SystemTextToUtf8(const char* pcText);
