// CAppAttackEventQueue: an attacker's registered attack events by key (the act serial) and its fired attacks.
// Update launches one target of the first event every INTERVAL seconds, starting in the update after an event
// arrives in an empty queue. Events are kept in 37 buckets by key modulo 37, newest first in each bucket; the
// first event is the head of the lowest non-empty bucket. Held by value in callback actors (and ships); main
// thread.
#pragma once

#include <cstdint>
#include <vector>

#include "NiRefPtr.h"

class CAppAttackEvent;
class CAppAttackEventTarget;
class CAppFiredAttack;
class CAppObjectBase;

class CAppAttackEventQueue
{
public:
    static constexpr float INTERVAL = 0.05f;
    static constexpr uint32_t BUCKETS = 37;

    CAppAttackEventQueue();
    ~CAppAttackEventQueue();
    CAppAttackEventQueue(const CAppAttackEventQueue&) = delete;
    CAppAttackEventQueue& operator=(const CAppAttackEventQueue&) = delete;

    void Init(CAppObjectBase* pkOwner);
    // Stored under its key; an event held under that key is dropped first.
    void Register(CAppAttackEvent* pkEvent);
    // The launch clock at the application time (the delta is not used).
    void Update(float fTime, float fDelta);
    CAppAttackEvent* GetFirstPending() const;
    CAppAttackEventTarget* GetTarget(int32_t iKey, int32_t iIndex) const;
    CAppFiredAttack* FindFired(int32_t iKey, int32_t iIndex) const;
    // Every fired attack of (key, index) goes (the projectile's flight has ended).
    void RemoveFired(int32_t iKey, int32_t iIndex);
    void RemovePending(int32_t iKey);
    // Every pending event goes; fired attacks and the step time stay.
    void ClearPending();

    float GetStepTime() const { return m_fStepTime; }
    std::size_t GetPendingCount() const;
    std::size_t GetFiredCount() const { return m_kFired.size(); }

private:
    struct Slot
    {
        uint32_t m_uiKey;
        NiRefPtr<CAppAttackEvent> m_spEvent;
    };
    // One launch of the event; false when it has no targets left.
    bool LaunchStep(CAppAttackEvent* pkEvent, float fTime);

    float m_fInterval = INTERVAL;
    float m_fStepTime = 0.0f;
    CAppObjectBase* m_pkOwner = nullptr;
    std::vector<Slot> m_akBuckets[BUCKETS];
    std::vector<NiRefPtr<CAppFiredAttack>> m_kFired;
};
