// CAppMessageArgs: the named arguments of one localized message, from the string table's fifth column
// ("item=%s count=%d"). The values passed to a formatting call follow the declarations in order; the message text
// places them by name ("&<count> x &<item>"), so each translation may order them freely. Also the helpers of the
// data layer that size printf conversions and table columns and write a table record's field by column name.
// Owned by the string table (CAppStringParamList there); main thread only. Nothing throws; outside input (the
// declarations and templates come from table files) is bounded: each formatted value holds at most 255
// characters, and each conversion is checked against the kind of value the caller passed (CAppMessageArg).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CAppMessageArg.h"
#include "CAppTableFile.h"
#include "NiRefString.h"
#include "NiTStringMap.h"

class CAppDataTable;

class CAppMessageArgs
{
public:
    enum
    {
        PIECE_SIZE = 256 // one formatted value holds at most 255 characters
    };

    CAppMessageArgs();
    ~CAppMessageArgs();
    CAppMessageArgs(const CAppMessageArgs&) = delete;
    CAppMessageArgs& operator=(const CAppMessageArgs&) = delete;

    // Adds the declarations separated by blanks, numbered 0, 1, ... in their order: the name runs to the next
    // "=", the format to the next blank (a declaration without "=" is a name with an empty format, which prints
    // and consumes nothing). A later declaration of a name takes over the name, while the earlier format still
    // consumes its values. Always true.
    bool Parse(const char* pcText);
    // Declares a name with its format at a position of the format list (appended when the position lies beyond
    // the list, replacing the format there otherwise).
    void Add(const char* pcName, const char* pcFormat, uint32_t uiPosition);

    // Formats each declaration's format with the next of the uiCount values (bounded to PIECE_SIZE - 1 characters
    // per value), then copies pcText into kOut with each "&<name>" replaced by that argument's value and the name
    // of an undeclared argument left bare. Each conversion, and each '*' width or precision, takes one value. A
    // conversion whose value is missing or of another kind than it reads (a text for "%d", an integer for "%s")
    // prints nothing and writes a log line; a conversion that would write through a pointer ("%n") takes its
    // value and prints nothing; a malformed conversion is copied as it stands.
    const char* FormatArgs(NiRefString& kOut, const char* pcText, const CAppMessageArg* pkArgs, size_t uiCount) const;
    template <class... T> const char* Format(NiRefString& kOut, const char* pcText, const T&... kValues) const
    {
        const CAppMessageArg akArgs[] = {CAppMessageArg(kValues)..., CAppMessageArg()};
        return FormatArgs(kOut, pcText, akArgs, sizeof...(T));
    }

    uint32_t GetCount() const { return static_cast<uint32_t>(m_kFormats.size()); }
    const char* GetFormat(uint32_t uiIndex) const;
    // Position of a named argument, or -1.
    int32_t FindIndex(const char* pcName) const;

private:
    NiTStringMap<int32_t> m_kNames;
    std::vector<std::string> m_kFormats;
};

// Appends pcText to kOut up to where pcPattern starts; returns the offset just past the pattern in pcText, or the
// text's length when the pattern does not occur (an empty pattern occurs at once: 0, nothing appended).
size_t CopyUntil(const char* pcText, std::string& kOut, const char* pcPattern);

// The bytes of a 32-bit argument list that a printf format's conversions take: "*" 4, c/C 4, d i o u x X p 8 with
// the I64 (or ll) size and 4 otherwise, e E f g G 8, s S n z 4, "%%" nothing.
uint32_t GetArgumentSize(const char* pcFormat);

// The width of a table column type in a record: CAppTableFile::GetColumnWidth.
inline uint32_t GetColumnTypeSize(int32_t iType)
{
    return CAppTableFile::GetColumnWidth(iType);
}

// Writes the column pcColumnName of record iRecord from a text: integer and bool columns take its atoi value,
// float columns its atof value, text columns the text when it is shorter than the column. False for a record
// outside the table, fewer than two columns, an unknown name, a column reaching past the record, or a text that
// does not fit (the record is then unchanged).
bool SetRecordFieldByName(CAppDataTable* pkTable, int32_t iRecord, const char* pcColumnName, const char* pcText,
                          const CAppTableColumnSpec* pkColumns, int32_t iColumnCount);
