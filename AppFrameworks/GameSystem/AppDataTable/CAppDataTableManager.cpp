/*
 * Reads the game's table files from the data-table folder into the manager's members, one group
 * after another, and reports failures in message boxes. LoadDataTable starts the run:
 * LoadAllTables walks a fixed list of loaders, and most of them hand each file to LoadTable, which
 * builds the path, reads the bytes and lets the table parse them. Store data and name tables take
 * their own route, through g_StoreMgr and the string tables' Load. The steps share the folder kept
 * by g_pkAppPathManager, which has to be set up before loading, and the error text
 * g_szTableErrorText, which LoadTable clears for each table it goes on to parse or report. A
 * loader that returns false ends the run, so the tables after it stay unfilled.
 */
#include "CAppDataTableManager.h"

#include <cstdio>
#include <string>

#include <Win32Detail.h>
#include <win32crt.h>
#include <windows.h>

#include "AppDataTableFiles.h"
#include "AppDescriptionTables.h"
#include "AppTextUtil.h"
#include "CAppPathManager.h"
#include "CAppPortraitScriptTable.h"
#include "CAppTableColumnSpecList.h"
#include "CStoreMgr.h"
#include "NiEngineFile.h"
#include "NiSafeFormat.h"

using namespace AppDataTableFiles;

namespace
{
// The result is joined to file names with a plain "%s%s", so the stored path has to end with its
// own separator. The null test lets a load run before the path manager exists without
// dereferencing null.
const char* DataTableFolder()
{
    return g_pkAppPathManager ? g_pkAppPathManager->m_szDataTablePath : "";
}

// Gives a message format in the system code page, because the texts end up in MessageBoxA. A key
// other than "open" gets the read-failure format. The pointer refers to a function-local static,
// so callers may keep it and must not free it. Each format is used with exactly one string
// argument, the path, so a changed text has to keep its single %s.
const char* SystemText(const char* pcUtf8Key)
{
    // The few Korean message formats, converted to the system code page once.
    static const std::string s_kOpenFailed = Utf8ToSystemText("%s 파일 열기 실패");
    static const std::string s_kReadFailed = Utf8ToSystemText("%s 파일 읽기 실패");
    return std::string(pcUtf8Key) == "open" ? s_kOpenFailed.c_str() : s_kReadFailed.c_str();
}
} // namespace

// Creates the manager on first use without a lock, which is enough because the class is used from
// the main thread. Creating it loads nothing; the tables are filled when LoadDataTable runs.
CAppDataTableManager* CAppDataTableManager::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppDataTableManager;
    return ms_pkInstance;
}

// The region stays 11 until SetServiceRegion replaces it, and the pack flag stays false until
// CheckActorPak has run.
CAppDataTableManager::CAppDataTableManager() : m_iServiceRegion(11), m_bActorPak(false) {}

CAppDataTableManager::~CAppDataTableManager() = default;

// The file is opened as a probe and closed again at once, so the flag means "could be opened for
// reading", not merely "exists". Each call sets the flag anew, in either direction.
void CAppDataTableManager::CheckActorPak()
{
    char acPath[CAppPathManager::PATH_SIZE];
    NiSafeFormat(acPath, sizeof(acPath), "%sActor.pak", g_pkAppPathManager ? g_pkAppPathManager->m_szDataPath : "");
    // _SH_DENYNO denies other processes nothing, so the probe does not lock out another user of
    // the archive.
    FILE* pkFile = _fsopen(acPath, "rb", _SH_DENYNO);
    m_bActorPak = pkFile != nullptr;
    if (pkFile)
        std::fclose(pkFile);
}

// LoadTable passes the bytes on to LoadFromBuffer, which takes them in every case; other callers
// have to delete[] them themselves.
bool CAppDataTableManager::ReadTableData(const char* pcPath, uint8_t*& pucData, uint32_t& uiSize)
{
    return CAppTableFile::ReadTableData(pcPath, pucData, uiSize);
}

// Returns true for a loaded table and also for an optional one whose file is missing, which then
// stays as constructed. bOptional excuses absence and nothing else: an optional file that exists
// but cannot be read or parsed still fails. Each failure shows one box here. With bCharacterBoxes
// it has a fixed English text and the title "Error"; otherwise it shows g_szTableErrorText under
// the path as title.
bool CAppDataTableManager::LoadTable(CAppDataTable& kTable, const char* pcFile, const CAppTableColumnSpecList& kColumns,
                                     bool bOptional, bool bCharacterBoxes)
{
    char acPath[CAppPathManager::PATH_SIZE];
    NiSafeFormat(acPath, sizeof(acPath), "%s%s", DataTableFolder(), pcFile);
    // An optional table that does not exist is skipped. The existence test looks into the archives only in the
    // engine's pack mode; unless tables alone come from archives, a table that reads was there for it too, so it
    // is asked only after a failed read.
    const bool bAskFirst = GetDataTablePakMode() && !NiEngineFile::GetPakMode();
    // Asking before the read matters in this one combination of modes: the existence test does not
    // look into the archives while table reads may go there, so an optional table lying only in an
    // archive is skipped rather than loaded.
    if (bOptional && bAskFirst && !NiEngineFile::Exists(acPath))
        return true;

    uint8_t* pucData = nullptr;
    uint32_t uiSize = 0;
    const bool bRead = ReadTableData(acPath, pucData, uiSize);
    // Separates "not there" from "there but unreadable" after a failed read. With bAskFirst set,
    // the file was already found above, so the failure goes straight to the error box.
    if (!bRead && bOptional && !bAskFirst && !NiEngineFile::Exists(acPath))
        return true;
    // Each table starts with an empty error text, so a box names this table's failure and no earlier one.
    g_szTableErrorText[0] = '\0';
    if (!bRead)
    {
        // The 64 extra bytes hold the fixed words in front of the longest path: "DataTable Loading
        // Failed : " takes 27 characters, and the "#1" variant further down takes 30.
        char acText[CAppPathManager::PATH_SIZE + 64];
        if (bCharacterBoxes)
        {
            NiSafeFormat(acText, sizeof(acText), "DataTable Loading Failed : %s", acPath);
            MessageBoxA(nullptr, acText, "Error", MB_OK);
        }
        else
        {
            // This text goes into the shared buffer rather than a local one, so it can still be
            // read there after the box is closed.
            NiSafeFormat(g_szTableErrorText, sizeof(g_szTableErrorText), SystemText("open"), acPath);
            MessageBoxA(nullptr, g_szTableErrorText, acPath, MB_OK);
        }
        return false;
    }
    // The table takes the bytes (and keeps them as its records when the file has the in-memory layout).
    const bool bLoaded =
        kTable.LoadFromBuffer(pucData, uiSize, acPath, kColumns.GetCount(), kColumns.Get(), kColumns.GetRecordSize());
    if (bLoaded)
        return true;
    // "#1" in the text tells a parse failure from the read failure above. The parser's own
    // description is not shown in this branch but stays in g_szTableErrorText.
    if (bCharacterBoxes)
    {
        char acText[CAppPathManager::PATH_SIZE + 64];
        NiSafeFormat(acText, sizeof(acText), "DataTable Loading Failed #1 : %s", acPath);
        MessageBoxA(nullptr, acText, "Error", MB_OK);
    }
    else
    {
        // A description left by the parser wins, since it says more than the general read-failure
        // text. The test works because the buffer was emptied before parsing.
        if (g_szTableErrorText[0] == '\0')
            NiSafeFormat(g_szTableErrorText, sizeof(g_szTableErrorText), SystemText("read"), acPath);
        MessageBoxA(nullptr, g_szTableErrorText, acPath, MB_OK);
    }
    return false;
}

// A failed load adds a second, general box after the specific one, if there was one, and does not
// end the function: the singletons below are created either way.
void CAppDataTableManager::LoadDataTable()
{
    if (!GetInstance()->LoadAllTables())
        MessageBoxA(nullptr, "FAILED : CAppDataTableManager::LoadDataTable()", "ERROR", MB_OK);
    // The returned instances are dropped; the calls are there so that these singletons exist from
    // here on.
    CAppPortraitScriptTable::GetInstance();
    CAppSkillActionDescTable::GetInstance();
    CAppCrewDescTable::GetInstance();
    CAppUpgradeItemDescTable::GetInstance();
    CAppSealHelpItemDescTable::GetInstance();
    CAppObjChatDescTable::GetInstance();
}

// Meant to run once per manager, since a table expects to be loaded once, while empty. The first
// false ends the loop: if LoadClassTable, the second of 28, fails, the character tables are filled
// and the remaining 26 loaders do not run.
bool CAppDataTableManager::LoadAllTables()
{
    using Loader = bool (CAppDataTableManager::*)();
    // A loader takes part only by being listed here, and its place decides what is already loaded
    // when it fails.
    static const Loader s_apfnLoaders[] = {&CAppDataTableManager::LoadCharacterTables,
                                           &CAppDataTableManager::LoadClassTable,
                                           &CAppDataTableManager::LoadItemTables,
                                           &CAppDataTableManager::LoadCharacterResTables,
                                           &CAppDataTableManager::LoadItemResTables,
                                           &CAppDataTableManager::LoadExpTables,
                                           &CAppDataTableManager::LoadSkillActionTables,
                                           &CAppDataTableManager::LoadSkillActionResTables,
                                           &CAppDataTableManager::LoadTravelTables,
                                           &CAppDataTableManager::LoadStoreData,
                                           &CAppDataTableManager::LoadNameTables,
                                           &CAppDataTableManager::LoadCrewTables,
                                           &CAppDataTableManager::LoadSkillActionBuffTables,
                                           &CAppDataTableManager::LoadSkillActionRespTables,
                                           &CAppDataTableManager::LoadBonusActionTables,
                                           &CAppDataTableManager::LoadBonusIconTable,
                                           &CAppDataTableManager::LoadBonusSkillResTable,
                                           &CAppDataTableManager::LoadUpgradeRuleTable,
                                           &CAppDataTableManager::LoadSealBreakCostTable,
                                           &CAppDataTableManager::LoadCommerceGroupTables,
                                           &CAppDataTableManager::LoadEtcTable,
                                           &CAppDataTableManager::LoadWorldMapGroupTables,
                                           &CAppDataTableManager::LoadObjChatTable,
                                           &CAppDataTableManager::LoadFusionCostTables,
                                           &CAppDataTableManager::LoadFusionOptionTable,
                                           &CAppDataTableManager::LoadUpgradeRuleTypeTable,
                                           &CAppDataTableManager::LoadMapColorTable,
                                           &CAppDataTableManager::LoadMapNaviTable};
    for (Loader pfnLoader : s_apfnLoaders)
        if (!(this->*pfnLoader)())
            return false;
    return true;
}

// A null file name marks an object type without a table of its own; it is passed over without an
// error and its table stays unfilled. The last argument selects the fixed English boxes, which no
// other loader asks for.
bool CAppDataTableManager::LoadCharacterTables()
{
    for (int32_t t = 0; t < OBJ_TBL_CNT; t++)
        if (g_apcCharacterTables[t] &&
            !LoadTable(m_akCharacterTables[t], g_apcCharacterTables[t], GetCharacterColumns(), false, true))
            return false;
    return true;
}

// Passing false for bOptional makes the file required, so its absence stops LoadAllTables. The
// other single-table loaders below work the same way.
bool CAppDataTableManager::LoadClassTable()
{
    return LoadTable(m_kClassTable, g_pcClassTable, GetClassColumns(), false);
}

// Kinds are loaded in the order of g_aiItemLoadOrder, not by number, and a kind absent from that
// list is not loaded at all. The column list is dereferenced unchecked, so GetItemColumnsOfKind
// has to know each listed kind.
bool CAppDataTableManager::LoadItemTables()
{
    for (int32_t iKind : g_aiItemLoadOrder)
    {
        // The range test leans on the enum order: a kind numbered at or after item_tbl_pet is
        // required automatically, while a lower one other than commerce may be missing.
        const bool bRequired = iKind == item_tbl_commerce || iKind >= item_tbl_pet;
        if (!LoadTable(m_akItemTables[iKind], g_apcItemTables[iKind], *GetItemColumnsOfKind(iKind), !bRequired))
            return false;
    }
    return true;
}

// Uses the same null-name rule as LoadCharacterTables, but failures show the table's error text
// under the path.
bool CAppDataTableManager::LoadCharacterResTables()
{
    for (int32_t t = 0; t < OBJ_TBL_CNT; t++)
        if (g_apcCharacterResTables[t] &&
            !LoadTable(m_akCharacterResTables[t], g_apcCharacterResTables[t], GetCharacterResColumns(), false))
            return false;
    return true;
}

// Resource files are optional for each kind. There is no null test here, so the name list needs an
// entry at each of the ITEM_TBL_CNT positions.
bool CAppDataTableManager::LoadItemResTables()
{
    for (int32_t k = 0; k < ITEM_TBL_CNT; k++)
        if (!LoadTable(m_akItemResTables[k], g_apcItemResTables[k], *GetItemResColumnsOfKind(k), true))
            return false;
    return true;
}

bool CAppDataTableManager::LoadExpTables()
{
    for (int32_t i = 0; i < EXP_TABLE_CNT; i++)
        if (!LoadTable(m_akExpTables[i], g_apcExpTables[i], GetExpColumns(), false))
            return false;
    return true;
}

// Position a ties a file name to its table. The resource, buff, response and name arrays are
// indexed the same way, so their lists have to keep one common order.
bool CAppDataTableManager::LoadSkillActionTables()
{
    for (int32_t a = 0; a < ACT_TYPE_TABLE_CNT; a++)
        if (!LoadTable(m_akSkillActionTables[a], g_apcSkillActionTables[a], GetSkillActionColumns(), false))
            return false;
    return true;
}

bool CAppDataTableManager::LoadSkillActionResTables()
{
    for (int32_t a = 0; a < ACT_TYPE_TABLE_CNT; a++)
        if (!LoadTable(m_akSkillActionResTables[a], g_apcSkillActionResTables[a], GetSkillActionResColumns(), false))
            return false;
    return true;
}

// The position in the file list has to match eTravelTable, because accessors such as
// GetPortalRecord ask for a table by that value.
bool CAppDataTableManager::LoadTravelTables()
{
    for (int32_t i = 0; i < TRAVEL_TABLE_CNT; i++)
        if (!LoadTable(m_akTravelTables[i], g_apcTravelTables[i], GetTravelColumns(), false))
            return false;
    return true;
}

// The records go into g_StoreMgr, not into a member of this class. Existence is tested first so
// that a missing file is reported with its path as the box title, whereas a failed load puts the
// store manager's error text there.
bool CAppDataTableManager::LoadStoreData()
{
    char acPath[CAppPathManager::PATH_SIZE];
    NiSafeFormat(acPath, sizeof(acPath), "%s%s", DataTableFolder(), g_pcStoreData);
    if (!NiEngineFile::Exists(acPath))
    {
        MessageBoxA(nullptr, "FAILED : g_StoreMgr.LoadColumn()", acPath, MB_OK);
        return false;
    }
    std::string kError;
    if (!g_StoreMgr.LoadStore(acPath, kError, true))
    {
        MessageBoxA(nullptr, "FAILED : g_StoreMgr.LoadColumn()", kError.c_str(), MB_OK);
        return false;
    }
    return true;
}

// Unlike the table loaders, this one carries on after a failure and reports the combined result at
// the end, without a box of its own. If the area names fail, the crew names are still loaded, and
// the false result then keeps LoadCrewTables from running.
bool CAppDataTableManager::LoadNameTables()
{
    char acFolder[CAppPathManager::PATH_SIZE];
    NiSafeFormat(acFolder, sizeof(acFolder), "%sStringTable\\", DataTableFolder());
    char acPath[CAppPathManager::PATH_SIZE];
    bool bResult = true;
    // The lambda writes each path into the shared acPath, so its contents last only until the next
    // name file. With bCounts false, even an existing file that fails to load leaves the result
    // alone.
    auto load = [&](CAppUnicodeStringTable& kTable, const char* pcFile, bool bCounts)
    {
        NiSafeFormat(acPath, sizeof(acPath), "%s%s", acFolder, pcFile);
        // A missing file is skipped; Load fails on it without reading, so existence is asked only then.
        if (!kTable.Load(acPath) && bCounts && NiEngineFile::Exists(acPath))
            bResult = false;
    };
    for (int32_t t = 0; t < OBJ_TBL_CNT; t++)
        if (g_apcCharacterNames[t])
            load(m_akCharacterNames[t], g_apcCharacterNames[t], true);
    // A failure of the item_tbl_mtr_upgrade names is deliberately not counted; the other kinds
    // count when their file exists.
    for (int32_t k = 0; k < ITEM_TBL_CNT; k++)
        load(m_akItemNames[k], g_apcItemNames[k], k != item_tbl_mtr_upgrade);
    for (int32_t a = 0; a < ACT_TYPE_TABLE_CNT; a++)
        load(m_akSkillActionNames[a], g_apcSkillActionNames[a], true);
    load(m_kAreaNames, g_pcAreaNames, true);
    // The crew names are required: a missing file fails too.
    NiSafeFormat(acPath, sizeof(acPath), "%s%s", acFolder, g_pcCrewNames);
    if (!m_kCrewNames.Load(acPath))
        bResult = false;
    return bResult;
}

// The crew resource file is parsed with the common item resource columns, which is what lets
// GetCrewResRecord hand out CAppItemResRecord. If the crew table fails, && skips the resource
// table, so there is one box rather than two.
bool CAppDataTableManager::LoadCrewTables()
{
    return LoadTable(m_kCrewTable, g_pcCrewTable, GetCrewColumns(), false) &&
           LoadTable(m_kCrewResTable, g_pcCrewResTable, GetItemResColumns(), false);
}

bool CAppDataTableManager::LoadSkillActionBuffTables()
{
    for (int32_t a = 0; a < ACT_TYPE_TABLE_CNT; a++)
        if (!LoadTable(m_akSkillActionBuffTables[a], g_apcSkillActionBuffTables[a], GetSkillActionBuffColumns(), false))
            return false;
    return true;
}

// Optional, in contrast to the buff tables above: an act type without a response file is no error.
bool CAppDataTableManager::LoadSkillActionRespTables()
{
    for (int32_t a = 0; a < ACT_TYPE_TABLE_CNT; a++)
        if (!LoadTable(m_akSkillActionRespTables[a], g_apcSkillActionRespTables[a], GetSkillActionRespColumns(), true))
            return false;
    return true;
}

// Four files serve five accessor slots: position 0 is slot 0, position 1 is slots 1 and 2,
// position 2 is slot 3 and position 3 is slot 4. A missing file leaves its own position unfilled
// and does not shift the others.
bool CAppDataTableManager::LoadBonusActionTables()
{
    for (int32_t i = 0; i < BONUS_ACTION_TABLE_CNT; i++)
        if (!LoadTable(m_akBonusActionTables[i], g_apcBonusActionTables[i], GetBonusActionColumns(), true))
            return false;
    return true;
}

bool CAppDataTableManager::LoadBonusIconTable()
{
    return LoadTable(m_kBonusIconTable, g_pcBonusIconTable, GetBonusIconColumns(), false);
}

bool CAppDataTableManager::LoadBonusSkillResTable()
{
    return LoadTable(m_kBonusSkillResTable, g_pcBonusSkillResTable, GetBonusSkillResColumns(), false);
}

bool CAppDataTableManager::LoadUpgradeRuleTable()
{
    return LoadTable(m_kUpgradeRuleTable, g_pcUpgradeRuleTable, GetUpgradeRuleColumns(), false);
}

bool CAppDataTableManager::LoadSealBreakCostTable()
{
    return LoadTable(m_kSealBreakCostTable, g_pcSealBreakCostTable, GetSealBreakCostColumns(), false);
}

// Both files are required; the goods groups are not tried once the island groups have failed.
bool CAppDataTableManager::LoadCommerceGroupTables()
{
    return LoadTable(m_kCommerceIslandGroupTable, g_pcCommerceIslandGroupTable, GetCommerceIslandGroupColumns(),
                     false) &&
           LoadTable(m_kCommerceGoodsGroupTable, g_pcCommerceGoodsGroupTable, GetCommerceGoodsGroupColumns(), false);
}

bool CAppDataTableManager::LoadEtcTable()
{
    return LoadTable(m_kEtcTable, g_pcEtcTable, GetEtcColumns(), false);
}

bool CAppDataTableManager::LoadWorldMapGroupTables()
{
    return LoadTable(m_kWorldMapIslandGroupTable, g_pcWorldMapIslandGroupTable, GetWorldMapIslandGroupColumns(),
                     false) &&
           LoadTable(m_kWorldMapAreaGroupTable, g_pcWorldMapAreaGroupTable, GetWorldMapAreaGroupColumns(), false);
}

bool CAppDataTableManager::LoadObjChatTable()
{
    return LoadTable(m_kObjChatTable, g_pcObjChatTable, GetObjChatColumns(), false);
}

// Each file may be missing by itself. The position stays tied to the land, sea and delete order,
// so a gap does not move a later table forward.
bool CAppDataTableManager::LoadFusionCostTables()
{
    for (int32_t i = 0; i < FUSION_COST_TABLE_CNT; i++)
        if (!LoadTable(m_akFusionCostTables[i], g_apcFusionCostTables[i], GetFusionCostColumns(), true))
            return false;
    return true;
}

bool CAppDataTableManager::LoadFusionOptionTable()
{
    return LoadTable(m_kFusionOptionTable, g_pcFusionOptionTable, GetFusionOptionColumns(), false);
}

bool CAppDataTableManager::LoadUpgradeRuleTypeTable()
{
    return LoadTable(m_kUpgradeRuleTypeTable, g_pcUpgradeRuleTypeTable, GetUpgradeRuleTypeColumns(), false);
}

bool CAppDataTableManager::LoadMapColorTable()
{
    return LoadTable(m_kMapColorTable, g_pcMapColorTable, GetMapColorColumns(), false);
}

// Last in the LoadAllTables list, so a failure in any loader before it leaves this table unfilled.
bool CAppDataTableManager::LoadMapNaviTable()
{
    return LoadTable(m_kMapNaviTable, g_pcMapNaviTable, GetMapNaviColumns(), false);
}

// The manager goes first, so the destructors that follow must not reach for its tables. Record
// pointers obtained from the accessors are invalid from then on, because each table owns its
// records.
void DestroyDataTableSingletons()
{
    CAppDataTableManager::DestroyInstance();
    CAppSealHelpItemDescTable::DestroyInstance();
    CAppUpgradeItemDescTable::DestroyInstance();
    CAppSkillActionDescTable::DestroyInstance();
    CAppCrewDescTable::DestroyInstance();
    CAppPortraitScriptTable::DestroyInstance();
    CAppObjChatDescTable::DestroyInstance();
}
