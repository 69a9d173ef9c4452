// The party battle of CAppPartySystem: its flag, the opposing party, the arena record, both sides' line-ups and
// live counts, and the line-up view's time.
#include "CAppPartySystem.h"

#include <algorithm>

void CAppPartySystem::SetPartyBattle(bool bOn)
{
    if (bOn)
    {
        m_bBattle = true;
        return;
    }
    m_kArena = BattleArena();
    m_kOwnSide = BattleSide();
    m_kOpponentSide = BattleSide();
    m_bBattle = false;
    m_iOpponentPartyID = -1;
}

void CAppPartySystem::SetBattleMembers(std::int32_t iPartyID, std::int32_t iLeaderSlot, std::int32_t iCount,
                                       const BattleRecord* pkRecords)
{
    ShowBattleView(true);
    BattleSide& kSide = iPartyID == m_iPartyID ? m_kOwnSide : m_kOpponentSide;
    // At most six records per side; a longer list is cut to six.
    const std::int32_t iKept = std::clamp(iCount, 0, static_cast<std::int32_t>(BATTLE_SLOTS));
    kSide = BattleSide();
    kSide.m_iLeaderSlot = iLeaderSlot;
    kSide.m_iCount = iKept;
    std::int32_t iNextSlot = 1;
    for (std::int32_t i = 0; i < iKept && pkRecords; ++i)
    {
        kSide.m_akRecords[i] = pkRecords[i];
        if (&kSide == &m_kOwnSide)
            kSide.m_akRecords[i].m_uiObjectID = 0;
        // The leader's record shows in slot 0; the others from slot 1 on, never past the last slot.
        std::int32_t iWindowSlot = i == iLeaderSlot ? 0 : iNextSlot++;
        if (iWindowSlot < static_cast<std::int32_t>(BATTLE_SLOTS))
            kSide.m_aiWindowSlots[iWindowSlot] = i;
    }
}

void CAppPartySystem::SetLiveCount(std::int32_t iPartyID, std::int32_t iCount)
{
    (iPartyID == m_iPartyID ? m_kOwnSide : m_kOpponentSide).m_iLiveCount = iCount;
}

bool CAppPartySystem::IsBattleOpponent(std::uint32_t uiObjectID) const
{
    if (!m_bBattle)
        return false;
    for (std::int32_t i = 0; i < m_kOpponentSide.m_iCount; ++i)
        if (m_kOpponentSide.m_akRecords[i].m_uiObjectID == uiObjectID)
            return true;
    return false;
}

void CAppPartySystem::ShowBattleView(bool bShow)
{
    m_bBattleView = bShow;
    if (!bShow)
    {
        m_kArena.m_fStartTime = 0.0f;
        m_kArena.m_fDuration = 0.0f;
    }
}

void CAppPartySystem::Update(float fTime, float)
{
    if (m_bBattle && m_kArena.m_fDuration != 0.0f && fTime - m_kArena.m_fStartTime > m_kArena.m_fDuration)
        ShowBattleView(false);
}
