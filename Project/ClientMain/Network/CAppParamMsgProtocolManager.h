// CAppParamMsgProtocolManager: family 8, the numbers of characters, pets and ships: hit points and their maxima,
// experience and level-ups, stat blocks, status points, buffs and resistances, stat modifiers, skill learning,
// class initialisation, the target selection and the job change. What the messages change reaches the game
// systems through CAppItemNetServices; object HP and maxima are set on the registered objects directly.
// Handlers return false for a short message, a count past the payload, a missing object of subtypes 11 and 30,
// and always for the job change answer (81). The pet system's messages (13, 21, 23-27, 52, 53) and the skill
// window's (37, 38, 40, 42, 43, 72, 73) go to their systems whole once their sizes and counts are checked.
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppParamMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 8;
    static constexpr std::int32_t STAT_MOD_COUNT = 174;
    static constexpr std::uint32_t ALL_STATS = 55;
    static constexpr std::uint32_t PET_ALL_STATS = 58;
    static constexpr std::uint32_t SHIP_ALL_STATS = 37;

    CAppParamMsgProtocolManager();

    // The family's manager of the running network manager, or null.
    static CAppParamMsgProtocolManager* Get();

    bool SendStatIncrease(std::uint8_t ucStat, std::uint32_t uiValue);
    bool SendClassInit(std::uint8_t ucValue);
    bool SendSkillReset(std::uint8_t ucValue);
    bool SendSkillBookLearn(std::uint16_t usA, std::uint16_t usB, std::uint8_t ucC);
    // u8 a, u8 c, u16 b.
    bool SendSkillLearnRequest(std::uint8_t ucA, std::uint16_t usB, std::uint8_t ucC);
    bool SendSkillBookLearnB(std::uint16_t usA, std::uint16_t usB, std::uint8_t ucC);
    bool SendParamCommand(std::uint8_t ucA, std::uint16_t usB);
    // u8 c, u32 b, u8 a.
    bool SendParam70(std::uint8_t ucA, std::uint32_t uiB, std::uint8_t ucC);
    bool SendJobChange(std::uint32_t uiClass);
    bool SendSelectTarget(std::uint32_t uiSecondID, std::uint32_t uiObjectID);
    bool SendReleaseTarget();
    bool SendParam162(std::uint16_t usValue);

    // The HP record's command and its size (new HP, object id, kind, source id, change).
    static constexpr const char* HP_COMMAND = "CID_HP";
    static constexpr std::uint32_t HP_RECORD_SIZE = 20;

    static bool RecvHP(const char* pMsg, std::uint32_t uiLength);
    static bool RecvHPChange(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipHP(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMaxHP(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMaxACT(const char* pMsg, std::uint32_t uiLength);
    static bool RecvExp(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPetActorValue(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLevelUp(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCharStats(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCharValue(const char* pMsg, std::uint32_t uiLength);
    static bool RecvStat(const char* pMsg, std::uint32_t uiLength);
    static bool RecvStatusPoints(const char* pMsg, std::uint32_t uiLength);
    static bool RecvAllStats(const char* pMsg, std::uint32_t uiLength);
    static bool RecvStatList(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipAllStats(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipStat(const char* pMsg, std::uint32_t uiLength);
    static bool RecvBuffTime(const char* pMsg, std::uint32_t uiLength);
    static bool RecvIgnored(const char* pMsg, std::uint32_t uiLength);
    static bool RecvJobChange(const char* pMsg, std::uint32_t uiLength);
    static bool RecvStatModAdd(const char* pMsg, std::uint32_t uiLength);
    static bool RecvStatModRemove(const char* pMsg, std::uint32_t uiLength);
    static bool RecvAddResp(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDelResp(const char* pMsg, std::uint32_t uiLength);
    static bool RecvAddRespList(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTargetInfo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTargetResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvAddBuf(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDelBuf(const char* pMsg, std::uint32_t uiLength);
    static bool RecvAddBufList(const char* pMsg, std::uint32_t uiLength);
    static bool RecvClassInitFail(const char* pMsg, std::uint32_t uiLength);
    static bool RecvObjectTitle(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSkillLearnFail(const char* pMsg, std::uint32_t uiLength);

private:
    // The two skill-book requests: u16 a, u16 b, u8 c.
    bool SendSkillBook(std::uint8_t ucSubtype, std::uint16_t usA, std::uint16_t usB, std::uint8_t ucC);

    static const CAppMsgHandlerEntry ms_akHandlers[];
};
