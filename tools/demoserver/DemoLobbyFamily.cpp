// Family 3 of the demo server: the world server's entry, the character list, creation, deletion and selection,
// the world-loaded report and the three steps of the return to the lobby.
#include <bit>
#include <cstdio>
#include <iterator>
#include <string>

#include "DemoPayload.h"
#include "DemoServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace lobbyfamily
{
constexpr std::uint8_t FAMILY = 3;
constexpr std::uint32_t LOBBY_SUCCESS = 0;
constexpr std::uint32_t LOBBY_NO_EQUAL_KEY = 5;
constexpr std::uint32_t LOBBY_CHAR_SLOT_OVERLAP = 6;
constexpr std::uint32_t LOBBY_NO_REGED_CHAR = 8;
constexpr std::uint32_t LOBBY_EQUAL_NAME = 11;
constexpr std::uint32_t LOBBY_NAME_LEN_ERROR = 17;
constexpr std::size_t NAME_UNITS = 27;

// A name of the 54-byte field; the demo keeps ASCII names only, so anything else (or no terminator) gives "".
std::string FieldName(const std::uint8_t* puc)
{
    std::string kName;
    for (std::size_t i = 0; i < NAME_UNITS; ++i)
    {
        const unsigned uiUnit = puc[2 * i] | (puc[2 * i + 1] << 8);
        if (uiUnit == 0)
            return kName;
        if (uiUnit < 0x20 || uiUnit > 0x7E)
            return std::string();
        kName.push_back(static_cast<char>(uiUnit));
    }
    return std::string();
}

// The account of an entered world slot, or null (then the request is answered with nothing).
DemoAccount* EnteredAccount(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (const DemoSlot* pkSlot = kServer.FindSlot(DemoServer::WORLD, kRequest.m_dwSlot);
        kRequest.m_dwServer == DemoServer::WORLD && pkSlot && pkSlot->IsEntered())
        return kServer.FindAccount(pkSlot->m_kAccount);
    std::printf("  refused: not entered\n");
    return nullptr;
}

void OnEnter(DemoServer& kServer, const DemoRequest& kRequest)
{
    // The entry is the world set's: on the login set it would log the slot in without the password.
    if (kRequest.m_dwServer != DemoServer::WORLD)
    {
        std::printf("  refused: an entry on the login set\n");
        return;
    }
    const std::uint32_t uiLoginKey = DemoU32At(kRequest.m_pucPayload);
    const std::uint32_t uiEntryKey = DemoU32At(kRequest.m_pucPayload + 4);
    std::string kAccount;
    if (!kServer.TakePendingEntry(uiEntryKey, uiLoginKey, kAccount))
    {
        std::printf("  entry refused: unknown keys\n");
        kServer.Reply(kRequest, 2, PayloadBuilder().U32(LOBBY_NO_EQUAL_KEY).Get());
        return;
    }
    DemoSlot& kRecord = kServer.Slot(kRequest);
    kRecord.m_kAccount = kAccount;
    kRecord.m_uiLoginKey = uiLoginKey;
    RememberGuildWarEntry(kServer, kRequest);
    kServer.Reply(kRequest, 2, PayloadBuilder().U32(LOBBY_SUCCESS).Get());
}

void OnCharacterList(DemoServer& kServer, const DemoRequest& kRequest)
{
    DemoAccount* pkAccount = EnteredAccount(kServer, kRequest);
    if (!pkAccount)
        return;
    std::vector<nettest::Bytes> kRecords;
    for (const DemoCharacter& kCharacter : pkAccount->m_akSlots)
        if (kCharacter.m_uiID)
            kRecords.push_back(kCharacter.m_kRecord);
    nettest::Bytes kList = nettest::CharacterListPayload(pkAccount->m_uiLastUsedID, kRecords);
    if (kServer.GetHostile() == "characters" && kList.size() > 100)
    {
        // The last record cut short.
        std::printf("  hostile character list\n");
        kList.resize(kList.size() - 100);
    }
    kServer.Reply(kRequest, 12, kList);
}

bool NameTaken(const DemoAccount& kAccount, const std::string& kName)
{
    for (const DemoCharacter& kCharacter : kAccount.m_akSlots)
        if (kCharacter.m_uiID && kCharacter.m_kName == kName)
            return true;
    return false;
}

void OnCreate(DemoServer& kServer, const DemoRequest& kRequest)
{
    DemoAccount* pkAccount = EnteredAccount(kServer, kRequest);
    if (!pkAccount)
        return;
    const std::uint8_t ucSlot = kRequest.m_pucPayload[0];
    const std::string kName = FieldName(kRequest.m_pucPayload + 1);
    std::uint32_t uiResult = LOBBY_SUCCESS;
    if (kName.size() < 2 || kName.size() > 16)
        uiResult = LOBBY_NAME_LEN_ERROR;
    else if (ucSlot >= pkAccount->m_akSlots.size() || pkAccount->m_akSlots[ucSlot].m_uiID)
        uiResult = LOBBY_CHAR_SLOT_OVERLAP;
    else if (NameTaken(*pkAccount, kName))
        uiResult = LOBBY_EQUAL_NAME;
    if (uiResult != LOBBY_SUCCESS)
    {
        kServer.Reply(kRequest, 14, PayloadBuilder().U32(uiResult).Get());
        return;
    }
    DemoCharacter& kCharacter = pkAccount->m_akSlots[ucSlot];
    kCharacter.m_uiID = kServer.NewCharacterID();
    kCharacter.m_kName = kName;
    kCharacter.m_kRecord =
        DemoCharacterRecord(ucSlot, kName, kCharacter.m_uiID, kCharacter.m_ucLandLevel, pkAccount->m_kMapCode);
    nettest::Bytes kAnswer = PayloadBuilder().U32(LOBBY_SUCCESS).Get();
    kAnswer.insert(kAnswer.end(), kCharacter.m_kRecord.begin(), kCharacter.m_kRecord.end());
    kServer.Reply(kRequest, 14, kAnswer);
}

// The slot of the account's character with the id and name, or -1.
int OwnedSlot(const DemoAccount& kAccount, const DemoRequest& kRequest)
{
    const std::uint32_t uiID = DemoU32At(kRequest.m_pucPayload);
    const std::string kName = FieldName(kRequest.m_pucPayload + 4);
    for (std::size_t i = 0; i < kAccount.m_akSlots.size(); ++i)
        if (kAccount.m_akSlots[i].m_uiID == uiID && kAccount.m_akSlots[i].m_kName == kName)
            return static_cast<int>(i);
    return -1;
}

void OnDelete(DemoServer& kServer, const DemoRequest& kRequest)
{
    DemoAccount* pkAccount = EnteredAccount(kServer, kRequest);
    if (!pkAccount)
        return;
    const int iSlot = OwnedSlot(*pkAccount, kRequest);
    const std::uint32_t uiID = DemoU32At(kRequest.m_pucPayload);
    if (iSlot < 0)
    {
        kServer.Reply(kRequest, 16, PayloadBuilder().U32(LOBBY_NO_REGED_CHAR).U32(uiID).Get());
        return;
    }
    pkAccount->m_akSlots[iSlot] = DemoCharacter();
    kServer.Reply(kRequest, 16, PayloadBuilder().U32(LOBBY_SUCCESS).U32(uiID).Get());
}

void OnSelect(DemoServer& kServer, const DemoRequest& kRequest)
{
    DemoAccount* pkAccount = EnteredAccount(kServer, kRequest);
    if (!pkAccount)
        return;
    const int iSlot = OwnedSlot(*pkAccount, kRequest);
    if (iSlot < 0)
    {
        kServer.Reply(kRequest, 18, PayloadBuilder().U32(LOBBY_NO_REGED_CHAR).Get());
        return;
    }
    pkAccount->m_uiLastUsedID = pkAccount->m_akSlots[iSlot].m_uiID;
    kServer.Reply(kRequest, 18, PayloadBuilder().U32(LOBBY_SUCCESS).Get());
}

// The lobby steps: success answers for an entered slot. Their payloads hold no secret and are printed whole, so
// a test sees the requests byte for byte.
template <std::uint8_t ANSWER> void OnSimple(DemoServer& kServer, const DemoRequest& kRequest)
{
    std::printf("  lobby request %u:", kRequest.m_ucSubtype);
    for (std::uint32_t i = 0; i < kRequest.m_uiLength; ++i)
        std::printf(" %02X", kRequest.m_pucPayload[i]);
    std::printf("\n");
    if (EnteredAccount(kServer, kRequest))
        kServer.Reply(kRequest, ANSWER, PayloadBuilder().U32(LOBBY_SUCCESS).Get());
}

// The world is loaded on the client: the answer, the character's own placement on the map (5, 5), the town's
// other objects, its welcome line and the character's fleet; at sea the ship's placement and the wind.
void OnWorldLoaded(DemoServer& kServer, const DemoRequest& kRequest)
{
    DemoAccount* pkAccount = EnteredAccount(kServer, kRequest);
    if (!pkAccount)
        return;
    kServer.Reply(kRequest, 20, PayloadBuilder().U32(LOBBY_SUCCESS).Get());
    if (PushFieldArrival(kServer, kRequest, pkAccount->m_uiLastUsedID) ||
        PushBattleArrival(kServer, kRequest, pkAccount->m_uiLastUsedID))
        return;
    if (pkAccount->m_kMapCode == DEMO_SEA_MAP_CODE)
    {
        PushSeaArrival(kServer, kRequest, pkAccount->m_uiLastUsedID);
        return;
    }
    PayloadBuilder kMapIn;
    kMapIn.U32(0).U32(pkAccount->m_uiLastUsedID);
    kMapIn.U32(std::bit_cast<std::uint32_t>(DEMO_START_X)).U32(std::bit_cast<std::uint32_t>(DEMO_START_Y)).U32(0);
    kMapIn.U16(DEMO_START_HEADING).U32(0);
    kServer.Push(kRequest, 5, 5, kMapIn.Get());
    PushTownObjects(kServer, kRequest);
    ScheduleGuildDisplays(kServer, kRequest);
    PushWelcomeLine(kServer, kRequest);
    PushDemoFleet(kServer, kRequest);
}

const DemoHandler s_akHandlers[] = {
    {1, 8, OnEnter},        {11, 1, OnCharacterList}, {13, 72, OnCreate},    {15, 58, OnDelete},    {17, 58, OnSelect},
    {19, 1, OnWorldLoaded}, {21, 1, OnSimple<22>},    {23, 1, OnSimple<24>}, {25, 1, OnSimple<26>},
};
} // namespace lobbyfamily

void RegisterLobbyFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(lobbyfamily::FAMILY, lobbyfamily::s_akHandlers, std::size(lobbyfamily::s_akHandlers));
}
