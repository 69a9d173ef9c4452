// The quest system's escort NPC, the guards' escort states and the escort texts of the map's "npcdlg.ini".
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "AppIniUtil.h"
#include "CAppQuestListHelper.h"
#include "CAppQuestSystem.h"

namespace
{
// Buffer size in bytes, including the terminating zero.
constexpr std::uint32_t ESCORT_TEXT_SIZE = 512;
// Path numbers run from 0 to 999, which fits both the 16-bit map key and the key buffer in
// LoadEscortDialog.
constexpr std::int32_t MAX_ESCORT_PATHS = 1000;
// The event keys in the order of their texts; events 0, 1, 5, 6, 7, 8 use them in this order.
const char* const s_apcEscortEvents[CAppEscortDialog::EVENT_COUNT] = {
    "start", "success", "pc_die", "fail_npc_die", "fail_follower_die", "fail_time_out"};

// The key's text; empty when missing or "NULL".
std::string EscortText(const char* pcFile, const char* pcSection, const char* pcKey)
{
    char acText[ESCORT_TEXT_SIZE] = {};
    // The default "NULL" makes a missing key and a key written as NULL look the same, and both
    // become an empty string below.
    GetINI_String(pcFile, pcSection, pcKey, acText, sizeof acText, "NULL");
    acText[ESCORT_TEXT_SIZE - 1] = '\0';
    return std::strcmp(acText, "NULL") == 0 ? std::string() : std::string(acText);
}
} // namespace

// Reads an NPC's texts once and serves later calls from the cache, so changes to the file after
// the first load are not picked up. The returned reference points into the cache and SetEscortNpc
// keeps its address, so an entry must not be erased while it is the current dialog.
const CAppEscortDialog& CAppQuestSystem::LoadEscortDialog(const char* pcFile, const char* pcNpcCode)
{
    const std::string kFile = pcFile ? pcFile : "";
    const std::string kSection = pcNpcCode ? pcNpcCode : "";
    // The line break separates the two parts, so that "ab" with "c" and "a" with "bc" get
    // different keys.
    const std::string kKey = kFile + '\n' + kSection;
    const auto kCached = m_kEscortCache.find(kKey);
    if (kCached != m_kEscortCache.end())
        return kCached->second;

    // The entry is created before reading, so a section without texts is cached too and not read
    // again.
    CAppEscortDialog& kDialog = m_kEscortCache[kKey];
    for (std::int32_t i = 0; i < CAppEscortDialog::EVENT_COUNT; ++i)
        kDialog.m_akEvents[i] = EscortText(kFile.c_str(), kSection.c_str(), s_apcEscortEvents[i]);
    // A hostile file cannot make the reader walk a huge range of keys.
    const std::int32_t iMaxPath =
        std::min(GetINI_Int(kFile.c_str(), kSection.c_str(), "maxpathnum", -1), MAX_ESCORT_PATHS - 1);
    char acKey[32];
    for (std::int32_t i = 0; i <= iMaxPath; ++i)
    {
        std::snprintf(acKey, sizeof acKey, "path%d_arrive", i);
        std::string kArrive = EscortText(kFile.c_str(), kSection.c_str(), acKey);
        // The arrival text decides whether a path exists. Without it the raid and defeat texts are
        // not read, and the path gets no entry.
        if (kArrive.empty())
            continue;
        // The order arrive, raid, defeat must match the index uiType - 2 in
        // RecvGuardNPCPathInform.
        std::array<std::string, 3>& kTexts = kDialog.m_kPaths[static_cast<std::uint16_t>(i)];
        kTexts[0] = std::move(kArrive);
        std::snprintf(acKey, sizeof acKey, "path%d_raid", i);
        kTexts[1] = EscortText(kFile.c_str(), kSection.c_str(), acKey);
        std::snprintf(acKey, sizeof acKey, "path%d_defeat", i);
        kTexts[2] = EscortText(kFile.c_str(), kSection.c_str(), acKey);
    }
    return kDialog;
}

const CAppEscortDialog* CAppQuestSystem::LoadEscortDialogFor(std::uint32_t /*uiObjectID*/, const char* pcNpcCode)
{
    std::string kFolder, kMap;
    // The file name is built from the current map, so there is no dialog without one.
    if (!World().GetCurrentMap(kFolder, kMap))
        return nullptr;
    const std::string kFile = kFolder + kMap + "_" + World().GetLocalizedFileName("npcdlg.ini");
    return &LoadEscortDialog(kFile.c_str(), pcNpcCode);
}

void CAppQuestSystem::SetEscortNpc(std::int32_t iObjectID)
{
    m_iEscortNpc = iObjectID;
    // -1 means no escort, and the time limit's total and elapsed time are reset with it.
    if (iObjectID == -1)
    {
        m_fLimitTotal = m_fLimitElapsed = 0.0f;
        return;
    }
    std::string kCode;
    std::int32_t iTableType = -1;
    // An escort must be a guard. The new ID is already stored at this point, so it is taken back
    // when the object is unknown or of another type.
    if (!World().GetObjectCode(static_cast<std::uint32_t>(iObjectID), kCode, iTableType) || iTableType != TABLE_GUARD)
    {
        m_iEscortNpc = -1;
        return;
    }
    // May be null when there is no current map, which is why RecvGuardNPCPathInform tests the
    // pointer before using it.
    m_pkEscortDialog = LoadEscortDialogFor(static_cast<std::uint32_t>(iObjectID), kCode.c_str());
    RefreshNpcMark(static_cast<std::uint32_t>(iObjectID));
}

void CAppQuestSystem::SetNpcState(std::int32_t iObjectID, std::int32_t iState)
{
    // The old state is dropped first, and -1 is not stored as an NPC.
    m_kNpcStates.erase(iObjectID);
    if (iObjectID != -1)
        m_kNpcStates[iObjectID] = iState;
    RefreshNpcMark(static_cast<std::uint32_t>(iObjectID));
}

bool CAppQuestSystem::IsNpcEngaged(std::uint32_t uiObjectID) const
{
    const auto kFound = m_kNpcStates.find(static_cast<std::int32_t>(uiObjectID));
    if (kFound == m_kNpcStates.end())
        return false;
    switch (kFound->second)
    {
    case 2:
    case 3:
        return true;
    // State 4 counts as engaged except for the player's own escort NPC, while states 2 and 3 count
    // for every NPC. An NPC without a stored state is not engaged.
    case 4:
        return static_cast<std::int32_t>(uiObjectID) != m_iEscortNpc;
    default:
        return false;
    }
}

bool CAppQuestSystem::HasNewQuest(std::uint32_t uiObjectID) const
{
    std::string kCode;
    std::int32_t iTableType = -1;
    if (!World().GetObjectCode(uiObjectID, kCode, iTableType) ||
        (iTableType != TABLE_MERCHANT && iTableType != TABLE_GUARD))
        return false;
    std::vector<const CQuestInfo*> kTop;
    CAppQuestListHelper::GetInstance()->GetTopQuests(kTop, kCode.c_str());
    std::int32_t iLooked = 0;
    for (const CQuestInfo* pkInfo : kTop)
    {
        if (!IsAvailable(*pkInfo))
            continue;
        if (ClassifyPlayerGap(*pkInfo) == GAP_FITS)
            return true;
        // Quests that are not available were skipped above and do not use up the limit: the search
        // ends after ten available quests whose level does not fit.
        if (++iLooked >= 10)
            break;
    }
    return false;
}

void CAppQuestSystem::RecvGuardNPCPathInform(std::int32_t iObjectID, std::uint16_t usPath, std::uint32_t uiType)
{
    std::string kCode;
    std::int32_t iTableType = -1;
    // The type is checked first because it indexes a table of nine entries. The code and table
    // type are not used further; the lookup serves to reject unknown objects.
    if (uiType > 8 || !World().GetObjectCode(static_cast<std::uint32_t>(iObjectID), kCode, iTableType) ||
        m_pkEscortDialog == nullptr)
        return;
    // Maps the event type to its text in s_apcEscortEvents: type 5 gives index 2, "pc_die", and
    // type 8 gives index 5, "fail_time_out". The -1 entries belong to types 2 to 4, which return
    // before the table is read.
    static const std::int32_t s_aiEventText[9] = {0, 1, -1, -1, -1, 2, 3, 4, 5};
    const std::uint32_t uiNpc = static_cast<std::uint32_t>(iObjectID);
    if (uiType >= 2 && uiType <= 4)
    {
        // Types 2, 3 and 4 pick the path's arrive, raid and defeat text. A path without an entry
        // stays silent.
        const auto kPath = m_pkEscortDialog->m_kPaths.find(usPath);
        if (kPath != m_pkEscortDialog->m_kPaths.end())
            ShowNpcSpeech(uiNpc, kPath->second[uiType - 2].c_str());
        return;
    }
    ShowNpcSpeech(uiNpc, m_pkEscortDialog->m_akEvents[s_aiEventText[uiType]].c_str());
}
