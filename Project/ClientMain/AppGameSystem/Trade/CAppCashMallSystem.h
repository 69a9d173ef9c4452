// CAppCashMallSystem: the cash mall, a web page of the operator's shop shown in an 800 x 600 embedded web window
// over the centre of the client. A toggle asks the game server for a web key (17/100); 3 s later the window opens
// on "<shop host>/api/ingame/<key>/<account>/<server>/<identity>" and holds the game's input while open; closing
// collapses it and destroys it 5 s later. The web window is a child of the client's main window, placed in its
// client area (3 and 25 pixels further when windowed), so it moves with the main window; the main window's new
// place (SetWindowOffset) is kept and an open mall placed again, with the client repainted.
//
// The mall opens only on a fresh key granted (17/101 result 0) for the current request; the key and the account
// are percent-encoded into the path; the host must be https, or http on a loopback address, since the key grants
// access to the account ("WEBKEY_ERROR" and no window otherwise). Created on first use; main thread only; reaches
// the client through CAppCashMallServices (not owned).
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"

class CAppCashMallServices;

class CAppCashMallSystem : public AppSingletonBase<CAppCashMallSystem>
{
public:
    static constexpr float OPEN_WAIT_SECONDS = 3.0f;
    static constexpr float CLOSE_WAIT_SECONDS = 5.0f;
    static constexpr std::int32_t WIDTH = 800, HEIGHT = 600;

    static CAppCashMallSystem* GetInstance();
    CAppCashMallSystem();
    ~CAppCashMallSystem() override;

    static void SetServices(CAppCashMallServices* pkServices) { ms_pkServices = pkServices; }
    static CAppCashMallServices* GetServices() { return ms_pkServices; }

    void Toggle();
    void Update(float fFrameTime);
    void Close();
    bool IsOpen() const { return m_bOpen; }
    bool IsClosing() const { return m_fClosingWait > 0.0f; }
    // The client's main window moved (its place on the screen): kept; an open mall is placed again and the client
    // repainted. The place is not added to the mall's: the mall's place is in the main window's client area.
    void SetWindowOffset(std::int32_t iX, std::int32_t iY);
    std::int32_t GetWindowOffsetX() const { return m_iOffsetX; }
    std::int32_t GetWindowOffsetY() const { return m_iOffsetY; }
    // The answer of 17/101: result 0 with the key, or a refusal ("WEBKEY_ERROR").
    void OnWebKey(std::int32_t iResult, const std::string& kKey);
    // Destroys the web window at once (world change).
    void DestroyWebWindow();

    // The shop address of the key, account, server and identity; empty when the host is not https or loopback.
    static std::string MakeShopAddress(const std::string& kHost, const std::string& kKey, const std::string& kAccount,
                                       std::uint32_t uiServer, std::uint32_t uiIdentity);
    // Percent-encodes every byte outside the unreserved characters.
    static std::string PercentEncode(const std::string& kText);

private:
    void Open();
    void Place();

    static inline CAppCashMallServices* ms_pkServices = nullptr;
    std::string m_kWebKey;
    bool m_bKeyPending = false;
    bool m_bKeyFresh = false;
    bool m_bOpen = false;
    bool m_bWindowExists = false;
    std::int32_t m_iOffsetX = -1;
    std::int32_t m_iOffsetY = -1;
    float m_fClosingWait = 0.0f;
    float m_fOpeningWait = 0.0f;
    float m_fOpenWaited = 0.0f;
};
