// CAppDataTableManager: names from the unicode name tables, and the developer effect tool's edits.
#include "CAppDataTableManager.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <windows.h>

#include "AppDataTableFiles.h"
#include "AppTextUtil.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "CAppTableColumnSpecList.h"
#include "NiSafeFormat.h"

// Serves display names from per-type string tables, and applies and saves edits to the character
// resource tables. The name getters pick a table by type, kind or code and ask it by position or
// code; a miss gives null, a single space or a fixed text depending on the getter.
// SetCharacterResEffects changes the tables in memory only, so SaveCharacterResTables has to run
// afterwards to reach the disk. Both work from the column list of GetCharacterResColumns, and a
// save is refused when a file's own columns do not match it.
const char* CAppDataTableManager::GetCharacterName(int32_t iType, uint16_t usPos) const
{
    return iType >= 0 && iType < OBJ_TBL_CNT ? m_akCharacterNames[iType].GetText(usPos) : nullptr;
}

const char* CAppDataTableManager::GetItemName(int32_t iKind, uint16_t usPos) const
{
    // A kind past the end yields the placeholder text, while a negative kind yields null, so
    // callers still have to handle null.
    if (iKind >= ITEM_TBL_CNT)
        return CAppStringTable::Get()->GetString("NO_NAME");
    return iKind >= 0 ? m_akItemNames[iKind].GetText(usPos) : nullptr;
}

const char* CAppDataTableManager::GetItemNameByCode(const char* pcCode) const
{
    const int32_t iKind = GetItemKindByCode(pcCode);
    if (iKind >= ITEM_TBL_CNT)
        return "NO NAME";
    const char* pcName = m_akItemNames[iKind].FindText(pcCode);
    // A code without a name becomes a single space, so the caller gets non-null text it can print.
    return pcName ? pcName : " ";
}

const char* CAppDataTableManager::GetSkillActionName(int32_t iActType, uint16_t usPos) const
{
    if (iActType < ACT_TYPE_FIRST_TABLE || iActType > ACT_TYPE_LAST_TABLE)
        return nullptr;
    // The array holds only the table-backed action types, so ACT_TYPE_FIRST_TABLE maps to index 0.
    return m_akSkillActionNames[iActType - ACT_TYPE_FIRST_TABLE].GetText(usPos);
}

const char* CAppDataTableManager::GetCrewName(uint16_t usPos) const
{
    return m_kCrewNames.GetText(usPos);
}

const char* CAppDataTableManager::GetAreaName(const char* pcAreaCode) const
{
    const char* pcName = m_kAreaNames.FindText(pcAreaCode);
    return pcName ? pcName : " ";
}

const CAppUnicodeStringTable* CAppDataTableManager::GetItemNameTable(int32_t iKind) const
{
    return iKind >= 0 && iKind < ITEM_TBL_CNT ? &m_akItemNames[iKind] : nullptr;
}

// Applies fifteen column edits to one record in list order and stops at the first failure. Edits
// made before the failure stay in memory; nothing is rolled back.
bool CAppDataTableManager::SetCharacterResEffects(
    int32_t iType, uint16_t usPos, const char* pcDamageEffect, const char* pcDamageSound, const char* pcCriticalEffect,
    const char* pcCriticalSound, const char* pcDamageDummy, const char* pcProjectileModel,
    const char* pcProjectileEffect, float fProjectileSpeed, const char* pcProjectileSound, bool bProjectile,
    const char* pcProjectileDamageEffect, const char* pcProjectileDamageSound, const char* pcProjectileCriticalEffect,
    const char* pcProjectileCriticalSound, const char* pcProjectileDamageDummy)
{
    char acSpeed[64];
    // Values are handed over as text, so the speed is printed with six decimals: 12.5 becomes
    // "12.500000". Even the largest finite float needs only 47 characters with its sign, which
    // fits the buffer.
    std::snprintf(acSpeed, sizeof(acSpeed), "%f", double(fProjectileSpeed));
    const struct
    {
        const char* m_pcColumn;
        const char* m_pcValue;
    } akEdits[] = {{"데미지이펙트", pcDamageEffect},
                   {"데미지사운드", pcDamageSound},
                   {"크리티컬이펙트", pcCriticalEffect},
                   {"크리티컬사운드", pcCriticalSound},
                   {"데미지더미", pcDamageDummy},
                   {"발사체모델", pcProjectileModel},
                   {"발사체이펙트", pcProjectileEffect},
                   {"발사체속도", acSpeed},
                   {"발사체사운드", pcProjectileSound},
                   {"발사체유무", bProjectile ? "1" : "0"},
                   {"발사체데미지이펙트", pcProjectileDamageEffect},
                   {"발사체데미지사운드", pcProjectileDamageSound},
                   {"발사체크리티컬이펙트", pcProjectileCriticalEffect},
                   {"발사체크리티컬사운드", pcProjectileCriticalSound},
                   {"발사체데미지더미", pcProjectileDamageDummy}};
    static const char* const s_apcFailures[] = {"Damage Effect Change Failed", "Damage Sound Change Failed",
                                                "Critical Damage Effect Change Failed",
                                                "Critical Sound Effect Change Failed"};
    const CAppTableColumnSpecList& kColumns = GetCharacterResColumns();
    // A type without a resource file is refused, since SaveCharacterResTables skips such types and
    // the edit would never be stored.
    const bool bType = iType >= 0 && iType < OBJ_TBL_CNT && AppDataTableFiles::g_apcCharacterResTables[iType];
    for (size_t i = 0; i < sizeof(akEdits) / sizeof(akEdits[0]); i++)
    {
        const std::string kColumn = Utf8ToSystemText(akEdits[i].m_pcColumn);
        // bType is tested first so that a bad type never indexes the array; it fails on the first
        // pass instead.
        if (!bType || !m_akCharacterResTables[iType].SetColumnText(usPos, kColumn.c_str(), akEdits[i].m_pcValue,
                                                                   kColumns.Get(), kColumns.GetCount()))
        {
            // The index is clamped to the four messages: edits 0 to 2 have their own text, and 3
            // to 14 share the last one.
            MessageBoxA(nullptr, s_apcFailures[i < 3 ? i : 3], "Error", MB_OK);
            return false;
        }
    }
    return true;
}

namespace
{
// True when the file's descriptors are exactly the columns of the list, in order (column 0 not examined).
bool HasExactColumns(const char* pcPath, const CAppTableColumnSpecList& kColumns)
{
    // After a successful read the buffer belongs to this function. The checks below therefore
    // record their result in bSame instead of returning, so that the one delete[] is reached.
    uint8_t* pucData = nullptr;
    uint32_t uiSize = 0;
    if (!CAppTableFile::ReadTableData(pcPath, pucData, uiSize))
        return false;
    bool bSame = false;
    int32_t iCount = 0;
    // A file shorter than the header leaves iCount at 0, and the size test below then rejects it
    // whatever the length of the list.
    if (uiSize >= CAppTableFile::HEADER_SIZE)
        std::memcpy(&iCount, pucData + 8, 4);
    // The sum is done in 64 bits so that a large count cannot wrap around and pass as fitting in
    // the file.
    if (iCount == kColumns.GetCount() &&
        uint64_t(CAppTableFile::HEADER_SIZE) + uint64_t(iCount) * CAppTableFile::COLUMN_SIZE <= uiSize)
    {
        bSame = true;
        for (int32_t j = 1; j < iCount && bSame; j++)
        {
            CAppTableColumn kColumn;
            // Copied out because a descriptor inside the byte buffer need not be aligned for its
            // struct.
            std::memcpy(&kColumn, pucData + CAppTableFile::HEADER_SIZE + size_t(j) * CAppTableFile::COLUMN_SIZE,
                        sizeof(kColumn));
            bSame = kColumn.m_iType == kColumns.Get()[j].m_iType &&
                    strnlen(kColumn.m_acName, sizeof(kColumn.m_acName)) < sizeof(kColumn.m_acName) &&
                    std::strcmp(kColumn.m_acName, kColumns.Get()[j].m_pcName) == 0;
        }
    }
    delete[] pucData;
    return bSame;
}
} // namespace

// Saves the tables one file at a time and stops at the first failure; files replaced before that
// keep their new content.
bool CAppDataTableManager::SaveCharacterResTables()
{
    const CAppTableColumnSpecList& kColumns = GetCharacterResColumns();
    for (int32_t t = 0; t < OBJ_TBL_CNT; t++)
    {
        const char* pcFile = AppDataTableFiles::g_apcCharacterResTables[t];
        if (!pcFile)
            continue;
        char acPath[CAppPathManager::PATH_SIZE];
        NiSafeFormat(acPath, sizeof(acPath), "%s%s", g_pkAppPathManager ? g_pkAppPathManager->m_szDataTablePath : "",
                     pcFile);
        // The records are written as they lie in memory, which is the file's layout only when the file has
        // exactly the expected columns.
        if (!HasExactColumns(acPath, kColumns))
        {
            NiSafeFormat(g_szTableErrorText, sizeof(g_szTableErrorText), "%s: columns differ from %d expected", acPath,
                         kColumns.GetCount());
            MessageBoxA(nullptr, g_szTableErrorText, acPath, MB_OK);
            return false;
        }
        // Written to a copy that replaces the file only when complete.
        char acTemp[CAppPathManager::PATH_SIZE + 8];
        // acTemp is 8 bytes longer than acPath, which leaves room for the suffix. The copy sits
        // beside the original because MoveFileExA, with these flags, cannot move a file to another
        // volume.
        NiSafeFormat(acTemp, sizeof(acTemp), "%s.tmp", acPath);
        // The order matters: each step runs only if the one before succeeded, so the original is
        // untouched until the records are written. FALSE lets the copy overwrite a .tmp file left
        // from an earlier run.
        const bool bSaved = CopyFileA(acPath, acTemp, FALSE) &&
                            m_akCharacterResTables[t].SaveToFile(acTemp, CHARACTER_RES_RECORD_SIZE) &&
                            MoveFileExA(acTemp, acPath, MOVEFILE_REPLACE_EXISTING);
        if (!bSaved)
        {
            DeleteFileA(acTemp);
            MessageBoxA(nullptr, g_szTableErrorText, acPath, MB_OK);
            return false;
        }
    }
    return true;
}
