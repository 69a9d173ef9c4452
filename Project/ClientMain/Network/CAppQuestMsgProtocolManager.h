// CAppQuestMsgProtocolManager: family 13, quests: starting one at an NPC or from an item, NPC dialogs, giving up,
// rewards (at most 6 choices; more go out as none), works, completion, failure and end, the history, joint and
// party quests, guard NPCs, timers and the mini view's goals. The handlers reach the quest system through
// CAppQuestNetServices; without installed services a handler takes nothing (false). While the family is
// suspended (the guild-war change-over) every send reports success without sending and every handler takes its
// message without doing anything. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "CAppMsgProtocolManager.h"

class CAppQuestNetServices;

class CAppQuestMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 13;
    static constexpr std::uint32_t MAX_REWARD_CHOICES = 6;

    CAppQuestMsgProtocolManager();
    static CAppQuestMsgProtocolManager* Get();
    static void SetServices(CAppQuestNetServices* pkServices);
    static CAppQuestNetServices* GetServices();
    static void SetSuspended(bool bSuspended) { ms_bSuspended = bSuspended; }
    static bool IsSuspended() { return ms_bSuspended; }
    // The player who asked to share a quest (kept from 13, 142), -1 when none.
    static std::int64_t GetJointAsker() { return ms_llJointAsker; }

    // (13, 10): u32 NPC second id, u32 NPC object id, u16 quest.
    bool SendQuestByNPC(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint16_t usQuest);
    // (13, 12): u16 item serial, u16 item index, u16 quest.
    bool SendQuestByItem(std::uint16_t usSerial, std::uint16_t usItemIndex, std::uint16_t usQuest);
    // (13, 60): u8 server slot.
    bool SendQuestGiveup(std::uint8_t ucSlot);
    // (13, 70): u32 a, u32 b (the NPC's ids), u8 value.
    bool SendRequestNPCDialog(std::uint32_t uiA, std::uint32_t uiB, std::uint8_t ucValue);
    // (13, 130): u8 slot, u32 second id, u32 object id of the rewarding NPC, u8 count, the chosen indexes; more
    // than 6 choices go out as none.
    bool SendReward(std::uint8_t ucSlot, std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                    const std::vector<std::uint8_t>& kChoices);
    // (13, 135): u8 quest slot, u8 show flag.
    bool SendQuestMiniview(std::uint8_t ucSlot, std::uint8_t ucShow);
    // (13, 140): u8 value.
    bool SendJoint(std::uint8_t ucValue);
    // (13, 143): u8 answer, u32 the kept asker, u16 quest; the kept asker is then forgotten. False without one.
    bool SendJointAskReply(std::uint8_t ucAnswer, std::uint16_t usQuest);
    // (13, 150): u8 value.
    bool SendPartyQuest(std::uint8_t ucValue);

    static bool RecvIgnored(const char* pMsg, std::uint32_t uiLength);
    static bool RecvStartByNPCResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvStartByItemResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvAdd(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGiveupResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDialogWithNPCResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvRewardResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWorkCountInform(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWorkPassInform(const char* pMsg, std::uint32_t uiLength);
    static bool RecvQuestCompleteInform(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFailureInform(const char* pMsg, std::uint32_t uiLength);
    static bool RecvEndInform(const char* pMsg, std::uint32_t uiLength);
    static bool RecvAddHistory(const char* pMsg, std::uint32_t uiLength);
    static bool RecvQuestTimer(const char* pMsg, std::uint32_t uiLength);
    static bool RecvJointResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvJointAsk(const char* pMsg, std::uint32_t uiLength);
    static bool RecvJointQuestGiven(const char* pMsg, std::uint32_t uiLength);
    static bool RecvJointAnswer(const char* pMsg, std::uint32_t uiLength);
    static bool RecvQuestStates(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPartyQuestResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuardNPC(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuardNPCState(const char* pMsg, std::uint32_t uiLength);
    static bool RecvGuardNPCPathInform(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLimitTime(const char* pMsg, std::uint32_t uiLength);
    static bool RecvQuestItemInfo(const char* pMsg, std::uint32_t uiLength);

private:
    // The handler, or nothing (true) while the family is suspended.
    template <Handler HANDLER> static bool WhenActive(const char* pMsg, std::uint32_t uiLength)
    {
        return ms_bSuspended || HANDLER(pMsg, uiLength);
    }

    static const CAppMsgHandlerEntry ms_akHandlers[];
    static inline bool ms_bSuspended = false;
    static inline std::int64_t ms_llJointAsker = -1;
};
