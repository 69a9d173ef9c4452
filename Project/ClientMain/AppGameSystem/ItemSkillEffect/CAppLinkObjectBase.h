// CAppLinkObjectBase: the root of the links, small objects that stand for another game object elsewhere (above
// all in a quick slot): they forward name, icon and tests to it, mirror its usable flag and timers and are told
// when it changes. CAppLinkTimers is the timer copy that skill and normal-action links keep.
//
// A link never outlives the object it stands for; its destructor unregisters it. Main thread only.
#pragma once

#include <cstdint>

#include "CAppGameObjectBase.h"

// Three (total, elapsed) pairs and a flag. The first two count down and clear when they end; the third repeats.
struct CAppLinkTimers
{
    float m_afTotal[3] = {0.0f, 0.0f, 0.0f};
    float m_afElapsed[3] = {0.0f, 0.0f, 0.0f};
    uint8_t m_ucFlag = 0;

    void Set(int32_t iPair, float fTotal, float fElapsed)
    {
        m_afTotal[iPair] = fTotal;
        m_afElapsed[iPair] = fElapsed;
    }
    void Get(int32_t iPair, float& fTotal, float& fElapsed) const
    {
        fTotal = m_afTotal[iPair];
        fElapsed = m_afElapsed[iPair];
    }
    void Tick(float fDelta);
};

class CAppLinkObjectBase : public CAppGameObjectBase
{
    NiDeclareTypeRecord(CAppLinkObjectBase, CAppGameObjectBase)
public:
    // The linked object changed: (0, new total, 0) from the quick-slot bar for consumables.
    virtual void OnLinkedObjectChanged(int32_t iA, int32_t iB, int32_t iC) = 0;
};
