// DemoServer: the demo server's network side. A login and a world listening set of the client's own network
// library; every message goes to the handler its family's table names for its subtype. Later families add their
// table with RegisterFamily. The server trusts nothing the client sends: a payload too short for its handler, an
// unknown subtype or a world request before the entry is answered with nothing.
//
// It prints one line per message (family, subtype, length) and never a payload, so no account secret reaches
// its output. Single-threaded: everything runs inside OnLoop on the thread that calls Run.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CNetWork.h"
#include "DemoSlot.h"
#include "NetPayloadBuilder.h"

class DemoServer;
namespace nettest
{
struct ShortItem;
}

struct DemoRequest
{
    DWORD m_dwServer; // 0 login, 1 world
    DWORD m_dwSlot;
    std::uint8_t m_ucFamily;
    std::uint8_t m_ucSubtype;
    const std::uint8_t* m_pucPayload;
    std::uint32_t m_uiLength;
};

// A request handler: m_uiMinLength payload bytes are there when it runs.
struct DemoHandler
{
    std::uint8_t m_ucSubtype;
    std::uint32_t m_uiMinLength;
    void (*m_pfnHandle)(DemoServer& kServer, const DemoRequest& kRequest);
};

// An item a character wears, as its summary lists it: the part slot (1 the upper body, 4 the main hand, 5 the off
// hand, ...), the item kind and the item's record in its tables.
struct DemoWornItem
{
    std::uint8_t m_ucPartSlot;
    std::uint8_t m_ucKind;
    std::uint16_t m_usRecord;
};

// One character of an account: its slot and its 339-byte record.
struct DemoCharacter
{
    std::uint32_t m_uiID = 0;
    std::string m_kName;
    nettest::Bytes m_kRecord;
    // The land level the character's basic record gives.
    std::uint8_t m_ucLandLevel = 1;
    // What the character wears, as its summary lists it and its download's item block carries it.
    std::vector<DemoWornItem> m_kWorn;
};

struct DemoAccount
{
    std::string m_kPassword;
    std::uint32_t m_uiAuthority = 0;
    std::array<DemoCharacter, 5> m_akSlots; // an id of 0 marks an empty slot
    std::uint32_t m_uiLastUsedID = 0;
    // The map code the account's characters are saved on.
    std::string m_kMapCode = "tn1";
};

class DemoServer : public CNetWork
{
public:
    enum
    {
        LOGIN = 0,
        WORLD = 1
    };

    DemoServer();

    // Opens both listening sets; port 0 picks a free one. False when a set cannot listen.
    bool Start(WORD usLoginPort, WORD usWorldPort, const char* pcLogFolder);
    WORD GetLoginPort();
    WORD GetWorldPort();
    // Runs the sets' passes until the flag is set.
    void Run(const std::atomic<bool>& bStop);

    void RegisterFamily(std::uint8_t ucFamily, const DemoHandler* pkHandlers, std::size_t stCount);
    // Adds handlers to a family's table, keeping those registered before.
    void AddHandlers(std::uint8_t ucFamily, const DemoHandler* pkHandlers, std::size_t stCount);
    bool Reply(const DemoRequest& kRequest, std::uint8_t ucSubtype, const nettest::Bytes& kPayload);
    // A message of another family to the requester's slot.
    bool Push(const DemoRequest& kRequest, std::uint8_t ucFamily, std::uint8_t ucSubtype,
              const nettest::Bytes& kPayload);

    // Accounts and the sessions of the flow.
    DemoAccount* FindAccount(const std::string& kName);
    void AddAccount(const std::string& kName, const std::string& kPassword, std::uint32_t uiAuthority);
    std::uint32_t NewKey();
    std::uint32_t NewCharacterID() { return m_uiNextCharacterID++; }
    // Entry keys handed out with a world-server address, each for the login key and the account it was made for.
    void AddPendingEntry(std::uint32_t uiEntryKey, std::uint32_t uiLoginKey, const std::string& kAccount);
    // Takes the entry made for both keys and gives its account; false (and the entry kept) when the keys differ.
    bool TakePendingEntry(std::uint32_t uiEntryKey, std::uint32_t uiLoginKey, std::string& kAccount);
    // Sessions handed over to the other world server by a granted guild-war move, by their login key: the account
    // and whether the session goes to the battle. Taking one removes it; false when none waits for the key.
    void AddHandover(std::uint32_t uiLoginKey, const std::string& kAccount, bool bToBattle);
    bool TakeHandover(std::uint32_t uiLoginKey, std::string& kAccount, bool& bToBattle);

    // The record of the connection in a slot of the login or the world set, made when the slot was accepted
    // and erased when it closes (DemoSlot.h).
    DemoSlot& Slot(DWORD dwServer, DWORD dwSlot);
    DemoSlot& Slot(const DemoRequest& kRequest) { return Slot(kRequest.m_dwServer, kRequest.m_dwSlot); }
    // The record, or null when no connection holds the slot.
    DemoSlot* FindSlot(DWORD dwServer, DWORD dwSlot);
    std::size_t GetSlotCount(DWORD dwServer) const { return m_akSlots[dwServer == LOGIN ? 0 : 1].size(); }
    // Calls fn(slot, record) for every connection of the set, in slot order. fn may not close slots.
    template <class Fn> void ForEachSlot(DWORD dwServer, Fn&& fn)
    {
        for (auto& [dwSlot, kSlot] : m_akSlots[dwServer == LOGIN ? 0 : 1])
            fn(dwSlot, kSlot);
    }

    // The list this server spoils ("worlds", "characters"), or "" for none.
    void SetHostile(const std::string& kList) { m_kHostile = kList; }
    const std::string& GetHostile() const { return m_kHostile; }
    // The town crowd's size (--crowd).
    void SetCrowd(std::uint32_t uiCrowd) { m_uiCrowd = uiCrowd; }
    std::uint32_t GetCrowd() const { return m_uiCrowd; }

    bool OnReceive(DWORD processIndex, DWORD socketIndex, const BYTE* message, const BYTE* payload,
                   DWORD payloadLength) override;
    void AcceptClientCheck(DWORD processIndex, DWORD socketIndex, DWORD serial) override;
    void OnClose(DWORD processIndex, DWORD socketIndex, DWORD serial) override;

private:
    std::map<std::string, DemoAccount> m_kAccounts;
    std::array<std::vector<DemoHandler>, 256> m_akFamilies;
    std::uint32_t m_uiNextCharacterID = 1001;
    std::uint64_t m_ullKeyState;
    std::map<std::uint32_t, std::pair<std::uint32_t, std::string>> m_kPendingEntries;
    std::map<std::uint32_t, std::pair<std::string, bool>> m_kHandovers;
    // The connections of the login set [0] and the world set [1], by slot.
    std::array<std::map<DWORD, DemoSlot>, 2> m_akSlots;
    std::string m_kHostile;
    std::uint32_t m_uiCrowd = 0;
};

// The demo accounts "demo" (authority 0) and "gm" (authority 4), each with three characters in slots 0, 2 and 4;
// the "demo" account's character in slot 4 is of land level 15 (the level trial's), the others of level 1. Each
// wears the tunic and the sword of its slot's outfit (DemoOutfit), the one in slot 2 also a shield.
void AddDemoAccounts(DemoServer& kServer);
// What the seeded character of the slot wears: the upper-body record and the knife record slot / 2 (a tunic and a
// sword of the generated models), and in slot 2 shield record 0.
std::vector<DemoWornItem> DemoOutfit(std::uint8_t ucSlot);
// A character record for the slot: its summary carries the land level (sea level 1), the demo class, the area
// code of the map it is saved on ("A_" and the map code in capitals) and the worn items in their part slots (the
// others empty).
nettest::Bytes DemoCharacterRecord(std::uint8_t ucSlot, const std::string& kName, std::uint32_t uiID,
                                   std::uint8_t ucLandLevel, const std::string& kMapCode,
                                   const std::vector<DemoWornItem>& kWorn = {});

// The selected character of an entered world slot, or null (then nothing is answered).
const DemoCharacter* DemoSelectedCharacter(DemoServer& kServer, const DemoRequest& kRequest);

// The map-out answer (5, 150): the map's code, the place on it, the start heading and the map's kind.
void DemoPushMapOut(DemoServer& kServer, const DemoRequest& kRequest, const char* pcCode, float fX, float fY,
                    std::uint8_t ucKind);

// Every family's handlers, in the order later families extend earlier ones; the cash family, which starts an HTTP
// server of its own, is registered apart (RegisterCashFamily).
void RegisterDemoFamilies(DemoServer& kServer);
void RegisterLoginFamily(DemoServer& kServer);
void RegisterLobbyFamily(DemoServer& kServer);
void RegisterDownloadFamily(DemoServer& kServer);
// The character download's friend list (17, 77) and refuse list (17, 79) of every demo character
// (DemoCommunityFamily.cpp).
nettest::Bytes DemoFriendListBlock();
nettest::Bytes DemoRefuseListBlock();
// Rowan's head notice as the party's leader (9, 2) to the requester's slot (DemoCommunityFamily.cpp).
void PushPartyHeadNotice(DemoServer& kServer, const DemoRequest& kRequest);
// The party battle: the consent (11, 140) granted, and with it the battle against Corwin's party started with both
// line-ups and their counts (DemoPartyBattleFamily.cpp). Registered after the social families.
void RegisterPartyBattle(DemoServer& kServer);
// The client's own move requests of family 5 (59 keyboard walk, 60 click walk, 61 stop), logged with their points.
void RegisterMoveRequests(DemoServer& kServer);
void RegisterChatFamily(DemoServer& kServer);
// Pick-up requests answered with the demo's loot, which then leaves the ground; corpses left.
void RegisterGroundFamily(DemoServer& kServer);
// Equipment moves (7, 60) answered with the item's new place and the character's new look.
void RegisterItemFamily(DemoServer& kServer);
// The avatar ship's reports at sea: its speed (14, 3) and its course (5, 75) are answered with its course (5, 81) at
// that speed; the heartbeat (14, 70) and the blocked report (14, 4) are logged; its battle mode (14, 1) is granted
// and its cannons (6, 12) hit the monster ship. Registered after the ship and the fight families.
void RegisterSeaSailing(DemoServer& kServer);
// Skill requests on the demo monster answered with its hits, its death, the experience, a level-up and its loot.
void RegisterFightFamily(DemoServer& kServer);
// The level trial: a request answered with a reservation and the offer to enter, the entry with the tower's first
// floor, leaving with the ranking and the party's result.
void RegisterLevelTrialFamily(DemoServer& kServer);
// The town's NPCs and other player (5, 10) to the requester's slot, which then sees the other player walk.
void PushTownObjects(DemoServer& kServer, const DemoRequest& kRequest);
// One step of the other player's loop (5, 80) to every slot in the town, at most every 1.5 s.
void WalkTownObjects(DemoServer& kServer);
// The town crowd (--crowd N) for a slot entering the town, and its walk and fights at a town step.
void PushTownCrowd(DemoServer& kServer, const DemoRequest& kRequest);
void WalkTownCrowd(DemoServer& kServer, DWORD dwSlot, std::size_t stStep);
// The weapon set the town's players' looks (5, 20) give: the first, by its main-hand slot.
constexpr std::uint16_t DEMO_LOOK_WEAPON_SET = 4;
// What a player of the crowd wears (the characters' outfits in turn); nothing for any other id.
std::vector<DemoWornItem> DemoCrowdOutfit(const DemoServer& kServer, std::uint32_t uiID);
// The item family's answer to the town players' equipment requests (7, 20), the walker's and the crowd's.
void RegisterTownEquipment(DemoServer& kServer);
// The merchant ship of each sea slot gets its course, once a second.
void SailSeaObjects(DemoServer& kServer);
// The ship family: land to port, ship selection, sailing, going ashore and repairs.
void RegisterShipFamily(DemoServer& kServer);
// The demo fleet's one ship (14, 10) to the requester's slot: slot 0, a hull, the name "Gull".
void PushDemoFleet(DemoServer& kServer, const DemoRequest& kRequest);
constexpr std::uint16_t DEMO_SHIP_HULL_ITEM = 1;
// The demo ship's normal guns (part slot 7, a ship weapon of the demo tables) and the shells it fires (a shell of the
// demo tables), of which the character holds a stack at sea in a bag slot, linked to the guns.
constexpr std::uint16_t DEMO_SHIP_CANNON_ITEM = 1;
constexpr std::uint8_t DEMO_SHELL_ITEM_KIND = 23;
constexpr std::uint16_t DEMO_SHELL_ITEM_INDEX = 1;
// The sea's monster ship: its id, place and HP.
constexpr std::uint32_t DEMO_MONSTER_SHIP_ID = 7002;
constexpr float DEMO_MONSTER_SHIP_X = -900.0f;
constexpr float DEMO_MONSTER_SHIP_Y = 300.0f;
constexpr std::int32_t DEMO_MONSTER_SHIP_HP = 300;
// The party, trade, mail and free market families: the party of the walker's invitation, an NPC shop purchase,
// the harbourmaster's mail and the walker's personal market.
void RegisterSocialFamilies(DemoServer& kServer);
// The mail family of the demo account's 17 letters, the party-recruiting board's two posts, and the scheduled
// notice given to the characters in the town every 10 seconds (DemoMailFamily.cpp). Registered after the social
// families, whose one-letter mailbox it replaces.
void RegisterMailFamily(DemoServer& kServer);
// The personal shop list a market NPC shows (28, 4 -> 28, 5): three shops over two pages. Registered after the
// social families, whose own-shop answer it keeps.
void RegisterMarketFamily(DemoServer& kServer);
// Gelt deposited into and taken out of the personal bank (35, 4 / 5 -> 35, 1 / 3 and the balance 35, 6).
void RegisterBankFamily(DemoServer& kServer);
// The item services (DemoItemServiceFamily.cpp): the upgrade request (15, 12) answered with its result and the
// materials consumed, the random box's open request (7, 150) with gelt, the seal request (15, 5) with the drawn
// options; the download's bag of the level-15 character carries what they take, and its seal block (17, 16,
// pushed after the item block) seals the item to break. Registered after the item family.
void RegisterItemServiceFamily(DemoServer& kServer);
void AppendItemServiceBag(const DemoCharacter* pkCharacter, std::vector<nettest::ShortItem>& kItems);
void PushItemServiceSeals(DemoServer& kServer, const DemoRequest& kRequest, const DemoCharacter* pkCharacter);
void AnnounceScheduledNotices(DemoServer& kServer);
// The duel family: a duel request at the town's walking player is accepted and started with a countdown; one at
// anyone else is refused (DemoWarFamily.cpp).
void RegisterWarFamily(DemoServer& kServer);
// The demo guild and the walker's duel request (DemoGuildFamily.cpp): the character data's guild record (17, 85) of
// the character's own guild, the member and applicant lists (17, 86 and 88), the guild display of the avatar and the
// walker (27, 68) a moment after the town entry, the walker's duel request (the chat cheat "duel") and, once accepted,
// the duel's start and its finish. Registered after the download and the duel families.
void RegisterGuildFamily(DemoServer& kServer);
nettest::Bytes DemoGuildRecord(const DemoCharacter& kCharacter);
void ScheduleGuildDisplays(DemoServer& kServer, const DemoRequest& kRequest);
void PushDuelAsk(DemoServer& kServer, const DemoRequest& kRequest);
// The guild displays and duel finishes that are due, from the server's loop.
void RunGuildTimers(DemoServer& kServer);
// The requests sent from an NPC's dialog: the save point naming the NPC talked to is logged
// (DemoNpcDialogRequests.cpp).
void RegisterNpcDialogRequests(DemoServer& kServer);
// The walker's side of the player trade (DemoTradeFamily.cpp); registered after the social families.
void RegisterTradeFamily(DemoServer& kServer);
// Rowan's and Marin's invitations to make a party (11, 11) and the walker's trade request (10, 102) to the
// requester's slot.
void PushTradeRequests(DemoServer& kServer, const DemoRequest& kRequest);
// The quest family: a quest asked of an NPC is given with its first counter, a quest given up is done, the hunt's
// reward asked at its NPC is given (DemoQuestFamily.cpp).
void RegisterQuestFamily(DemoServer& kServer);
// The demo pet: the summon (6, 100) and unsummon (6, 102) of the combat pet item every character wears
// (DemoPetFamily.cpp); registered after the fight family.
void RegisterPetFamily(DemoServer& kServer);
// The download's item block: the worn pet item appended; after the block, the pet's record (7, 190: not summoned).
void AddDemoPetItem(std::vector<nettest::ShortItem>& kItems);
void PushDemoPetData(DemoServer& kServer, const DemoRequest& kRequest);
// The town monster's kill, for the quest family: a connection running the first quest's hunt has it complete.
void CountDemoMonsterKill(DemoServer& kServer, const DemoRequest& kRequest);
// The cash item list (7, 180 -> 7, 181), the cash mall's web key (17, 100 -> 17, 101) and the shop page on a
// loopback HTTP server of its own, which this starts; returns the shop's address ("http://127.0.0.1:N")
// (DemoCashFamily.cpp). Registered after the item and download families. StopCashFamily ends the HTTP server.
std::string RegisterCashFamily(DemoServer& kServer);
void StopCashFamily();
// The period items (DemoItemExpiryFamily.cpp): an item handed to the requester's slot with a period is removed
// (7, 90, reason 6) once its seconds are over; RunDemoItemExpiries sends what is due (a closed slot's items go
// with its record).
void ScheduleDemoItemExpiry(DemoServer& kServer, const DemoRequest& kRequest, std::uint16_t usSerial,
                            std::uint32_t uiSeconds);
void RunDemoItemExpiries(DemoServer& kServer);
// The trade goods' price requests (10, 70) answered with an area's prices (10, 72) and a paid level (10, 71)
// (DemoCommerceFamily.cpp). Registered after the social families.
void RegisterCommerceFamily(DemoServer& kServer);
// The walker's invitation to make a party (11, 11) to the requester's slot.
void PushPartyInvitation(DemoServer& kServer, const DemoRequest& kRequest);
// The town's welcome line, a GM's line (9, 50) and the town monster's speech (9, 68) to the requester's slot.
void PushWelcomeLine(DemoServer& kServer, const DemoRequest& kRequest);
// The sea's arrival after the world-loaded report: the character's ship placed (5, 5) and the wind (18, 11).
void PushSeaArrival(DemoServer& kServer, const DemoRequest& kRequest, std::uint32_t uiCharacterID);
// The sea map the "gm" account's characters are saved on, and the wind's angle there (radians).
constexpr const char* DEMO_SEA_MAP_CODE = "sea1";
constexpr float DEMO_SEA_WIND = 0.7853982f;
// The map the demo characters enter, their place there and their heading.
constexpr const char* DEMO_MAP_CODE = "tn1";
constexpr float DEMO_START_X = 0.0f;
constexpr float DEMO_START_Y = -600.0f;
constexpr std::uint16_t DEMO_START_HEADING = 16384;
// The port-war field (a land map of kind 6 where no war runs) and the character's place there.
constexpr const char* DEMO_PORTWAR_MAP_CODE = "pw1";
constexpr float DEMO_PORTWAR_START_X = 300.0f;
constexpr float DEMO_PORTWAR_START_Y = -200.0f;
// The game master's cheat "warp tn1" or "warp pw1" (DemoPortWarFamily.cpp): the map-out answer to that map; false
// when the text is no warp cheat. The field's next world-loaded report is answered by PushFieldArrival (the
// character placed on the field; false when the slot did not warp there). The sea tutorial's entry (14, 200).
bool AnswerWarpCheat(DemoServer& kServer, const DemoRequest& kRequest, const std::string& kText);
bool PushFieldArrival(DemoServer& kServer, const DemoRequest& kRequest, std::uint32_t uiCharacterID);
void RegisterPortWarFamily(DemoServer& kServer);
// The guild war and its battle server, played by the world set (DemoGuildWarFamily.cpp): a fresh war state at each
// world entry (in the slot's record, gone when it closes), the chat cheat "guildwar" (the call-in;
// false when the text is another), the battle field's placement for the world-loaded report of a slot on the battle
// server (false for any other slot), and the battle's timed events from the server's loop.
void RegisterGuildWarFamily(DemoServer& kServer);
void RememberGuildWarEntry(DemoServer& kServer, const DemoRequest& kRequest);
bool AnswerGuildWarCheat(DemoServer& kServer, const DemoRequest& kRequest, const std::string& kText);
bool PushBattleArrival(DemoServer& kServer, const DemoRequest& kRequest, std::uint32_t uiCharacterID);
void RunGuildWarTimers(DemoServer& kServer);
// True for a slot whose session the guild war handed over (its download asks for three blocks only).
bool IsGuildWarHandover(DemoServer& kServer, DWORD dwSlot);
// The hostile monster beside the entry point: its id, place and HP.
constexpr std::uint32_t DEMO_MONSTER_ID = 7001;
constexpr float DEMO_MONSTER_X = 120.0f;
constexpr float DEMO_MONSTER_Y = -520.0f;
constexpr std::int32_t DEMO_MONSTER_HP = 100;
// The levels the target panel shows for the monster and for the town's walking player (whose id the town's object
// list gives it), and the ids of the merchant and the citizen beside the entry point.
constexpr std::uint32_t DEMO_MONSTER_LEVEL = 7;
constexpr std::uint32_t DEMO_WALKER_ID = 6001;
constexpr const char* DEMO_WALKER_NAME = "Rowan";
// The walker's guild, in its look and in the guild family's displays.
constexpr const char* DEMO_WALKER_GUILD = "Gulls";
constexpr std::uint32_t DEMO_WALKER_LEVEL = 12;
constexpr std::uint32_t DEMO_MERCHANT_ID = 5001;
constexpr std::uint32_t DEMO_CITIZEN_ID = 5002;
// The demo monster's loot, a knife of the demo tables: one drop entry on its corpse for the character that killed
// it, which is also the item lying on the ground there (one id for both), and its second value, sent back by the
// pick-up.
constexpr std::uint32_t DEMO_LOOT_ID = 9001;
constexpr std::uint8_t DEMO_LOOT_ITEM_KIND = 4;
constexpr std::uint16_t DEMO_LOOT_ITEM_INDEX = 1;
constexpr std::uint32_t DEMO_LOOT_SECOND_VALUE = 77;
// The demo fisher (DemoFishingFamily.cpp): the demo account's second character, whose download puts a fishing rod of
// the demo tables in its main hand in place of the knife its summary shows, and one bait (its bag cell, inventory
// index and serial), linked to the rod in the first weapon set; the catch is the first fish of the tables, by kind,
// index and code.
constexpr const char* DEMO_FISHER_NAME = "Brisa";
constexpr std::uint8_t DEMO_ROD_PART_SLOT = 4;
constexpr std::uint8_t DEMO_ROD_KIND = 36;
constexpr std::uint8_t DEMO_BAIT_KIND = 38;
constexpr std::uint16_t DEMO_BAIT_INDEX = 0;
constexpr std::uint16_t DEMO_BAIT_CELL = 2;
constexpr std::uint8_t DEMO_BAIT_INVEN_INDEX = 70;
constexpr std::uint16_t DEMO_BAIT_SERIAL = 95;
constexpr std::uint8_t DEMO_CATCH_KIND = 37;
constexpr std::uint16_t DEMO_CATCH_INDEX = 0;
constexpr const char* DEMO_CATCH_CODE = "mf0000";
// The fisher's bait joins the download's bag; whether the character is the fisher (its main hand holds the rod, its
// first weapon set links the bait). The bite and the catch of a running cast go out when due (called from the server's
// loop).
void AppendFishingBag(const DemoCharacter* pkCharacter, std::vector<nettest::ShortItem>& kItems);
bool IsDemoFisher(const DemoCharacter* pkCharacter);
void RunFishingTimers(DemoServer& kServer);
void RegisterFishingFamily(DemoServer& kServer);
