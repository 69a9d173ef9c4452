// CAppBattleApplyNotice: another player's single battle application as a request notice of kind 4. Showing it
// asks "SINGLE_BATTLEAPPLY_MSG23" (no stake) or "SINGLE_BATTLEAPPLY_MSG2" (with the stake) in a box that counts
// down 20 seconds and refuses on its end; the answer command is "CID_PVPANSWER". A requester the world no longer
// holds cannot be shown: the application is refused (code 0). Dropping one with code 0 sends the refusal
// (25, 13); an expired waiting one is dropped silently. Main thread only.
#pragma once

#include "CAppNotice.h"

class CAppBattleApplyNotice : public CAppNotice
{
public:
    static constexpr float ANSWER_SECONDS = 20.0f;

    CAppBattleApplyNotice(std::uint32_t uiValueA, std::uint32_t uiObjectID, float fStakePercent, float fTimeOut);

    bool Show() override;
    void Cancel(std::uint32_t uiCode) override;
    bool Matches(const CAppNotice&) const override { return true; }

    std::uint32_t GetValueA() const { return m_uiValueA; }
    std::uint32_t GetObjectID() const { return m_uiObjectID; }
    float GetStakePercent() const { return m_fStakePercent; }

private:
    std::uint32_t m_uiValueA;
    std::uint32_t m_uiObjectID;
    float m_fStakePercent;
};
