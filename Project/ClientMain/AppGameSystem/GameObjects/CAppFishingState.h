// CAppFishingState: a player character's fishing: on, the actor is in action state 16 (fishing), off it is back
// at 0. It keeps where the line goes in (the fishing point, worked out on first use as the point 1500 units ahead
// of the actor at the water's height) and the catch value the fishing system and the animation callbacks share.
// The rod, line and float come with the fishing system. Owned by its user actor. Main thread.
#pragma once

#include <cstdint>

#include "NiVector3.h"

class CAppCallbackActor;

class CAppFishingState
{
public:
    static constexpr float UNKNOWN = 3.4028235e38f;
    static constexpr float REACH = 1500.0f;

    explicit CAppFishingState(CAppCallbackActor* pkOwner) : m_pkOwner(pkOwner) {}

    void SetFishing(bool bOn);
    bool IsFishing() const { return m_bFishing; }

    void SetPoint(float fX, float fY, float fZ) { m_kPoint = NiVector3(fX, fY, fZ); }
    // The stored point; while it is still unknown it is worked out from the actor's position and facing first
    // (the water's height there, the position's own height without water). Unknown without an actor node.
    const NiVector3& GetPoint();
    void SetCatch(int32_t iCatch) { m_iCatch = iCatch; }
    int32_t GetCatch() const { return m_iCatch; }

private:
    CAppCallbackActor* m_pkOwner;
    bool m_bFishing = false;
    NiVector3 m_kPoint = NiVector3(UNKNOWN, UNKNOWN, UNKNOWN);
    int32_t m_iCatch = 0;
};
