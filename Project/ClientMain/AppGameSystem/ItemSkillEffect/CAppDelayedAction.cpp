/*
 * Carries out announced events when their countdown ends, each kind in its own Execute. An action
 * holds object IDs rather than pointers, and the object is looked up at the moment of execution
 * because it may have left the registry during the delay. The two death kinds share
 * FindDeadObject, which arms the action again while the object still has HP; in the other kinds
 * Execute leaves the delay at 0, which tells the list that the action has ended.
 */
#include "CAppDelayedAction.h"

#include <algorithm>
#include <cstring>

#include "CAppActorBase.h"
#include "CAppEffectManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectStateFlags.h"
#include "NiNode.h"

namespace
{
constexpr float DEATH_POLL_SECONDS = 0.02f;

CAppObjectBase* FindDelayedActionObject(int32_t iObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(AppObjectID(iObjectID)) : nullptr;
}
// The registered object once its HP is gone; null when it is not registered, or (re-arming the action to poll
// again) while its HP is above 0.
CAppObjectBase* FindDeadObject(int32_t iObjectID, CAppDelayedAction& kAction)
{
    // Null has two meanings for the list: an unregistered object leaves the delay at 0, so the
    // action ends, while a living one gets a new delay and stays pending.
    CAppObjectBase* pkObject = FindDelayedActionObject(iObjectID);
    if (pkObject && pkObject->GetHP() > 0)
    {
        kAction.Arm(DEATH_POLL_SECONDS);
        return nullptr;
    }
    return pkObject;
}
} // namespace

CAppDelayedAction::~CAppDelayedAction() = default;

void CAppDelayedEffectAt::Execute()
{
    NiVector3 kPosition;
    if (m_iMode == 0)
    {
        const CAppObjectBase* pkObject = FindDelayedActionObject(m_iObjectID);
        // The stored position also serves when the object is registered but has no node yet.
        kPosition = pkObject && pkObject->GetNode() ? pkObject->GetNode()->GetWorldTranslate() : m_kPosition;
    }
    else if (m_iMode == 1)
        kPosition = m_kPosition;
    else
        return;
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->CreateEffectAtAlways(m_kFileName.c_str(), kPosition, m_ucLoop != 0);
}

void CAppDelayedGuildWarScore::Execute()
{
    GetItemSkillServices().SetGuildWarScores(m_aiScores[0], m_aiScores[1]);
}

std::vector<CAppGuildWarResultEntry> CAppDelayedGuildWarResult::RankSide(const std::vector<Member>& kMembers)
{
    std::vector<CAppGuildWarResultEntry> kEntries;
    kEntries.reserve(kMembers.size());
    for (const Member& kMember : kMembers)
    {
        CAppGuildWarResultEntry kEntry;
        std::strncpy(kEntry.m_acName, kMember.m_kName.c_str(), sizeof(kEntry.m_acName) - 1);
        kEntry.m_aucBytes[0] = kMember.m_aucBytes[0];
        kEntry.m_aucBytes[1] = kMember.m_aucBytes[1];
        kEntry.m_iCount = kMember.m_iCount;
        kEntry.m_uiScore = kMember.m_uiScore;
        kEntries.push_back(kEntry);
    }
    // The sort must be stable to keep equal scores in their given order. Scores 50, 80, 50 become
    // 80, 50, 50 with the first 50 still ahead of the second.
    std::stable_sort(kEntries.begin(), kEntries.end(),
                     [](const CAppGuildWarResultEntry& kA, const CAppGuildWarResultEntry& kB)
                     { return kA.m_uiScore > kB.m_uiScore; });
    // The rank is the position in the sorted list, so equal scores get different ranks: 80, 50, 50
    // are ranked 1, 2, 3.
    for (size_t i = 0; i < kEntries.size(); i++)
        kEntries[i].m_iRank = int32_t(i + 1);
    return kEntries;
}

void CAppDelayedGuildWarResult::Execute()
{
    const std::vector<CAppGuildWarResultEntry> kSide0 = RankSide(m_akSides[0]);
    const std::vector<CAppGuildWarResultEntry> kSide1 = RankSide(m_akSides[1]);
    CAppItemSkillServices& kServices = GetItemSkillServices();

    // The player's own entry: on side 1 in the first list, on side 0 in the second.
    const int32_t iSide = kServices.GetGuildWarSide();
    // With a side other than 0 or 1 no list is searched and the board gets a null own entry.
    const std::vector<CAppGuildWarResultEntry>* pkOwnList = iSide == 1 ? &kSide0 : (iSide == 0 ? &kSide1 : nullptr);
    const CAppGuildWarResultEntry* pkOwn = nullptr;
    const char* pcPlayer = kServices.GetPlayerName();
    if (pkOwnList && pcPlayer)
    {
        for (const CAppGuildWarResultEntry& kEntry : *pkOwnList)
            if (std::strcmp(kEntry.m_acName, pcPlayer) == 0)
            {
                pkOwn = &kEntry;
                break;
            }
    }
    // The arrays and pkOwn point into the local vectors kSide0 and kSide1, so they are valid only
    // until Execute returns; a board that keeps the entries has to copy them.
    kServices.ShowGuildWarResult(m_iTitle, m_kText1.c_str(), m_kText2.c_str(), m_aiValues[0], m_aiValues[1],
                                 kSide0.data(), int32_t(kSide0.size()), kSide1.data(), int32_t(kSide1.size()), pkOwn);
}

void CAppDelayedDeath::Execute()
{
    CAppObjectBase* pkObject = FindDeadObject(m_iObjectID, *this);
    // The dead bit is added to the current flags so that the object's other states are kept.
    if (pkObject)
        UpdateObjectStateFlags(pkObject, pkObject->GetStateFlags() | OBJ_STATE_DEAD, m_iReason);
}

void CAppDelayedCountdownEffect::Execute()
{
    // An effect out of view is dropped, not postponed: the delay stays at 0 and the action ends.
    if (m_ucViewTest && !CAppEffectManager::IsInView(m_kTransform.m_kTranslate, 100.0f))
        return;
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->CreateCountdownEffect(m_kFileName.c_str(), &m_kTransform, m_fSeconds);
}

void CAppDelayedLootDeath::Execute()
{
    CAppObjectBase* pkObject = FindDeadObject(m_iObjectID, *this);
    // An object of another class ends the action without a report to the looting system.
    if (NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkObject))
        GetItemSkillServices().OnLootObjectDied(pkObject);
}
