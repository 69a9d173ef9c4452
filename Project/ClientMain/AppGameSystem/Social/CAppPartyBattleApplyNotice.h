// CAppPartyBattleApplyNotice: another party's battle application as a request notice of kind 4: as the single
// application with "PARTY_BATTLEAPPLY_MSG4" / "PARTY_BATTLEAPPLY_MSG12", the answer command
// "CID_PARTYPVPANSWER" and the refusal (25, 53) carrying battle value C. Main thread only.
#pragma once

#include "CAppNotice.h"

class CAppPartyBattleApplyNotice : public CAppNotice
{
public:
    static constexpr float ANSWER_SECONDS = 20.0f;

    CAppPartyBattleApplyNotice(std::uint32_t uiValueA, std::uint32_t uiObjectID, std::uint32_t uiValueC,
                               float fStakePercent, float fTimeOut);

    bool Show() override;
    void Cancel(std::uint32_t uiCode) override;
    bool Matches(const CAppNotice&) const override { return true; }

    std::uint32_t GetObjectID() const { return m_uiObjectID; }
    std::uint32_t GetValueC() const { return m_uiValueC; }
    float GetStakePercent() const { return m_fStakePercent; }

private:
    std::uint32_t m_uiValueA;
    std::uint32_t m_uiObjectID;
    std::uint32_t m_uiValueC;
    float m_fStakePercent;
};
