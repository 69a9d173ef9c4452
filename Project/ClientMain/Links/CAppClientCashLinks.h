// CAppClientCashLinks: the client's answers to what the cash item list (CAppCashListServices) and the cash mall
// (CAppCashMallServices) ask: the item family's list and move requests and the download family's web key request,
// the loading boxes through the network message box, game messages, the own character's name, item names, the
// list window "UID_CASHLIST_VIEW" beside the inventory "UID_CHARINVENVIEW", the embedded web window
// (CAppWebWindow on the main window), the shop host of the network settings ([CASHMALL] SHOP_HOST; a test run's
// TALUVESTA_SHOP_HOST before it), the account, the chosen server and the character's identity, and the modal hold.
// Installed while the game's singletons exist. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCashListServices.h"
#include "CAppCashMallServices.h"

class CAppWebWindow;

class CAppClientCashListLinks : public CAppCashListServices
{
public:
    static void Install();
    static void Uninstall();

    bool SendCashListRequest() override;
    bool SendCashItemToInventory(std::int32_t iID, std::uint16_t usBagSlot) override;
    void ShowLoadingBox(const char* pcKey) override;
    void CloseLoadingBox() override;
    void ShowMessage(const char* pcKey) override;
    std::string GetText(const char* pcKey) override;
    std::string GetAvatarName() override;
    std::string GetItemName(std::uint8_t ucKind, std::uint16_t usIndex) override;
    void ShowListWindow() override;
    void HideListWindow() override;
    bool IsListWindowShown() override;
    std::int32_t GetListTopIndex(std::int32_t iTab) override;

private:
    std::int32_t m_iLoadingBox = -1;
};

class CAppClientCashMallLinks : public CAppCashMallServices
{
public:
    static void Install();
    static void Uninstall();

    bool SendWebKeyRequest() override;
    void ShowLoadingBox(const char* pcKey) override;
    void CloseLoadingBox() override;
    void ShowMessage(const char* pcKey) override;
    void GetScreenSize(std::int32_t& iWidth, std::int32_t& iHeight) override;
    bool IsWindowed() override;
    bool CreateWebWindow() override;
    void MoveWebWindow(std::int32_t iX, std::int32_t iY, std::int32_t iWidth, std::int32_t iHeight) override;
    void NavigateWebWindow(const std::string& kAddress) override;
    void DestroyWebWindow() override;
    void RepaintScreen() override;
    std::string GetShopHost() override;
    std::string GetAccountID() override;
    std::uint32_t GetServerID() override;
    std::uint32_t GetAvatarIdentity() override;
    void SetModalHold(bool bHold) override;

private:
    CAppWebWindow* m_pkWindow = nullptr;
    std::int32_t m_iLoadingBox = -1;
};
