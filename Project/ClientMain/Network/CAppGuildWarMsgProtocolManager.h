// CAppGuildWarMsgProtocolManager: family 80, the guild war: reserving a war over one of the four territories, the
// move of the connection to the guild-war instance server and back, the battle's course, its result and the
// territories' taxes. The answers of the server move write the request-status and value slots (SetSharedState,
// SetSharedValue) that the guild-war system's per-frame update polls: status 0 the instance server's address
// (values 3, 4, 5: address, port, one further byte), status 1 the leave agreement, status 3 the server choice; 3
// while an answer is awaited, 0 for success. Every other answer is checked against its record's size and
// capacity and passed to the guild-war system (CAppGuildWarServices). Main thread only.
#pragma once

#include <cstdint>
#include <span>

#include "CAppMsgProtocolManager.h"

class CAppGuildWarMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 80;
    // Territories are numbered 0 to TERRITORY_CNT - 1; TERRITORY_CNT stands for no territory.
    static constexpr std::uint32_t TERRITORY_CNT = 4;
    static constexpr std::uint32_t MAX_WAR_MEMBERS = 24;
    static constexpr std::uint32_t RESERVATION_SIZE = 108;
    static constexpr std::uint32_t WAR_RESULT_SIZE = 1636;
    static constexpr std::uint32_t TERRITORY_LIST_SIZE = 568;
    static constexpr std::uint32_t TERRITORY_LIST_MAX = 10;

    CAppGuildWarMsgProtocolManager();

    static CAppGuildWarMsgProtocolManager* Get();
    // Whether the current stage is the port-war stage (the guild-war field).
    static bool IsPortWarStage();

    // (80, 1): the reservation record; at most 24 of the member ids are sent.
    bool SendGuildWarReservation(std::uint32_t uiTerritory, std::span<const std::uint32_t> kMembers,
                                 std::uint32_t uiGuildID);
    // (80, 3) {u32 territory, u32 guild id}.
    bool SendGuildWarCancel(std::uint32_t uiTerritory, std::uint32_t uiGuildID);
    // (80, 5): request-status slot 0 becomes 3 after the send call returns.
    bool SendRequestWarServer();
    // (80, 7): request-status slot 1 becomes 3 before sending.
    bool SendMoveServerReady();
    // (80, 13) {u32 territory}.
    bool SendRequestTerritoryInfo(std::uint32_t uiTerritory);
    // (80, 15): one byte 0.
    bool SendRequestWarState();
    // (80, 20): four values of the caller.
    bool SendGuildWarValues(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC, std::uint32_t uiD);
    // (80, 50) {u32 territory, u32 1, u32 10}.
    bool SendRequestTerritoryList(std::uint32_t uiTerritory);
    // (80, 52) {u32 territory, u32 rate}.
    bool SendChangeTaxRate(std::uint32_t uiTerritory, std::uint32_t uiRate);
    // (80, 54): the territory's tax information.
    bool SendRequestTaxInfo(std::uint32_t uiTerritory);
    // (80, 56) {u32 territory, u32 collected money}.
    bool SendDrawoutTax(std::uint32_t uiTerritory, std::uint32_t uiAmount);
    // (80, 58) and (80, 62), one byte each.
    bool SendRequestTaxRates();
    bool SendRequestReservationState();
    // (80, 60) {u32 server index, u32 flag}: request-status slot 3 becomes 3 before sending.
    bool SendSelectServer(std::uint16_t usServerIndex, std::uint8_t ucFlag);

    static bool RecvWarServerAddress(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMoveServerReady(const char* pMsg, std::uint32_t uiLength);
    static bool RecvJoinGuildWarByForce(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSelectServerResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildWarNotice(const char* pMsg, std::uint32_t uiLength);
    // The answers passed to the guild-war system, each checked against its record.
    static bool RecvGuildWarReservationResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildWarCancelResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvInstanceServerReservateInfo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTerritoryInfo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarPhaseSync(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarPhase(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarEntrance(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarRebirth(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarResurrect(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarPointEffect(const char* pMsg, std::uint32_t uiLength);
    static bool RecvObtainScore(const char* pMsg, std::uint32_t uiLength);
    static bool RecvChangePointOwnerShip(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuildWarDie(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarGuilds(const char* pMsg, std::uint32_t uiLength);
    // False for a side claiming more than 24 members.
    static bool RecvWarResult(const char* pMsg, std::uint32_t uiLength);
    // False for a count above ten.
    static bool RecvTerritoryList(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTaxRateChangeResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTaxInfo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTaxDrawoutResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTaxRates(const char* pMsg, std::uint32_t uiLength);
    static bool RecvReservationState(const char* pMsg, std::uint32_t uiLength);
    static bool RecvHomeServer(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
