// ItemTableTree: the generated data tables the item and skill tests, the item benchmark and the item-factory fuzz
// target run against: a data-table folder written by the table skeleton (4 records per table unless asked),
// loaded into the data-table manager (item, item resource and skill tables), with writers for single columns of
// a loaded row by byte offset. Also the item record of the fuzz seeds. Makes and deletes the path manager and the
// data-table manager. Tests, tools and fuzzing only; main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ItemTableTree
{
public:
    // Writes and loads the tables under pcFolder; Load tells whether it worked.
    ItemTableTree(const std::string& kFolder, uint32_t uiRecords = 4);
    ~ItemTableTree();
    ItemTableTree(const ItemTableTree&) = delete;
    ItemTableTree& operator=(const ItemTableTree&) = delete;

    bool IsLoaded() const { return m_bLoaded; }

    // Column writers on a loaded row (false for a row that does not exist or a column past its end).
    static bool PutItemI32(int32_t iKind, uint16_t usRow, uint32_t uiOffset, int32_t iValue);
    static bool PutItemFloat(int32_t iKind, uint16_t usRow, uint32_t uiOffset, float fValue);
    static bool PutItemText(int32_t iKind, uint16_t usRow, uint32_t uiOffset, const char* pcText, uint32_t uiWidth);
    static bool PutSkillI32(int32_t iActType, uint16_t usRow, uint32_t uiOffset, int32_t iValue);
    static bool PutSkillText(int32_t iActType, uint16_t usRow, uint32_t uiOffset, const char* pcText, uint32_t uiWidth);

private:
    bool m_bLoaded = false;
    bool m_bOwnsPaths = false;
};

// One item record as the inventory receives it from the server, in the byte layout of the fuzz input.
struct ItemFuzzRecord
{
    int32_t m_iItemType;
    uint16_t m_usItemIndex;
    uint16_t m_usSerial;
    uint8_t m_ucInvenIndex;
    uint16_t m_usUpgrade;
    int32_t m_iExpiry;
    int32_t m_iAmount;
    int32_t m_iSealCount;
    uint8_t m_aaucSeals[5][8];
    int32_t m_iFusionCount;
    int32_t m_aaiFusion[10][6];
    uint8_t m_aucPet[208];
};
// The record's bytes (little-endian, packed in field order).
std::vector<uint8_t> WriteItemFuzzRecord(const ItemFuzzRecord& kRecord);
// Reads a record from the front of the bytes; false when they are too short.
bool ReadItemFuzzRecord(const uint8_t* pucData, size_t uiSize, ItemFuzzRecord& kRecord);
constexpr size_t ITEM_FUZZ_RECORD_SIZE = 4 + 2 + 2 + 1 + 2 + 4 + 4 + 4 + 40 + 4 + 240 + 208;
