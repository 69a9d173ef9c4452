// CAppNotice: a request of another player to the local player (a party invitation, a trade request, a battle
// application) waiting to be answered. Each kind knows how to show its question, how to tell the requester it
// was dropped, which waiting notices an answer also settles, and when it runs out of time. Notices are owned by
// their queue (CAppNoticeQueue). Main thread only.
#pragma once

#include <cstdint>

class CAppNotice
{
public:
    enum NoticeKind : std::int32_t
    {
        eParty = 0,
        eTrade = 1,
        eQuest = 2,
        eMail = 3,
        eBattle = 4,
        eKindCount = 5
    };

    CAppNotice(std::int32_t iKind, float fTimeOut) : m_iKind(iKind), m_fTimeOut(fTimeOut) {}
    virtual ~CAppNotice() = default;

    // Opens the notice's question. False when it cannot be shown (its requester is gone): the queue then drops
    // it as refused and opens the next one.
    virtual bool Show() = 0;
    // The notice is dropped without the player's answer; tells the requester with a reason code where the kind
    // does (2 another request of the kind was accepted, 1 it timed out, 0 refused).
    virtual void Cancel(std::uint32_t uiCode) = 0;
    // Whether this waiting notice is settled by an answer to the given one.
    virtual bool Matches(const CAppNotice& kOther) const = 0;
    // Counts the time-out; true once when it runs out (the time-out is then 0). No time-out (0): never.
    virtual bool Update(float fTime, float fDelta);

    std::int32_t GetKind() const { return m_iKind; }
    float GetTimeOut() const { return m_fTimeOut; }
    float GetElapsed() const { return m_fElapsed; }
    // Seconds left until the time-out; 0 without one.
    float GetRemaining() const { return m_fTimeOut > m_fElapsed ? m_fTimeOut - m_fElapsed : 0.0f; }

protected:
    std::int32_t m_iKind;
    float m_fTimeOut;
    float m_fElapsed = 0.0f;
};
