/*
 * Times the cooldown groups on two parallel arrays: Start fills a group's entries, Advance moves
 * them on by each frame's delta, and the queries read them.
 */
#include "CAppItemCooldownTable.h"

bool CAppItemCooldownTable::IsReady(int32_t iGroup) const
{
    return !IsValidGroup(iGroup) || m_afDuration[iGroup] == 0.0f;
}

bool CAppItemCooldownTable::Start(int32_t iGroup, float fDuration)
{
    // A running group may be started again and then counts from zero.
    if (!IsValidGroup(iGroup))
        return false;
    m_afDuration[iGroup] = fDuration;
    m_afElapsed[iGroup] = 0.0f;
    return true;
}

void CAppItemCooldownTable::Advance(float fDelta)
{
    for (int32_t i = 0; i < GROUP_COUNT; ++i)
    {
        if (m_afDuration[i] <= 0.0f)
            continue;
        m_afElapsed[i] += fDelta;
        // With a duration of 2.0 and deltas of 0.5, the fourth call reaches 2.0 and frees the
        // group.
        if (m_afDuration[i] <= m_afElapsed[i])
            m_afDuration[i] = 0.0f;
    }
}

float CAppItemCooldownTable::GetDuration(int32_t iGroup) const
{
    return IsValidGroup(iGroup) ? m_afDuration[iGroup] : 0.0f;
}

float CAppItemCooldownTable::GetElapsed(int32_t iGroup) const
{
    return IsValidGroup(iGroup) ? m_afElapsed[iGroup] : 0.0f;
}

void CAppItemCooldownTable::Clear()
{
    for (int32_t i = 0; i < GROUP_COUNT; ++i)
    {
        m_afDuration[i] = 0.0f;
        m_afElapsed[i] = 0.0f;
    }
}
