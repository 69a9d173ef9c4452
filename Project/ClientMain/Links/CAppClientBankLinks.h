// CAppClientBankLinks: the client's answers to what the bank family asks of the bank system (CAppBankServices):
// the frame clock, the centre lines and the SYSTEM chat line are answered here. The bank window, its banks and the
// NPC dialog are not part of this build: their operations are named stand-ins (CAppUnansweredServices) that log
// once; the current bank is the window's first one (personal), no NPC is talked to (so no request is sent), the
// banks hold nothing and take nothing. Installed with the game's singletons. Main thread only.
#pragma once

#include "CAppBankServices.h"

class CAppClientBankLinks : public CAppBankServices
{
public:
    static void Install();
    static void Uninstall();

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
};
