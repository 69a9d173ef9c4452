#include "CAppLoginSystem.h"

#include <cstdlib>
#include <cstring>

#include "AppGameAccessors.h"
#include "AppTextUtil.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppLobbyMsgProtocolManager.h"
#include "CAppLoginMsgProtocolManager.h"
#include "CAppNetGameServices.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppStringTable.h"
#include "NiRunSwitches.h"

namespace
{
constexpr std::uint32_t ENTRY_SIZE = CAppLoginMsgProtocolManager::LIST_ENTRY_SIZE;
constexpr std::uint32_t WORLD_NAME_SIZE = 34;
constexpr std::uint32_t SERVER_NAME_SIZE = 36;
static_assert(sizeof(CAppLoginSystem::WorldEntry::m_acName) == WORLD_NAME_SIZE + 1);
static_assert(sizeof(CAppLoginSystem::ServerEntry::m_acName) == SERVER_NAME_SIZE + 1);
constexpr std::int32_t CHOSEN_SERVER_VALUE = 2;

template <class Manager> Manager* ProtocolManager()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<Manager*>(pkNetwork->GetProtocolManager(Manager::FAMILY)) : nullptr;
}

// Copies a zero-terminated name of a field of uiSize bytes; the field's end stops a name without terminator.
template <std::size_t N> void FieldText(char (&acOut)[N], const char* pcField)
{
    static_assert(N >= 2);
    const void* pvEnd = std::memchr(pcField, 0, N - 1);
    const std::size_t stLength = pvEnd ? static_cast<const char*>(pvEnd) - pcField : N - 1;
    std::memcpy(acOut, pcField, stLength);
    acOut[stLength] = 0;
}

std::uint16_t ReadU16(const char* pc)
{
    const auto* puc = reinterpret_cast<const std::uint8_t*>(pc);
    return static_cast<std::uint16_t>(puc[0] | (puc[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* puc)
{
    return static_cast<std::uint32_t>(puc[0]) | (static_cast<std::uint32_t>(puc[1]) << 8) |
           (static_cast<std::uint32_t>(puc[2]) << 16) | (static_cast<std::uint32_t>(puc[3]) << 24);
}
} // namespace

CAppLoginSystem* CAppLoginSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppLoginSystem;
    return ms_pkInstance;
}

CAppLoginSystem::CAppLoginSystem()
{
    const char* pcServer = NiRunSwitches::GetText("TALUVESTA_LOGIN_SERVER");
    m_kLoginServer = pcServer && *pcServer ? pcServer : "127.0.0.1";
}

CAppLoginSystem::~CAppLoginSystem()
{
    CloseMessageBox();
}

void CAppLoginSystem::SetLoginServerAddress(const char* pcDottedIP)
{
    m_kLoginServer = pcDottedIP ? pcDottedIP : "";
}

bool CAppLoginSystem::ConnectLoginServer()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    if (m_kLoginServer.empty() || !pkNetwork ||
        !pkNetwork->ConnectByIP(m_kLoginServer.c_str(), CAppNetworkManager::eServerLogin))
        return false;
    m_iState = 1;
    return true;
}

bool CAppLoginSystem::RequestLogin(const char* pcAccount, const char* pcPassword, std::uint32_t uiMode)
{
    CloseMessageBox();
    const std::size_t stAccount = pcAccount ? std::strlen(pcAccount) : 0;
    const std::size_t stPassword = pcPassword ? std::strlen(pcPassword) : 0;
    const char* pcError = nullptr;
    if (stAccount == 0)
        pcError = "ERR_ENTERID";
    else if (stAccount > MAX_LOGIN_TEXT)
        pcError = "ERR_IDLENGTH";
    else if (stPassword == 0)
        pcError = "ERR_ENTERPASSWORD";
    else if (stPassword > MAX_LOGIN_TEXT)
        pcError = "ERR_PASSWORDLENGTH";
    if (pcError)
    {
        ShowNetBox(" ", pcError);
        return false;
    }
    CAppLoginMsgProtocolManager* pkLogin = ProtocolManager<CAppLoginMsgProtocolManager>();
    if (!pkLogin || !pkLogin->Login(pcAccount, pcPassword, uiMode))
        return false;
    m_iState = 3;
    CAppNetGameServices::Get()->SetCrashReportAccount(pcAccount);
    return true;
}

void CAppLoginSystem::SetAccountName(const char* pcAccount)
{
    m_kAccount = pcAccount ? pcAccount : "";
}

void CAppLoginSystem::OnLoginSucceeded()
{
    m_iState = 4;
    ClearWorldList();
    m_usServerCount = 0;
    if (CAppLoginMsgProtocolManager* pkLogin = ProtocolManager<CAppLoginMsgProtocolManager>())
        pkLogin->RequestWorldList();
    ShowProgressBox("RECVWORLDLIST");
}

void CAppLoginSystem::ReadWorldList(const char* pcEntries, std::uint16_t usWorlds, std::uint16_t usServers)
{
    // One copy: the entries are decoded when the screens ask for them, so a list costs no more than its bytes.
    m_kWorldList.assign(pcEntries, pcEntries + (static_cast<std::size_t>(usWorlds) + usServers) * ENTRY_SIZE);
    m_usListWorlds = usWorlds;
    m_usListServers = usServers;
    m_iState = 5;
    CloseMessageBox();
}

void CAppLoginSystem::ClearWorldList()
{
    m_kWorldList.clear();
    m_usListWorlds = 0;
    m_usListServers = 0;
}

CAppLoginSystem::WorldEntry CAppLoginSystem::GetWorld(std::uint16_t usIndex) const
{
    WorldEntry kWorld;
    if (usIndex >= m_usListWorlds)
        return kWorld;
    const char* pcEntry = m_kWorldList.data() + static_cast<std::size_t>(usIndex) * ENTRY_SIZE;
    FieldText(kWorld.m_acName, pcEntry);
    kWorld.m_usServerCount = ReadU16(pcEntry + WORLD_NAME_SIZE);
    return kWorld;
}

CAppLoginSystem::ServerEntry CAppLoginSystem::GetServer(std::uint16_t usIndex) const
{
    ServerEntry kServer;
    if (usIndex >= m_usListServers)
        return kServer;
    const char* pcEntry = m_kWorldList.data() + (static_cast<std::size_t>(m_usListWorlds) + usIndex) * ENTRY_SIZE;
    FieldText(kServer.m_acName, pcEntry);
    kServer.m_ucOpen = static_cast<std::uint8_t>(pcEntry[SERVER_NAME_SIZE]);
    kServer.m_ucAvailable = static_cast<std::uint8_t>(pcEntry[SERVER_NAME_SIZE + 1]);
    kServer.m_uiLoad = ReadU32(reinterpret_cast<const std::uint8_t*>(pcEntry + SERVER_NAME_SIZE + 2));
    return kServer;
}

bool CAppLoginSystem::SelectWorldServer(std::uint16_t usServerIndex)
{
    if (usServerIndex >= m_usListServers)
    {
        ShowNetBox(" ", "ERR_SELECTSERVER");
        return false;
    }
    if (!GetServer(usServerIndex).m_ucOpen)
    {
        ShowNetBox(" ", "ERR_SERVERCLOSE");
        return false;
    }
    m_iState = 8;
    SetSharedValue(CHOSEN_SERVER_VALUE, usServerIndex);
    CAppLoginMsgProtocolManager* pkLogin = ProtocolManager<CAppLoginMsgProtocolManager>();
    const bool bSent = pkLogin && pkLogin->SelectWorldServer(usServerIndex);
    ShowProgressBox("ENTERWORLDSERVER");
    return bSent;
}

void CAppLoginSystem::SetWorldServer(std::uint32_t uiAddress, std::uint16_t usPort, std::uint32_t uiEntryKey)
{
    m_uiWorldAddress = uiAddress;
    m_usWorldPort = usPort;
    m_uiEntryKey = uiEntryKey;
}

void CAppLoginSystem::OnWorldServerAddress(std::int32_t iResult)
{
    switch (iResult)
    {
    case 0:
        if (CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance())
            pkNetwork->Disconnect(CAppNetworkManager::eServerLeavingLogin);
        m_iState = 9;
        break;
    case 11:
    case 12:
    case 13:
        ShowNetBox(" ", "OVERFULL");
        break;
    case 14:
        ShowNetBox(" ", "BLOCK_ACCOUNT");
        break;
    case 15:
        ShowNetBox(" ", "BLOCK_IPADDRESS");
        break;
    default:
        ShowNetBox(" ", "SERVERCLOSE");
        break;
    }
}

void CAppLoginSystem::OnWorldServerConnected()
{
    m_iState = 12;
    if (CAppLobbyMsgProtocolManager* pkLobby = ProtocolManager<CAppLobbyMsgProtocolManager>())
        pkLobby->EnterWorldServer(m_uiLoginKey, m_uiEntryKey);
}

void CAppLoginSystem::OnLoginServerClosed()
{
    if (m_iState != 9)
        return;
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    if (pkNetwork && pkNetwork->ConnectTo(m_uiWorldAddress, m_usWorldPort, CAppNetworkManager::eServerWorld))
    {
        m_iState = 10;
        return;
    }
    CloseMessageBox();
    m_iState = 0;
    ShowNetBox("FAILURE", "SERVER_FAIL_RECV");
}

void CAppLoginSystem::OnWorldServerEntered()
{
    RestartCharacterList();
    ShowProgressBox("RECVCHARINFO");
}

void CAppLoginSystem::RestartCharacterList()
{
    m_iState = 13;
    if (CAppLobbyMsgProtocolManager* pkLobby = ProtocolManager<CAppLobbyMsgProtocolManager>())
        pkLobby->RequestCharacterList();
}

void CAppLoginSystem::ClearCharacters()
{
    // A slot's record is read only while the slot is used, so the bytes of a freed one need no wiping here.
    m_kUsed.fill(false);
    m_ucCurrentSlot = NO_SLOT;
    ClearWorldList();
}

bool CAppLoginSystem::AddCharacter(const char* pcRecord)
{
    const std::uint8_t ucSlot = static_cast<std::uint8_t>(pcRecord[0]);
    if (ucSlot >= SLOT_COUNT || m_kUsed[ucSlot])
        return false;
    std::memcpy(m_kRecords[ucSlot].data(), pcRecord, RECORD_SIZE);
    m_kUsed[ucSlot] = true;
    return true;
}

void CAppLoginSystem::SetCurrentCharacter(std::uint8_t ucSlot, std::int32_t)
{
    if (ucSlot < SLOT_COUNT && m_kUsed[ucSlot])
        m_ucCurrentSlot = ucSlot;
}

void CAppLoginSystem::OnCharacterListDone()
{
    m_iState = 14;
    CloseMessageBox();
}

bool CAppLoginSystem::SelectCharacter()
{
    if (m_ucCurrentSlot >= SLOT_COUNT || !m_kUsed[m_ucCurrentSlot])
        return false;
    m_iState = 15;
    CAppLobbyMsgProtocolManager* pkLobby = ProtocolManager<CAppLobbyMsgProtocolManager>();
    const bool bSent =
        pkLobby && pkLobby->SelectCharacter(GetCharacterID(m_ucCurrentSlot), GetCharacterName(m_ucCurrentSlot).c_str());
    ShowProgressBox("ENTERGAME");
    return bSent;
}

void CAppLoginSystem::OnCharacterSelected()
{
    m_iState = 18;
    if (CAppDownMsgProtocolManager* pkDown = ProtocolManager<CAppDownMsgProtocolManager>())
        pkDown->SendDownloadStart();
}

void CAppLoginSystem::RemoveCharacter(std::uint32_t uiCharacterID)
{
    for (std::uint8_t ucSlot = 0; ucSlot < SLOT_COUNT; ++ucSlot)
    {
        if (m_kUsed[ucSlot] && GetCharacterID(ucSlot) == uiCharacterID)
        {
            m_kRecords[ucSlot].fill(0);
            m_kUsed[ucSlot] = false;
        }
    }
    m_ucCurrentSlot = NO_SLOT;
}

std::uint32_t CAppLoginSystem::GetCharacterCount() const
{
    std::uint32_t uiCount = 0;
    for (bool bUsed : m_kUsed)
        uiCount += bUsed ? 1 : 0;
    return uiCount;
}

void CAppLoginSystem::CloseMessageBox()
{
    if (m_iMessageBoxID < 0)
        return;
    CAppNetMessageBox::Get()->Close(m_iMessageBoxID);
    m_iMessageBoxID = -1;
}

void CAppLoginSystem::ShowProgressBox(const char* pcTextKey)
{
    CloseMessageBox();
    constexpr std::int32_t NO_BUTTON = 3;
    m_iMessageBoxID = CAppNetMessageBox::Get()->Show(" ", CAppStringTable::Get()->GetString(pcTextKey), NO_BUTTON, true,
                                                     nullptr, false);
}

const std::uint8_t* CAppLoginSystem::GetCharacterRecord(std::uint8_t ucSlot) const
{
    return ucSlot < SLOT_COUNT && m_kUsed[ucSlot] ? m_kRecords[ucSlot].data() : nullptr;
}

std::uint32_t CAppLoginSystem::GetCharacterID(std::uint8_t ucSlot) const
{
    const std::uint8_t* pucRecord = GetCharacterRecord(ucSlot);
    return pucRecord ? ReadU32(pucRecord + CAppLobbyMsgProtocolManager::RECORD_ID_OFFSET) : 0;
}

std::string CAppLoginSystem::GetCharacterName(std::uint8_t ucSlot) const
{
    const std::uint8_t* pucRecord = GetCharacterRecord(ucSlot);
    if (!pucRecord)
        return std::string();
    // The name field ends the name even when the server left out its terminator.
    WCHAR awcName[CAppLobbyMsgProtocolManager::NAME_UNITS + 1] = {};
    const std::uint8_t* pucName = pucRecord + CAppLobbyMsgProtocolManager::RECORD_NAME_OFFSET;
    for (std::uint32_t i = 0; i < CAppLobbyMsgProtocolManager::NAME_UNITS; ++i)
        awcName[i] = static_cast<WCHAR>(pucName[2 * i] | (pucName[2 * i + 1] << 8));
    return ConvertToMultiByte(awcName, true);
}
