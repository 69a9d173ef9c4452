// CAppKnockBack: slides an actor away when a hit pushes it: from where it stands to a target point at a speed,
// through its movement agent. Push refuses a slide the navigation mesh cannot take in one straight leg no longer
// than MAX_SLIDE; PushDirect slides without asking. Held by value in each actor; the owner and source are not
// owned (the source by id). Main thread, or a loader thread under the global lock.
#pragma once

#include <cstdint>

#include "NiVector3.h"

class CAppActorBase;

class CAppKnockBack
{
public:
    static constexpr float MAX_SLIDE = 2000.0f;

    void Bind(CAppActorBase* pkOwner);
    // True when the slide started.
    bool Push(const NiVector3& kTarget, float fSpeed, uint32_t uiSourceID, bool bStagger, int32_t iKind);
    bool PushDirect(const NiVector3& kTarget, float fSpeed, uint32_t uiSourceID, bool bStagger, int32_t iKind);
    // While sliding: a living owner turns toward the source; the first update of a kind-1 push moves a source
    // standing within the owner's radius out of the way; the slide lasts until the agent stops or the node reaches
    // the target; then idle, and with the stagger flag a living callback-actor owner is forced into its hit
    // reaction.
    void Update(float fTime, float fDelta);

    float GetSpeed() const { return m_fSpeed; }
    const NiVector3& GetTarget() const { return m_kTarget; }
    bool IsMoving() const { return m_ucMoving != 0; }

private:
    // The source walks (or is put) beside the owner, stopping at a wall; a source being pushed itself is pushed
    // again toward its target by the owner.
    void PushSourceAside(CAppActorBase& kSource);
    bool Start(const NiVector3& kTarget, float fSpeed, uint32_t uiSourceID, bool bStagger, int32_t iKind,
               bool bPathTest);

    NiVector3 m_kStart{0.0f, 0.0f, 0.0f};
    NiVector3 m_kTarget{0.0f, 0.0f, 0.0f};
    CAppActorBase* m_pkOwner = nullptr;
    uint32_t m_uiSourceID = 0;
    float m_fSpeed = 0.0f;
    int32_t m_iKind = 0;
    uint8_t m_ucStagger = 0;
    uint8_t m_ucMoving = 0;
    uint8_t m_ucPushOthers = 0;
};
