/*
 * Serves description texts by code from string files, through a set of tables that are each
 * created on the first GetInstance call and load their files in the constructor. Lookups go
 * through TextOrSpace, so a code without text gives a single space instead of null. The path
 * manager has to be set up before the first GetInstance, because the folder is read only then and
 * the loading is not repeated. FormatSharedText stands apart and formats into one shared buffer.
 */
#include "AppDescriptionTables.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "AppItemKind.h"
#include "CAppPathManager.h"
#include "NiEngineFile.h"

namespace
{
std::string StringTablePath(const char* pcFile)
{
    // Without a path manager the bare file name is left, which is then looked for in the current
    // directory.
    return std::string(g_pkAppPathManager ? g_pkAppPathManager->GetStringTablePath() : "") + pcFile;
}

// Loads the file when it exists; true when it loaded or does not exist.
bool LoadWhenPresent(CAppUnicodeStringTable& kTable, const char* pcFile)
{
    // A missing file fails to load without reading anything: existence is asked only then.
    const std::string kPath = StringTablePath(pcFile);
    // False only for a file that exists but fails to load; the constructors with several files use
    // that to stop.
    return kTable.Load(kPath.c_str()) || !NiEngineFile::Exists(kPath.c_str());
}

const char* TextOrSpace(const CAppUnicodeStringTable& kTable, const char* pcCode)
{
    const char* pcText = kTable.FindText(pcCode);
    return pcText ? pcText : " ";
}
} // namespace

CAppObjChatDescTable* CAppObjChatDescTable::GetInstance()
{
    // The test and the assignment take no lock, so the first call has to be finished before other
    // threads call.
    if (!ms_pkInstance)
        ms_pkInstance = new CAppObjChatDescTable;
    return ms_pkInstance;
}

CAppObjChatDescTable::CAppObjChatDescTable()
{
    LoadWhenPresent(m_kTable, "ObjChatDesc.dat");
}

const char* CAppObjChatDescTable::GetText(const char* pcCode) const
{
    return TextOrSpace(m_kTable, pcCode);
}

CAppSkillActionDescTable* CAppSkillActionDescTable::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppSkillActionDescTable;
    return ms_pkInstance;
}

CAppSkillActionDescTable::CAppSkillActionDescTable()
{
    // Indexed by the act type itself, without the shift by 2 used for the data tables. Null slots
    // keep their tables unloaded.
    static const char* const s_apcFiles[ACT_TYPES] = {nullptr,
                                                      nullptr,
                                                      "CharSkillActionDesc.dat",
                                                      "CharSpellActionDesc.dat",
                                                      "ShipSkillActionDesc.dat",
                                                      "ShipSpellActionDesc.dat",
                                                      "MobSkillActionDesc.dat",
                                                      "LandItemSkillActionDesc.dat",
                                                      "SeaItemSkillActionDesc.dat",
                                                      "NpcSkillActionDesc.dat",
                                                      "PetSkillActionDesc.dat",
                                                      nullptr};
    // A file that exists but does not load stops the loading there.
    for (int32_t a = 2; a < ACT_TYPES; a++)
        if (s_apcFiles[a] && !LoadWhenPresent(m_akTables[a], s_apcFiles[a]))
            break;
}

const char* CAppSkillActionDescTable::GetText(int32_t iActType, const char* pcCode) const
{
    return iActType >= 0 && iActType < ACT_TYPES ? TextOrSpace(m_akTables[iActType], pcCode) : " ";
}

CAppCrewDescTable* CAppCrewDescTable::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppCrewDescTable;
    return ms_pkInstance;
}

CAppCrewDescTable::CAppCrewDescTable()
{
    const std::string kDescriptions = StringTablePath("CrewDesc.dat");
    // Load is called directly here, so a missing description file counts as failure too: without
    // CrewDesc.dat the scripts are not loaded, even if CrewScript.dat exists.
    if (m_kDescriptions.Load(kDescriptions.c_str()))
        LoadWhenPresent(m_kScripts, "CrewScript.dat");
}

const char* CAppCrewDescTable::GetDescription(const char* pcCode) const
{
    return TextOrSpace(m_kDescriptions, pcCode);
}

const char* CAppCrewDescTable::GetScript(const char* pcCode) const
{
    return TextOrSpace(m_kScripts, pcCode);
}

CAppUpgradeItemDescTable* CAppUpgradeItemDescTable::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppUpgradeItemDescTable;
    return ms_pkInstance;
}

CAppUpgradeItemDescTable::CAppUpgradeItemDescTable()
{
    // The order has to follow the item kinds, since GetText subtracts item_tbl_upgrade_stone: the
    // stone kind reads index 0 and the kind after it index 1.
    static const char* const s_apcFiles[3] = {"UpgradeStoneItemDesc.dat", "UpgradeMustItemDesc.dat",
                                              "UpgradeHelpItemDesc.dat"};
    for (int32_t i = 0; i < 3; i++)
        if (!LoadWhenPresent(m_akTables[i], s_apcFiles[i]))
            break;
}

const char* CAppUpgradeItemDescTable::GetText(int32_t iKind, const char* pcCode) const
{
    // Null means the kind does not belong to this table, while a space means the kind fits but the
    // code has no text. Callers have to check for null before using the result.
    if (iKind < item_tbl_upgrade_stone || iKind > item_tbl_upgrade_help)
        return nullptr;
    return TextOrSpace(m_akTables[iKind - item_tbl_upgrade_stone], pcCode);
}

CAppSealHelpItemDescTable* CAppSealHelpItemDescTable::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppSealHelpItemDescTable;
    return ms_pkInstance;
}

CAppSealHelpItemDescTable::CAppSealHelpItemDescTable()
{
    LoadWhenPresent(m_kTable, "SealHelpBreakItemDesc.dat");
}

const char* CAppSealHelpItemDescTable::GetText(int32_t iKind, const char* pcCode) const
{
    // Null for a foreign kind, as in the upgrade table.
    return iKind == item_tbl_sealhelp ? TextOrSpace(m_kTable, pcCode) : nullptr;
}

CAppFusionHelpItemDescTable* CAppFusionHelpItemDescTable::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppFusionHelpItemDescTable;
    return ms_pkInstance;
}

CAppFusionHelpItemDescTable::CAppFusionHelpItemDescTable()
{
    LoadWhenPresent(m_kTable, "FusionHelpBreakItemDesc.dat");
}

const char* CAppFusionHelpItemDescTable::GetText(int32_t iKind, const char* pcCode) const
{
    return iKind == item_tbl_fusehelp ? TextOrSpace(m_kTable, pcCode) : nullptr;
}

const char* FormatSharedText(const char* pcFormat, ...)
{
    // Each call overwrites the text of the one before, so copy a result that must last, and do not
    // pass it back in as an argument: source and target would overlap.
    static char s_acText[FORMAT_SHARED_TEXT_SIZE];
    s_acText[0] = '\0';
    if (!pcFormat)
        return s_acText;
    va_list kArgs;
    va_start(kArgs, pcFormat);
    // The size bound cuts longer text to FORMAT_SHARED_TEXT_SIZE - 1 characters plus the
    // terminator. The arguments must match the format's specifiers, as for printf.
    std::vsnprintf(s_acText, sizeof(s_acText), pcFormat, kArgs);
    va_end(kArgs);
    return s_acText;
}
