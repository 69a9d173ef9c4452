// CAppDownMsgProtocolManager: family 17, the download of the character's data after the character selection. The
// client asks for the basic record (1); its answer (2) fills the main-actor HUD and asks for every other block at
// once; the quick-slot block (41) comes last and completes the download (login flow state 19). The item, bank and
// ship blocks fill the inventory, the banks and the ship list through CAppDownGameServices; blocks whose systems
// this client does not hold yet are taken and ignored. Counts are checked against the payload: a block whose
// records run past its end is refused whole.
//
// The family's suspension flag is process-wide (the guild-war change-over sets it); with it set the basic record
// keeps the identity only and asks for three blocks. Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppDownNoticeServices;

class CAppDownMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 17;
    // Size of the basic record up to the second save point's code text.
    static constexpr std::uint32_t BASIC_RECORD_SIZE = 200;
    // Where the basic record carries the tutorial read and new sets (eight 32-bit words).
    static constexpr std::uint32_t TUTORIAL_BLOCK_OFFSET = 144;
    static constexpr std::uint32_t SHIP_RECORD_SIZE = 3224;
    // The bag's slots without extra pages, and the slots one extra page adds.
    static constexpr std::int32_t BAG_BASE_SLOTS = 18;
    static constexpr std::int32_t BAG_PAGE_SLOTS = 24;
    static constexpr std::int32_t BANK_PAGE_SLOTS = 28;
    static constexpr std::int32_t MAX_REPEAT_QUESTS = 20;
    static constexpr std::uint32_t SKILL_ENTRY_SIZE = 4;
    static constexpr std::uint32_t SKILL_COOLDOWN_ENTRY_SIZE = 5;

    CAppDownMsgProtocolManager();

    // (17, 1), one empty byte: start the download.
    bool SendDownloadStart();
    // A block request: the subtype and one payload byte the server does not use.
    bool SendDownloadRequest(std::uint8_t ucSubtype);

    static void SetSuspended(bool bSuspended) { ms_bSuspended = bSuspended; }
    static bool IsSuspended() { return ms_bSuspended; }
    // The services of the mail counts and scheduled notices (not owned; null: those blocks take nothing).
    static void SetNoticeServices(CAppDownNoticeServices* pkServices) { ms_pkNoticeServices = pkServices; }
    static CAppDownNoticeServices* GetNoticeServices() { return ms_pkNoticeServices; }

    static bool RecvDownloadCharInfo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDownloadQuickSlot(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDownloadItemInfo(const char* pMsg, std::uint32_t uiLength);
    // (17, 12), (17, 13), (17, 14), (17, 16): u16 count, then per item its inventory index and the upgrade state
    // (3 bytes), the amount (3), the expiry time (5) or the seal options (42).
    static bool RecvDownloadItemUpgrade(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDownloadItemAmount(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDownloadItemExpire(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDownloadItemSeal(const char* pMsg, std::uint32_t uiLength);
    // (17, 17): u32 result, u16 cargo capacity, u16 count, 11-byte records from 8; trade goods in the cargo hold
    // are added in the two passes of the item block.
    static bool RecvDownloadCargo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDownloadShipInfo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDownloadBank(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDownloadSharedBank(const char* pMsg, std::uint32_t uiLength);
    // (17, 31): u32 result, i32 land and sea skill points at 4, u8 land and sea reset points at 12, u8 count at 14,
    // 4-byte entries from 15 (u8 act type, u8 slot number, i16 record row); each skill is learnt, then the points
    // are set. A non-zero result is taken and ignored.
    static bool RecvDownloadSkillInfo(const char* pMsg, std::uint32_t uiLength);
    // (17, 32): u8 count, 5-byte entries from 1 (u8 cooldown key, u32 remaining milliseconds).
    static bool RecvDownloadSkillCoolTime(const char* pMsg, std::uint32_t uiLength);
    // (17, 73): u32 result, u32 count, 12-byte map codes from 8, each added to the map table's explored areas; an
    // unknown code ends it with false.
    static bool RecvDownloadMapList(const char* pMsg, std::uint32_t uiLength);
    // (17, 61): u32 result, u8 count, 15-byte running quests from 5 (u8 slot, u16 quest, u16 counters[3], u8
    // complete, u8 failure, u32 mini-view place), handed to the quest family's services; a count past the end is
    // refused.
    static bool RecvDownloadQuest(const char* pMsg, std::uint32_t uiLength);
    // (17, 71): u32 result, u8 count, 4-byte history entries from 5 (u16 quest, u16 completions).
    static bool RecvDownloadQuestHistory(const char* pMsg, std::uint32_t uiLength);
    // (17, 91): u32 result, i32 count (at most MAX_REPEAT_QUESTS), entries from 8; a larger count is refused.
    static bool RecvDownloadRepeatQuest(const char* pMsg, std::uint32_t uiLength);
    // (17, 75): u32 result, u8 received total, u8 unread count, u8 sent total; only result 0 sets the counts.
    static bool RecvDownloadMailCounts(const char* pMsg, std::uint32_t uiLength);
    // (17, 111): u32 result, u8 count, then notice records of 685 bytes; result 0 with a count above 0 replaces
    // the notices with the records the payload holds (a count past the payload is cut to it; a record claiming
    // more than ten lines is left out; a block without a readable record changes nothing).
    static bool RecvDownloadScheduledNotices(const char* pMsg, std::uint32_t uiLength);
    // A block whose system is not held by this client: taken.
    // (17, 85), (17, 87), (17, 89): the own guild's record, its member list and its applicant list, handed to the
    // guild systems (CAppGuildServices); while suspended the record only asks for the applicants again and the
    // lists are ignored.
    static bool RecvDownloadGuildInfo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDownloadGuildMembers(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDownloadGuildCandidates(const char* pMsg, std::uint32_t uiLength);
    static bool RecvIgnored(const char* pMsg, std::uint32_t uiLength);
    // (17, 101): i32 result; on 0 the cash mall's web key, zero-terminated within the payload.
    static bool RecvWebKey(const char* pMsg, std::uint32_t uiLength);
    // The community's lists at log-in: 77 friends (62-byte records), 79 refused names (55-byte records), 81 the
    // friends removed while away (54-byte names); u32 code (non-zero: ignored), u8 count, the records, whose count
    // is checked against the payload.
    static bool RecvDownloadFriendList(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDownloadRefuseList(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDownloadAutoDeleted(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
    static bool ms_bSuspended;
    static inline CAppDownNoticeServices* ms_pkNoticeServices = nullptr;
};
