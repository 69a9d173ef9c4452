// CAppPartyInviteNotice: a party invitation (request kind 0) or a request to make a party (any other kind) as a
// request notice of kind 0. Showing it opens the party's request dialog; an accepted request of the kind drops
// the waiting ones with code 2 and an expired waiting one answers with code 1. Main thread only.
#pragma once

#include <string>

#include "CAppNotice.h"

class CAppPartyInviteNotice : public CAppNotice
{
public:
    struct Request
    {
        std::int32_t m_iFirstID = 0;
        std::int32_t m_iSecondID = 0;
        std::string m_kName;
        std::int32_t m_iClass = 0;
        std::int32_t m_iFace = 0;
        std::int32_t m_iLandLevel = 0;
        std::int32_t m_iSeaLevel = 0;
        std::uint8_t m_ucJoin = 0;
        std::uint8_t m_ucRequestKind = 0;
    };

    CAppPartyInviteNotice(const Request& kRequest, float fTimeOut);

    bool Show() override;
    void Cancel(std::uint32_t uiCode) override;
    bool Matches(const CAppNotice&) const override { return true; }
    bool Update(float fTime, float fDelta) override;

    const Request& GetRequest() const { return m_kRequest; }
    bool IsMakeRequest() const { return m_kRequest.m_ucRequestKind != 0; }

private:
    Request m_kRequest;
};
