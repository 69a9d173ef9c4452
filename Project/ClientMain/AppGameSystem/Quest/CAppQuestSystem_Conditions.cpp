// The quest system's answers to the quest store's conditions.
#include "AppObjectDefine.h"
#include "CAppQuestSystem.h"

namespace
{
const CAppQuestPlayer* s_pkPlayer = nullptr;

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
    const std::int32_t iQuest = kInfo.m_usLevel;
    return iLevel >= iQuest - 10 && (iLevel <= iQuest + 8 || iLevel <= 100 || iLevel - 100 <= iQuest);
}

bool CAppQuestSystem::IsLevelLimitMet(std::int32_t iLimitKind, std::uint16_t usLimit) const
{
    return s_pkPlayer != nullptr && LevelOfKind(iLimitKind) <= std::int32_t(usLimit);
}

bool CAppQuestSystem::IsClassAllowed(const char* pcSubClasses) const
{
    if (s_pkPlayer == nullptr || pcSubClasses == nullptr)
        return false;
    // The character's class or one of its ancestors in the class line.
    // The class line is a few steps deep; the bound keeps a malformed line from looping.
    char cClass = s_pkPlayer->GetClassLetter();
    for (int iStep = 0; iStep < 8 && cClass != '\0' && cClass != '#'; ++iStep, cClass = GetParentClassLetter(cClass))
        for (int i = 0; i < 5 && pcSubClasses[i] != '\0'; ++i)
            if (pcSubClasses[i] != '#' && pcSubClasses[i] == cClass)
                return true;
    return false;
}

bool CAppQuestSystem::IsPredecessorDone(const CQuestInfo& /*kPredecessor*/) const
{
    // No finished quest is kept yet.
    return false;
}

bool CAppQuestSystem::CanRepeat(const CQuestInfo& /*kInfo*/) const
{
    // Without a history no earlier run stands against another.
    return true;
}

bool CAppQuestSystem::IsAvailable(const CQuestInfo& /*kInfo*/) const
{
    // No quest is running yet.
    return true;
}

bool CAppQuestSystem::IsEscortBlocked(const CQuestInfo& /*kInfo*/) const
{
    return false;
}
