/*
 * Runs the demo server's core: it opens the login and world listening sets, hands each incoming
 * message to the handler registered for its family and subtype, and keeps the accounts, the
 * connection records and the keys that carry a session from one connection to the next.
 * RegisterDemoFamilies fills the handler tables and AddDemoAccounts fills the accounts; a message
 * whose subtype has no entry is only logged. Handlers get the server and the request, look up
 * their state through Slot or DemoSelectedCharacter, and answer with Reply or Push.
 */
#include "DemoServer.h"

#include "DemoPayload.h"
#include "DemoSkillTables.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "CNetProcess.h"

DemoServer::DemoServer()
{
    // The first draw fills the high 32 bits and the second is mixed into the low 32, so both
    // halves of the state differ from run to run.
    std::random_device kDevice;
    m_ullKeyState = (static_cast<std::uint64_t>(kDevice()) << 32) ^ kDevice() ^ 0x9E3779B97F4A7C15ull;
}

bool DemoServer::Start(WORD usLoginPort, WORD usWorldPort, const char* pcLogFolder)
{
    // The position in this array is the process index the other methods compare against, so the
    // login set must stay at 0 (LOGIN) and the world set at 1 (WORLD).
    NetProcessConfig akConfigs[2];
    const char* apcLines[2] = {"LOGIN_Server", "WORLD_Server"};
    const WORD ausPorts[2] = {usLoginPort, usWorldPort};
    for (int i = 0; i < 2; ++i)
    {
        NetProcessConfig& kConfig = akConfigs[i];
        kConfig.m_bListen = 1;
        kConfig.m_wPort = ausPorts[i];
        kConfig.m_wSocketMaxNum = 16;
        std::snprintf(kConfig.m_szLineName, sizeof kConfig.m_szLineName, "%s", apcLines[i]);
        kConfig.m_byRecvThreadNum = 1;
        kConfig.m_dwSendRingSize = 210000;
        kConfig.m_dwRecvRingSize = 210000;
        kConfig.m_bCloseOnBadPacket = 1;
        kConfig.m_nRecvCryptMode = kConfig.m_nSendCryptMode = 2;
    }
    // The ports are read only after Open succeeds. A set without a listening port reports 0, which
    // turns the whole start into a failure.
    return Open(2, akConfigs, "DemoServer", pcLogFolder) && GetLoginPort() != 0 && GetWorldPort() != 0;
}

WORD DemoServer::GetLoginPort()
{
    CNetProcess* pkProcess = GetProcess(LOGIN);
    return pkProcess ? pkProcess->GetSocketTable().GetListenPort() : 0;
}

WORD DemoServer::GetWorldPort()
{
    CNetProcess* pkProcess = GetProcess(WORLD);
    return pkProcess ? pkProcess->GetSocketTable().GetListenPort() : 0;
}

void DemoServer::Run(const std::atomic<bool>& bStop)
{
    // The flag is read once a pass, so a stop takes effect after the current pass and its sleep.
    // The calls after OnLoop run on every pass, a few milliseconds apart, so each has to decide
    // for itself what is due.
    while (!bStop.load())
    {
        OnLoop();
        WalkTownObjects(*this);
        SailSeaObjects(*this);
        AnnounceScheduledNotices(*this);
        RunGuildTimers(*this);
        RunGuildWarTimers(*this);
        RunDemoItemExpiries(*this);
        RunFishingTimers(*this);
        // Without the pause the loop would keep a core busy; with it, messages and timers wait at
        // least 2 ms between passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void DemoServer::RegisterFamily(std::uint8_t ucFamily, const DemoHandler* pkHandlers, std::size_t stCount)
{
    // assign replaces the family's whole table, so handlers added to that family earlier are gone
    // afterwards.
    m_akFamilies[ucFamily].assign(pkHandlers, pkHandlers + stCount);
}

void DemoServer::AddHandlers(std::uint8_t ucFamily, const DemoHandler* pkHandlers, std::size_t stCount)
{
    // New entries go behind the existing ones. OnReceive stops at the first matching subtype, so a
    // second entry for the same subtype never runs.
    m_akFamilies[ucFamily].insert(m_akFamilies[ucFamily].end(), pkHandlers, pkHandlers + stCount);
}

bool DemoServer::Reply(const DemoRequest& kRequest, std::uint8_t ucSubtype, const nettest::Bytes& kPayload)
{
    const BYTE aucHeader[2] = {kRequest.m_ucFamily, ucSubtype};
    // The length is passed as 16 bits, so a payload must not exceed 65535 bytes. The same holds
    // for Push.
    return Send(kRequest.m_dwServer, kRequest.m_dwSlot, aucHeader, kPayload.data(), static_cast<WORD>(kPayload.size()));
}

bool DemoServer::Push(const DemoRequest& kRequest, std::uint8_t ucFamily, std::uint8_t ucSubtype,
                      const nettest::Bytes& kPayload)
{
    const BYTE aucHeader[2] = {ucFamily, ucSubtype};
    return Send(kRequest.m_dwServer, kRequest.m_dwSlot, aucHeader, kPayload.data(), static_cast<WORD>(kPayload.size()));
}

DemoAccount* DemoServer::FindAccount(const std::string& kName)
{
    auto kFound = m_kAccounts.find(kName);
    // std::map keeps its nodes in place, so the pointer stays good when more accounts are added.
    return kFound == m_kAccounts.end() ? nullptr : &kFound->second;
}

void DemoServer::AddAccount(const std::string& kName, const std::string& kPassword, std::uint32_t uiAuthority)
{
    // An existing name is reused: it gets the new password and authority but keeps its characters
    // and map code.
    DemoAccount& kAccount = m_kAccounts[kName];
    kAccount.m_kPassword = kPassword;
    kAccount.m_uiAuthority = uiAuthority;
}

std::uint32_t DemoServer::NewKey()
{
    // splitmix64: keys that a client cannot guess from the ones it saw; never 0.
    std::uint64_t ull = (m_ullKeyState += 0x9E3779B97F4A7C15ull);
    // The state itself only steps by a fixed odd constant; these shifts and multiplications
    // scatter it before the low 32 bits are taken. As half of the bits are dropped, a key can come
    // up again.
    ull = (ull ^ (ull >> 30)) * 0xBF58476D1CE4E5B9ull;
    ull = (ull ^ (ull >> 27)) * 0x94D049BB133111EBull;
    const std::uint32_t uiKey = static_cast<std::uint32_t>(ull ^ (ull >> 31));
    return uiKey ? uiKey : 1;
}

bool DemoServer::OnReceive(DWORD processIndex, DWORD socketIndex, const BYTE* message, const BYTE* payload,
                           DWORD payloadLength)
{
    // The request points at the payload and does not copy it, so a handler must copy whatever it
    // needs after it returns.
    const DemoRequest kRequest = {processIndex, socketIndex, message[2], message[3], payload, payloadLength};
    std::printf("%s: family %u subtype %u length %u\n", processIndex == LOGIN ? "login" : "world", kRequest.m_ucFamily,
                kRequest.m_ucSubtype, kRequest.m_uiLength);
    std::fflush(stdout);
    for (const DemoHandler& kHandler : m_akFamilies[kRequest.m_ucFamily])
    {
        if (kHandler.m_ucSubtype != kRequest.m_ucSubtype)
            continue;
        // This check lets handlers read their fixed part unchecked; a variable tail is theirs to
        // check. The cannon request needs 30 bytes here, so 32 bytes naming 3 shells pass, and
        // OnCannons then refuses them because 30 + 3 is 33.
        if (kRequest.m_uiLength < kHandler.m_uiMinLength)
        {
            std::printf("  refused: %u bytes, at least %u expected\n", kRequest.m_uiLength, kHandler.m_uiMinLength);
            return true;
        }
        kHandler.m_pfnHandle(*this, kRequest);
        return true;
    }
    std::printf("  no handler\n");
    // Handled, refused and unknown messages all return true, so the network library sees no
    // difference between them.
    return true;
}

void DemoServer::AddPendingEntry(std::uint32_t uiEntryKey, std::uint32_t uiLoginKey, const std::string& kAccount)
{
    // An entry already waiting under the same key is overwritten.
    m_kPendingEntries[uiEntryKey] = {uiLoginKey, kAccount};
}

bool DemoServer::TakePendingEntry(std::uint32_t uiEntryKey, std::uint32_t uiLoginKey, std::string& kAccount)
{
    const auto kFound = m_kPendingEntries.find(uiEntryKey);
    if (kFound == m_kPendingEntries.end() || kFound->second.first != uiLoginKey)
        return false;
    // The account is copied out before the erase, which destroys the entry it is read from. Once
    // taken, the entry key does not work a second time.
    kAccount = kFound->second.second;
    m_kPendingEntries.erase(kFound);
    return true;
}

void DemoServer::AddHandover(std::uint32_t uiLoginKey, const std::string& kAccount, bool bToBattle)
{
    m_kHandovers[uiLoginKey] = {kAccount, bToBattle};
}

bool DemoServer::TakeHandover(std::uint32_t uiLoginKey, std::string& kAccount, bool& bToBattle)
{
    // The login key alone identifies a handover. When none is found, both output arguments are
    // left as they were.
    const auto kFound = m_kHandovers.find(uiLoginKey);
    if (kFound == m_kHandovers.end())
        return false;
    kAccount = kFound->second.first;
    bToBattle = kFound->second.second;
    m_kHandovers.erase(kFound);
    return true;
}

DemoSlot& DemoServer::Slot(DWORD dwServer, DWORD dwSlot)
{
    // The index operator creates an empty record when the slot has none. Code that must know
    // whether a connection exists has to use FindSlot, or a stray record would appear in
    // ForEachSlot and GetSlotCount.
    return m_akSlots[dwServer == LOGIN ? 0 : 1][dwSlot];
}

DemoSlot* DemoServer::FindSlot(DWORD dwServer, DWORD dwSlot)
{
    auto& kSlots = m_akSlots[dwServer == LOGIN ? 0 : 1];
    const auto kFound = kSlots.find(dwSlot);
    return kFound == kSlots.end() ? nullptr : &kFound->second;
}

void DemoServer::AcceptClientCheck(DWORD processIndex, DWORD socketIndex, DWORD)
{
    // A fresh record: nothing of an earlier connection in this slot reaches the new one.
    m_akSlots[processIndex == LOGIN ? 0 : 1][socketIndex] = DemoSlot();
    std::printf("%s: client in slot %u\n", processIndex == LOGIN ? "login" : "world", socketIndex);
    std::fflush(stdout);
}

void DemoServer::OnClose(DWORD processIndex, DWORD socketIndex, DWORD)
{
    // This ends the record's life, so no pointer or reference to it may be kept beyond the
    // connection. Records of other slots stay where they are.
    m_akSlots[processIndex == LOGIN ? 0 : 1].erase(socketIndex);
    std::printf("%s: slot %u closed\n", processIndex == LOGIN ? "login" : "world", socketIndex);
    std::fflush(stdout);
}

std::vector<DemoWornItem> DemoOutfit(std::uint8_t ucSlot)
{
    constexpr std::uint8_t UPPER_KIND = 1, KNIFE_KIND = 4, SHIELD_KIND = 7;
    // The seeded slots 0, 2 and 4 give records 0, 1 and 2, so each character of an account looks
    // different.
    const auto usRecord = static_cast<std::uint16_t>(ucSlot / 2);
    std::vector<DemoWornItem> kWorn = {{1, UPPER_KIND, usRecord}, {4, KNIFE_KIND, usRecord}};
    if (ucSlot == 2)
        kWorn.push_back({5, SHIELD_KIND, 0});
    return kWorn;
}

nettest::Bytes DemoCharacterRecord(std::uint8_t ucSlot, const std::string& kName, std::uint32_t uiID,
                                   std::uint8_t ucLandLevel, const std::string& kMapCode,
                                   const std::vector<DemoWornItem>& kWorn)
{
    // The fields are written strictly in sequence, so adding, dropping or resizing one shifts
    // everything behind it.
    nettest::PayloadBuilder kRecord;
    kRecord.U8(ucSlot).Name(kName.c_str()).U32(uiID);
    // Land and sea level, a byte the client skips, the class the download gives, sex, the two appearance words.
    kRecord.U8(ucLandLevel).U8(1).U8(0).U32(std::uint32_t(DemoSkillTables::DEMO_CLASS)).U32(0).U32(0).U32(0);
    // The summary names the area the character stands in: the map table's area code of its map ("A_TN1").
    std::string kAreaCode = "A_";
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char c : kMapCode)
        kAreaCode += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    kRecord.Text(kAreaCode.c_str(), 13);
    // Eighteen equipment entries, one per part slot: the item kind (255 for none), a pad byte, the item's record
    // and value and six unread bytes; then appearance value C, the unread tail and the alignment.
    for (std::uint8_t i = 0; i < 18; ++i)
    {
        // The inner search does not stop at a match, so if two worn items name the same part slot
        // the last one is written.
        const DemoWornItem* pkWorn = nullptr;
        for (const DemoWornItem& kItem : kWorn)
            if (kItem.m_ucPartSlot == i)
                pkWorn = &kItem;
        // Both branches must write 12 bytes: 1 + 1 + 2 + 2 + 6 for a worn item, 1 + 11 for an
        // empty slot. The eighteen entries thus take 216 bytes whatever is worn.
        if (pkWorn)
            kRecord.U8(pkWorn->m_ucKind).U8(0).U16(pkWorn->m_usRecord).U16(0).Fill(6);
        else
            kRecord.U8(255).Fill(11);
    }
    return kRecord.U32(4).Fill(24).U32(0).Get();
}

void AddDemoAccounts(DemoServer& kServer)
{
    struct Seed
    {
        const char* m_pcName;
        const char* m_pcPassword;
        std::uint32_t m_uiAuthority;
        const char* m_apcCharacters[3];
    };
    // Demo accounts: the password equals the name, as the run script and the README say.
    const Seed akSeeds[] = {{"demo", "demo", 0, {"Arden", DEMO_FISHER_NAME, "Corvin"}},
                            {"gm", "gm", 4, {"Delmar", "Esker", "Fenna"}}};
    for (const Seed& kSeed : akSeeds)
    {
        kServer.AddAccount(kSeed.m_pcName, kSeed.m_pcPassword, kSeed.m_uiAuthority);
        // The account was added just above, so the lookup cannot give null. Its map code has to be
        // settled before the loop below, because each character record embeds the area code made
        // from it.
        DemoAccount* pkAccount = kServer.FindAccount(kSeed.m_pcName);
        // The game master's characters sail the demo sea.
        if (kSeed.m_uiAuthority != 0)
            pkAccount->m_kMapCode = DEMO_SEA_MAP_CODE;
        for (std::uint8_t i = 0; i < 3; ++i)
        {
            // Gives slots 0, 2 and 4; slots 1 and 3 keep the id 0 that marks them empty.
            const std::uint8_t ucSlot = static_cast<std::uint8_t>(2 * i);
            DemoCharacter& kCharacter = pkAccount->m_akSlots[ucSlot];
            kCharacter.m_uiID = kServer.NewCharacterID();
            kCharacter.m_kName = kSeed.m_apcCharacters[i];
            // The demo account's third character has the level the level trial asks for.
            if (kSeed.m_uiAuthority == 0 && ucSlot == 4)
                kCharacter.m_ucLandLevel = 15;
            kCharacter.m_kWorn = DemoOutfit(ucSlot);
            // Built last, since the record copies the id, name, level and outfit set above.
            // Changing one of those later does not change the record.
            kCharacter.m_kRecord =
                DemoCharacterRecord(ucSlot, kCharacter.m_kName, kCharacter.m_uiID, kCharacter.m_ucLandLevel,
                                    pkAccount->m_kMapCode, kCharacter.m_kWorn);
        }
        // Preselects the character in slot 0, so DemoSelectedCharacter finds one even before
        // another is chosen. On a new server that is id 1001 for the first account and 1004 for
        // the second.
        pkAccount->m_uiLastUsedID = pkAccount->m_akSlots[0].m_uiID;
    }
}

const DemoCharacter* DemoSelectedCharacter(DemoServer& kServer, const DemoRequest& kRequest)
{
    // Only a world connection has a character: a login-set slot of the same number is another client.
    const DemoSlot* pkSlot =
        kRequest.m_dwServer == DemoServer::WORLD ? kServer.FindSlot(DemoServer::WORLD, kRequest.m_dwSlot) : nullptr;
    // The selection belongs to the account, not to the connection, so two world connections
    // entered on one account get the same character.
    DemoAccount* pkAccount = pkSlot && pkSlot->IsEntered() ? kServer.FindAccount(pkSlot->m_kAccount) : nullptr;
    if (pkAccount)
        for (const DemoCharacter& kCharacter : pkAccount->m_akSlots)
            if (kCharacter.m_uiID && kCharacter.m_uiID == pkAccount->m_uiLastUsedID)
                return &kCharacter;
    // The refusal is logged here, so callers can simply return on null.
    std::printf("  refused: no character selected\n");
    return nullptr;
}

void DemoPushMapOut(DemoServer& kServer, const DemoRequest& kRequest, const char* pcCode, float fX, float fY,
                    std::uint8_t ucKind)
{
    nettest::PayloadBuilder kMapOut;
    kMapOut.Text(pcCode, 7);
    // The inner call runs first, so X is written before Y.
    DemoF32(DemoF32(kMapOut, fX), fY).U32(0);
    kMapOut.U16(DEMO_START_HEADING).U8(ucKind).U8(0).U8(0);
    kServer.Push(kRequest, 5, 150, kMapOut.Get());
}

void RegisterDemoFamilies(DemoServer& kServer)
{
    RegisterLoginFamily(kServer);
    RegisterLobbyFamily(kServer);
    RegisterDownloadFamily(kServer);
    RegisterMoveRequests(kServer);
    RegisterChatFamily(kServer);
    RegisterGroundFamily(kServer);
    RegisterItemFamily(kServer);
    RegisterShipFamily(kServer);
    RegisterFightFamily(kServer);
    // This one appends to families 5, 6 and 14. A RegisterFamily call for one of them further down
    // would wipe its handlers.
    RegisterSeaSailing(kServer);
    RegisterLevelTrialFamily(kServer);
    RegisterSocialFamilies(kServer);
    RegisterPartyBattle(kServer);
    RegisterTradeFamily(kServer);
    RegisterMailFamily(kServer);
    RegisterMarketFamily(kServer);
    RegisterBankFamily(kServer);
    RegisterItemServiceFamily(kServer);
    RegisterWarFamily(kServer);
    RegisterGuildFamily(kServer);
    RegisterNpcDialogRequests(kServer);
    RegisterQuestFamily(kServer);
    RegisterPetFamily(kServer);
    RegisterTownEquipment(kServer);
    RegisterPortWarFamily(kServer);
    RegisterGuildWarFamily(kServer);
    RegisterCommerceFamily(kServer);
    RegisterFishingFamily(kServer);
}
