// CAppDelayedActionList: the pending delayed actions and their pools, one pool per kind (grown by 100 objects
// when every object is in use). Ticked once per frame by the client's idle pass after the command queue: actions
// whose countdown ends are executed and, unless they re-armed themselves, freed after the pass.
//
// Create and Push take the global lock (server handlers and loader-thread commands create actions); Tick, Clear
// and Shutdown run on the main thread, which holds the global lock through the idle pass. A singleton: Init at
// start-up, Shutdown and DestroyInstance at shut-down.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppDelayedAction.h"

class CAppDelayedActionList : public AppSingletonBase<CAppDelayedActionList>
{
public:
    enum Kind : int32_t
    {
        KIND_EFFECT_AT = 1,
        KIND_GUILDWAR_SCORE = 2,
        KIND_GUILDWAR_RESULT = 3,
        KIND_DEATH = 5,
        KIND_COUNTDOWN_EFFECT = 6,
        KIND_LOOT_DEATH = 7
    };
    static constexpr int32_t POOL_GROWTH = 100;

    static CAppDelayedActionList* GetInstance();
    ~CAppDelayedActionList() override;

    // Creates the pools (kind 3: 1, 1: 48, 2: 1, 5: 20, 6: 5, 7: 10) and empties the lists; once.
    void Init();
    // A free action of the kind, marked in use; null for a kind without a pool (before Init).
    CAppDelayedAction* Create(int32_t iKind);
    // Appends the action to the pending list.
    void Push(CAppDelayedAction* pkAction);
    // Counts every pending action down and runs those that end; the ended ones that did not re-arm return to
    // their pools after the pass.
    void Tick(float fFrameSeconds);
    // Empties the pending list; the actions stay in their pools.
    void Clear();
    // Clear, then deletes every pool with its actions.
    void Shutdown();

    // Debug read-back.
    size_t GetPendingCount() const { return m_kPending.size(); }
    size_t GetPoolSize(int32_t iKind) const;
    int32_t GetPoolCursor(int32_t iKind) const;

    // The creators' arrangements (delays and fields as the announcing messages need them).
    // Kind 1, now: the guild-war resurrection effect at the member or at (x, y) on the ground.
    void PushResurrectEffect(int32_t iObjectID, float fX, float fY);
    // Kind 2, after 1.5 s.
    void PushGuildWarScore(int32_t iFirst, int32_t iSecond);
    // Kind 3, armed with 3 s and emptied; the caller fills the result data and pushes it.
    CAppDelayedGuildWarResult* CreateGuildWarResult();
    // Kind 5, now: the object dies (reason 8) once its HP is 0.
    void PushDeath(int32_t iObjectID);
    // Kind 6 twice: the point's destruction after 2.5 s (10 s) and its resurrection stand-by after 4 s.
    void PushGuildWarPointDestroyed(float fX, float fY, float fStandbySeconds);
    // Kind 6, now: the point's new owner effect for 10 s.
    void PushGuildWarPointOwnerChange(float fX, float fY);
    // Kind 7, after 0.02 s: the looting system learns of the death.
    void PushLootDeath(int32_t iObjectID);

private:
    CAppDelayedActionList() = default;

    struct Pool
    {
        std::vector<CAppDelayedAction*> m_kActions;
        int32_t m_iCursor = -1;
    };
    void CreatePool(int32_t iKind, int32_t iCount, CAppDelayedAction* pkFirst);
    static CAppDelayedAction* Take(Pool& kPool);
    void PushCountdown(const char* pcFile, float fX, float fY, float fScale, float fSeconds, float fDelay);

    // In insertion order.
    std::vector<CAppDelayedAction*> m_kPending;
    // The actions ended in the current pass; grows as needed.
    std::vector<CAppDelayedAction*> m_kRemove;
    std::map<int32_t, Pool> m_kPools;
    bool m_bInitialised = false;
};
