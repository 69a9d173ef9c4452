// CAppFishingState: a player character's fishing: on, the actor is in action state 16 (fishing), off it is back
// at 0. The rod, line and float come with the fishing system. Owned by its user actor. Main thread.
#pragma once

class CAppCallbackActor;

class CAppFishingState
{
public:
    explicit CAppFishingState(CAppCallbackActor* pkOwner) : m_pkOwner(pkOwner) {}

    void SetFishing(bool bOn);
    bool IsFishing() const { return m_bFishing; }

private:
    CAppCallbackActor* m_pkOwner;
    bool m_bFishing = false;
};
