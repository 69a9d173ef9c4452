// CAppBattleServices: what the duel and team battle family (25) asks of the request notices and of the battle
// system its commands drive: a challenge becomes a request notice, and each battle command (CmdBattleInform)
// carries its values to the battle system when it runs. Answered by the client's link for this topic; tests
// install recording fakes. No services installed: a challenge is not taken (false) and a command runs without
// effect. Main thread only.
#pragma once

#include <cstdint>

class CmdBattleInform;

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
    // A battle command runs: the battle system takes its values.
    virtual void OnBattleInform(const CmdBattleInform& kCommand) = 0;
};
