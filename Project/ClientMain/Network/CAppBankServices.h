// CAppBankServices: what the bank family (35) asks of the bank system: which bank its window shows, the NPC the
// player talks to, the frame clock, both banks' cells, items and money, the personal bank's slot count, the
// shared bank's period, and the centre and chat lines it shows. The family's protocol manager keeps the wire
// format, the busy test, the error table and the order of each answer's steps; the bank system keeps the
// state and the windows. Every operation is pure: the client answers it with its bank link (a stand-in while
// the bank system is not built). Installed by the client's start-up; null answers nothing (handlers take their
// messages and requests send nothing). Main thread.
#pragma once

#include <cstdint>

class CAppItemBase;
class CAppItemHolder;

class CAppBankServices
{
public:
    // The current bank of the bank window: 0 personal, 1 shared, anything else none.
    static constexpr std::int32_t PERSONAL_BANK = 0;
    static constexpr std::int32_t SHARED_BANK = 1;

    virtual ~CAppBankServices() = default;

    // The installed implementation, or null.
    static CAppBankServices* Get();
    // Installs one (null removes it); the caller keeps ownership.
    static void Set(CAppBankServices* pkServices);

    virtual std::int32_t GetCurrentBank() = 0;
    // The NPC the player talks to, as its second id and object id; false when none.
    virtual bool GetTalkNPC(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID) = 0;
    // The frame clock in seconds.
    virtual double GetTime() = 0;

    // A string-table text by key as a centre message, and as a SYSTEM chat line (kind 11).
    virtual void ShowCentreMessage(const char* pcKey) = 0;
    virtual void ShowSystemChatLine(const char* pcKey) = 0;

    // The bank's cells: the holder whose PlaceItem takes an item at a cell and redraws it, the first free
    // cell of the bank (0xFFFF when none), and the item in a cell (null when empty or out of range).
    virtual CAppItemHolder& GetBank(bool bShared) = 0;
    virtual std::uint16_t FindFreeCell(bool bShared) = 0;
    virtual CAppItemBase* GetItemAt(bool bShared, std::uint16_t usCell) = 0;
    // The bank's item of the serial removed and destroyed, its cell cleared and redrawn; false when the bank does
    // not hold it.
    virtual bool RemoveItem(bool bShared, std::uint16_t usSerial) = 0;
    // The bank's first item of the inventory index, or null.
    virtual CAppItemBase* FindItemByInvenIndex(bool bShared, std::uint8_t ucInvenIndex) = 0;
    // Whether the item's data allow stacks of more than one.
    virtual bool IsStackable(const CAppItemBase& kItem) = 0;
    // The item's cell drawn again.
    virtual void RedrawItem(bool bShared, const CAppItemBase& kItem) = 0;
    // The item of the source cell moved to the target cell, both redrawn; false (nothing moved) when the target
    // is not empty or the source holds nothing.
    virtual bool MoveItem(bool bShared, std::uint16_t usFrom, std::uint16_t usTo) = 0;

    // The bank's money, shown.
    virtual void SetMoney(bool bShared, double dMoney) = 0;
    // The personal bank's slot count and its number of pages of 28 cells.
    virtual void SetSlotCount(std::uint16_t usSlots, std::uint8_t ucPages) = 0;
    // The shared bank's usage period marked running or ended.
    virtual void SetSharedPeriodRunning(bool bRunning) = 0;
    // The shared bank's state (non-zero: its cells are usable) and the period's end (seconds since 1970).
    virtual void SetSharedState(std::uint16_t usState, std::uint32_t uiEndTime) = 0;
};
