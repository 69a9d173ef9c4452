// CAppBattleServices: what the duel and team battle family (25) asks of the request notices: a challenge becomes
// a request notice. Answered by the client's link for this topic; tests install recording fakes. No services
// installed: a challenge is not taken (false). Main thread only.
#pragma once

#include <cstdint>

// A duel or team battle challenge as a request notice (kind 4): the challenger's values as received (two for a
// duel, three for a team battle), the notice's lifetime in seconds and the rate as a percentage.
struct CAppBattleNotice
{
    bool m_bTeam = false;
    std::uint32_t m_auiValues[3] = {};
    float m_fLifeSeconds = 0.0f;
    float m_fRate = 0.0f;
};

class CAppBattleServices
{
public:
    virtual ~CAppBattleServices() = default;

    static CAppBattleServices* Get();
    static void Set(CAppBattleServices* pkServices);

    virtual void AddRequestNotice(const CAppBattleNotice& kNotice) = 0;
};
