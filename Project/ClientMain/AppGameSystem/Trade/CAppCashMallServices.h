// CAppCashMallServices: what the cash mall window asks of the client: the web key request (17/100), the loading
// box and game messages, the screen and whether the client runs windowed, the embedded web window (created for
// the main window, placed, sent to an address, destroyed), the client's repaint, the configured shop host, the account,
// server and character the shop address names, and the modal hold that keeps the game's UI, targeting, quick slots and
// input away while the mall is open. Answered by the client's link (Links/); tests install a recording fake. Not owned;
// main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppCashMallServices
{
public:
    virtual ~CAppCashMallServices() = default;

    virtual bool SendWebKeyRequest() = 0;
    virtual void ShowLoadingBox(const char* pcKey) = 0;
    virtual void CloseLoadingBox() = 0;
    virtual void ShowMessage(const char* pcKey) = 0;
    virtual void GetScreenSize(std::int32_t& iWidth, std::int32_t& iHeight) = 0;
    virtual bool IsWindowed() = 0;
    // The embedded web window; false when it could not be made.
    virtual bool CreateWebWindow() = 0;
    virtual void MoveWebWindow(std::int32_t iX, std::int32_t iY, std::int32_t iWidth, std::int32_t iHeight) = 0;
    virtual void NavigateWebWindow(const std::string& kAddress) = 0;
    virtual void DestroyWebWindow() = 0;
    // The client's window repainted whole, erasing first (the web window was placed again over it).
    virtual void RepaintScreen() = 0;
    // The shop host from the settings ("https://host" or a loopback "http://127.0.0.1:port").
    virtual std::string GetShopHost() = 0;
    virtual std::string GetAccountID() = 0;
    virtual std::uint32_t GetServerID() = 0;
    virtual std::uint32_t GetAvatarIdentity() = 0;
    // The mall window made modal (or released), with targeting, quick slots and input blocked.
    virtual void SetModalHold(bool bHold) = 0;
};
