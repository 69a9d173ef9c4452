// CAppClientBankLinks: the client's answers between the bank family and the bank system. Towards the family
// (CAppBankServices) it answers from CAppBankSystem: the storage shown, the storages' slots, items, gelt and
// counts, the shared period; the talk NPC is the NPC dialog's (CAppPortraitSystem); the frame clock,
// centre lines and the SYSTEM chat line come from the client. Towards the bank system (CAppBankSystemServices)
// it sends the requests through the family's manager and reads the bag, the player's gelt and the wall clock.
// The character download's bank blocks reach the bank system through the static helpers below. Installed with the
// game's singletons. Main thread only.
#pragma once

#include "CAppBankServices.h"
#include "CAppBankSystemServices.h"

class CAppItemHolder;

class CAppClientBankLinks : public CAppBankServices, public CAppBankSystemServices
{
public:
    static void Install();
    static void Uninstall();

    // The download's bank steps (CAppDownGameServices answers them through these).
    static CAppItemHolder& GetDownloadBank(bool bShared);
    static void BeginDownload(bool bShared, double dMoney, std::int32_t iSlots);
    static void SetSharedPeriodEnd(std::uint32_t uiEnd);
    static void EndDownload(bool bShared);

    // CAppBankServices
    std::int32_t GetCurrentBank() override;
    bool GetTalkNPC(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID) override;
    double GetTime() override;
    void ShowCentreMessage(const char* pcKey) override;
    void ShowSystemChatLine(const char* pcKey) override;
    CAppItemHolder& GetBank(bool bShared) override;
    std::uint16_t FindFreeCell(bool bShared) override;
    CAppItemBase* GetItemAt(bool bShared, std::uint16_t usCell) override;
    bool RemoveItem(bool bShared, std::uint16_t usSerial) override;
    CAppItemBase* FindItemByInvenIndex(bool bShared, std::uint8_t ucInvenIndex) override;
    bool IsStackable(const CAppItemBase& kItem) override;
    void RedrawItem(bool bShared, const CAppItemBase& kItem) override;
    bool MoveItem(bool bShared, std::uint16_t usFrom, std::uint16_t usTo) override;
    void SetMoney(bool bShared, double dMoney) override;
    void SetSlotCount(std::uint16_t usSlots, std::uint8_t ucPages) override;
    void SetSharedPeriodRunning(bool bRunning) override;
    void SetSharedState(std::uint16_t usState, std::uint32_t uiEndTime) override;

    // CAppBankSystemServices
    bool SendPutIn(std::uint8_t ucKind, std::uint16_t usIndex, std::uint16_t usSerial, std::uint16_t usAmount,
                   std::uint16_t usSlot) override;
    bool SendTakeOut(std::uint8_t ucKind, std::uint16_t usIndex, std::uint16_t usSerial, std::uint16_t usAmount,
                     std::uint16_t usBagSlot) override;
    bool SendDeposit(std::uint32_t uiAmount) override;
    bool SendWithdraw(std::uint32_t uiAmount) override;
    bool SendMove(std::uint16_t usFrom, std::uint16_t usTo) override;
    bool SendSwap(std::uint16_t usFrom, std::uint16_t usTo) override;
    double GetPlayerGelt() override;
    std::uint16_t FindFreeBagSlot() override;
    std::int64_t GetWallClock() override;
    std::string GetPlayerName() override;
};
