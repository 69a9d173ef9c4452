// CmdKeyboardMoveActor: one keyboard step of an actor on land, shown on the client at once: the actor walks from
// the start to the destination at the speed with its land agent's direction code set; direction 14 (standing)
// or a step that goes nowhere stops it where it stands. Filled and executed directly (never queued) by the input
// controller for the local avatar. A missing actor makes it do nothing. Main thread.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "NiVector3.h"

class CmdKeyboardMoveActor : public CAppCommandBase
{
    AppDeclareCommand(CmdKeyboardMoveActor, CAppCommandBase)

        public
        : void SetFields(std::uint32_t uiActorID, const NiVector3& kFrom, const NiVector3& kTo, float fAgentHeading,
                         std::int32_t iDirection, float fSpeed, bool bRunning, bool bSliding);
    // 1 when the actor was found, else 0.
    std::int32_t Execute() override;

    std::uint32_t GetActorID() const { return m_uiActorID; }
    const NiVector3& GetFrom() const { return m_kFrom; }
    const NiVector3& GetTo() const { return m_kTo; }
    std::int32_t GetDirection() const { return m_iDirection; }
    float GetSpeed() const { return m_fSpeed; }
    bool IsRunning() const { return m_bRunning; }
    bool IsSliding() const { return m_bSliding; }

private:
    std::uint32_t m_uiActorID = 0;
    NiVector3 m_kFrom{0.0f, 0.0f, 0.0f};
    NiVector3 m_kTo{0.0f, 0.0f, 0.0f};
    float m_fAgentHeading = 0.0f;
    std::int32_t m_iDirection = 14;
    float m_fSpeed = 0.0f;
    bool m_bRunning = false;
    bool m_bSliding = false;
};
