// CAppTradeRequestNotice: another player's trade request as a request notice of kind 1. Showing it opens the
// question box "TRADEREQUEST" that counts down the time left and refuses on its end, and tells the trade system
// the requester (state 2); with the "TRADEREFUSE" option on the request is refused at once. A waiting request
// dropped by an accepted one answers code 2 (10, 103); one that times out answers code 1. Main thread only.
#pragma once

#include <string>

#include "CAppNotice.h"

class CAppTradeRequestNotice : public CAppNotice
{
public:
    CAppTradeRequestNotice(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const std::string& kName,
                           float fTimeOut);

    bool Show() override;
    void Cancel(std::uint32_t uiCode) override;
    bool Matches(const CAppNotice&) const override { return true; }
    bool Update(float fTime, float fDelta) override;

    std::uint32_t GetSecondID() const { return m_uiSecondID; }
    std::uint32_t GetObjectID() const { return m_uiObjectID; }
    const std::string& GetName() const { return m_kName; }

private:
    std::uint32_t m_uiSecondID;
    std::uint32_t m_uiObjectID;
    std::string m_kName;
};
