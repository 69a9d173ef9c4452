/*
 * Connects the friend family's messages to the installed CAppFriendNetServices and sends the
 * player's own friend and refuse list actions. The handler table pairs each incoming subtype with
 * a static Recv handler, which reads its fields in wire order through a CAppMsgReader and calls
 * the services once the fields needed for that call are there. The services pointer and the list
 * of pending requests are shared at file level, because the handlers have no object to work on.
 * SetServices must therefore run before messages can be taken. A request goes from
 * RecvFriendRequest into the pending list and stays there until AnswerRequests sends the answer
 * and drops it.
 */
#include "CAppFriendMsgProtocolManager.h"

#include <cstring>

#include "CAppFriendNetServices.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppWireText.h"

namespace friendwire
{
// Two bytes per UTF-16 unit, so 2 * 27 = 54. Sending and reading both use this constant, which
// keeps the two directions in step.
constexpr std::uint32_t FRIEND_NAME_BYTES = 2 * CAppFriendMsgProtocolManager::NAME_UNITS;

// Null until SetServices installs one. The pointer is not owned, so whoever installed the services
// has to replace it or set it to null before destroying them.
CAppFriendNetServices* s_pkFriendServices = nullptr;
// The friend requests waiting for the player's answer.
std::vector<CAppFriendRequest> s_kPending;

// The reader moves past the whole 54-byte field however short the name is, so the next read starts
// at the field behind it. Callers must test bRead before using the text, because only the flag
// tells a missing field from a name.
std::string ReadFriendName(CAppMsgReader& kReader, bool& bRead)
{
    const char* pcName = kReader.Span(FRIEND_NAME_BYTES);
    bRead = pcName != nullptr;
    return ReadWireText(pcName, CAppFriendMsgProtocolManager::NAME_UNITS);
}

// The friend entry behind a name: u32, u8, u8, u8, u32, u32.
bool ReadFriendTail(CAppMsgReader& kReader, CAppFriendRecord& kEntry)
{
    // The && chain fixes the reading order, 15 bytes in all, and stops at the first field that is
    // missing. The entry may then be partly filled, so the caller has to discard it on false.
    return kReader.U32(kEntry.m_uiAfterName) && kReader.U8(kEntry.m_aucValues[0]) &&
           kReader.U8(kEntry.m_aucValues[1]) && kReader.U8(kEntry.m_aucValues[2]) &&
           kReader.U32(kEntry.m_auiValues[0]) && kReader.U32(kEntry.m_auiValues[1]);
}

// The common 5-byte form of both delete answers. True only means that the fields were read; the
// caller still has to judge uiResult.
bool ReadFriendResult(const char* pMsg, std::uint32_t uiLength, std::uint32_t& uiResult, std::uint8_t& ucIndex)
{
    CAppMsgReader kReader(pMsg, uiLength);
    return kReader.U32(uiResult) && kReader.U8(ucIndex);
}
} // namespace friendwire

using namespace friendwire;

// Subtypes 1, 4, 6, 10 and 12 have no entry because this class sends them. A new handler has to be
// entered here as well as declared.
const CAppMsgHandlerEntry CAppFriendMsgProtocolManager::ms_akHandlers[] = {
    {2, &RecvFriendAddResult}, {3, &RecvFriendRequest},    {5, &RecvFriendAdded},
    {7, &RecvFriendDeleted},   {8, &RecvFriendState},      {9, &RecvFriendLocation},
    {11, &RecvCutAdded},       {13, &RecvCutDeleted},      {14, &RecvFriendAddResponse},
    {20, &RecvFriendRename},
};

CAppFriendMsgProtocolManager::CAppFriendMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

// The pending list is not a member and would outlive the manager. Clearing it keeps a later
// manager from answering requests that were received by this one.
CAppFriendMsgProtocolManager::~CAppFriendMsgProtocolManager()
{
    s_kPending.clear();
}

// Null while there is no network manager. The static_cast is unchecked and relies on the manager
// registered under FAMILY being of this class.
CAppFriendMsgProtocolManager* CAppFriendMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppFriendMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

void CAppFriendMsgProtocolManager::SetServices(CAppFriendNetServices* pkServices)
{
    s_pkFriendServices = pkServices;
}

CAppFriendNetServices* CAppFriendMsgProtocolManager::GetServices()
{
    return s_pkFriendServices;
}

// Codes 0, 1 and those above 15 give null, so the result must be tested before it is used as a
// key. Codes 3 and 9 share one text.
const char* CAppFriendMsgProtocolManager::GetResultKey(std::uint32_t uiResult)
{
    switch (uiResult)
    {
    case 2:
        return "ERR_NOEMPTYCHARSLOT";
    case 3:
    case 9:
        return "NOTEXISTENCE";
    case 4:
        return "NOT_LOGIN_MSG1";
    case 5:
        return "PCREFUSE_RECORD_MSG1";
    case 6:
        return "PCREFUSE_RECORD_MSG2";
    case 7:
        return "PCREFUSE_EXISTENCE";
    case 8:
        return "FRIEND_ONESELF_NAME";
    case 10:
        return "FRIEND_ALREADY_REQUEST_DST";
    case 11:
        return "FRIEND_REQUEST_STATE";
    case 12:
        return "FRIEND_REQUEST_STATE_DST";
    case 13:
        return "FRIEND_REQUEST_TIME_OUT";
    case 14:
        return "FRIEND_NO_REQUEST_STATE";
    case 15:
        return "FRIEND_FULL_SLOT_DST";
    default:
        return nullptr;
    }
}

bool CAppFriendMsgProtocolManager::SendFriendAdd(const char* pcName)
{
    // The limit counts bytes of the multi-byte text, not wire units. A name of 26 ASCII letters
    // becomes 26 units and leaves the last of the 27 free. The null test has to come first because
    // strlen needs a string.
    if (!pcName || std::strlen(pcName) > MAX_NAME_BYTES)
        return false;
    std::uint8_t aucName[FRIEND_NAME_BYTES];
    WriteWireUnits(aucName, NAME_UNITS, ToWireUnits(pcName));
    return SendMsg(1, aucName, FRIEND_NAME_BYTES);
}

bool CAppFriendMsgProtocolManager::SendFriendAddAnswer(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiAnswer)
{
    CAppMsgWriter<12> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U32(4, uiB);
    kRecord.U32(8, uiAnswer);
    return SendMsg(4, kRecord.Data(), kRecord.Size());
}

// With requests from X, Y and X pending, answering X with 1 sends two answers, each with its own
// pair of ids, shows the refusal message twice, leaves only Y and returns 2. A name with no
// pending request sends nothing and returns 0.
std::uint32_t CAppFriendMsgProtocolManager::AnswerRequests(const std::string& kName, std::uint32_t uiAnswer)
{
    std::uint32_t uiAnswered = 0;
    // Requests of other names are copied here in their old order. s_kPending itself stays
    // unchanged until the swap, so the loop never erases from the vector it walks.
    std::vector<CAppFriendRequest> kKept;
    for (const CAppFriendRequest& kRequest : s_kPending)
    {
        if (kRequest.m_kName != kName)
        {
            kKept.push_back(kRequest);
            continue;
        }
        SendFriendAddAnswer(kRequest.m_uiA, kRequest.m_uiB, uiAnswer);
        // Missing services only suppress the message; the answer is sent and the request dropped
        // all the same.
        if (uiAnswer == 1 && s_pkFriendServices)
            s_pkFriendServices->ShowMessage("FRIENDREFUSE_MSG2", {kRequest.m_kName});
        ++uiAnswered;
    }
    s_kPending.swap(kKept);
    return uiAnswered;
}

bool CAppFriendMsgProtocolManager::SendFriendDelete(std::uint8_t ucIndex)
{
    return SendMsg(6, &ucIndex, 1);
}

bool CAppFriendMsgProtocolManager::SendCutAdd(const char* pcName)
{
    if (!pcName)
        return false;
    std::uint8_t aucName[FRIEND_NAME_BYTES];
    WriteWireUnits(aucName, NAME_UNITS, ToWireUnits(pcName));
    return SendMsg(10, aucName, FRIEND_NAME_BYTES);
}

bool CAppFriendMsgProtocolManager::SendCutDelete(std::uint8_t ucIndex)
{
    return SendMsg(12, &ucIndex, 1);
}

bool CAppFriendMsgProtocolManager::RecvFriendAddResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!s_pkFriendServices || !kReader.U32(uiResult))
        return false;
    // Zero passes silently, as this message carries no friend entry; entries come with subtypes 5
    // and 14. A non-zero result is shown and still counts as handled.
    if (uiResult != 0)
        s_pkFriendServices->ShowResult(uiResult);
    return true;
}

bool CAppFriendMsgProtocolManager::RecvFriendRequest(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    CAppFriendRequest kRequest;
    bool bName = false;
    if (!s_pkFriendServices || !kReader.U32(kRequest.m_uiA) || !kReader.U32(kRequest.m_uiB))
        return false;
    kRequest.m_kName = ReadFriendName(kReader, bName);
    if (!bName)
        return false;
    // Stored before the services hear of it, so that an answer given from within AddRequest
    // already finds the request. Repeated requests are not merged; each keeps its own ids and gets
    // its own answer.
    s_kPending.push_back(kRequest);
    s_pkFriendServices->AddRequest(kRequest);
    return true;
}

bool CAppFriendMsgProtocolManager::RecvFriendAdded(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    CAppFriendRecord kEntry;
    bool bName = false;
    if (!s_pkFriendServices || !kReader.U32(uiResult))
        return false;
    // Judged before the rest is read, so a failure needs no more than its four result bytes. A
    // success needs 78: result 4, skipped 4, slot 1, name 54 and tail 15.
    if (uiResult != 0)
    {
        s_pkFriendServices->ShowResult(uiResult);
        return false;
    }
    if (!kReader.Skip(4) || !kReader.U8(kEntry.m_ucSlot))
        return false;
    kEntry.m_kName = ReadFriendName(kReader, bName);
    if (!bName || !ReadFriendTail(kReader, kEntry))
        return false;
    // With slot 255 the message counts as handled, but nothing is shown and no friend is added.
    // The test comes after the reads, so a payload that is too short is still refused.
    if (kEntry.m_ucSlot == 255)
        return true;
    s_pkFriendServices->ShowMessage("FRIENDLIST_ADD_MSG1", {kEntry.m_kName});
    s_pkFriendServices->AddFriend(kEntry);
    return true;
}

bool CAppFriendMsgProtocolManager::RecvFriendDeleted(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    std::uint8_t ucIndex = 0;
    // A failed deletion changes no list and shows no text; it ends in false just like a short
    // payload.
    if (!s_pkFriendServices || !ReadFriendResult(pMsg, uiLength, uiResult, ucIndex) || uiResult != 0)
        return false;
    s_pkFriendServices->RemoveFriend(ucIndex);
    return true;
}

bool CAppFriendMsgProtocolManager::RecvFriendState(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucA = 0;
    std::uint8_t ucOnline = 0;
    std::uint32_t uiC = 0;
    std::uint32_t uiD = 0;
    std::uint8_t ucE = 0;
    if (!s_pkFriendServices || !kReader.U8(ucA) || !kReader.U8(ucOnline) || !kReader.U32(uiC) ||
        !kReader.U32(uiD) || !kReader.U8(ucE))
        return false;
    // Any non-zero byte counts as online. All five fields, 11 bytes together, are read before this
    // call, so a short payload cannot change part of a friend's state.
    s_pkFriendServices->SetFriendState(ucA, ucOnline != 0, uiC, uiD, ucE);
    return true;
}

bool CAppFriendMsgProtocolManager::RecvFriendLocation(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucA = 0;
    std::uint32_t uiB = 0;
    std::uint8_t ucC = 0;
    if (!s_pkFriendServices || !kReader.U8(ucA) || !kReader.U32(uiB) || !kReader.U8(ucC))
        return false;
    s_pkFriendServices->SetFriendLocation(ucA, uiB, ucC);
    return true;
}

bool CAppFriendMsgProtocolManager::RecvCutAdded(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t ucIndex = 0;
    bool bName = false;
    if (!s_pkFriendServices || !kReader.U32(uiResult))
        return false;
    if (uiResult != 0)
    {
        s_pkFriendServices->ShowResult(uiResult);
        return false;
    }
    if (!kReader.U8(ucIndex))
        return false;
    // The index stands before the name on the wire, while AddCut takes the name first.
    const std::string kName = ReadFriendName(kReader, bName);
    if (!bName)
        return false;
    s_pkFriendServices->AddCut(kName, ucIndex);
    return true;
}

bool CAppFriendMsgProtocolManager::RecvCutDeleted(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    std::uint8_t ucIndex = 0;
    if (!s_pkFriendServices || !ReadFriendResult(pMsg, uiLength, uiResult, ucIndex) || uiResult != 0)
        return false;
    s_pkFriendServices->RemoveCut(ucIndex);
    return true;
}

bool CAppFriendMsgProtocolManager::RecvFriendAddResponse(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    CAppFriendRecord kEntry;
    bool bName = false;
    if (!s_pkFriendServices || !kReader.U32(uiResult) || !kReader.U8(kEntry.m_ucSlot))
        return false;
    kEntry.m_kName = ReadFriendName(kReader, bName);
    if (!bName)
        return false;
    // Slot and name are read before the result is judged because the refusal text needs the name.
    // A refusal therefore needs 59 bytes, and a consent 74 with the tail. The refusal returns
    // true, as it is a regular answer to a request.
    if (uiResult != 0)
    {
        s_pkFriendServices->ShowMessage("FRIENDREFUSE_MSG1", {kEntry.m_kName});
        return true;
    }
    if (!ReadFriendTail(kReader, kEntry))
        return false;
    s_pkFriendServices->ShowMessage("FRIENDLIST_ADD_MSG1", {kEntry.m_kName});
    s_pkFriendServices->AddFriend(kEntry);
    return true;
}

bool CAppFriendMsgProtocolManager::RecvFriendRename(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiKey = 0;
    bool bName = false;
    if (!s_pkFriendServices || !kReader.U32(uiKey))
        return false;
    const std::string kName = ReadFriendName(kReader, bName);
    if (!bName)
        return false;
    // The friend is identified by a 32-bit key here, not by the 8-bit list index that deletion
    // uses; finding the entry is left to the services.
    s_pkFriendServices->RenameFriend(uiKey, kName);
    return true;
}
