// CAppUnicodeStringTable: one UTF-16 name or description file (".dat"), keeping the text of the service region's
// language for every data line, by line position and by the line's code.
//
// File: the byte-order mark U+FEFF; a header line (always skipped; when the text contains "Code\tName", every data
// line has a name column after its code, also skipped); data lines ended by CR LF: code, tab, [name, tab,] eleven
// language columns in region order, tab-separated; a line whose code contains "__END" ends the table. U+FEFE in a
// text stands for an apostrophe; double quotes are dropped. Cells are cut at 1023 UTF-16 units.
// Lines that end before the region's column give an empty text (positions stay aligned with the records); text
// after the last complete line, or a file without "__END", ends at the end of the data.
// Owned by its holder; loaded once on the main thread, then only read. Load reports failure through its result.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CAppUnicodeStringTable
{
public:
    enum
    {
        LANGUAGE_COUNT = 11,
        CELL_UNITS = 1023
    };

    CAppUnicodeStringTable() = default;
    ~CAppUnicodeStringTable() = default;
    CAppUnicodeStringTable(const CAppUnicodeStringTable&) = delete;
    CAppUnicodeStringTable& operator=(const CAppUnicodeStringTable&) = delete;

    // Appends the texts of the file in the service region's language. False for a missing or empty file or one
    // without the byte-order mark.
    bool Load(const char* pcPath);
    // The parser behind Load: the complete file bytes, for the language column iRegion (0-10; another value
    // reads column 0).
    bool LoadFromMemory(const void* pvData, uint32_t uiSize, int32_t iRegion);

    uint32_t GetCount() const { return m_uiCount; }
    // The text at a position, or null at or past the count.
    const char* GetText(uint16_t usPosition) const;
    // The text of a code (the last line with that code), or null.
    const char* FindText(const char* pcCode) const;
    // The code of the line at a position, or null.
    const char* GetCode(uint16_t usPosition) const;

    // One line for the writer: a code, the optional name column and the eleven language texts, all UTF-8.
    struct Line
    {
        std::string m_kCode;
        std::string m_kName;
        std::vector<std::string> m_kTexts; // up to LANGUAGE_COUNT; missing ones are written empty
    };
    // The file image of lines in the game's form: mark, header, lines with CR LF, then "__END". With bNameColumn
    // the header holds "Code\tName" and every line its name column. Apostrophes are written as U+FEFE.
    static void BuildFileImage(const std::vector<Line>& kLines, bool bNameColumn, std::vector<uint8_t>& kOut);

private:
    // Parses UTF-16 units that start with the byte-order mark.
    bool Parse(const char16_t* pwcData, size_t uiUnits, int32_t iRegion);
    // A copy of a text in the text store; the copy never moves.
    const char* Store(const char* pcText, size_t uiLength);
    // The converted text of the units [p, q) in the text store: quotes dropped (with bDropQuotes), cut at
    // CELL_UNITS units, ended by a NUL unit, U+FEFE restored as an apostrophe. ASCII cells are converted into the
    // store directly; others through the code page.
    std::string_view StoreCell(const char16_t* p, const char16_t* q, bool bDropQuotes);
    // At least uiBytes free in the current block; false when no block can be had.
    bool Reserve(size_t uiBytes);
    // The position of a code's slot in the index: the slot holding it, or the empty one where it goes.
    size_t FindSlot(std::string_view kCode, size_t uiHash) const;
    void GrowIndex(size_t uiCount);
    static size_t HashCode(std::string_view kCode);

    // Texts and codes live in blocks that are only added to, so their addresses stay valid across loads.
    std::vector<std::unique_ptr<char[]>> m_kBlocks;
    char* m_pcFree = nullptr;
    size_t m_uiFree = 0;
    struct Entry
    {
        const char* m_pcText;
        const char* m_pcCode;
        size_t m_uiCodeLength;
    };
    std::vector<Entry> m_kEntries; // in line order
    // code -> position of its last line: open addressing with linear probing, at most half full; a slot holds a
    // position plus one, 0 when empty.
    std::vector<uint32_t> m_kIndex;
    uint32_t m_uiCount = 0;
};
