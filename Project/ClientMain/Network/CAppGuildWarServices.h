// CAppGuildWarServices: what the guild-war family (80) asks of the guild-war system, which keeps the war's state,
// its windows and the territory data. Each operation takes a payload the handler has checked: it holds at least
// the bytes of its record (the size named with the operation) and its counts lie within the record's capacity.
// Every operation is answered by the client's link for this topic; tests install recording fakes. No services
// installed: the handlers that pass to them take no message (false). Main thread only.
#pragma once

#include <cstdint>

class CAppGuildWarServices
{
public:
    virtual ~CAppGuildWarServices() = default;

    static CAppGuildWarServices* Get();
    static void Set(CAppGuildWarServices* pkServices);

    // The handler of each answer passes its payload and returns what the operation returns.
    virtual bool OnReservationResult(const char* pMsg, std::uint32_t uiLength) = 0;           // 12 bytes
    virtual bool OnReservationCancelResult(const char* pMsg, std::uint32_t uiLength) = 0;     // 4
    virtual bool OnInstanceServerReservateInfo(const char* pMsg, std::uint32_t uiLength) = 0; // 72
    virtual bool OnTerritoryInfo(const char* pMsg, std::uint32_t uiLength) = 0;               // 64
    virtual bool OnWarPhaseSync(const char* pMsg, std::uint32_t uiLength) = 0;                // 20
    virtual bool OnWarPhase(const char* pMsg, std::uint32_t uiLength) = 0;                    // 16
    virtual bool OnWarEntrance(const char* pMsg, std::uint32_t uiLength) = 0;                 // 48
    virtual bool OnRebirth(const char* pMsg, std::uint32_t uiLength) = 0;                     // 16
    virtual bool OnResurrect(const char* pMsg, std::uint32_t uiLength) = 0;                   // 12
    virtual bool OnPointEffect(const char* pMsg, std::uint32_t uiLength) = 0;                 // 8
    virtual bool PrintMessage_ObtainScoreBy(const char* pMsg, std::uint32_t uiLength) = 0;    // 40
    virtual bool CallChangePointOwnerShip(const char* pMsg, std::uint32_t uiLength) = 0;      // 32
    virtual bool CallDie(const char* pMsg, std::uint32_t uiLength) = 0;                       // 84
    virtual bool OnWarGuilds(const char* pMsg, std::uint32_t uiLength) = 0;                   // 88
    // 1636 bytes; both sides' member counts at most 24.
    virtual bool OnWarResult(const char* pMsg, std::uint32_t uiLength) = 0;
    // 568 bytes; the count at most 10.
    virtual bool OnTerritoryList(const char* pMsg, std::uint32_t uiLength) = 0;
    virtual bool OnTaxRateChanged(const char* pMsg, std::uint32_t uiLength) = 0;   // 12
    virtual bool OnTaxInfo(const char* pMsg, std::uint32_t uiLength) = 0;          // 64
    virtual bool OnTaxDrawout(const char* pMsg, std::uint32_t uiLength) = 0;       // 12
    virtual bool OnTaxRates(const char* pMsg, std::uint32_t uiLength) = 0;         // 16
    virtual bool OnReservationState(const char* pMsg, std::uint32_t uiLength) = 0; // 8
    virtual bool OnHomeServer(const char* pMsg, std::uint32_t uiLength) = 0;       // 20

    // The player is sent home from the war field.
    virtual void WarpHome() = 0;
    // The reservation-info button hides, the war times and reservation values clear, no territory is selected.
    virtual void OnBattleServerDead() = 0;
    // The area-name message leaves the screen (the server choice was answered).
    virtual void ClearAreaName() = 0;
};
