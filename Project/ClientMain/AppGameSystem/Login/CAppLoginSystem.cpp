/*
 * Leads the client from the login server to the lobby of a world server as a chain of numbered
 * states: connected (1), login sent (3), list requested (4) and received (5), group entered (7),
 * world requested (8), handover allowed (9), world server connecting (10), lobby entry (12). The
 * screens see the results through named data items that are created and filled here. The server
 * list holds the groups first and the worlds after them, and the selections are positions in it.
 * Progress boxes share one stored id, so a new one replaces the last.
 */
#include "CAppLoginSystem.h"
#include "LoginProtocolManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AppGameAccessors.h"
#include "AppIniUtil.h"
#include "AppTextUtil.h"
#include "CAppDataRegistry.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppLobbyMsgProtocolManager.h"
#include "CAppLoginMsgProtocolManager.h"
#include "CAppNetGameServices.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppPathManager.h"
#include "CAppRegistry.h"
#include "CAppScalarData.h"
#include "CAppServerEntry.h"
#include "CAppStringTable.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "CrashReport.h"
#include "NiRunSwitches.h"
#include "UICheckButton.h"
#include "UIIDRegistry.h"
#include "UIImeManager.h"
#include "windows.h"

namespace
{
constexpr std::uint32_t ENTRY_SIZE = CAppLoginMsgProtocolManager::LIST_ENTRY_SIZE;
// Offsets inside one list entry. A group has its 16-bit world count at 34; a world has two flag
// bytes at 36 and 37 and its 32-bit load at 38.
constexpr std::uint32_t GROUP_WORLDS_OFFSET = 34;
constexpr std::uint32_t WORLD_OPEN_OFFSET = 36;
constexpr std::int32_t CHOSEN_WORLD_VALUE = 2;
constexpr const char* SAVEID_KEY = "Software\\Oskep\\Taluvesta";

// Copies a zero-terminated name out of a field of stField bytes into a buffer of N bytes; the field's end and
// the buffer's end both stop a name without terminator.
template <std::size_t N> void FieldText(char (&acOut)[N], const char* pcField, std::size_t stField)
{
    // One byte of the buffer is kept for the terminator: a 35-byte field copied into a 32-byte
    // buffer gives at most 31 characters.
    const std::size_t stMax = stField < N - 1 ? stField : N - 1;
    const void* pvEnd = std::memchr(pcField, 0, stMax);
    const std::size_t stLength = pvEnd ? static_cast<const char*>(pvEnd) - pcField : stMax;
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

// Overwrites a secret's bytes before the text lets them go.
void WipeText(std::string& kText)
{
    // Writing through a volatile pointer keeps the compiler from dropping stores to text that is
    // not read again.
    volatile char* pc = kText.data();
    for (std::size_t i = 0; i < kText.size(); ++i)
        pc[i] = 0;
    kText.clear();
}

std::string SettingFile(const char* pcName)
{
    // Without a path manager the bare file name is used.
    return std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "") + pcName;
}

// "fla%03d" with the number of the key in the section of "NationalFlag.ini" (-1 when missing).
std::string FlagIcon(const char* pcSection, const char* pcKey)
{
    const std::string kFile = SettingFile("NationalFlag.ini");
    char acIcon[32];
    // A value of 7 gives "fla007"; a missing key gives "fla-01", because the sign counts towards
    // the width.
    std::snprintf(acIcon, sizeof acIcon, "fla%03d", GetINI_Int(kFile.c_str(), pcSection, pcKey, -1));
    return acIcon;
}

// The order of kMembers fixes the column numbers that the row writers use later, so {eSTRING,
// eICON} means text in column 0 and icon in column 1.
CAppStructListData* MakeList(const char* pcName, std::initializer_list<nsDataType> kMembers)
{
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate(pcName, eSTRUCTLIST);
    if (!pkItem)
        return nullptr;
    auto* pkList = static_cast<CAppStructListData*>(pkItem);
    CAppStructLayout* pkLayout = new CAppStructLayout;
    for (nsDataType eType : kMembers)
        pkLayout->AddMember(eType);
    pkList->SetLayout(pkLayout);
    return pkList;
}

} // namespace

const char* LoginItemText(const CAppDataItem* pkItem)
{
    // The type test has to come before the cast; a null item or one of another type reads as an
    // empty text.
    return pkItem && pkItem->IsDataType(eSTRING) ? static_cast<const CAppStringData*>(pkItem)->GetText() : "";
}

// Checking "DID_CHECKIDSAVE" saves the account name at once; unchecking waits for the next login.
class CAppLoginSystem::SaveIdObserver : public CAppDataObserver
{
public:
    void OnNotify(std::int32_t, std::uint32_t, void*) override
    {
        // The value is read from the observed item, since the notification's arguments are not
        // used. GetInstancePointer is asked instead of GetInstance so that a notification does not
        // create the login system.
        CAppDataItem* pkItem = GetSubject(0);
        if (pkItem && pkItem->IsDataType(eBOOL) && static_cast<CAppBoolData*>(pkItem)->GetValue())
            if (CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer())
                pkLogin->SaveAccountId(true);
    }
};

CAppLoginSystem* CAppLoginSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppLoginSystem;
    return ms_pkInstance;
}

CAppLoginSystem::CAppLoginSystem()
{
    // Set before the items exist, so that code reached from this constructor finds this object
    // instead of creating a second one through GetInstance.
    ms_pkInstance = this;
    const char* pcServer = NiRunSwitches::GetText("TALUVESTA_LOGIN_SERVER");
    m_kLoginServer = pcServer && *pcServer ? pcServer : "127.0.0.1";
    CreateItems();
    ReadServerNames();
    const std::string kOptions = SettingFile("DefualtOption.ini");
    // A missing key gives -1, which becomes 65535 as a 16-bit index. EnterGroup refuses it,
    // because no group count can be larger.
    SetCurGroupIndex(static_cast<std::uint16_t>(GetINI_Int(kOptions.c_str(), "JOIN SERVER", "SERVER_INDEX", -1)));
}

CAppLoginSystem::~CAppLoginSystem()
{
    CloseMessageBox();
    WipeText(m_kRememberedPassword);
    // Also empties the world list item, so it must run before the items are removed below.
    ClearServerList();
    // The observer leaves its item as it goes (or the item already told it that it went).
    m_pkSaveIdObserver.reset();
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        if (m_pkPasswordItem)
            m_pkPasswordItem->SetText("");
        // Remove takes the address of a base-class pointer, which the typed list members cannot
        // give. Copies go in their place, and the members are set to null at the end.
        CAppDataItem* pkGroups = m_pkGroupListItem;
        CAppDataItem* pkWorlds = m_pkWorldListItem;
        CAppDataItem* pkCharacters = m_pkCharacterListItem;
        for (CAppDataItem** ppkItem :
             {&m_pkAccountItem, &m_pkPasswordItem, &m_pkSaveIdItem, &pkGroups, &pkWorlds, &pkCharacters, &m_pkNameItem,
              &m_pkAreaItem, &m_pkLandLevelItem, &m_pkSeaLevelItem})
            pkRegistry->Remove(ppkItem);
    }
    m_pkGroupListItem = nullptr;
    m_pkWorldListItem = nullptr;
    m_pkCharacterListItem = nullptr;
}

void CAppLoginSystem::CreateItems()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    m_pkAccountItem = pkRegistry->GetOrCreate("DID_ACCOUNTID", eSTRING);
    if (m_pkAccountItem)
        m_pkAccountItem->SetText("");
    m_pkPasswordItem = pkRegistry->GetOrCreate("DID_ACCOUNTPW", eSTRING);
    m_pkSaveIdItem = pkRegistry->GetOrCreate("DID_CHECKIDSAVE", eBOOL);
    m_pkGroupListItem = MakeList("DID_GROUPLIST", {eSTRING, eICON});
    m_pkWorldListItem = MakeList("DID_WORLDLIST", {eSTRING, eUINT, eSTRING, eICON});
    m_pkCharacterListItem = MakeList("DID_LOBBYCHARACTERLIST", {eUINT, eSTRING});
    if (m_pkCharacterListItem)
    {
        // Each slot gets its row once, at creation, with the slot number in column 0, so a slot
        // number is also a row number.
        for (std::uint32_t i = 0; i < SLOT_COUNT; ++i)
            if (CAppStructData* pkRow = m_pkCharacterListItem->AddStruct())
            {
                pkRow->SetUInt(0, i);
                pkRow->SetString(1, "EMPTY");
            }
    }
    m_pkNameItem = pkRegistry->GetOrCreate("DID_LOBBYCHARNAME", eSTRING);
    m_pkAreaItem = pkRegistry->GetOrCreate("DID_LOBBYCHARAREA", eSTRING);
    m_pkLandLevelItem = pkRegistry->GetOrCreate("DID_LOBBYCHARWARRIORLEVEL", eUINT);
    m_pkSeaLevelItem = pkRegistry->GetOrCreate("DID_LOBBYCHARSAILORLEVEL", eUINT);
    ClearLobbyItems();
    if (m_pkSaveIdItem)
    {
        // The item receives a bare pointer while the unique_ptr keeps the ownership; the
        // destructor therefore drops the observer before it removes the item.
        m_pkSaveIdObserver = std::make_unique<SaveIdObserver>();
        m_pkSaveIdItem->AddObserver(m_pkSaveIdObserver.get());
    }
}

// Fills the table that turns server names from the network into the names shown. Lines are
// numbered from 1, as in KEY1 with NAME1.
void CAppLoginSystem::ReadServerNames()
{
    if (!g_pkAppPathManager)
        return;
    const std::string kFile = g_pkAppPathManager->GetServerListPath();
    const std::int32_t iCount = GetINI_Int(kFile.c_str(), "SERVERLIST", "COUNT", 0);
    // A count far past any real list is a broken file; the keys stop being read there.
    for (std::int32_t n = 1; n <= iCount && n <= 4096; ++n)
    {
        char acKey[32];
        char acName[32];
        std::snprintf(acKey, sizeof acKey, "KEY%d", n);
        std::snprintf(acName, sizeof acName, "NAME%d", n);
        char acKeyText[256];
        char acNameText[256];
        // A line counts only when both its key and its name are present; a gap in the numbering is
        // skipped and does not end the list.
        if (!GetINI_String(kFile.c_str(), "SERVERLIST", acKey, acKeyText, sizeof acKeyText, g_szIniMissingValue) ||
            !GetINI_String(kFile.c_str(), "SERVERLIST", acName, acNameText, sizeof acNameText, g_szIniMissingValue))
            continue;
        // When a key appears twice, the later line wins.
        m_kServerNames[acKeyText] = acNameText;
    }
}

const char* CAppLoginSystem::FindServerName(const char* pcKey) const
{
    // A null key is looked up as the empty text. The pointer returned belongs to the table entry.
    auto kIt = m_kServerNames.find(pcKey ? pcKey : "");
    return kIt == m_kServerNames.end() ? nullptr : kIt->second.c_str();
}

const char* CAppLoginSystem::MapServerName(const char* pcName) const
{
    // A name without an entry is shown as it came, so the result can be the caller's own pointer.
    const char* pcShown = FindServerName(pcName);
    return pcShown ? pcShown : pcName;
}

void CAppLoginSystem::SetLoginServerAddress(const char* pcDottedIP)
{
    m_kLoginServer = pcDottedIP ? pcDottedIP : "";
}

bool CAppLoginSystem::ConnectLoginServer()
{
    // On failure the state stays what it was; it moves to 1 only after the network manager has
    // accepted the connection.
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    if (m_kLoginServer.empty() || !pkNetwork ||
        !pkNetwork->ConnectByIP(m_kLoginServer.c_str(), CAppNetworkManager::eServerLogin))
        return false;
    m_iState = 1;
    return true;
}

// Checks both texts, sends the login and remembers the account and password. The return value
// tells only whether the message was sent; once the checks pass, the state and the remembered
// texts are set either way.
bool CAppLoginSystem::Login(const char* pcAccount, const char* pcPassword, std::uint32_t uiMode)
{
    const std::size_t stAccount = pcAccount ? std::strlen(pcAccount) : 0;
    const std::size_t stPassword = pcPassword ? std::strlen(pcPassword) : 0;
    const char* pcError = nullptr;
    // The first failed check picks the message: with both texts empty the player is asked for the
    // account. Lengths are counted in bytes.
    if (stAccount == 0)
        pcError = "ERR_ENTERID";
    else if (stAccount > MAX_LOGIN_TEXT)
        pcError = "ERR_IDLENGTH";
    else if (stPassword == 0)
        pcError = "ERR_ENTERPASSWORD";
    else if (stPassword > MAX_LOGIN_TEXT)
        pcError = "ERR_PASSWORDLENGTH";
    // A refused input leaves the state, the account and the remembered password untouched.
    if (pcError)
    {
        CloseMessageBox();
        ShowNetBox(" ", pcError);
        return false;
    }
    // The texts may be the items' own; copies outlive the item writes below.
    const std::string kAccount(pcAccount);
    // Not const, because it is wiped at the end of the function.
    std::string kPassword(pcPassword);
    CAppNetGameServices::Get()->SetOptionsUserFile(kAccount.c_str());
    SetAccount(kAccount.c_str());
    CAppLoginMsgProtocolManager* pkLogin = LoginProtocolManager<CAppLoginMsgProtocolManager>();
    const bool bSent = pkLogin && pkLogin->Login(kAccount.c_str(), kPassword.c_str(), uiMode);
    m_iState = 3;
    EHSetIdName(kAccount.c_str());
    CAppNetGameServices::Get()->SetCrashReportAccount(kAccount.c_str());
    m_kRememberedAccount = kAccount;
    // The old password is wiped before the assignment, which might otherwise release its buffer
    // with the characters still in it.
    WipeText(m_kRememberedPassword);
    m_kRememberedPassword = kPassword;
    WipeText(kPassword);
    return bSent;
}

void CAppLoginSystem::SetAccount(const char* pcAccount)
{
    // The member keeps the account after OnLoginSuccess has emptied the item's text.
    m_kAccount = pcAccount ? pcAccount : "";
    if (m_pkAccountItem)
        m_pkAccountItem->SetText(m_kAccount.c_str());
}

void CAppLoginSystem::ForgetPassword()
{
    // The password is held in two places, the remembered copy and the item behind the input field,
    // and both are emptied.
    WipeText(m_kRememberedPassword);
    if (m_pkPasswordItem)
        m_pkPasswordItem->SetText("");
}

void CAppLoginSystem::OnLoginSuccess()
{
    RequestWorldList();
    // The check button decides whether the name is kept for the next start; without the login screen it stays.
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIIDRegistry* pkIDs = UIIDRegistry::GetInstancePointer();
    if (pkUI && pkIDs)
    {
        const std::int32_t iID = pkIDs->GetID("UID_LOGIN_ID_CHECKBTN");
        UIObjectBase* pkObject = iID >= 0 ? pkUI->FindObjectByID(iID) : nullptr;
        // This must come before the account item is emptied below, because SaveAccountId reads the
        // name from that item.
        if (const UICheckButton* pkCheck = pkObject ? NiCastTo<UICheckButton>(pkObject) : nullptr)
            SaveAccountId(pkCheck->GetCheck());
    }
    if (m_pkAccountItem)
        m_pkAccountItem->SetText("");
    ForgetPassword();
    // The IME manager keeps an edit text of its own, so it is emptied along with the items.
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        pkIme->SetEditText("");
}

bool CAppLoginSystem::SaveAccountId(bool bSave)
{
    // Not saving still writes: the empty text replaces a name stored earlier.
    const char* pcText = bSave ? LoginItemText(m_pkAccountItem) : "";
    return CAppRegistry::WriteString(HKEY_LOCAL_MACHINE, SAVEID_KEY, "SAVEID", pcText);
}

void CAppLoginSystem::RequestWorldList()
{
    m_iState = 4;
    // The old entries go before the request, so no selection can reach them while the answer is
    // awaited.
    ClearServerList();
    if (CAppLoginMsgProtocolManager* pkLogin = LoginProtocolManager<CAppLoginMsgProtocolManager>())
        pkLogin->RequestWorldList();
    // This box stays until RecvWorldList closes it.
    ShowProgressBox("RECVWORLDLIST");
}

void CAppLoginSystem::ClearServerList()
{
    m_kServerList.clear();
    m_usGroupCount = 0;
    m_usWorldCount = 0;
    // Only the world rows are removed here; the group rows stay until RecvWorldList replaces them.
    if (m_pkWorldListItem)
        m_pkWorldListItem->RemoveAll();
}

CAppServerEntry* CAppLoginSystem::GetServerEntry(std::uint32_t uiIndex) const
{
    // The entry stays owned by the list, and the pointer ends with the next ClearServerList.
    return uiIndex < m_kServerList.size() ? m_kServerList[uiIndex].get() : nullptr;
}

// Rebuilds the server list and the group rows from one answer. pcEntries must hold ENTRY_SIZE
// bytes for each of the two counts added together; the caller has to ensure that.
void CAppLoginSystem::RecvWorldList(const char* pcEntries, std::uint16_t usServerEntries, std::uint16_t usWorldEntries)
{
    // The answer's worlds are the screens' groups, its servers the screens' worlds (channels).
    const std::uint16_t usGroups = usWorldEntries;
    const std::uint16_t usWorlds = usServerEntries;
    ClearServerList();
    m_usGroupCount = usGroups;
    m_usWorldCount = usWorlds;
    if (m_pkGroupListItem)
        m_pkGroupListItem->RemoveAll();
    m_kServerList.reserve(static_cast<std::size_t>(usGroups) + usWorlds);
    // Groups come first: with 2 groups and 5 worlds, entries 0 and 1 are groups and entries 2 to 6
    // are worlds.
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(usGroups) + usWorlds; ++i)
    {
        const char* pcEntry = pcEntries + static_cast<std::size_t>(i) * ENTRY_SIZE;
        auto pkEntry = std::make_unique<CAppServerEntry>();
        char acName[CAppServerEntry::NAME_SIZE + 1];
        // A group's name has up to 33 characters before its server count, a server's up to 35 before its flags
        // (each field keeps a byte for the terminator).
        FieldText(acName, pcEntry, (i < usGroups ? GROUP_WORLDS_OFFSET : WORLD_OPEN_OFFSET) - 1);
        // The length given is that of the shown name itself, so only the size of m_acName can cut
        // it.
        FieldText(pkEntry->m_acName, MapServerName(acName), std::strlen(MapServerName(acName)));
        if (i < usGroups)
        {
            pkEntry->m_uiIndex = i;
            pkEntry->m_usWorldCount = ReadU16(pcEntry + GROUP_WORLDS_OFFSET);
            AddGroupRow(*pkEntry);
        }
        else
        {
            // World numbers start again at 0 after the groups: with 2 groups, entry 2 is world 0.
            // SelectWorld sends this number, not the list position.
            pkEntry->m_uiIndex = i - usGroups;
            pkEntry->m_ucOpen = static_cast<std::uint8_t>(pcEntry[WORLD_OPEN_OFFSET]);
            pkEntry->m_ucAvailable = static_cast<std::uint8_t>(pcEntry[WORLD_OPEN_OFFSET + 1]);
            pkEntry->m_uiLoad = ReadU32(reinterpret_cast<const std::uint8_t*>(pcEntry + WORLD_OPEN_OFFSET + 2));
        }
        m_kServerList.push_back(std::move(pkEntry));
    }
    m_iState = 5;
    CloseMessageBox();
}

void CAppLoginSystem::AddGroupRow(const CAppServerEntry& kEntry)
{
    CAppStructData* pkRow = m_pkGroupListItem ? m_pkGroupListItem->AddStruct() : nullptr;
    if (!pkRow)
        return;
    pkRow->SetString(0, kEntry.m_acName);
    // "[EU]Alpha" takes the flag of "Alpha".
    const char* pcBracket = std::strchr(kEntry.m_acName, ']');
    // A name without a bracket is looked up whole.
    pkRow->SetIcon(1, FlagIcon("SERVER_NATIONAL_FLAG", pcBracket ? pcBracket + 1 : kEntry.m_acName).c_str(), 0, nullptr,
                   0.0f, 0.0f, true);
    m_pkGroupListItem->Notify(0, 0, nullptr);
}

// Adds one row of four columns: name, status code, status text and flag icon.
void CAppLoginSystem::AddWorldRow(const char* pcName, std::uint8_t ucOpen, std::uint8_t ucAvailable,
                                  std::uint32_t uiLoad)
{
    CAppStructData* pkRow = m_pkWorldListItem ? m_pkWorldListItem->AddStruct() : nullptr;
    if (!pkRow)
        return;
    pkRow->SetString(0, pcName);
    CAppStringTable* pkStrings = CAppStringTable::Get();
    // Code and text are set together so that the two columns agree.
    auto SetStatus = [&](std::uint32_t uiCode, const char* pcText)
    {
        pkRow->SetUInt(1, uiCode);
        pkRow->SetString(2, pcText);
    };
    // The code is one below the load, with loads 0 and 1 sharing code 0: a load of 3 gives code 2.
    // Code 3 is left for closed worlds.
    auto SetLoad = [&]
    {
        if (uiLoad <= 1)
            SetStatus(0, pkStrings->GetString("SERVERNORMAL"));
        else if (uiLoad == 2)
            SetStatus(1, pkStrings->GetString("SERVERCONGESTION"));
        else if (uiLoad == 3)
            SetStatus(2, pkStrings->GetString("SERVERFULL"));
    };
    // A world shows its load only when it is both open and available. Otherwise an account without
    // level 2 sees it as closed, while one with that level sees "Wait" for a world that is open
    // but not available.
    if (ucOpen && ucAvailable)
        SetLoad();
    else if (!HasAccountLevel(2))
        SetStatus(3, pkStrings->GetString("SERVERCLOSE"));
    else if (ucOpen)
        SetStatus(0, "Wait");
    else if (!ucAvailable)
        SetStatus(3, pkStrings->GetString("SERVERCLOSE"));
    pkRow->SetIcon(3, FlagIcon("CHANNEL_NATIONAL_FLAG", pcName).c_str(), 0, nullptr, 0.0f, 0.0f, true);
    // The notification comes after all columns are written, so observers find a complete row.
    m_pkWorldListItem->Notify(0, 0, nullptr);
}

void CAppLoginSystem::SetCurGroupIndex(std::uint16_t usIndex)
{
    m_uiRawGroupIndex = usIndex;
    m_usSelectedGroup = usIndex;
}

// Shows the worlds of the selected group and preselects the channel from the options file. It
// relies on the list that RecvWorldList built.
void CAppLoginSystem::EnterGroup()
{
    if (m_usSelectedGroup >= m_usGroupCount)
        return;
    // The worlds lie behind all groups in group order, so the start is the group count plus the
    // worlds of the earlier groups. With three groups of 3, 2 and 4 worlds, group 2 starts at 3 +
    // 3 + 2 = 8.
    std::uint32_t uiFirst = m_usGroupCount;
    for (std::uint32_t i = 0; i < m_usSelectedGroup; ++i)
        if (const CAppServerEntry* pkGroup = GetServerEntry(i))
            uiFirst += pkGroup->m_usWorldCount;
    m_usFirstWorld = static_cast<std::uint16_t>(uiFirst);
    if (m_pkWorldListItem)
        m_pkWorldListItem->RemoveAll();
    // Only worlds the list holds: a group may claim more than were sent.
    const CAppServerEntry* pkGroup = GetServerEntry(m_usSelectedGroup);
    const std::uint32_t uiWorlds = pkGroup ? pkGroup->m_usWorldCount : 0;
    for (std::uint32_t i = 0; i < uiWorlds; ++i)
        if (const CAppServerEntry* pkWorld = GetServerEntry(uiFirst + i))
            AddWorldRow(pkWorld->m_acName, pkWorld->m_ucOpen, pkWorld->m_ucAvailable, pkWorld->m_uiLoad);
    const std::string kOptions = SettingFile("DefualtOption.ini");
    const std::int32_t iChannel = GetINI_Int(kOptions.c_str(), "JOIN CHANNEL", "CHANNEL_INDEX", -1);
    // m_usFirstWorld must be set by now, as the channel is added to it. With no stored channel, -1
    // becomes 65535, and added to a first world of 8 it wraps to 7, just before the group, which
    // SelectWorld refuses.
    SetCurWorldIndex(static_cast<std::uint16_t>(iChannel));
    // SetCurWorldIndex stored the 16-bit form, 65535 for -1; this puts the full 32-bit value back.
    m_uiRawChannelIndex = static_cast<std::uint32_t>(iChannel);
    m_iState = 7;
}

void CAppLoginSystem::SetCurWorldIndex(std::uint16_t usIndex)
{
    m_uiRawChannelIndex = usIndex;
    // usIndex counts inside the group, while m_usSelectedWorld is a position in the whole list:
    // channel 2 of a group starting at 8 selects entry 10.
    m_usSelectedWorld = static_cast<std::uint16_t>(usIndex + m_usFirstWorld);
}

void CAppLoginSystem::SelectWorld()
{
    const CAppServerEntry* pkGroup = GetServerEntry(m_usSelectedGroup);
    // The end is exclusive and is computed in 32 bits so that the sum cannot wrap. A group of 4
    // worlds starting at 8 accepts 8 to 11.
    const std::uint32_t uiEnd = static_cast<std::uint32_t>(m_usFirstWorld) + (pkGroup ? pkGroup->m_usWorldCount : 0);
    // A selection that wrapped below the group's first world (no channel chosen) is outside the group too.
    if (m_usSelectedWorld >= m_kServerList.size() || m_usSelectedWorld >= uiEnd || m_usSelectedWorld < m_usFirstWorld)
    {
        ShowNetBox(" ", "ERR_SELECTSERVER");
        return;
    }
    const CAppServerEntry* pkWorld = GetServerEntry(m_usSelectedWorld);
    if (!pkGroup || !pkWorld)
        return;
    // Only the open flag is tested here; other refusals come back through RecvSelectWorldResult.
    if (!pkWorld->m_ucOpen)
    {
        ShowNetBox(" ", "ERR_SERVERCLOSE");
        return;
    }
    m_iState = 8;
    // This is the world's own number, not its list position: entry 10 behind 3 groups is world 7.
    m_iChosenWorldID = static_cast<std::int32_t>(pkWorld->m_uiIndex);
    SetSharedValue(CHOSEN_WORLD_VALUE, m_iChosenWorldID);
    if (CAppLoginMsgProtocolManager* pkLogin = LoginProtocolManager<CAppLoginMsgProtocolManager>())
        pkLogin->SelectWorldServer(static_cast<std::uint16_t>(pkWorld->m_uiIndex));
    ShowProgressBox("ENTERWORLDSERVER");
}

// Stores what the handover needs, so it must be called before OnServerHandover: ConnectWorldServer
// uses the address and port, and SendLobbyEnter the entry key.
void CAppLoginSystem::SetWorldServerInfo(std::uint32_t uiAddress, std::uint16_t usPort, std::uint32_t uiEntryKey)
{
    m_uiWorldAddress = uiAddress;
    m_usWorldPort = usPort;
    m_uiEntryKey = uiEntryKey;
}

void CAppLoginSystem::RecvSelectWorldResult(std::uint32_t uiResult)
{
    switch (uiResult)
    {
    case 0:
        // The login connection is given up first; state 9 then lets OnServerHandover open the one
        // to the world server.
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
    // Any unlisted result is reported as a closed server.
    default:
        ShowNetBox(" ", "SERVERCLOSE");
        break;
    }
}

void CAppLoginSystem::OnServerHandover()
{
    // The world server is contacted only after an accepted selection; in any other state the call
    // does nothing.
    if (m_iState != 9)
        return;
    if (ConnectWorldServer())
        return;
    // The progress box of SelectWorld is still up, so it is closed before the failure is shown,
    // and the state returns to 0.
    CloseMessageBox();
    m_iState = 0;
    ShowNetBox("FAILURE", "SERVER_FAIL_RECV");
}

bool CAppLoginSystem::ConnectWorldServer()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    if (!pkNetwork || !pkNetwork->ConnectTo(m_uiWorldAddress, m_usWorldPort, CAppNetworkManager::eServerWorld))
        return false;
    m_iState = 10;
    return true;
}

void CAppLoginSystem::OnWorldServerConnected()
{
    // The lobby entry is sent at once, identified by the account key and the entry key stored by
    // SetWorldServerInfo.
    m_iState = 12;
    SendLobbyEnter();
}

bool CAppLoginSystem::SendLobbyEnter()
{
    if (CAppLobbyMsgProtocolManager* pkLobby = LoginProtocolManager<CAppLobbyMsgProtocolManager>())
        pkLobby->EnterWorldServer(m_uiAccountKey, m_uiEntryKey);
    return true;
}

void CAppLoginSystem::GoToLogin()
{
    if (CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance())
        pkNetwork->Disconnect(CAppNetworkManager::eServerNone);
    ShowProgressBox("MSG_GOTOLOGIN");
}

void CAppLoginSystem::RefuseList()
{
    CloseMessageBox();
    m_iState = 0;
    if (CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance())
        pkNetwork->Disconnect(CAppNetworkManager::eServerNone);
    // The id is kept here, unlike those of the other failure boxes, so the next CloseMessageBox or
    // progress box takes this one down.
    m_iMessageBoxID = ShowNetBox(" ", "SERVER_FAIL_RECV", "CID_GOTOLOGINSTATE");
}

void CAppLoginSystem::CloseMessageBox()
{
    if (m_iMessageBoxID < 0)
        return;
    CAppNetMessageBox::Get()->Close(m_iMessageBoxID);
    // Resetting the id turns a repeated call into a no-op and keeps a later one from closing a box
    // by an old id.
    m_iMessageBoxID = -1;
}

void CAppLoginSystem::ShowProgressBox(const char* pcTextKey)
{
    // The earlier box must go first: its id is overwritten below, and after that CloseMessageBox
    // could no longer reach it.
    CloseMessageBox();
    constexpr std::int32_t NO_BUTTON = 3;
    m_iMessageBoxID = CAppNetMessageBox::Get()->Show(" ", CAppStringTable::Get()->GetString(pcTextKey), NO_BUTTON, true,
                                                     nullptr, false);
}
