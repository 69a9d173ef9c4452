// CAppActMsgProtocolManager: family 6, what characters and ships do to each other. Combat requests carry the
// manager's action sequence number (each takes the counter plus one); a skill request for a known skill that
// is not usable is refused with "ERR_WRONGSKILL". Results of acts become object commands built from the command
// registry with a copy of their record: the own character's run at once, the others' are posted to the loader
// threads' low lane. A payload shorter than its record fails. Main thread only.
#pragma once

#include <cstdint>
#include <span>

#include "CAppMsgProtocolManager.h"

class CAppActMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 6;
    static constexpr std::uint32_t ACT_SUCCESS_SIZE = 624;
    // The longest ship fire request: 255 entries of 8 bytes after its 9-byte head.
    static constexpr std::uint32_t SHIP_FIRE_MAX_SIZE = 8 * 255 + 9;

    CAppActMsgProtocolManager();

    // The installed manager of the network manager, or null.
    static CAppActMsgProtocolManager* Get();

    std::uint32_t GetSequence() const { return m_uiSequence; }

    bool SendResurrect(std::uint8_t ucMode, std::uint32_t uiValue);
    // (6, 4): a, seq, skill id (0-255), the target's second id and id, b, c, d.
    bool SendSkillToTarget(std::uint32_t uiA, std::uint32_t uiSkill, std::uint32_t uiTargetSecond,
                           std::uint32_t uiTarget, std::uint32_t uiB, std::uint32_t uiC, std::uint32_t uiD);
    bool SendCastCancel();
    // (6, 10) and (6, 11): the target list is at most 255 bytes.
    bool SendSkillToTargets(std::uint32_t uiA, std::uint8_t ucSkill, const std::uint32_t (&auiValues)[5],
                            std::span<const std::uint8_t> kTargets);
    bool SendSkillToArea(std::uint32_t uiA, std::uint8_t ucSkill, const std::uint32_t (&auiValues)[3],
                         std::span<const std::uint8_t> kTargets);
    // (6, 12) and (6, 14).
    bool SendActToTargets(std::uint32_t uiA, std::uint8_t ucB, const std::uint32_t (&auiValues)[5],
                          std::span<const std::uint8_t> kTargets);
    bool SendAct(std::uint32_t uiA, std::uint8_t ucB, std::uint32_t uiC, std::uint32_t uiD);

    // Ship weapon requests (15-21); each first tells the tutorial its event 7 and carries the next seq.
    // (6, 15): the caller's record of 8n + 9 bytes (n the byte at 8, at most 255); its first word becomes the seq.
    bool SendShipFire(std::span<const std::uint8_t> kRecord);
    bool SendShipWeaponTarget(std::uint32_t uiA, const std::uint8_t (&aucRecord)[12]);
    bool SendShipWeapon(const std::uint8_t (&aucRecord)[12]);
    bool SendShipWeaponPosition(const float (&afPosition)[3]);
    bool SendShipWeaponEx(const std::uint8_t (&aucRecord)[12]);
    // The bonus-skill quiz: an answer of at most 255 bytes, the start and the end.
    bool SendBonusAnswer(std::uint8_t ucA, std::span<const std::uint8_t> kAnswer);
    bool SendBonusStart();
    bool SendBonusEnd();
    bool SendTutorialAct(std::uint8_t ucA, std::uint32_t uiB, std::uint32_t uiC);
    // The pet system: summon (100), unsummon (102), the two orders (105, 106) carry one unused byte; the act
    // (104), skill (107) and value (110) one word.
    bool SendPetSummon();
    bool SendPetUnsummon();
    bool SendPetOrderA();
    bool SendPetOrderB();
    bool SendPetAct(std::uint32_t uiValue);
    bool SendPetSkill(std::uint32_t uiValue);
    // A skill that ended: subtype 46 for the player's own skill, 124 for its pet's, with the skill's 16-bit id.
    bool SendSkillEnd(bool bPet, std::uint16_t usSkillID);
    bool SendPetValue(std::uint32_t uiValue);
    // The skill window: a skill learnt (120) and a skill's level (121).
    bool SendSkillLearn(std::uint8_t ucB, std::uint32_t uiA);
    bool SendSkillLevel(std::uint8_t ucD, std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC);
    // (6, 135): the daily attendance check, one byte: the request flag.
    bool SendAttendanceCheck(std::uint8_t ucFlag);

    static bool RecvActResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCastingResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCastingCancel(const char* pMsg, std::uint32_t uiLength);
    static bool RecvActSuccess(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemSuccess(const char* pMsg, std::uint32_t uiLength);
    static bool RecvActMiss(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCastingTimeChange(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDie(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPushAfterDamage(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDashAttack(const char* pMsg, std::uint32_t uiLength);
    // 13, 24, 25: a ship; 17, 19, 22, 31 (special weapon launches) and 26-30 (their results): a user's ship,
    // whose weapon takes the payload; false when missing or of another class.
    // A ship's attack (13), hit (24) and broadside (25) records go to the ship; an own attack or broadside
    // clears the target panel's pending flag.
    static bool RecvShipAct(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipActB(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipActC(const char* pMsg, std::uint32_t uiLength);
    static bool ShipActTo(std::uint8_t ucSubtype, const char* pMsg, std::uint32_t uiLength);
    static bool RecvUserShipAct(const char* pMsg, std::uint32_t uiLength);
    static bool RecvUserShipResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvActError(const char* pMsg, std::uint32_t uiLength);
    static bool RecvAttendance(const char* pMsg, std::uint32_t uiLength);
    static bool RecvIgnored(const char* pMsg, std::uint32_t uiLength);
    static bool RecvActStop(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCoolTime(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMineAct(const char* pMsg, std::uint32_t uiLength);
    static bool RecvExploMine(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSkillAdd(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSkillUpdate(const char* pMsg, std::uint32_t uiLength);
    static bool RecvStun(const char* pMsg, std::uint32_t uiLength);
    static bool RecvBonusGameStartResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvBonusSkill(const char* pMsg, std::uint32_t uiLength);
    static bool RecvBonusGameStart(const char* pMsg, std::uint32_t uiLength);
    // 101, 103, 109 and 113: the pet system takes the whole payload.
    template <std::int32_t SUBTYPE> static bool RecvPetMessage(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPetSkillAdd(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPetSkillList(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPetSkillUpdate(const char* pMsg, std::uint32_t uiLength);

    // The command names the result handlers build.
    static constexpr const char* CASTING_RESULT = "CID_CASTINGRESULT";
    static constexpr const char* CASTING_CANCEL = "CID_ACTCASTINGCANCEL";
    static constexpr const char* ACT_SUCCESS = "CID_ACTSUCCESS";
    static constexpr const char* ITEM_SUCCESS = "CID_ITEMSUCCESS";
    static constexpr const char* ACT_MISS = "CID_ACTMISS";
    static constexpr const char* CASTING_TIME = "CID_ACTCASTINGTIMECHANGE";
    static constexpr const char* DIE = "CID_DIE";
    static constexpr const char* PUSH_AFTER_DAMAGE = "CID_PUSHPOSAFTERDAMAGE";
    static constexpr const char* DASH_ATTACK = "CID_DASHATTACKALTER";
    static constexpr const char* EXPLO_MINE = "CID_EXPLOMINE";
    static constexpr const char* STUN = "CID_STUN";
    static constexpr const char* BONUS_GAME_START_RESULT = "CID_BONUSGAMESTARTRESULT";
    static constexpr const char* SUCCESS_BONUS_SKILL = "CID_SUCCESSBONUSSKILL";
    static constexpr const char* BONUS_GAME_START = "CID_BONUSGAMESTART";

private:
    // The skill window's check before 4, 10 and 11: false (message shown) for a known, unusable skill.
    static bool CheckSkill(std::uint32_t uiSkill);
    std::uint32_t NextSequence() { return ++m_uiSequence; }
    // A request whose one byte is 0 (or unused by the server).
    bool SendZeroByte(std::uint8_t ucSubtype);
    // A ship weapon request: the tutorial's event 7, then the record with the next seq in its first word.
    bool SendShipRequest(std::uint8_t ucSubtype, std::span<const std::uint8_t> kRecord);

    static const CAppMsgHandlerEntry ms_akHandlers[];
    std::uint32_t m_uiSequence = 0;
};
