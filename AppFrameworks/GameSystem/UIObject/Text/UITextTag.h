// UITextTag: the inline tags of UI texts, "<" code "|" parameter ">": "e" an emoticon by number, "i" an item by
// "kind,index" before the parameter's first "|", "n" a name before its first "|". A "<" is a tag only when the
// character two places after it is "|"; the tag ends at the next ">". The scanners never read past the text and
// range-check every number they read. Main thread only (no state).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Emoticon pictures are this many pixels square; one tag stands for at most this many spaces.
constexpr std::int16_t UI_EMOTICON_SIZE = 18;
constexpr std::int32_t UI_TAG_MAX_SPACES = 256;

struct UITextTag
{
    std::size_t m_uiStart = 0; // the "<"
    std::size_t m_uiEnd = 0;   // one past the ">"
    char m_cCode = 0;
    std::string_view m_kParam;
};

enum class UITagScan
{
    eFound,    // a tag from the position on
    eNone,     // no tag start from the position on
    eUnclosed, // a tag start without a closing ">"
};

// The first tag at or after uiFrom.
UITagScan UIFindTag(std::string_view kText, std::size_t uiFrom, UITextTag& kTag);
// The number of an emoticon tag; false for a parameter that is not a number of at most 9 digits.
bool UIParseEmoticonTag(std::string_view kParam, std::int32_t& iNumber);
// The item kind (0-47) and index (0-65535) of an item tag; false for anything else.
bool UIParseItemTag(std::string_view kParam, std::int32_t& iKind, std::uint16_t& usIndex);
// The parameter up to its first "|".
std::string_view UITagHead(std::string_view kParam);
// Where item tags find item names: by default the data-table manager's item names by kind and position; tests
// and tools register their own. Returns the lookup it replaces (null restores the default).
using UIItemNameLookup = const char* (*)(std::int32_t iKind, std::uint16_t usIndex);
UIItemNameLookup UISetItemNameLookup(UIItemNameLookup pfnLookup);
// The item's name for an item tag ("[" name "]"), or empty when the kind is out of range or the item unknown.
std::string UIItemTagCaption(std::string_view kParam);
