/*
 * Owns the client's connection and routes its messages. Create makes the family managers and then
 * opens the network; Update runs the library's loop and polls for a lost connection. Received
 * messages go by family and subtype through the handler table that RegisterHandler fills.
 * m_iServerKind, set by a successful connect or disconnect, picks both the next login step in
 * AcceptClientCheck and the reaction to a loss in OnConnectionLost. The connect, disconnect and
 * polling code works on process 0, socket 0.
 */
#include "CAppNetworkManager.h"
#include "AppTextUtil.h"

#include <winsock2.h>

#include <cstdio>

#include "AppLog.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppBankMsgProtocolManager.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppFusionMsgProtocolManager.h"
#include "CAppFishingMsgProtocolManager.h"
#include "CAppFreeMarketMsgProtocolManager.h"
#include "CAppFriendMsgProtocolManager.h"
#include "CAppGroundMsgProtocolManager.h"
#include "CAppGuildMsgProtocolManager.h"
#include "CAppGuildWarMsgProtocolManager.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppLevelTrialMsgProtocolManager.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppLobbyMsgProtocolManager.h"
#include "CAppLoginMsgProtocolManager.h"
#include "CAppLoginSystem.h"
#include "CAppMailMsgProtocolManager.h"
#include "CAppNetMessageBox.h"
#include "CAppNoticeMsgProtocolManager.h"
#include "CAppParamMsgProtocolManager.h"
#include "CAppPartyMsgProtocolManager.h"
#include "CAppPathManager.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppQuestMsgProtocolManager.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppTradeMsgProtocolManager.h"
#include "CAppUseMsgProtocolManager.h"
#include "CAppWarMsgProtocolManager.h"
#include "NetUtil.h"

namespace
{
constexpr float CHECK_INTERVAL_SECONDS = 3.0f;
constexpr std::int32_t IN_GAME_STATE = 19;

// The families in the order their managers are made.
constexpr std::int32_t MANAGER_ORDER[] = {1,  2,  3,  5,  6,  7,  8,  9,  17, 12, 16, 11, 10, 15,
                                          14, 13, 24, 25, 26, 18, 28, 27, 29, 33, 35, 36, 80};

void CloseLoginFlowBox()
{
    if (CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer())
        pkLogin->CloseMessageBox();
}

} // namespace

CAppNetworkManager::CAppNetworkManager() = default;

CAppNetworkManager::~CAppNetworkManager()
{
    // Managers go first, while the instance pointer is still set, so it stays valid during their
    // destructors. The pointer is cleared last, and only if it names this object.
    DeleteProtocolManagers();
    Shutdown();
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
}

CAppNetworkManager* CAppNetworkManager::Create()
{
    if (ms_pkInstance)
        return ms_pkInstance;
    // The pointer is set before the managers are built, so it is already valid during their
    // constructors. The network opens last, with the managers in place. If opening fails the
    // instance is still returned, with m_bStarted false, and Send then refuses every message.
    ms_pkInstance = new CAppNetworkManager;
    ms_pkInstance->CreateProtocolManagers();
    ms_pkInstance->m_bStarted = ms_pkInstance->InitNetwork();
    return ms_pkInstance;
}

void CAppNetworkManager::Destroy()
{
    delete ms_pkInstance;
    ms_pkInstance = nullptr;
}

void CAppNetworkManager::CreateProtocolManagers()
{
    // Each number is both the switch case and the index of the slot. The index is not
    // range-checked, so a family added to MANAGER_ORDER must be below FAMILY_COUNT.
    for (std::int32_t iFamily : MANAGER_ORDER)
    {
        CAppMsgProtocolManager* pkManager = nullptr;
        switch (iFamily)
        {
        case 2:
            pkManager = new CAppLoginMsgProtocolManager;
            break;
        case 3:
            pkManager = new CAppLobbyMsgProtocolManager;
            break;
        case 5:
            pkManager = new CAppPosMsgProtocolManager;
            break;
        case 6:
            pkManager = new CAppActMsgProtocolManager;
            break;
        case 9:
            pkManager = new CAppChatMsgProtocolManager;
            break;
        case 14:
            pkManager = new CAppShipMsgProtocolManager;
            break;
        case 17:
            pkManager = new CAppDownMsgProtocolManager;
            break;
        case 18:
            pkManager = new CAppNoticeMsgProtocolManager;
            break;
        case 7:
            pkManager = new CAppItemMsgProtocolManager;
            break;
        case 8:
            pkManager = new CAppParamMsgProtocolManager;
            break;
        case 11:
            pkManager = new CAppPartyMsgProtocolManager;
            break;
        case 12:
            pkManager = new CAppGroundMsgProtocolManager;
            break;
        case 15:
            pkManager = new CAppUseMsgProtocolManager;
            break;
        case 16:
            pkManager = new CAppLinkMsgProtocolManager;
            break;
        case 25:
            pkManager = new CAppWarMsgProtocolManager;
            break;
        case 29:
            pkManager = new CAppFishingMsgProtocolManager;
            break;
        case 33:
            pkManager = new CAppLevelTrialMsgProtocolManager;
            break;
        case 35:
            pkManager = new CAppBankMsgProtocolManager;
            break;
        case 36:
            pkManager = new CAppFusionMsgProtocolManager;
            break;
        case 80:
            pkManager = new CAppGuildWarMsgProtocolManager;
            break;
        case 10:
            pkManager = new CAppTradeMsgProtocolManager;
            break;
        case 13:
            pkManager = new CAppQuestMsgProtocolManager;
            break;
        case 24:
            pkManager = new CAppMailMsgProtocolManager;
            break;
        case 26:
            pkManager = new CAppFriendMsgProtocolManager;
            break;
        case 28:
            pkManager = new CAppFreeMarketMsgProtocolManager;
            break;
        case 27:
            pkManager = new CAppGuildMsgProtocolManager;
            break;
        default:
            // Of the numbers in MANAGER_ORDER only 1 has no case above and ends here. A family
            // added to the list without a case gets the empty manager too.
            pkManager = new CAppEmptyMsgProtocolManager(iFamily);
            break;
        }
        delete m_apkProtocolManagers[iFamily];
        m_apkProtocolManagers[iFamily] = pkManager;
    }
}

void CAppNetworkManager::DeleteProtocolManagers()
{
    // The loop variable is a reference to the slot, so the slot itself is nulled and
    // GetProtocolManager returns null afterwards instead of a freed manager.
    for (CAppMsgProtocolManager*& pkManager : m_apkProtocolManagers)
    {
        delete pkManager;
        pkManager = nullptr;
    }
}

bool CAppNetworkManager::InitNetwork()
{
    NetProcessConfig kConfig;
    kConfig.m_bListen = 0;
    std::snprintf(kConfig.m_szLineName, sizeof kConfig.m_szLineName, "%s", "LOGIN_Line");
    kConfig.m_wSocketMaxNum = 10;
    kConfig.m_nRecvBufferSize = 65536;
    kConfig.m_byRecvThreadNum = 1;
    kConfig.m_byRecvIdleRounds = 1;
    kConfig.m_bySendIdleRounds = 1;
    kConfig.m_dwSendRingSize = 24000;
    kConfig.m_dwRecvRingSize = 210000;
    kConfig.m_bConnectThread = 1;
    kConfig.m_bCloseOnBadPacket = 0;
    kConfig.m_nRecvCryptMode = 2;
    kConfig.m_nSendCryptMode = 2;
    kConfig.m_dwMaxPopPerPass = 0xFFFFFFFFu;
    // The library's logs go to the program folder; without the path object, to the library's own default.
    const char* pcFolder = g_pkAppPathManager ? g_pkAppPathManager->m_szProgramPath : nullptr;
    return Open(1, &kConfig, "TestClient", pcFolder);
}

bool CAppNetworkManager::Send(DWORD processIndex, DWORD socketIndex, const BYTE header[2], const void* payload,
                              WORD length)
{
    if (!m_bStarted)
        return false;
    return CNetWork::Send(processIndex, socketIndex, header, payload, length);
}

CAppMsgProtocolManager* CAppNetworkManager::GetProtocolManager(std::int32_t iFamily) const
{
    return iFamily >= 0 && iFamily < FAMILY_COUNT ? m_apkProtocolManagers[iFamily] : nullptr;
}

bool CAppNetworkManager::RegisterHandler(DWORD, std::int32_t iFamily, std::int32_t iSubtype, Handler pfnHandler)
{
    if (iFamily < 0 || iFamily >= FAMILY_COUNT || iSubtype < 0 || iSubtype >= SUBTYPE_COUNT)
        return false;
    // A second registration for the same pair replaces the first, and a null handler clears it, so
    // the message then counts as unhandled. The process index plays no part: one table serves them
    // all.
    m_apfnHandlers[iFamily][iSubtype] = pfnHandler;
    return true;
}

Handler CAppNetworkManager::GetHandler(std::int32_t iFamily, std::int32_t iSubtype) const
{
    if (iFamily < 0 || iFamily >= FAMILY_COUNT || iSubtype < 0 || iSubtype >= SUBTYPE_COUNT)
        return nullptr;
    return m_apfnHandlers[iFamily][iSubtype];
}

bool CAppNetworkManager::OnReceive(DWORD, DWORD, const BYTE* message, const BYTE* payload, DWORD payloadLength)
{
    // Bytes 2 and 3 of the message are the family and the subtype. As bytes they run from 0 to 255
    // whatever arrives, and GetHandler turns a pair outside the table into null, so an unknown
    // message returns false without its payload being read.
    const Handler pfnHandler = GetHandler(message[2], message[3]);
    if (!pfnHandler)
        return false;
    return pfnHandler(reinterpret_cast<const char*>(payload), payloadLength);
}

bool CAppNetworkManager::DispatchMessage(DWORD processIndex, DWORD, std::int32_t iFamily, std::int32_t iSubtype,
                                         const char* pcPayload, std::uint32_t uiLength)
{
    if (processIndex != 0)
        return false;
    const Handler pfnHandler = GetHandler(iFamily, iSubtype);
    return pfnHandler ? pfnHandler(pcPayload, uiLength) : false;
}

void CAppNetworkManager::AcceptClientCheck(DWORD processIndex, DWORD, DWORD)
{
    if (processIndex != 0)
        return;
    // A ready connection re-arms the in-game watchdog.
    m_bWatchConnection = true;
    // Only these two kinds have a next step in the login flow. With any other kind just the
    // watchdog is armed.
    if (m_iServerKind == eServerLogin)
    {
        // The literal is UTF-8 while OutputDebugStringA expects the system code page, hence the
        // conversion.
        OutputDebugStringA(Utf8ToSystemText("AcceptClientCheck : 로그인 서버 접속 요청 결과 : 완료\n").c_str());
        CAppLoginSystem::GetInstance()->OnLoginServerConnected();
    }
    else if (m_iServerKind == eServerWorld)
    {
        OutputDebugStringA(Utf8ToSystemText("AcceptClientCheck : 월드 서버 접속 요청 결과 : 완료\n").c_str());
        CAppLoginSystem::GetInstance()->OnWorldServerConnected();
    }
}

void CAppNetworkManager::OnClose(DWORD processIndex, DWORD, DWORD)
{
    if (processIndex != 0)
        return;
    OnConnectionLost();
}

void CAppNetworkManager::OnConnectResult(DWORD processIndex, DWORD socketIndex, int result)
{
    // Only a failed attempt on socket 0 matters here. A result of 0 needs nothing, since the login
    // flow moves on in AcceptClientCheck.
    if (processIndex == 0 && socketIndex == 0 && result != 0)
        OnConnectionLost();
}

void CAppNetworkManager::OnConnectionLost()
{
    // The kind tells an expected loss from a real one. Leaving the login server starts the
    // handover instead of showing an error, and the login server itself gets a plain failure box.
    // Any other kind, the world server included, ends in the box whose buttons run the exit
    // command. Both error paths close the login flow's own box before showing theirs.
    switch (m_iServerKind)
    {
    case eServerNone:
    case eServerSilent:
        break;
    case eServerLogin:
        CloseLoginFlowBox();
        ShowNetBox("FAILURE", "SERVER_FAIL_RECV");
        break;
    case eServerLeavingLogin:
        CAppLoginSystem::GetInstance()->OnServerHandover();
        break;
    default:
        CloseLoginFlowBox();
        ShowClosedFromServerBox();
        break;
    }
}

bool CAppNetworkManager::ConnectByIP(const char* pcDottedIP, std::int32_t iKind)
{
    if (IsConnected(0, 0) || !pcDottedIP)
        return false;
    const ULONG uiAddress = inet_addr(pcDottedIP);
    // inet_addr gives INADDR_NONE for text that is not a dotted address, so bad text stops here
    // before any connect.
    if (uiAddress == INADDR_NONE)
        return false;
    if (Connect(0, 0, uiAddress, GetNetLoginPort()) != 0)
        return false;
    // Set only after Connect returned 0, so a refused attempt leaves the previous kind in force.
    m_iServerKind = iKind;
    return true;
}

bool CAppNetworkManager::ConnectTo(std::uint32_t uiAddress, std::uint16_t usPort, std::int32_t iKind)
{
    // A refused connect reports false (the flow would otherwise wait for a connection that never comes).
    return ConnectToChecked(uiAddress, usPort, iKind);
}

bool CAppNetworkManager::ConnectToChecked(std::uint32_t uiAddress, std::uint16_t usPort, std::int32_t iKind)
{
    // Socket 0 carries one connection at a time, so the caller must disconnect before going to the
    // next server.
    if (IsConnected(0, 0))
        return false;
    if (Connect(0, 0, uiAddress, usPort) != 0)
        return false;
    m_iServerKind = iKind;
    return true;
}

bool CAppNetworkManager::Disconnect(std::int32_t iKind)
{
    if (!IsConnected(0, 0))
        return false;
    Close(0, 0, false);
    // The kind given here decides how a later OnClose is answered: eServerLeavingLogin starts the
    // handover, eServerSilent shows nothing.
    m_iServerKind = iKind;
    return true;
}

void CAppNetworkManager::CheckConnection(float fDeltaSeconds)
{
    m_fCheckTimer += fDeltaSeconds;
    // The timer must exceed the interval: with steps of 0.5 s the sixth reaches 3.0 and returns,
    // the seventh reaches 3.5 and checks. The reset drops the surplus 0.5.
    if (!(m_fCheckTimer > CHECK_INTERVAL_SECONDS))
        return;
    m_fCheckTimer = 0.0f;
    if (IsConnected(0, 0) || !m_bWatchConnection)
        return;
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer();
    if (pkLogin && pkLogin->IsState(IN_GAME_STATE))
    {
        // Disarmed so that the watchdog shows its box once per lost connection and not at every
        // interval; AcceptClientCheck arms it again. Outside the in-game state it stays armed and
        // looks again after the next interval.
        m_bWatchConnection = false;
        ShowClosedFromServerBox();
    }
}

void CAppNetworkManager::Update(float fAccumulateTime, float fDeltaTime)
{
    AppGuardedCall("void CAppNetworkManager::Update(float fAccumeTime, float fDeltaTime)",
                   "Project/ClientMain/Network/AppNetworkManager", __LINE__,
                   [&]
                   {
                       // The loop runs even when Open failed; only the watchdog needs a started
                       // network. It comes first so that the check sees the connection as this
                       // pass left it.
                       OnLoop();
                       if (m_bStarted)
                           CheckConnection(fDeltaTime);
                   });
}
