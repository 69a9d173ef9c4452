// CAppTutorialSystem: the tutorial system singleton: game events that trigger tutorials reach it here.
//
// Main thread only; no locking.
#pragma once

#include <cstdint>
#include <vector>

#include "AppSingletonBase.h"

class CAppTutorialSystem : public AppSingletonBase<CAppTutorialSystem>
{
public:
    // Battle events.
    enum
    {
        BATTLE_EVENT_DIE = 2,
        BATTLE_EVENT_RESURRECTION = 3
    };

    // The system, created on first use.
    static CAppTutorialSystem* GetInstance();

    CAppTutorialSystem();
    ~CAppTutorialSystem() override;

    // Activates the tutorials a battle event triggers.
    void OnBattleEvent(int32_t iSubEvent);

    // A quest event (0 a quest ended, 1-4 tutorial quests accepted, 5-7 tutorial quests rewarded); the tutorials
    // it triggers come with the tutorial system, until then the events are kept in order.
    void OnQuestEvent(int32_t iEvent) { m_kQuestEvents.push_back(iEvent); }
    const std::vector<int32_t>& GetQuestEvents() const { return m_kQuestEvents; }

    // The server reports the tutorial's position reached.
    void SetPositionReached() { m_bPositionReached = true; }
    bool IsPositionReached() const { return m_bPositionReached; }

    // The character left the world: no battle events, the position not reached.
    void Reset()
    {
        m_kBattleEvents.clear();
        m_kQuestEvents.clear();
        m_bPositionReached = false;
    }

    // The battle events received so far, oldest first.
    const std::vector<int32_t>& GetBattleEvents() const { return m_kBattleEvents; }

private:
    std::vector<int32_t> m_kBattleEvents;
    std::vector<int32_t> m_kQuestEvents;
    bool m_bPositionReached = false;
};
