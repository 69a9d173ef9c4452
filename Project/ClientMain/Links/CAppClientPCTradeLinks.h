// CAppClientPCTradeLinks: the client's answers to what the player trade asks (CAppPCTradeServices): messages and
// boxes, the target and other players from the object registry with their distance to the avatar, the world
// type, the fishing line, money and item names, the inventory's trade service and bag locks, the trade window
// "UID_PCTRADE_FORM" filled from the system's state (partner name, both gelt texts, both icon lists of 21 cells,
// lock images, confirm marks and buttons), the refuse list from the community system, and the requests of family
// 10, the NPC portrait dialog's state and the fuse option and fusion extension windows that a trade closes.
// Installed while the game's singletons exist. Main thread only.
#pragma once

#include "CAppPCTradeServices.h"

class CAppClientPCTradeLinks : public CAppPCTradeServices
{
public:
    static void Install();
    static void Uninstall();

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowResultBox(const char* pcKey) override;
    void ShowExpiryQuestion() override;
    void OpenGeltInput() override;
    bool IsNpcDialogOpen() override;
    void CloseNpcDialog() override;
    bool IsFishing() override;
    bool CloseFusionWindows() override;
    std::int32_t GetWorldType() override;
    bool GetTarget(CAppTradeObject& kTarget) override;
    bool FindPlayer(std::uint32_t uiObjectID, CAppTradeObject& kObject) override;
    bool IsRefused(const std::string& kName) override;
    double GetMoney() override;
    std::uint32_t GetOwnObjectID() override;
    std::int64_t GetNow() override;
    std::string GetItemName(std::int32_t iType, std::int32_t iIndex) override;
    void SetTradeService(bool bOn) override;
    void LockBagItem(std::uint16_t usSerial, bool bLock) override;
    void ShowTradeWindow(bool bShown) override;
    void RefreshTradeWindow() override;
    void SendRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID) override;
    void SendAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint8_t ucAnswer) override;
    void SendAddItem(std::uint16_t usSerial, std::uint8_t ucType, std::uint16_t usIndex,
                     std::uint16_t usAmount) override;
    void SendRemoveItem(std::uint16_t usSerial) override;
    void SendGelt(double dAmount) override;
    void SendConfirm() override;
    void SendLock(std::uint8_t ucLock) override;
    void SendCancel() override;
};
