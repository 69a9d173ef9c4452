/*
 * Builds a table folder on disk, points the global path manager at it and loads the result into
 * the shared data-table manager. The Put methods then patch single columns in place: a row helper
 * checks the column against the record size and returns the row's start, and a Put helper writes
 * at the offset. They are static and work on whatever tables the manager holds, so they need a
 * tree that has loaded. The last part turns an item record into a flat byte string and back.
 */
#include "ItemTableTree.h"

#include <cstring>

#include "AppItemKind.h"
#include "AppSkillTables.h"
#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppPathManager.h"
#include "CAppTableColumnSpecList.h"

// The load calls take no folder, so the path manager is set up first. It is created only when none
// exists, and m_bOwnsPaths remembers that for the destructor. The && chain stops at the first
// failure, so with IsLoaded() false the later tables have not been loaded.
ItemTableTree::ItemTableTree(const std::string& kFolder, uint32_t uiRecords)
{
    if (!g_pkAppPathManager)
    {
        CAppPathManager::Create();
        m_bOwnsPaths = true;
    }
    g_pkAppPathManager->m_iRegion = 0;
    g_pkAppPathManager->BuildFromModuleFileName((kFolder + "/Bin/gameclient").c_str());
    CAppDataTableSkeleton::Options kOptions;
    kOptions.m_uiRecords = uiRecords;
    kOptions.m_bDescriptions = false;
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    m_bLoaded = CAppDataTableSkeleton::Write((kFolder + "/Data/DataTable").c_str(), kOptions) &&
                pkTables->LoadItemTables() && pkTables->LoadItemResTables() && pkTables->LoadSkillActionTables() &&
                pkTables->LoadSkillActionResTables() && pkTables->LoadNameTables();
}

ItemTableTree::~ItemTableTree()
{
    // The table singletons are destroyed whoever made them; the path manager goes only if this
    // object created it.
    DestroyDataTableSingletons();
    if (m_bOwnsPaths)
        CAppPathManager::Destroy();
}

namespace
{
// Returns the start of the row, not of the column; offset and width serve only the bounds check. A
// 4-byte column at offset 12 needs a record of at least 16 bytes.
uint8_t* ItemRow(int32_t iKind, uint16_t usRow, uint32_t uiOffset, uint32_t uiWidth)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppTableColumnSpecList* pkColumns = GetItemColumnsOfKind(iKind);
    if (!pkTables || !pkColumns || uiOffset + uiWidth > pkColumns->GetRecordSize())
        return nullptr;
    // The tests' own copy of the table: loaded rows are otherwise read-only.
    CAppDataTable* pkTable = const_cast<CAppDataTable*>(pkTables->GetItemTable(iKind));
    return pkTable ? pkTable->GetRecordForWrite(usRow) : nullptr;
}

// Skill rows are a fixed struct, so its size is the limit here instead of a column list. A null
// record passes through as null, which Put and PutText report as false.
uint8_t* SkillRow(int32_t iActType, uint16_t usRow, uint32_t uiOffset, uint32_t uiWidth)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || uiOffset + uiWidth > sizeof(CAppSkillActionRecord))
        return nullptr;
    return reinterpret_cast<uint8_t*>(
        const_cast<CAppSkillActionRecord*>(pkTables->GetSkillActionRecord(iActType, usRow)));
}

bool Put(uint8_t* pucRow, uint32_t uiOffset, const void* pvValue, uint32_t uiWidth)
{
    if (!pucRow)
        return false;
    // Copied bytewise because a column's offset need not be aligned for its type.
    std::memcpy(pucRow + uiOffset, pvValue, uiWidth);
    return true;
}

// Clears the whole column first so that nothing of a longer old text remains, then copies at most
// uiWidth - 1 characters to keep a terminator. With a width of 8, "ck001700" is stored as
// "ck00170". The width must be at least 1.
bool PutText(uint8_t* pucRow, uint32_t uiOffset, const char* pcText, uint32_t uiWidth)
{
    if (!pucRow)
        return false;
    std::memset(pucRow + uiOffset, 0, uiWidth);
    std::strncpy(reinterpret_cast<char*>(pucRow + uiOffset), pcText, uiWidth - 1);
    return true;
}
} // namespace

bool ItemTableTree::PutItemI32(int32_t iKind, uint16_t usRow, uint32_t uiOffset, int32_t iValue)
{
    return Put(ItemRow(iKind, usRow, uiOffset, 4), uiOffset, &iValue, 4);
}

bool ItemTableTree::PutItemFloat(int32_t iKind, uint16_t usRow, uint32_t uiOffset, float fValue)
{
    return Put(ItemRow(iKind, usRow, uiOffset, 4), uiOffset, &fValue, 4);
}

bool ItemTableTree::PutItemText(int32_t iKind, uint16_t usRow, uint32_t uiOffset, const char* pcText, uint32_t uiWidth)
{
    return PutText(ItemRow(iKind, usRow, uiOffset, uiWidth), uiOffset, pcText, uiWidth);
}

bool ItemTableTree::PutSkillI32(int32_t iActType, uint16_t usRow, uint32_t uiOffset, int32_t iValue)
{
    return Put(SkillRow(iActType, usRow, uiOffset, 4), uiOffset, &iValue, 4);
}

bool ItemTableTree::PutSkillText(int32_t iActType, uint16_t usRow, uint32_t uiOffset, const char* pcText,
                                 uint32_t uiWidth)
{
    return PutText(SkillRow(iActType, usRow, uiOffset, uiWidth), uiOffset, pcText, uiWidth);
}

namespace
{
// T may be an array: the 5 x 8 seals go in as 40 bytes with one call.
template <class T> void Append(std::vector<uint8_t>& kOut, const T& kValue)
{
    const uint8_t* puc = reinterpret_cast<const uint8_t*>(&kValue);
    kOut.insert(kOut.end(), puc, puc + sizeof(T));
}

// The pointer is taken by reference, so successive calls walk through the record.
template <class T> void Take(const uint8_t*& puc, T& kValue)
{
    std::memcpy(&kValue, puc, sizeof(T));
    puc += sizeof(T);
}
} // namespace

// Fields go one by one because the struct itself has padding, for instance after the one-byte
// m_ucInvenIndex. The order must match ReadItemFuzzRecord, and the total must match
// ITEM_FUZZ_RECORD_SIZE (515 bytes).
std::vector<uint8_t> WriteItemFuzzRecord(const ItemFuzzRecord& k)
{
    std::vector<uint8_t> kOut;
    Append(kOut, k.m_iItemType);
    Append(kOut, k.m_usItemIndex);
    Append(kOut, k.m_usSerial);
    Append(kOut, k.m_ucInvenIndex);
    Append(kOut, k.m_usUpgrade);
    Append(kOut, k.m_iExpiry);
    Append(kOut, k.m_iAmount);
    Append(kOut, k.m_iSealCount);
    Append(kOut, k.m_aaucSeals);
    Append(kOut, k.m_iFusionCount);
    Append(kOut, k.m_aaiFusion);
    Append(kOut, k.m_aucPet);
    return kOut;
}

bool ReadItemFuzzRecord(const uint8_t* pucData, size_t uiSize, ItemFuzzRecord& k)
{
    // This one check covers the Take calls below, which do not test the length themselves. On
    // failure the record is left untouched, and bytes beyond the record are ignored.
    if (!pucData || uiSize < ITEM_FUZZ_RECORD_SIZE)
        return false;
    const uint8_t* puc = pucData;
    Take(puc, k.m_iItemType);
    Take(puc, k.m_usItemIndex);
    Take(puc, k.m_usSerial);
    Take(puc, k.m_ucInvenIndex);
    Take(puc, k.m_usUpgrade);
    Take(puc, k.m_iExpiry);
    Take(puc, k.m_iAmount);
    Take(puc, k.m_iSealCount);
    Take(puc, k.m_aaucSeals);
    Take(puc, k.m_iFusionCount);
    Take(puc, k.m_aaiFusion);
    Take(puc, k.m_aucPet);
    return true;
}
