/*
 * Answers questions about a running quest by joining its progress flags with the quest's record.
 * The work queries take their bound from GetWorkCount, which is 0 without a record, so that one
 * check guards both the record pointer and the index.
 */
#include "CAppRunningQuest.h"

#include <algorithm>
#include <cstring>

#include "CQuestInfo.h"

std::int32_t CAppRunningQuest::ObjectTypeOfCode(const char* pcCode)
{
    // Null and codes shorter than two characters leave here, before the prefix comparisons, which
    // are exact with case.
    if (pcCode == nullptr || pcCode[0] == '\0' || pcCode[1] == '\0')
        return OBJECT_OTHER;
    if (std::strncmp(pcCode, "cz", 2) == 0)
        return OBJECT_CITIZEN;
    if (std::strncmp(pcCode, "gu", 2) == 0)
        return OBJECT_GUARD;
    if (std::strncmp(pcCode, "me", 2) == 0)
        return OBJECT_MERCHANT;
    return OBJECT_OTHER;
}

std::int32_t CAppRunningQuest::GetWorkCount() const
{
    // The cap also keeps work indices inside m_aucPass: a record with five works is treated as
    // having three.
    return m_pkInfo ? std::min<std::int32_t>(WORK_COUNT, static_cast<std::int32_t>(m_pkInfo->m_kWorks.size())) : 0;
}

std::uint16_t CAppRunningQuest::GetMissionMaxCount(std::int32_t iWork) const
{
    return iWork >= 0 && iWork < GetWorkCount() ? m_pkInfo->m_kWorks[iWork].m_usCount : 0;
}

std::int32_t CAppRunningQuest::GetWorkKind(std::int32_t iWork) const
{
    return iWork >= 0 && iWork < GetWorkCount() ? m_pkInfo->m_kWorks[iWork].m_iKind : -1;
}

bool CAppRunningQuest::IsMeetOrEscortWork(std::int32_t iWork) const
{
    const std::int32_t iKind = GetWorkKind(iWork);
    return iKind == WORK_MEET_NPC || iKind == WORK_ESCORT;
}

bool CAppRunningQuest::HasEscortMission() const
{
    return m_pkInfo && m_pkInfo->m_ucEscortMission != CQuestInfo::NO_ESCORT;
}

const char* CAppRunningQuest::GetSupplier() const
{
    // The pointer belongs to the record's string, so it must not be kept longer than the record.
    return m_pkInfo ? m_pkInfo->m_kSupplier.c_str() : "";
}

std::int32_t CAppRunningQuest::GetSourceNpcObjectType() const
{
    return ObjectTypeOfCode(m_pkInfo ? m_pkInfo->m_kSourceObject.c_str() : nullptr);
}

std::int32_t CAppRunningQuest::GetSupplierObjectType() const
{
    return ObjectTypeOfCode(m_pkInfo ? m_pkInfo->m_kSupplier.c_str() : nullptr);
}

// Walks the works in order and stops at the first unpassed work of another kind. With the works
// hunt, meet A, meet B, neither NPC is a target until the hunt is passed, and then both are at
// once. The pass flag of a meeting work itself is not read.
bool CAppRunningQuest::IsMeetNpcTarget(const char* pcNpcCode) const
{
    if (m_ucComplete || m_ucFailure || pcNpcCode == nullptr)
        return false;
    for (std::int32_t i = 0; i < GetWorkCount(); ++i)
    {
        const CQuestWork& kWork = m_pkInfo->m_kWorks[i];
        if (kWork.m_iKind == WORK_MEET_NPC)
        {
            if (kWork.m_kValue == pcNpcCode)
                return true;
            continue;
        }
        if (!m_aucPass[i])
            return false;
    }
    return false;
}

bool CAppRunningQuest::IsRewardNpc(const char* pcNpcCode) const
{
    return m_ucComplete && m_pkInfo && pcNpcCode && m_pkInfo->m_kSupplier == pcNpcCode;
}

void CAppRunningQuest::GetMissionPosition(std::int32_t iWork, std::string& kMap, float& fX, float& fY) const
{
    if (iWork < 0 || iWork >= GetWorkCount())
    {
        kMap = "_NO_USE";
        fX = fY = 0.0f;
        return;
    }
    const CQuestWork& kWork = m_pkInfo->m_kWorks[iWork];
    kMap = kWork.m_kPosMap;
    fX = kWork.m_fPosX;
    fY = kWork.m_fPosY;
}
