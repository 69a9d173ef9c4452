// CAppBankMsgProtocolManager: family 35, the NPC bank. Most messages come in two subtypes, n for the personal
// bank and n + 30 for the shared one. The requests (deposit and withdraw an item or money, move an item between
// cells, drop one onto another) name the NPC the player talks to and are refused while the previous one waits
// for its answer, for at most 5 seconds (centre message "BANK_IN_PROGRESS_TRY_LATER"). The answers show the key
// of the bank error table for a non-zero result (codes above 19 show nothing) and clear the wait; items arrive
// as 508-byte bank item records, checked against the payload before anything is made of them.
//
// The bank system (CAppBankServices) keeps the banks, the current bank and the windows; this manager keeps the
// wire format, the wait and the cells of the last move request. The family's suspension flag is process-wide
// (the guild-war change-over sets it); while it is set every handler takes its message and does nothing.
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppItemRecords.h"
#include "CAppMsgProtocolManager.h"

class CAppMsgReader;

class CAppBankMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 35;
    // The shared bank's subtype is the personal one plus this.
    static constexpr std::uint8_t SHARED_SUBTYPE = 30;
    static constexpr std::uint32_t ITEM_RECORD_SIZE = 508;
    static constexpr std::uint32_t PET_BLOCK_SIZE = 208;
    static constexpr std::uint8_t PET_ITEM_TYPE = 44;
    static constexpr std::uint16_t PAGE_CELLS = 28;
    // A bank holds at most three pages.
    static constexpr std::uint16_t MAX_CELLS = 84;
    static constexpr double BUSY_SECONDS = 5.0;
    static constexpr std::uint16_t NO_CELL = 0xFFFF;

    // The bank item record (subtypes 10 and 40).
    struct BankItemRecord
    {
        CAppFullItemRecord m_kItem;
        std::uint8_t m_ucStorage = 0;
        std::uint8_t m_aucPetBlock[PET_BLOCK_SIZE] = {};
    };

    CAppBankMsgProtocolManager();
    ~CAppBankMsgProtocolManager() override;

    static CAppBankMsgProtocolManager* Get();

    static void SetSuspended(bool bSuspended) { ms_bSuspended = bSuspended; }
    static bool IsSuspended() { return ms_bSuspended; }

    // The requests of the bank system. Each is refused (false, nothing sent) while a request waits for its answer
    // (with "BANK_IN_PROGRESS_TRY_LATER"), without a talk NPC, or, for the item requests, with no bank current;
    // a sent request starts the wait.
    // (35, 0 / 30): {u32 NPC second id, u32 NPC id, u32 0, u8 type, u16 index, u16 serial, u16 amount, u16 cell}.
    bool DepositItem(std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usSerial, std::uint16_t usAmount,
                     std::uint16_t usBankCell);
    // (35, 2 / 32): {u32, u32, u8 type, u16 index, u16 serial, u16 amount, u32 0, u16 inventory cell}.
    bool WithdrawItem(std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usSerial, std::uint16_t usAmount,
                      std::uint16_t usInventoryCell);
    // (35, 4 / 34) and (35, 5 / 35): {u32, u32, u32 amount}; a current bank other than 0 counts as the shared one.
    bool DepositMoney(std::uint32_t uiAmount);
    bool WithdrawMoney(std::uint32_t uiAmount);
    // (35, 12 / 42): {u32, u32, u16 target cell, u8 type, u16 index, u16 serial} of the source cell's item (none:
    // nothing sent); the cells are kept for the answer.
    bool MoveItem(std::uint16_t usFrom, std::uint16_t usTo);
    // (35, 14 / 44): {u32, u32, u16 serial of the source cell's item, u16 serial of the target cell's item}.
    bool DropOnItem(std::uint16_t usFrom, std::uint16_t usTo);

    // The wait: true while a request sent less than 5 seconds ago has no answer (an older one is forgotten).
    static bool IsBusy(double dNow);
    static void ClearBusy();
    // The string key of a bank error code, null for 0 and codes above 19.
    static const char* GetErrorKey(std::uint32_t uiResult);
    // Reads one bank item record; false (nothing filled) when the payload is shorter.
    static bool ReadBankItemRecord(CAppMsgReader& kReader, BankItemRecord& kRecord);

    static bool RecvDepositResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWithdrawResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvBankMoney(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSharedBankMoney(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemAdded(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemRemoved(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMoveResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDropOnItemResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemAmount(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSlotCount(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSharedPeriod(const char* pMsg, std::uint32_t uiLength);

private:
    // The handler, or nothing (true) while the family is suspended or no bank system is installed.
    template <Handler HANDLER> static bool WhenActive(const char* pMsg, std::uint32_t uiLength);
    // The common steps of a request: false when busy, without an NPC, or (bItem) with no bank current; else the
    // subtype for the current bank and the NPC's ids.
    bool BeginRequest(std::uint8_t ucSubtype, bool bItem, std::uint8_t& ucSent, std::uint32_t& uiSecondID,
                      std::uint32_t& uiObjectID);
    bool Finish(std::uint8_t ucSubtype, const void* pvPayload, std::uint16_t usLength);
    bool SendMoney(std::uint8_t ucSubtype, std::uint32_t uiAmount);

    static const CAppMsgHandlerEntry ms_akHandlers[];
    static inline bool ms_bSuspended = false;
    static inline bool ms_bBusy = false;
    static inline double ms_dBusyTime = 0.0;
    static inline std::uint16_t ms_usMoveFrom = NO_CELL;
    static inline std::uint16_t ms_usMoveTo = NO_CELL;
};
