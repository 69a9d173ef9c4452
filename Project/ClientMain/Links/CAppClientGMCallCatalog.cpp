/*
 * Reads items and monsters out of the data tables for the GM call window and tests whether their
 * model files exist. The window can walk a table with a count and an index, or look an item up by
 * its code through FindItem, which is built on GetItemCount and GetItem. Each successful read
 * fills a fresh record, so nothing is cached between calls. A missing table manager gives a count
 * of 0 or a failed read. Which fields are filled depends on the item kind.
 */
#include "CAppClientGMCallCatalog.h"

#include <cstring>
#include <string>

#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppItemTables.h"
#include "AppObjectDefine.h"
#include "CAppDataTable.h"
#include "CAppDataTableManager.h"
#include "CAppGMCallSystem.h"
#include "CAppPathManager.h"
#include "NiEngineFile.h"
#include "NiRefString.h"

namespace
{
CAppClientGMCallCatalog s_kGMCallCatalog;

// Copies a fixed-size table field that may lack a terminator. The length stops at the first zero
// byte or at the field's size: a 4-byte field "AB12" gives all four characters, while "AB"
// followed by zeros gives two.
std::string GMField(const char* pcText, std::size_t stSize)
{
    return std::string(pcText, strnlen(pcText, stSize));
}

// A ship part's model: "<folder><model>\<model>.kfm" for the hull, sail and figure kinds, else "<folder><model>.nif";
// the cannon ball, the special ammunition and the crew kinds have no model to test.
bool GMShipPartModelExists(std::int32_t iKind, std::uint16_t usPos)
{
    if (iKind == 16 || iKind == 17 || iKind == 18)
        return true;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const auto* pkRes =
        pkTables ? reinterpret_cast<const CAppItemResRecord*>(pkTables->GetItemResRecord(iKind, usPos)) : nullptr;
    // The slot indexes the path array below, so it is checked against both ends before use; a kind
    // without a slot counts as having no model.
    const std::int32_t iSlot = GetShipPartSlot(iKind);
    if (!pkRes || !g_pkAppPathManager || iSlot < 0 || iSlot >= CAppPathManager::SHIP_PART_SLOTS)
        return false;
    const std::string kModel = GMField(pkRes->m_acModel, sizeof pkRes->m_acModel);
    const std::string kFolder = g_pkAppPathManager->m_aszShipPartPath[iSlot];
    // Animated parts sit in a folder of their own name. With model "p01", kind 10 tests
    // "p01\p01.kfm" under the slot's folder, while kind 11 tests "p01.nif" directly in it.
    const bool bAnimated = iKind == 10 || iKind == 13 || iKind == 14 || iKind == 15;
    const std::string kPath = bAnimated ? kFolder + kModel + "\\" + kModel + ".kfm" : kFolder + kModel + ".nif";
    return NiEngineFile::Exists(kPath.c_str());
}
// A land equipment's model: the item model file of the class its first class letter names (none: missing). A
// weapon (kinds 4-7) has one file, of the record's own variant; any other kind has one per variant, and either of
// variants 0 and 1 will do.
bool GMEquipmentModelExists(std::int32_t iKind, std::uint16_t usPos, const CAppEquipItemRecord& kRecord)
{
    // Only the first letter of the class field is used, so a record open to several classes is
    // judged by the first one alone.
    const std::int32_t iClass = GetClassIndexByLetter(kRecord.m_acJob[0]);
    if (iClass >= CLASS_CNT)
        return false;
    const auto Exists = [&](std::int32_t iVariant)
    {
        // An empty path counts as missing and is never handed to the file test.
        NiRefString kPath;
        GetItemModelPath(kPath, iClass, iVariant, iKind, usPos);
        return kPath.GetText() && *kPath.GetText() && NiEngineFile::Exists(kPath.GetText());
    };
    if (iKind >= item_tbl_knife && iKind <= item_tbl_shield)
        return Exists(kRecord.m_iGender);
    return Exists(0) || Exists(1);
}
} // namespace

void CAppClientGMCallCatalog::Install()
{
    // Only the address is stored with the window's system, so the catalogue is a static object
    // that outlives this call.
    CAppGMCallSystem::GetInstance()->SetCatalog(&s_kGMCallCatalog);
}

std::string CAppClientGMCallCatalog::GetKindName(std::int32_t iKind)
{
    const char* pcName = GetItemKindName(iKind);
    return pcName ? pcName : "";
}

std::int32_t CAppClientGMCallCatalog::GetItemCount(std::int32_t iKind)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppDataTable* pkTable = pkTables ? pkTables->GetItemTable(iKind) : nullptr;
    return pkTable ? pkTable->GetRecordCount() : 0;
}

bool CAppClientGMCallCatalog::GetItem(std::int32_t iKind, std::int32_t iIndex, CAppGMCallRecord& kOut)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // Record positions are 16 bits wide. Without the upper limit, index 65536 would be narrowed to
    // 0 and return the first record under a wrong number.
    if (!pkTables || iIndex < 0 || iIndex > 0xFFFF)
        return false;
    const auto usPos = static_cast<std::uint16_t>(iIndex);
    const CAppTableRecordHead* pkHead = pkTables->GetItemRecord(iKind, usPos);
    if (!pkHead)
        return false;
    // The output is reset only once the record is found, so a failed read leaves the caller's
    // record untouched. Fields that a kind does not fill keep the defaults of a new record.
    kOut = CAppGMCallRecord();
    kOut.m_kCode = GMField(pkHead->m_acCode, sizeof pkHead->m_acCode);
    const char* pcName = pkTables->GetItemName(iKind, usPos);
    kOut.m_kName = pcName ? pcName : "";
    // The kind decides which layout lies behind the common record head, so these ranges must match
    // the tables or the casts would read foreign fields. Kinds 0 to 9 are land equipment and 10 to
    // 21 ship items. Other kinds get just a code and a name.
    if (iKind >= 0 && iKind <= 9)
    {
        const auto* pkEquip = reinterpret_cast<const CAppEquipItemRecord*>(pkHead);
        kOut.m_kLetters = GMField(pkEquip->m_acJob, sizeof pkEquip->m_acJob);
        kOut.m_iLevel = pkEquip->m_iLandLevel;
        kOut.m_iSecond = pkEquip->m_iTypeCode;
        kOut.m_bModel = GMEquipmentModelExists(iKind, usPos, *pkEquip);
    }
    else if (iKind >= 10 && iKind <= 21)
    {
        const auto* pkPart = reinterpret_cast<const CAppShipItemRecord*>(pkHead);
        kOut.m_kLetters = GMField(pkPart->m_acClass, sizeof pkPart->m_acClass);
        kOut.m_iLevel = pkPart->m_iSeaLevel;
        kOut.m_bModel = GMShipPartModelExists(iKind, usPos);
    }
    return true;
}

// Linear search that returns the first record with the code, so a duplicate further down is never
// reached. Each step runs the whole of GetItem, including its model file test for equipment and
// ship parts, which makes a search over a long table costly. A null code skips the loop. After a
// failed search kOut may hold the last record read, so it is meaningful only on true.
bool CAppClientGMCallCatalog::FindItem(std::int32_t iKind, const char* pcCode, CAppGMCallRecord& kOut)
{
    const std::int32_t iCount = GetItemCount(iKind);
    for (std::int32_t i = 0; pcCode && i < iCount; ++i)
        if (GetItem(iKind, i, kOut) && kOut.m_kCode == pcCode)
            return true;
    return false;
}

std::int32_t CAppClientGMCallCatalog::GetMonsterCount()
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // Table 1 is the monster table here, and GetMonster must ask for names with the same number.
    return pkTables ? pkTables->GetCharacterTable(1).GetRecordCount() : 0;
}

bool CAppClientGMCallCatalog::GetMonster(std::int32_t iIndex, CAppGMCallRecord& kOut)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || iIndex < 0 || iIndex > 0xFFFF)
        return false;
    const auto usPos = static_cast<std::uint16_t>(iIndex);
    const CAppCharacterRecord* pkRecord = pkTables->GetMonsterRecord(usPos);
    if (!pkRecord)
        return false;
    kOut = CAppGMCallRecord();
    kOut.m_kCode = GMField(pkRecord->m_kHead.m_acCode, sizeof pkRecord->m_kHead.m_acCode);
    const char* pcName = pkTables->GetCharacterName(1, usPos);
    kOut.m_kName = pcName ? pcName : "";
    kOut.m_iLevel = pkRecord->m_iBaseLevel;
    kOut.m_iType = pkRecord->m_iMonsterGrade;
    const CAppCharacterResRecord* pkRes = pkTables->GetMonsterResRecord(usPos);
    // A missing resource record or path manager only marks the model as absent; the monster is
    // still returned with its name and level.
    if (!pkRes || !g_pkAppPathManager)
        kOut.m_bModel = false;
    else
    {
        const std::string kModel = GMField(pkRes->m_acModel, sizeof pkRes->m_acModel);
        // Monster models follow the animated ship part scheme: model "m01" is looked for as
        // "m01\m01.kfm" under the monster folder.
        const std::string kPath = std::string(g_pkAppPathManager->m_szMonsterPath) + kModel + "\\" + kModel + ".kfm";
        kOut.m_bModel = NiEngineFile::Exists(kPath.c_str());
    }
    return true;
}
