/*
 * Keeps an attacker's launches in order from registration to the end of flight. Registered events
 * wait in hash buckets until Update, driven by the application time, asks the first one to launch
 * a target. Each projectile made this way joins the fired list, where it is found and removed by
 * event key and target index. An event leaves the buckets once a launch reports that nothing
 * remains. When that empties the queue, the step time returns to 0, which marks the clock as idle.
 */
#include "CAppAttackEventQueue.h"

#include <algorithm>

#include "CAppAttackEvent.h"
#include "CAppAttackProjectile.h"
#include "CAppFiredAttack.h"

CAppAttackEventQueue::CAppAttackEventQueue() = default;

CAppAttackEventQueue::~CAppAttackEventQueue()
{
    // Events are released while the fired list still exists, since a release may call back into
    // this queue.
    ClearPending();
    m_kFired.clear();
}

void CAppAttackEventQueue::Init(CAppObjectBase* pkOwner)
{
    m_fInterval = INTERVAL;
    m_pkOwner = pkOwner;
}

void CAppAttackEventQueue::Register(CAppAttackEvent* pkEvent)
{
    if (!pkEvent)
        return;
    // The key is taken as unsigned so the modulo cannot give a negative bucket: key -1 becomes
    // 4294967295 and lands in bucket 6.
    const uint32_t uiKey = uint32_t(pkEvent->GetKey());
    // The map's reference is taken before an earlier entry (maybe the same event) is released.
    NiRefPtr<CAppAttackEvent> spEvent = pkEvent;
    RemovePending(int32_t(uiKey));
    std::vector<Slot>& kBucket = m_akBuckets[uiKey % BUCKETS];
    // Front insertion lets a newer event overtake an older one in the same bucket. Keys 5 and 42
    // share bucket 5, so if 42 arrives while 5 is still launching, 42 is served next.
    kBucket.insert(kBucket.begin(), Slot{uiKey, spEvent});
}

CAppAttackEvent* CAppAttackEventQueue::GetFirstPending() const
{
    for (const std::vector<Slot>& kBucket : m_akBuckets)
        if (!kBucket.empty())
            return kBucket.front().m_spEvent;
    return nullptr;
}

std::size_t CAppAttackEventQueue::GetPendingCount() const
{
    std::size_t uiCount = 0;
    for (const std::vector<Slot>& kBucket : m_akBuckets)
        uiCount += kBucket.size();
    return uiCount;
}

CAppAttackEventTarget* CAppAttackEventQueue::GetTarget(int32_t iKey, int32_t iIndex) const
{
    for (const Slot& kSlot : m_akBuckets[uint32_t(iKey) % BUCKETS])
        if (kSlot.m_uiKey == uint32_t(iKey))
            return kSlot.m_spEvent->GetTarget(iIndex);
    return nullptr;
}

CAppFiredAttack* CAppAttackEventQueue::FindFired(int32_t iKey, int32_t iIndex) const
{
    for (const NiRefPtr<CAppFiredAttack>& spFired : m_kFired)
        if (spFired && spFired->Matches(iKey, iIndex))
            return spFired;
    return nullptr;
}

void CAppAttackEventQueue::RemoveFired(int32_t iKey, int32_t iIndex)
{
    m_kFired.erase(std::remove_if(m_kFired.begin(), m_kFired.end(),
                                  [&](const NiRefPtr<CAppFiredAttack>& spFired)
                                  { return !spFired || spFired->Matches(iKey, iIndex); }),
                   m_kFired.end());
}

void CAppAttackEventQueue::RemovePending(int32_t iKey)
{
    std::vector<Slot>& kBucket = m_akBuckets[uint32_t(iKey) % BUCKETS];
    kBucket.erase(std::remove_if(kBucket.begin(), kBucket.end(),
                                 [&](const Slot& kSlot) { return kSlot.m_uiKey == uint32_t(iKey); }),
                  kBucket.end());
}

void CAppAttackEventQueue::ClearPending()
{
    // Releasing an event may reach this queue again (a projectile's end), so the buckets are emptied first.
    std::vector<Slot> akDropped[BUCKETS];
    for (uint32_t i = 0; i < BUCKETS; i++)
        akDropped[i].swap(m_akBuckets[i]);
}

bool CAppAttackEventQueue::LaunchStep(CAppAttackEvent* pkEvent, float fTime)
{
    if (!pkEvent)
        return false;
    CAppAttackProjectile* pkEffect = nullptr;
    int32_t iIndex = -1;
    const bool bMore = pkEvent->FireNext(pkEffect, this, iIndex);
    // A launch names its index; a failed step may leave a projectile without a target, which is not fired.
    if (pkEffect && iIndex >= 0)
        m_kFired.push_back(new CAppFiredAttack(pkEvent->GetKey(), iIndex, pkEffect, pkEvent->GetEffectFlag()));
    m_fStepTime = fTime;
    return bMore;
}

void CAppAttackEventQueue::Update(float fTime, float /*fDelta*/)
{
    // This reference keeps the event alive through the launch, even if its bucket entry is removed
    // meanwhile.
    NiRefPtr<CAppAttackEvent> spEvent = GetFirstPending();
    if (!spEvent)
        return;
    // An idle clock is set back by one interval, so the first target does not wait a full
    // interval.
    if (m_fStepTime == 0.0f)
        m_fStepTime = fTime - m_fInterval;
    if (fTime - m_fStepTime < m_fInterval)
        return;
    const int32_t iKey = spEvent->GetKey();
    if (!LaunchStep(spEvent, fTime))
    {
        RemovePending(iKey);
        // While other events wait, the step time stays, so the next one keeps the interval from
        // this launch.
        if (!GetFirstPending())
            m_fStepTime = 0.0f;
    }
}
