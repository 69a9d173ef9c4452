// CAppWordFilter: a list of forbidden words, and the search that masks them in a text or tells whether a text
// holds one. The client keeps two for its whole run, created at start-up from the service region's word lists:
// the keyword filter (texts players write for one another) and the name filter (new character names). Words are
// compared as stored against a lower-case and an upper-case copy of the text (Latin letters of ASCII and Latin-1;
// other scripts have no case), so a word stored in one case matches every case of the text and a word stored in
// mixed case never does.
//
// Word lists are UTF-16LE text split at CR and LF. A name holding ".dic" is a scrambled list (every byte XOR
// LIST_KEY, no byte-order mark); any other name is a plain list that must begin with U+FEFF. Words are sorted
// longest first, file order kept among equal lengths; words over MAX_WORD units or made of '*' only are skipped.
// Loading reports failure with false. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CAppWordFilter
{
public:
    // The byte every byte of a scrambled list is combined with; the list writer of tabletool uses the same.
    static constexpr std::uint8_t LIST_KEY = 0xA7;
    static constexpr std::size_t MAX_WORD = 1023;
    // A text is rescanned at most this many times.
    static constexpr std::size_t MAX_PASSES = 514;

    // Creates each missing filter and loads its list from the region's word-list paths; false as soon as one
    // fails (that filter stays, empty). The paths overload is for the tools and tests.
    static bool CreateWordFilters();
    static bool CreateWordFilters(const char* pcKeywordPath, const char* pcNamePath);
    // Creates both filters empty when missing (tests and tools that fill them in code).
    static void CreateEmptyFilters();
    static void DestroyWordFilters();
    // Null before creation and after destruction.
    static CAppWordFilter* GetKeywordFilter() { return ms_pkKeywordFilter; }
    static CAppWordFilter* GetNameFilter() { return ms_pkNameFilter; }

    // Replaces the list with the file's words; false for a missing or unreadable file or a plain list without
    // its byte-order mark (the list is then empty).
    bool Load(const char* pcPath);
    // The same from bytes already read; bScrambled chooses the format.
    bool LoadFromMemory(const std::uint8_t* pucBytes, std::size_t uiSize, bool bScrambled);
    // Adds one word in code (kept sorted); words the loader would skip are skipped.
    void AddWord(const std::u16string& kWord);
    const std::vector<std::u16string>& GetWords() const { return m_kWords; }

    // The text with every forbidden word masked: a '*' per character, two per character when the word found
    // starts above U+007F (a double-byte character of the system code page).
    std::u16string ReplaceForbiddenWords(const std::u16string& kText) const;
    // Whether the text (multi-byte, system code page; or UTF-16) holds a forbidden word.
    bool ContainsForbiddenWord(const char* pcText) const;
    bool ContainsForbiddenWord(const std::u16string& kText) const;
    // Whether the keyword filter holds a word of the text (multi-byte, system code page); false before the
    // filter exists. What players write for one another is checked through this.
    static bool KeywordFilterMatches(const char* pcText);

    // The bytes of a list file holding the words: scrambled, or plain with its byte-order mark. CR LF after each.
    static std::vector<std::uint8_t> EncodeList(const std::vector<std::u16string>& kWords, bool bScrambled);

private:
    CAppWordFilter() = default;
    // The first forbidden word found in the text, cut from the text in its own case (empty: none).
    std::u16string FindFirst(const std::u16string& kText, std::u16string& kLower, std::u16string& kUpper) const;
    void SortWords();

    std::vector<std::u16string> m_kWords;

    static inline CAppWordFilter* ms_pkKeywordFilter = nullptr;
    static inline CAppWordFilter* ms_pkNameFilter = nullptr;
};
