/*
 * Drives the cash mall from the toggle to the page and back. Toggle asks for a web key and starts
 * the opening wait, OnWebKey stores the answer, and Update counts the waits down and calls Open,
 * which builds the address and makes the web window. Close only collapses that window; Update
 * destroys it once the closing wait has run out. Update therefore has to be called every frame
 * with the elapsed seconds, or neither wait ends.
 */
#include "CAppCashMallSystem.h"

#include <cctype>
#include <cstdio>

#include "CAppCashMallServices.h"

CAppCashMallSystem* CAppCashMallSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppCashMallSystem;
    return ms_pkInstance;
}

CAppCashMallSystem::CAppCashMallSystem() = default;

CAppCashMallSystem::~CAppCashMallSystem()
{
    DestroyWebWindow();
}

// The cast matters because isalnum is undefined for negative char values. A slash, byte 0x2F,
// becomes "%2F" (high half 2, low half 15), so one inside a key cannot start a new path segment.
std::string CAppCashMallSystem::PercentEncode(const std::string& kText)
{
    static const char s_acHex[] = "0123456789ABCDEF";
    std::string kOut;
    for (const char c : kText)
    {
        const auto uc = static_cast<unsigned char>(c);
        if (std::isalnum(uc) || c == '-' || c == '.' || c == '_' || c == '~')
            kOut += c;
        else
        {
            kOut += '%';
            kOut += s_acHex[uc >> 4];
            kOut += s_acHex[uc & 15];
        }
    }
    return kOut;
}

std::string CAppCashMallSystem::MakeShopAddress(const std::string& kHost, const std::string& kKey,
                                                const std::string& kAccount, std::uint32_t uiServer,
                                                std::uint32_t uiIdentity)
{
    // The key grants access to the account: it travels only encrypted, or to this machine.
    std::string kBase = kHost;
    // Trailing slashes go first, since the path added below begins with its own.
    while (!kBase.empty() && kBase.back() == '/')
        kBase.pop_back();
    const bool bSecure = kBase.rfind("https://", 0) == 0 && kBase.size() > 8;
    bool bLoopback = false;
    for (const char* pcLoopback : {"http://127.0.0.1", "http://localhost", "http://[::1]"})
    {
        const std::string kPrefix = pcLoopback;
        // The prefix must be followed by the end, a colon or a slash, so a host such as
        // "localhostx" does not count as loopback.
        if (kBase.rfind(kPrefix, 0) == 0 &&
            (kBase.size() == kPrefix.size() || kBase[kPrefix.size()] == ':' || kBase[kPrefix.size()] == '/'))
            bLoopback = true;
    }
    // A question mark or hash in the host would turn the appended path into a query or fragment.
    if ((!bSecure && !bLoopback) || kBase.find_first_of(" \t\r\n?#") != std::string::npos)
        return {};
    // Two largest 32-bit numbers with their slashes take 22 characters and the terminator, so 32
    // is enough.
    char acTail[32];
    std::snprintf(acTail, sizeof acTail, "/%u/%u", unsigned(uiServer), unsigned(uiIdentity));
    return kBase + "/api/ingame/" + PercentEncode(kKey) + "/" + PercentEncode(kAccount) + acTail;
}

void CAppCashMallSystem::Toggle()
{
    if (!ms_pkServices || m_bKeyPending || IsClosing())
        return;
    if (m_bOpen)
    {
        Close();
        return;
    }
    m_bKeyPending = true;
    m_bKeyFresh = false;
    ms_pkServices->SendWebKeyRequest();
    // After a refused key the first wait may still be running; a new toggle then shares it and its
    // loading box.
    if (m_fOpeningWait <= 0.0f)
    {
        ms_pkServices->ShowLoadingBox("CASHDATALODING");
        m_fOpeningWait = OPEN_WAIT_SECONDS;
        m_fOpenWaited = 0.0f;
    }
}

// An answer nobody is waiting for is dropped. A granted key leaves the request pending, because
// Open needs both flags at the end of the wait.
void CAppCashMallSystem::OnWebKey(std::int32_t iResult, const std::string& kKey)
{
    if (!m_bKeyPending)
        return;
    if (iResult == 0)
    {
        m_kWebKey = kKey;
        m_bKeyFresh = true;
        return;
    }
    m_bKeyPending = false;
    m_bKeyFresh = false;
    if (ms_pkServices)
        ms_pkServices->ShowMessage("WEBKEY_ERROR");
}

void CAppCashMallSystem::Update(float fFrameTime)
{
    if (m_fClosingWait > 0.0f)
    {
        m_fClosingWait -= fFrameTime;
        if (m_fClosingWait <= 0.0f)
        {
            m_fClosingWait = 0.0f;
            DestroyWebWindow();
            if (ms_pkServices)
                ms_pkServices->CloseLoadingBox();
        }
    }
    if (m_fOpeningWait > 0.0f)
    {
        m_fOpenWaited += fFrameTime;
        if (m_fOpenWaited > m_fOpeningWait)
        {
            m_fOpeningWait = 0.0f;
            m_fOpenWaited = 0.0f;
            if (ms_pkServices)
                ms_pkServices->CloseLoadingBox();
            Open();
        }
    }
}

// The callers check the services first. On a 1024 x 768 screen the corner is (111, 97), or (114,
// 122) when windowed.
void CAppCashMallSystem::Place()
{
    std::int32_t iWidth = 0, iHeight = 0;
    ms_pkServices->GetScreenSize(iWidth, iHeight);
    const bool bWindowed = ms_pkServices->IsWindowed();
    // In the main window's client area, which carries the mall along when it moves: adding the main window's place
    // on the screen would push the mall that far off the client's middle.
    const std::int32_t iX = iWidth / 2 - 401 + (bWindowed ? 3 : 0);
    const std::int32_t iY = iHeight / 2 - 287 + (bWindowed ? 25 : 0);
    ms_pkServices->MoveWebWindow(iX, iY, WIDTH, HEIGHT);
}

void CAppCashMallSystem::Open()
{
    if (!ms_pkServices)
        return;
    const bool bFresh = m_bKeyPending && m_bKeyFresh;
    m_bKeyPending = false;
    m_bKeyFresh = false;
    // Without a key granted for this request the page would open on a stale or empty key.
    if (!bFresh)
        return;
    const std::string kAddress = MakeShopAddress(ms_pkServices->GetShopHost(), m_kWebKey, ms_pkServices->GetAccountID(),
                                                 ms_pkServices->GetServerID(), ms_pkServices->GetAvatarIdentity());
    if (kAddress.empty())
    {
        ms_pkServices->ShowMessage("WEBKEY_ERROR");
        return;
    }
    // Clears a leftover window, and m_bOpen with it, so the flags are set only after the new
    // window exists.
    DestroyWebWindow();
    if (!ms_pkServices->CreateWebWindow())
        return;
    m_bWindowExists = true;
    m_bOpen = true;
    Place();
    ms_pkServices->NavigateWebWindow(kAddress);
    ms_pkServices->SetModalHold(true);
}

void CAppCashMallSystem::Close()
{
    if (!ms_pkServices || IsClosing() || !m_bOpen)
        return;
    ms_pkServices->ShowLoadingBox("CASHDATACLOSING");
    m_fClosingWait = CLOSE_WAIT_SECONDS;
    ms_pkServices->MoveWebWindow(0, 0, 0, 0);
    ms_pkServices->SetModalHold(false);
    // m_bWindowExists stays set for the later destruction, while m_bOpen goes, so SetWindowOffset
    // cannot bring the collapsed window back.
    m_bOpen = false;
}

void CAppCashMallSystem::SetWindowOffset(std::int32_t iX, std::int32_t iY)
{
    if (iX == m_iOffsetX && iY == m_iOffsetY)
        return;
    m_iOffsetX = iX;
    m_iOffsetY = iY;
    if (m_bOpen && ms_pkServices)
    {
        Place();
        ms_pkServices->RepaintScreen();
    }
}

void CAppCashMallSystem::DestroyWebWindow()
{
    if (m_bWindowExists && ms_pkServices)
        ms_pkServices->DestroyWebWindow();
    m_bWindowExists = false;
    m_bOpen = false;
    // A key that arrives after this is ignored by OnWebKey.
    m_bKeyPending = false;
    m_fClosingWait = 0.0f;
}
