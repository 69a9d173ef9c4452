// The quest system's answers to the quest store's conditions.
#include "AppObjectDefine.h"
#include "CAppQuestSystem.h"

namespace
{
// A borrowed pointer at file scope, so every CAppQuestSystem object reads the same player. It is
// null until SetPlayer is called, and the player must outlive its use here or be replaced through
// SetPlayer first.
const CAppQuestPlayer* s_pkPlayer = nullptr;

// Dereferences the player without a test, so callers check s_pkPlayer first. A kind other than
// LEVEL_SEA reads as land.
std::int32_t LevelOfKind(std::int32_t iKind)
{
    return iKind == CQuestInfo::LEVEL_SEA ? s_pkPlayer->GetSeaLevel() : s_pkPlayer->GetLandLevel();
}
} // namespace

void CAppQuestSystem::SetPlayer(const CAppQuestPlayer* pkPlayer)
{
    s_pkPlayer = pkPlayer;
}

bool CAppQuestSystem::IsLevelConditionMet(const CQuestInfo& kInfo, std::int32_t /*iReserved*/,
                                          bool /*bHasPredecessor*/) const
{
    if (s_pkPlayer == nullptr)
        return false;
    // From ten levels below the quest's level up to eight above it; past level 100 the upper bound gives way.
    const std::int32_t iLevel = LevelOfKind(kInfo.m_iLevelKind);
    // Widened to a signed type so that the subtraction below can go negative for quests under
    // level 10.
    const std::int32_t iQuest = kInfo.m_usLevel;
    // The lower bound holds in every case, while one of the three upper tests is enough. For a
    // level 50 quest, level 39 fails, level 90 passes by the second test and level 130 by the
    // third, since 30 <= 50.
    return iLevel >= iQuest - 10 && (iLevel <= iQuest + 8 || iLevel <= 100 || iLevel - 100 <= iQuest);
}

bool CAppQuestSystem::IsLevelLimitMet(std::int32_t iLimitKind, std::uint16_t usLimit) const
{
    // The limit is inclusive: with a limit of 30, level 30 passes and 31 fails.
    return s_pkPlayer != nullptr && LevelOfKind(iLimitKind) <= std::int32_t(usLimit);
}

bool CAppQuestSystem::IsClassAllowed(const char* pcSubClasses) const
{
    if (s_pkPlayer == nullptr || pcSubClasses == nullptr)
        return false;
    // The character's class or one of its ancestors in the class line.
    // The class line is a few steps deep; the bound keeps a malformed line from looping.
    char cClass = s_pkPlayer->GetClassLetter();
    // Each step compares one class letter with up to five listed letters, then moves to the
    // parent. With the list "A#C", a class D whose parent is C fails at step 0 and matches at step
    // 1.
    for (int iStep = 0; iStep < 8 && cClass != '\0' && cClass != '#'; ++iStep, cClass = GetParentClassLetter(cClass))
        for (int i = 0; i < 5 && pcSubClasses[i] != '\0'; ++i)
            if (pcSubClasses[i] != '#' && pcSubClasses[i] == cClass)
                return true;
    return false;
}

bool CAppQuestSystem::IsPredecessorDone(const CQuestInfo& kPredecessor) const
{
    // The history is keyed by quest position, and one entry is enough whatever its count.
    return m_kHistory.count(kPredecessor.m_usPosition) != 0;
}

bool CAppQuestSystem::CanRepeat(const CQuestInfo& kInfo) const
{
    // Zero means no limit on repeats.
    if (kInfo.m_iRepeatCount == 0)
        return true;
    // Every finished quest of the record's chain counts against it.
    for (const auto& [usPosition, usCount] : m_kHistory)
    {
        const CQuestInfo* pkDone = GetQuestInfo(usPosition);
        if (pkDone == nullptr || IsInChain(pkDone, &kInfo) == nullptr)
            continue;
        // A count of 1 is used up by any finished quest of the chain. Higher counts are compared
        // entry by entry, not summed: with a limit of 3, two entries of 2 still pass.
        if (kInfo.m_iRepeatCount == 1 || usCount >= kInfo.m_iRepeatCount)
            return false;
    }
    return true;
}

bool CAppQuestSystem::IsAvailable(const CQuestInfo& kInfo) const
{
    return FindRunningQuestOf(&kInfo) == nullptr;
}

bool CAppQuestSystem::IsEscortBlocked(const CQuestInfo& kInfo) const
{
    return m_iEscortNpc != -1 && kInfo.m_ucEscortMission != CQuestInfo::NO_ESCORT &&
           FindRunningQuestOf(&kInfo) != nullptr;
}

std::int32_t CAppQuestSystem::ClassifyLevelGap(std::int32_t iPlayerLevel, std::int32_t iQuestLevel, std::int32_t iRange)
{
    // With quest level 50 and range 10, levels 50 to 58 fit, 40 to 49 are soon, and those below 40
    // or above 58 are far.
    if (iQuestLevel <= iPlayerLevel && iPlayerLevel <= iQuestLevel + 8)
        return GAP_FITS;
    if (iPlayerLevel < iQuestLevel - iRange)
        return GAP_FAR;
    if (iPlayerLevel <= iQuestLevel - 1)
        return GAP_SOON;
    return GAP_FAR;
}

std::int32_t CAppQuestSystem::GetPlayerLevel(std::int32_t iLevelKind) const
{
    // Without a player the level is 0, which ClassifyPlayerGap still classifies: a level 5 quest
    // then comes out as GAP_SOON.
    return s_pkPlayer ? LevelOfKind(iLevelKind) : 0;
}

std::int32_t CAppQuestSystem::ClassifyPlayerGap(const CQuestInfo& kInfo) const
{
    return ClassifyLevelGap(GetPlayerLevel(kInfo.m_iLevelKind), kInfo.m_usLevel, 10);
}

std::int32_t CAppQuestSystem::CheckStartByCode(const char* pcCode) const
{
    const CQuestInfo* pkInfo = FindQuestInfoByCode(pcCode);
    return pkInfo ? CheckQuestConditions(pkInfo, true) : eConditionNoRecord;
}

std::size_t CAppQuestSystem::GatherNpcQuests(const char* pcNpcCode, std::vector<const CQuestInfo*>& kOut) const
{
    const std::vector<const CQuestInfo*>* pkSorted = GetNpcQuestsByLevel(pcNpcCode);
    if (pkSorted == nullptr)
        return 0;
    // Results are appended to what the caller already holds, so the return value is the number
    // added and not the size of the list.
    const std::size_t uiBefore = kOut.size();
    for (const CQuestInfo* pkInfo : *pkSorted)
    {
        const std::int32_t iCheck = CheckQuestConditions(pkInfo, false);
        if (iCheck == eConditionOk || iCheck == 9)
            kOut.push_back(pkInfo);
    }
    return kOut.size() - uiBefore;
}
