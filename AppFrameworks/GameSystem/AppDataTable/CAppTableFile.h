// CAppTableFile: the layout of the game's binary table files (.bin) and how their bytes are obtained.
//
// Layout (little-endian, no padding): i32 record count, i32 record size, i32 column count; one 36-byte column
// descriptor (CAppTableColumn) per column; then record count x record size bytes of records. A record starts with
// a 16-byte head (i32 record number, 12-byte code, the table's key) described by column 0; file columns 1..
// follow in descriptor order, each as wide as its type (unknown types take no room).
// Readers map the program's own expected columns (CAppTableColumnSpec) onto the file's by name and type
// (CAppDataTable). The writer here serves the tools, the tests and the demo data build.
// Threads: main thread (the pack mode is set once at start-up).
// Failure: bool results; the reader and writer of CAppDataTable leave a description in g_szTableErrorText.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum eTableColumnType : int32_t
{
    eColumnInt = 0,
    eColumnFloat = 1,
    eColumnBool = 2,
    eColumnText12 = 3,
    eColumnText32 = 4,
    eColumnText128 = 5
};

// One column descriptor as stored in the file.
struct CAppTableColumn
{
    char m_acName[32]; // NUL-terminated multi-byte text (code page of the system)
    int32_t m_iType;
};
static_assert(sizeof(CAppTableColumn) == 36, "column descriptors are 36 bytes in the file");

// One column the program expects; element 0 of a list stands for the record head and is never matched.
struct CAppTableColumnSpec
{
    const char* m_pcName;
    int32_t m_iType;
};

// The description of the last failure of a table reader or writer (shown by the loaders in a message box).
constexpr size_t TABLE_ERROR_TEXT_SIZE = 1280;
extern char g_szTableErrorText[TABLE_ERROR_TEXT_SIZE];

// Sets the data-table pack mode: table files are then read from the archive of their folder
// ("ServerTable.Pak", "ClientTable.Pak"). Off until set.
void SetDataTablePakMode(bool bPakMode);
bool GetDataTablePakMode();

class CAppTableFile
{
public:
    enum
    {
        HEADER_SIZE = 12,
        COLUMN_SIZE = 36,
        RECORD_HEAD_SIZE = 16,
        CODE_OFFSET = 4,
        CODE_SIZE = 12
    };

    // Width in a record of a column type: 4, 4, 4, 12, 32, 128, and 0 for any other value.
    static uint32_t GetColumnWidth(int32_t iType);

    // Obtains a table file's bytes: from the archive of its folder in pack mode, else from the loose file. On
    // success the caller owns pucData (new[]) and frees it with delete[]. A loose file of size 0, a missing file
    // or a missing entry fails; the file is opened read-only and never created.
    static bool ReadTableData(const char* pcPath, uint8_t*& pucData, uint32_t& uiSize);

    // Builds a complete table file in memory: the header, the descriptors (column 0 normally the code column
    // "코드" of type 3) and the records, each cut or zero-padded to iRecordSize. Names longer than 31 bytes are
    // cut. Returns false for a negative record size or a record size below the head when there are records.
    static bool Build(const std::vector<CAppTableColumn>& kColumns, int32_t iRecordSize,
                      const std::vector<std::vector<uint8_t>>& kRecords, std::vector<uint8_t>& kOut);

    // Writes bytes to a file (created or truncated); false when it cannot be written completely.
    static bool WriteFile(const char* pcPath, const void* pvData, size_t uiSize);

    // Fills a descriptor from a name and a type.
    static CAppTableColumn MakeColumn(const char* pcName, int32_t iType);

    CAppTableFile() = delete;
};
