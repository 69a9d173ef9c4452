/*
 * Handles the talk with the login server: logging in by password or by key, fetching the world
 * list and choosing a world server. Requests are packed into fixed records and sent; the static
 * handlers check the answers and pass them to the login system, which holds the account key, the
 * list and the chosen address. RecvLoginResult stores the key that LoginWithKey sends later, so a
 * password login has to succeed first. Refusals are shown in message boxes, and some also drop the
 * connection and restart the login flow.
 */
#include "CAppLoginMsgProtocolManager.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AppGameAccessors.h"
#include "AppResultNames.h"
#include "CAppLoginSystem.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetGameServices.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppStringTable.h"
#include "windows.h"

namespace
{
// One byte of each field is kept free for the terminator.
constexpr std::uint32_t MAX_NAME_LENGTH = CAppLoginMsgProtocolManager::NAME_FIELD_SIZE - 1;
constexpr std::int32_t REQUEST_STATUS_LOGIN_WITH_KEY = 2;
// Marks the key login as unanswered until RecvLoginWithKeyResult writes the server's result to the
// same status entry.
constexpr std::int32_t REQUEST_WAITING = 3;

// A refused login: the remembered password goes, the connection closes and the flow starts over.
void LeaveLoginServer()
{
    CAppLoginSystem::GetInstance()->ForgetPassword();
    CAppLoginSystem::GetInstance()->SetState(0);
    if (CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance())
        pkNetwork->Disconnect(CAppNetworkManager::eServerNone);
}
} // namespace

// Ids 2, 4, 6 and 9 answer the requests 1, 3, 5 and 8. Id 7 answers none of them; the server sends
// it on its own to end the session.
const CAppMsgHandlerEntry CAppLoginMsgProtocolManager::ms_akHandlers[] = {
    {2, &RecvLoginResult}, {4, &RecvWorldList},          {6, &RecvWorldServerAddress},
    {7, &RecvForcedClose}, {9, &RecvLoginWithKeyResult},
};

CAppLoginMsgProtocolManager::CAppLoginMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

bool CAppLoginMsgProtocolManager::Login(const char* pcAccount, const char* pcPassword, std::uint32_t uiMode)
{
    // The fields hold 16 bytes and their terminator; a longer text is refused rather than cut.
    const std::size_t stAccount = pcAccount ? std::strlen(pcAccount) : 0;
    // A null text counts as length 0 and is refused below, so Put does not get a null pointer.
    const std::size_t stPassword = pcPassword ? std::strlen(pcPassword) : 0;
    if (stAccount == 0 || stAccount > MAX_NAME_LENGTH || stPassword == 0 || stPassword > MAX_NAME_LENGTH)
        return false;
    // The mode comes first, then two name fields of equal size. With 17-byte fields the account
    // starts at 4, the password at 21, and the record is 38 bytes long. Only the characters
    // themselves are copied in.
    CAppMsgWriter<4 + 2 * NAME_FIELD_SIZE> kRecord;
    kRecord.U32(0, uiMode);
    kRecord.Put(4, pcAccount, static_cast<std::uint32_t>(stAccount));
    kRecord.Put(4 + NAME_FIELD_SIZE, pcPassword, static_cast<std::uint32_t>(stPassword));
    return SendMsg(1, kRecord.Data(), kRecord.Size()); // the record wipes itself on the way out
}

bool CAppLoginMsgProtocolManager::RequestWorldList()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(3, kRecord.Data(), kRecord.Size());
}

bool CAppLoginMsgProtocolManager::SelectWorldServer(std::uint16_t usServerIndex)
{
    CAppMsgWriter<2> kRecord;
    kRecord.U16(0, usServerIndex);
    return SendMsg(5, kRecord.Data(), kRecord.Size());
}

bool CAppLoginMsgProtocolManager::LoginWithKey()
{
    // Set before sending, so that the answer overwrites the waiting mark and not the other way
    // round.
    SetSharedState(REQUEST_STATUS_LOGIN_WITH_KEY, REQUEST_WAITING);
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, CAppLoginSystem::GetInstance()->GetAccountKey());
    return SendMsg(8, kRecord.Data(), kRecord.Size());
}

bool CAppLoginMsgProtocolManager::RecvLoginResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    std::uint32_t uiKey = 0;
    std::uint32_t uiValue = 0;
    // The key and the level are required only after success; a refusal may consist of the result
    // alone. Both are read before the login system is touched, so a short answer changes nothing.
    if (uiResult == 0 && (!kReader.U32(uiKey) || !kReader.U32(uiValue)))
        return false;

    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    // Closes the waiting box for every result, before a branch below can open another one.
    pkLogin->CloseMessageBox();
    switch (uiResult)
    {
    case 0:
        OutputDebugStringA("recv login_success\n");
        pkLogin->SetAccountKey(uiKey);
        pkLogin->SetAccountLevel(uiValue);
        // The key and level are stored first, so they are already in place when the success step
        // runs.
        pkLogin->OnLoginSuccess();
        break;
    case 4:
        LeaveLoginServer();
        ShowNetBox("FAILURE", "SERVER_FAIL_RECV");
        break;
    // This result keeps the connection and the login state; only the waiting box has gone.
    case 9:
        OutputDebugStringA("recv login_already_login\n");
        break;
    case 16:
        OutputDebugStringA("recv lonin_no_cbt_user\n");
        LeaveLoginServer();
        ShowNetBox(" ", "LOGIN_ERROR");
        break;
    case 17:
        LeaveLoginServer();
        ShowNetBox(" ", "LOGIN_INFO_WRONG_MSG");
        break;
    // Results 18 and 19 report a data or client version that does not match. A new login would not
    // help, so their boxes offer to exit the client instead of restarting the flow.
    case 18:
        ShowNetBox("QUITGAME", "ERR_DATA_VERSION", "CID_EXITCLIENT");
        break;
    case 19:
        ShowNetBox("QUITGAME", "ERR_CLIENT_VERSION", "CID_EXITCLIENT");
        break;
    default:
        OutputDebugStringA("recv fail login_success\n");
        LeaveLoginServer();
        ShowNetBox(" ", "LOGIN_INFO_WRONG_MSG");
        break;
    }
    return true;
}

bool CAppLoginMsgProtocolManager::RecvWorldList(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
    {
        CAppLoginSystem::GetInstance()->RefuseList();
        return false;
    }
    if (uiResult != 0)
    {
        // A refusal by the server moves the flow to state 7, while a list cut short goes through
        // RefuseList.
        CAppLoginSystem::GetInstance()->SetState(7);
        return false;
    }
    // S server entries follow the W world entries; a list that is not all there is refused with a box.
    std::uint16_t usServerCount = 0;
    std::uint16_t usWorldCount = 0;
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    if (!kReader.U16(usServerCount) || !kReader.U16(usWorldCount))
    {
        pkLogin->RefuseList();
        return false;
    }
    // Both kinds of entry have the same size, so one span covers the two blocks: 3 servers and 2
    // worlds need 5 entries. The login system gets the pointer only if all of them are there.
    const std::uint32_t uiEntries = (static_cast<std::uint32_t>(usServerCount) + usWorldCount) * LIST_ENTRY_SIZE;
    const char* pcEntries = kReader.Span(uiEntries);
    if (!pcEntries)
    {
        pkLogin->RefuseList();
        return false;
    }
    // The total is set before the entries are handed over, so it is current while they are
    // processed.
    pkLogin->SetWorldTotal(usServerCount);
    pkLogin->RecvWorldList(pcEntries, usServerCount, usWorldCount);
    return true;
}

bool CAppLoginMsgProtocolManager::RecvWorldServerAddress(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    if (uiResult == 0)
    {
        std::uint32_t uiAddress = 0; // network byte order, kept as it came
        std::uint16_t usPort = 0;
        std::uint32_t uiEntryKey = 0;
        // The address is copied as raw bytes, which keeps its network order; the port and the key
        // go through the reader's number methods.
        if (!kReader.Bytes(&uiAddress, 4) || !kReader.U16(usPort) || !kReader.U32(uiEntryKey))
            return false;
        // Reached only with all three fields read, so a short answer cannot leave a new address
        // beside an old port or key.
        pkLogin->SetWorldServerInfo(uiAddress, usPort, uiEntryKey);
        // Shared value 0 takes the address and 1 the port. The cast to signed keeps the bits, so
        // an address may show up as a negative number.
        SetSharedValue(0, static_cast<std::int32_t>(uiAddress));
        SetSharedValue(1, usPort);
    }
    else
    {
        char acLine[130]; // a result name (up to 127 bytes), the line end and the terminator
        std::snprintf(acLine, sizeof acLine, "%s\n", LoginResultName(static_cast<std::int32_t>(uiResult), nullptr));
        OutputDebugStringA(acLine);
    }
    // Called for success and refusal alike. On success the server information is already stored,
    // so the next step can use it.
    pkLogin->RecvSelectWorldResult(uiResult);
    return true;
}

bool CAppLoginMsgProtocolManager::RecvForcedClose(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiKind = 0;
    if (!kReader.U32(uiKind))
        return false;
    // Only kind 1 carries an address, the one named in the box about a login from elsewhere.
    if (uiKind == 1)
    {
        std::uint8_t aucAddress[4];
        if (!kReader.Bytes(aucAddress, 4))
            return false;
        char acDotted[16];
        std::snprintf(acDotted, sizeof acDotted, "%u.%u.%u.%u", aucAddress[0], aucAddress[1], aucAddress[2],
                      aucAddress[3]);
        CAppStringTable* pkTable = CAppStringTable::Get();
        const std::string kTitle(pkTable->GetString("QUITGAME"));
        CAppNetMessageBox::Get()->Show(kTitle.c_str(), pkTable->FormatString("OTHER_IP_LOGIN_MSG", acDotted), 0, true,
                                       "CID_EXITCLIENT", false);
    }
    else if (uiKind >= 2 && uiKind <= 5)
    {
        // Kinds 2 to 5 share the general box; other kinds are accepted and show nothing.
        ShowClosedFromServerBox();
    }
    return true;
}

bool CAppLoginMsgProtocolManager::RecvLoginWithKeyResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    // Replaces the waiting mark set by LoginWithKey with the raw result, success or not. No box is
    // shown here.
    SetSharedState(REQUEST_STATUS_LOGIN_WITH_KEY, static_cast<std::int32_t>(uiResult));
    return true;
}
