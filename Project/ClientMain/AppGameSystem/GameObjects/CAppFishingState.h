// CAppFishingState: a player character's fishing: a non-zero state (1 cast, 3 pull, 4 caught, 5 failed) puts the
// actor into action state 16 (fishing) with the state as the state's message, 0 takes it back to 0. It keeps where the
// line goes in (the fishing point, worked out on first use as the point 1500 units ahead of the actor at the water's
// height) and the catch value the fishing system and the animation callbacks share. The rod, line and float come with
// the fishing system. Owned by its user actor. Main thread.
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

    void SetFishing(int32_t iState);
    bool IsFishing() const { return m_iFishing != 0; }
    int32_t GetFishing() const { return m_iFishing; }

    void SetPoint(float fX, float fY, float fZ) { m_kPoint = NiVector3(fX, fY, fZ); }
    // The stored point; while it is still unknown it is worked out from the actor's position and facing first
    // (the water's height there, the position's own height without water). Unknown without an actor node.
    const NiVector3& GetPoint();
    void SetCatch(int32_t iCatch) { m_iCatch = iCatch; }
    int32_t GetCatch() const { return m_iCatch; }

private:
    CAppCallbackActor* m_pkOwner;
    int32_t m_iFishing = 0;
    NiVector3 m_kPoint = NiVector3(UNKNOWN, UNKNOWN, UNKNOWN);
    int32_t m_iCatch = 0;
};
