/*
 * Walks the character resource records of one type, turns each into a model folder and name, and
 * loads that model's animation set. The save commands then write an event table beside the model,
 * while the others only load the set or look up nodes on it. Monster tables are read from the
 * existing file, whereas NPC tables are built from the actor alone. Each actor is held by a smart
 * pointer inside the loop body, so it is released before the next record is loaded. Execute
 * returns 0 whatever was skipped or failed.
 */
#include "CmdTextKeySave.h"

#include "AppCharacterTables.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "CAppSequenceEvent.h"
#include "NiActorManager.h"
#include "NiNode.h"

#include <cstdio>
#include <memory>
#include <string>

#include "windows.h"

namespace
{
// These values serve as keys for the record table, the record count and the resource path alike,
// so they must agree with all three.
constexpr std::int32_t TEXTKEY_PLAYER = 0;
constexpr std::int32_t TEXTKEY_MONSTER = 1;
constexpr std::int32_t TEXTKEY_MERCHANT = 2;
constexpr std::int32_t TEXTKEY_GUARD = 4;
constexpr std::int32_t TEXTKEY_CITIZEN = 5;

// Null means GetLocalTime; TextKeyBackupName tests it on each call, so a change takes effect with
// the next backup.
CmdTextKeyFiles::LocalTimeFunction s_pfnTextKeyClock = nullptr;

// The model of a record: its folder ("<models><name>\") and name; false without a record, name or folder.
bool TextKeyModel(std::int32_t iType, std::int32_t iRecord, std::string& kFolder, std::string& kName)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCharacterResRecord* pkRecord =
        pkTables ? pkTables->GetCharacterResRecord(iType, static_cast<std::uint16_t>(iRecord)) : nullptr;
    const char* pcModels = g_pkAppPathManager ? g_pkAppPathManager->GetResourcePath(iType) : nullptr;
    if (!pkRecord || !pcModels)
        return false;
    std::size_t stLength = 0;
    // The model field may fill its array without a terminator, so the scan is bounded by the array
    // size and a full field is taken whole.
    while (stLength < sizeof(pkRecord->m_acModel) && pkRecord->m_acModel[stLength])
        ++stLength;
    kName.assign(pkRecord->m_acModel, stLength);
    // The models path must already end in a separator, since none is added: "Data\Mon\" and "wolf"
    // give "Data\Mon\wolf\" as the folder. Both outputs are written even when the name is empty,
    // so callers may use them only after true.
    kFolder = std::string(pcModels) + kName + "\\";
    return !kName.empty();
}

std::int32_t TextKeyRecordCount(std::int32_t iType)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    return pkTables ? pkTables->GetCharacterResCount(iType) : 0;
}

// For the name "wolf" this opens "wolf.kfm" inside the model's own folder. The result may be null,
// which each caller tests before use.
NiRefPtr<NiActorManager> LoadTextKeyActor(const std::string& kFolder, const std::string& kName)
{
    return NiActorManager::CreateFromFile((kFolder + kName + ".kfm").c_str(), false, true);
}

// Writes the table under a temporary name beside the file and renames it over the file; false (the old file
// untouched, the temporary removed) when either step fails.
bool ReplaceTextKeyFile(CAppSequenceEventTable& kTable, const std::string& kPath)
{
    // The temporary lies in the same folder and so on the same volume, which the rename needs:
    // MoveFileExA is not given the flag that allows a copy across volumes.
    const std::string kTemporary = kPath + ".new";
    if (!kTable.Save(kTemporary.c_str()))
    {
        // A failed save can leave a partly written file behind.
        DeleteFileA(kTemporary.c_str());
        return false;
    }
    // Without the replace flag the move would fail whenever an event file already exists.
    if (!MoveFileExA(kTemporary.c_str(), kPath.c_str(), MOVEFILE_REPLACE_EXISTING))
    {
        DeleteFileA(kTemporary.c_str());
        return false;
    }
    return true;
}

std::string TextKeyBackupName(const std::string& kFolder)
{
    // Zeroed first, so a field that a replacement clock does not fill reads as 0.
    SYSTEMTIME kNow = {};
    if (s_pfnTextKeyClock)
        s_pfnTextKeyClock(&kNow);
    else
        GetLocalTime(&kNow);
    char acName[96];
    // Numbers are not padded: 9:07:02 ends the name with "9_7_2", so names do not sort by time.
    // Two backups of one folder within the same second get the same name, and the later copy
    // overwrites the earlier.
    std::snprintf(acName, sizeof(acName), "TextKeyEvent[%d_%d_%d_%d_%d_%d].xml", kNow.wYear, kNow.wMonth, kNow.wDay,
                  kNow.wHour, kNow.wMinute, kNow.wSecond);
    return kFolder + acName;
}

// Regenerates the event files of one NPC record type; stops at the first failed save.
void RegenerateNpcTextKeys(std::int32_t iType)
{
    const std::int32_t iCount = TextKeyRecordCount(iType);
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        std::string kFolder, kName;
        if (!TextKeyModel(iType, i, kFolder, kName))
            continue;
        NiRefPtr<NiActorManager> spActor = LoadTextKeyActor(kFolder, kName);
        if (!spActor)
            continue;
        CAppSequenceEventTable kTable;
        // The old event file is not read here, so entries that exist only in it are gone after the
        // replacement.
        kTable.CreateFromActor(spActor);
        // Files already replaced for earlier records stay replaced; only the remaining records are
        // left out.
        if (!ReplaceTextKeyFile(kTable, kFolder + "TextKeyEvent.xml"))
            return;
    }
}

// Loads every animation set of the record type and, when given, looks up the dummy nodes on each model.
void VisitTextKeyModels(std::int32_t iType, bool bDummies)
{
    const std::int32_t iCount = TextKeyRecordCount(iType);
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        std::string kFolder, kName;
        if (!TextKeyModel(iType, i, kFolder, kName))
            continue;
        NiRefPtr<NiActorManager> spActor = LoadTextKeyActor(kFolder, kName);
        // With bDummies false the root stays null even for a loaded actor, so the visit ends after
        // the load.
        NiAVObject* pkRoot = spActor && bDummies ? spActor->GetModelRoot() : nullptr;
        if (!pkRoot)
            continue;
        for (const char* pcDummy : {"center", "damage", "head", "top", "proj"})
            pkRoot->FindObjectNamed(pcDummy);
    }
}
} // namespace

void CmdTextKeyFiles::SetLocalTimeFunction(LocalTimeFunction pfnClock)
{
    s_pfnTextKeyClock = pfnClock;
}

std::int32_t CmdMonTextKeyAllSave::Execute()
{
    const std::int32_t iCount = TextKeyRecordCount(TEXTKEY_MONSTER);
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        std::string kFolder, kName;
        if (!TextKeyModel(TEXTKEY_MONSTER, i, kFolder, kName))
            continue;
        NiRefPtr<NiActorManager> spActor = LoadTextKeyActor(kFolder, kName);
        if (!spActor)
            continue;
        const std::string kPath = kFolder + "TextKeyEvent.xml";
        // Loading comes before the backup, so a model whose table does not load gets neither a
        // backup nor a new file, and its old file stays as it is.
        std::unique_ptr<CAppSequenceEventTable> spTable = CAppSequenceEventTable::LoadFromFile(kPath.c_str(), spActor);
        if (!spTable)
            continue;
        // The backup is a copy: the file itself stays until the new one replaces it.
        CopyFileA(kPath.c_str(), TextKeyBackupName(kFolder).c_str(), FALSE);
        // A failed replacement does not end this walk: the next monster is still processed, unlike
        // in RegenerateNpcTextKeys.
        ReplaceTextKeyFile(*spTable, kPath);
    }
    return 0;
}

std::int32_t CmdCitizenTextKeyAllSave::Execute()
{
    // A failed save ends the walk for this type only; merchants and guards have commands of their
    // own.
    RegenerateNpcTextKeys(TEXTKEY_CITIZEN);
    return 0;
}

std::int32_t CmdMerchantTextKeyAllSave::Execute()
{
    RegenerateNpcTextKeys(TEXTKEY_MERCHANT);
    return 0;
}

std::int32_t CmdGuardTextKeyAllSave::Execute()
{
    RegenerateNpcTextKeys(TEXTKEY_GUARD);
    return 0;
}

std::int32_t CmdSaveMotionTime::Execute()
{
    // False skips the node lookup, so the run does nothing beyond loading and releasing each set.
    VisitTextKeyModels(TEXTKEY_MONSTER, false);
    return 0;
}

std::int32_t CmdCheckMonsterDummy::Execute()
{
    VisitTextKeyModels(TEXTKEY_MONSTER, true);
    return 0;
}

std::int32_t CmdCheckNPCDummy::Execute()
{
    // One command covers all three NPC types, one after the other; a model that does not load is
    // skipped and does not stop the later types.
    for (std::int32_t iType : {TEXTKEY_MERCHANT, TEXTKEY_GUARD, TEXTKEY_CITIZEN})
        VisitTextKeyModels(iType, true);
    return 0;
}

std::int32_t CmdSaveSkillAniData::Execute()
{
    VisitTextKeyModels(TEXTKEY_PLAYER, false);
    return 0;
}
