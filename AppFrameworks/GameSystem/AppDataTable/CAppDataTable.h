// CAppDataTable: one loaded game table, its records in file order and an index by record code.
//
// A record in memory is the file record's 16-byte head (record number, 12-byte code) followed by the expected
// columns packed in order, each as wide as its expected type; a column the file lacks (or has with another type)
// reads as zero. The table owns its records, all in one block: the file's own bytes when the file already has the
// in-memory layout (LoadFromBuffer), else a copy. Loaded once on the main thread, then only read.
// Failure: LoadFromMemory and SaveToFile return false and leave a description in g_szTableErrorText.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "CAppTableFile.h"

class CAppDataTable
{
public:
    CAppDataTable();
    virtual ~CAppDataTable();
    CAppDataTable(const CAppDataTable&) = delete;
    CAppDataTable& operator=(const CAppDataTable&) = delete;

    // Parses the complete bytes of a table file (the caller keeps them). uiRecordSize is the in-memory record
    // size: 16 plus the widths of expected columns 1..; a smaller size, a malformed header or data shorter than
    // the header claims fail. pcFileName is used only in error texts. Called once, on an empty table. On a
    // failure part way (duplicate code) the records read so far stay.
    bool LoadFromMemory(const void* pvData, uint32_t uiDataSize, const char* pcFileName, int32_t iColumnCount,
                        const CAppTableColumnSpec* pkColumns, uint32_t uiRecordSize);
    // The same parse over bytes allocated with new[], which the table takes in every case (freed at once when
    // they are not kept): a file whose records already have the in-memory layout is used where it lies.
    bool LoadFromBuffer(uint8_t* pucData, uint32_t uiDataSize, const char* pcFileName, int32_t iColumnCount,
                        const CAppTableColumnSpec* pkColumns, uint32_t uiRecordSize);

    // The record with this code (exact, case-sensitive, at most 12 characters), or null.
    const uint8_t* FindRecord(const char* pcCode) const;

    int32_t GetRecordCount() const { return m_iRecordCount; }
    int32_t GetFileRecordSize() const { return m_iFileRecordSize; }
    int32_t GetColumnCount() const { return m_iColumnCount; }
    // The record at a position (taken as unsigned 16-bit), or null at or past the count.
    const uint8_t* GetRecord(uint16_t usIndex) const;
    uint8_t* GetRecordForWrite(uint16_t usIndex);

    // Writes the header and the first uiRecordSize bytes of every record over an existing table file, keeping
    // the column descriptors that file has. Only meaningful when the in-memory layout equals the file layout.
    bool SaveToFile(const char* pcPath, uint32_t uiRecordSize) const;

    // Sets expected column pcName of record usIndex from a text: integers (types 0 and 2) with atoi, floats with
    // atof; texts must be shorter than the column and are zero-filled. False for an unknown position or name,
    // or a text that does not fit.
    bool SetColumnText(uint16_t usIndex, const char* pcName, const char* pcValue, const CAppTableColumnSpec* pkColumns,
                       int32_t iColumnCount);

    // The key of a record's code field: its text up to the first NUL, at most 12 bytes.
    static std::string_view CodeOf(const uint8_t* pucRecord);

private:
    void Release();
    bool Parse(const uint8_t* pucData, uint8_t* pucOwned, uint32_t uiDataSize, const char* pcFileName,
               int32_t iColumnCount, const CAppTableColumnSpec* pkColumns, uint32_t uiRecordSize);
    // One copy of a record's columns: uiWidth bytes from offset uiSource of the file record to uiDest.
    struct CopyRun
    {
        size_t m_uiSource, m_uiDest, m_uiWidth;
    };
    static std::vector<CopyRun> PlanCopyRuns(const std::vector<int64_t>& kSource, int32_t iColumnCount,
                                             const CAppTableColumnSpec* pkColumns);
    // Fills the record block from the file's records at pucFirst (of the file bytes pucData): the owned bytes
    // themselves when they already have the in-memory layout, else a copy. False when no block can be had.
    bool TakeRecords(const uint8_t* pucFirst, const uint8_t* pucData, std::unique_ptr<uint8_t[]>& pucOwnedBytes,
                     const std::vector<CopyRun>& kRuns);
    // Indexes the records by code; false (with the error text) at the first duplicate code.
    bool IndexRecords(const char* pcName);

    int32_t m_iRecordCount;
    int32_t m_iFileRecordSize;
    int32_t m_iColumnCount;
    uint32_t m_uiMemRecordSize;
    // A code as an index key: its text (at most 12 bytes) zero-padded to 16.
    struct CodeKey
    {
        uint64_t m_aulWords[2];
    };
    static CodeKey MakeKey(std::string_view kCode);
    static size_t HashKey(const CodeKey& kKey);
    // Adds record k under its code; false when the code is already there.
    bool Insert(const CodeKey& kKey, uint32_t uiRecord);

    // The index: open addressing with linear probing over a power-of-two array at most half full. A slot keeps
    // the code's twelve bytes itself, so a look-up touches no record, and the record's position plus one (0 for
    // an empty slot): sixteen bytes.
    struct IndexSlot
    {
        uint64_t m_ulCodeLow;   // code bytes 0-7
        uint32_t m_uiCodeHigh;  // code bytes 8-11
        uint32_t m_uiRecordEnd; // position plus one
        bool Holds(const CodeKey& kKey) const
        {
            return m_ulCodeLow == kKey.m_aulWords[0] && m_uiCodeHigh == uint32_t(kKey.m_aulWords[1]);
        }
    };

    int32_t m_iLoadedCount;  // records 0.. that were read (fewer than the count after a failure part way)
    uint8_t* m_pucFirstRecord; // record k at m_pucFirstRecord + k * m_uiMemRecordSize
    uint8_t* m_pucBlock;       // the block owning every record (new[])
    std::vector<IndexSlot> m_kIndex;
    size_t m_uiIndexMask;
};
