// The demo server's guild and the walker's duel request. Every demo character is the master of a guild of its own,
// "Harbour Watch" (grade 1, ten members, three applicants): the character data's guild record (17, 85) carries it,
// the member list (17, 86 -> 17, 87) and the applicant list (17, 88 -> 17, 89) are answered, and a moment after a
// character enters the town the guild display of the avatar and of the walking player (27, 68) follows, so both
// heads show their guild's name and emblem. A member's or an applicant's information (27, 47) is answered with a
// self-introduction (27, 48), the guild list (27, 5) with fifteen guilds in two pages (27, 6).
//
// The chat cheat "duel" makes the walker ask the character for a duel (25, 12). An acceptance (25, 13 with answer 0)
// is answered (25, 14), the duel starts (25, 20) with a countdown of DUEL_COUNTDOWN_MS and is finished
// DUEL_LENGTH_MS after the start (25, 21), won by the character; a refusal ends nothing.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <optional>

#include "DemoPayload.h"
#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace demoguild
{
constexpr std::uint8_t DOWNLOAD_FAMILY = 17;
constexpr std::uint8_t GUILD_FAMILY = 27;
constexpr std::uint8_t WAR_FAMILY = 25;
constexpr std::uint32_t GUILD_ID = 300;
constexpr const char* GUILD_NAME = "Harbour Watch";
constexpr std::uint32_t GUILD_GRADE = 1;
constexpr std::uint32_t MASTER_GRADE = 5;
constexpr const char* GUILD_NOTICE = "Muster on the quay at dusk.";
constexpr const char* GUILD_INTRO = "Sailors and watchmen of the demo town.";
// Emblems: byte 0 the tab, bytes 2-3 the index inside it.
constexpr std::uint32_t Emblem(std::uint8_t ucTab, std::uint16_t usIndex)
{
    return std::uint32_t(ucTab) | std::uint32_t(usIndex) << 16;
}
constexpr std::uint32_t GUILD_EMBLEM = Emblem(0, 3);
// The walker's guild, which its look names too.
constexpr std::uint32_t WALKER_GUILD_ID = 301;
constexpr const char* WALKER_GUILD_NAME = DEMO_WALKER_GUILD;
constexpr std::uint32_t WALKER_GUILD_GRADE = 0;
constexpr std::uint32_t WALKER_EMBLEM = Emblem(0, 7);
// The guild display follows the town entry after this, once the client holds the town's objects.
constexpr auto GUILD_DISPLAY_DELAY = std::chrono::milliseconds(1500);
constexpr std::uint32_t DUEL_ASK_MS = 15000;
constexpr std::uint32_t DUEL_COUNTDOWN_MS = 5000;
constexpr auto DUEL_LENGTH_MS = std::chrono::milliseconds(9000);
// The finish of a duel won outright.
constexpr std::uint32_t FINISH_NORMAL = 0;
// The duel's flag: between the entry point and the walker's loop.
constexpr float FLAG_X = 0.0f;
constexpr float FLAG_Y = -500.0f;

struct Member
{
    std::uint32_t m_uiID;
    std::uint32_t m_uiGrade;
    const char* m_pcName;
    std::uint8_t m_ucLandLevel;
    std::uint8_t m_ucSeaLevel;
    std::uint32_t m_uiClass;
    bool m_bOnline;
};

// The nine members besides the character itself, the first listed.
constexpr Member MEMBERS[] = {
    {2101, 4, "Corwen", 24, 18, 1, true}, {2102, 3, "Ysolde", 21, 9, 2, true},   {2103, 3, "Bramble", 17, 12, 0, false},
    {2104, 2, "Fenwick", 15, 5, 3, true}, {2105, 2, "Marlow", 14, 20, 1, false}, {2106, 1, "Pellam", 11, 3, 0, true},
    {2107, 1, "Quill", 9, 2, 2, false},   {2108, 1, "Rhoswen", 8, 1, 3, false},  {2109, 1, "Tobin", 6, 4, 1, false},
};

struct Applicant
{
    std::uint32_t m_uiID;
    const char* m_pcName;
    std::uint8_t m_ucLandLevel;
    std::uint8_t m_ucSeaLevel;
    std::uint32_t m_uiClass;
};

constexpr Applicant APPLICANTS[] = {
    {2201, "Wren", 7, 2, 0},
    {2202, "Hollis", 12, 6, 2},
    {2203, "Sable", 5, 1, 1},
};

// A connection's guild timers: when its guild displays go out (while waiting for them) and when its duel is
// finished (while in one); and the next page of the guild list it asks for.
struct GuildState
{
    std::optional<std::chrono::steady_clock::time_point> m_oDisplays;
    std::optional<std::chrono::steady_clock::time_point> m_oDuelEnd;
    std::size_t m_stListPage = 0;
};

GuildState& GuildOf(DemoServer& kServer, const DemoRequest& kRequest)
{
    return kServer.Slot(kRequest).State<GuildState>();
}

// One 81-byte member record: id, grade, name, levels, class, online flag, the second and object ids, the group.
void PutMember(PayloadBuilder& kList, std::uint32_t uiID, std::uint32_t uiGrade, const char* pcName,
               std::uint8_t ucLand, std::uint8_t ucSea, std::uint32_t uiClass, bool bOnline)
{
    kList.U32(uiID).U32(uiGrade).Name(pcName).U8(ucLand).U8(ucSea).U32(uiClass).U8(bOnline ? 1 : 0);
    kList.U32(0).U32(bOnline ? uiID : 0).U32(0xFFFFFFFFu);
}

void OnMemberList(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    PayloadBuilder kList;
    kList.U32(0).U8(static_cast<std::uint8_t>(std::size(MEMBERS) + 1));
    PutMember(kList, pkCharacter->m_uiID, MASTER_GRADE, pkCharacter->m_kName.c_str(), pkCharacter->m_ucLandLevel, 1, 0,
              true);
    for (const Member& kMember : MEMBERS)
        PutMember(kList, kMember.m_uiID, kMember.m_uiGrade, kMember.m_pcName, kMember.m_ucLandLevel,
                  kMember.m_ucSeaLevel, kMember.m_uiClass, kMember.m_bOnline);
    kServer.Reply(kRequest, 87, kList.Get());
    std::printf("guild: %zu members listed\n", std::size(MEMBERS) + 1);
    std::fflush(stdout);
}

void OnApplicantList(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    PayloadBuilder kList;
    kList.U32(0).U8(static_cast<std::uint8_t>(std::size(APPLICANTS)));
    for (const Applicant& kApplicant : APPLICANTS)
        kList.U32(kApplicant.m_uiID)
            .Name(kApplicant.m_pcName)
            .U8(kApplicant.m_ucLandLevel)
            .U8(kApplicant.m_ucSeaLevel)
            .U32(kApplicant.m_uiClass);
    kServer.Reply(kRequest, 89, kList.Get());
    std::printf("guild: %zu applicants listed\n", std::size(APPLICANTS));
    std::fflush(stdout);
}

// (27, 68): u32 0, the object, its guild's name (38 bytes), grade, id and emblem.
nettest::Bytes GuildDisplay(std::uint32_t uiObjectID, const char* pcName, std::uint32_t uiGrade,
                            std::uint32_t uiGuildID, std::uint32_t uiEmblem)
{
    return PayloadBuilder().U32(0).U32(uiObjectID).Wide(pcName, 38).U32(uiGrade).U32(uiGuildID).U32(uiEmblem).Get();
}

void PushDisplays(DemoServer& kServer, DWORD dwSlot)
{
    const DemoRequest kTo = {DemoServer::WORLD, dwSlot, GUILD_FAMILY, 68, nullptr, 0};
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kTo);
    if (!pkCharacter)
        return;
    kServer.Push(kTo, GUILD_FAMILY, 68,
                 GuildDisplay(pkCharacter->m_uiID, GUILD_NAME, GUILD_GRADE, GUILD_ID, GUILD_EMBLEM));
    kServer.Push(kTo, GUILD_FAMILY, 68,
                 GuildDisplay(DEMO_WALKER_ID, WALKER_GUILD_NAME, WALKER_GUILD_GRADE, WALKER_GUILD_ID, WALKER_EMBLEM));
    std::printf("guild: displays of %u and %u\n", pkCharacter->m_uiID, DEMO_WALKER_ID);
    std::fflush(stdout);
}

// (25, 13) {u32 answer, u32 second id, u32 object id}: the answer to the walker's request.
void OnDuelAnswer(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest) || !kServer.Slot(kRequest).m_oTownStep)
        return;
    const std::uint32_t uiAnswer = DemoU32At(kRequest.m_pucPayload);
    const std::uint32_t uiObjectID = DemoU32At(kRequest.m_pucPayload + 8);
    std::printf("duel: answer %u to %u\n", uiAnswer, uiObjectID);
    std::fflush(stdout);
    if (uiObjectID != DEMO_WALKER_ID || uiAnswer != 0)
        return;
    kServer.Reply(kRequest, 14, PayloadBuilder().U32(0).Get());
    PayloadBuilder kStart;
    kStart.U32(DEMO_WALKER_ID).U32(std::bit_cast<std::uint32_t>(FLAG_X)).U32(std::bit_cast<std::uint32_t>(FLAG_Y));
    kStart.U32(std::bit_cast<std::uint32_t>(0.0f)).U32(0).U32(DUEL_COUNTDOWN_MS);
    kServer.Reply(kRequest, 20, kStart.Get());
    GuildOf(kServer, kRequest).m_oDuelEnd = std::chrono::steady_clock::now() + DUEL_LENGTH_MS;
    std::printf("duel: started against %u, countdown %u ms\n", DEMO_WALKER_ID, DUEL_COUNTDOWN_MS);
    std::fflush(stdout);
}

// (27, 47) {u32 id}: a member's or an applicant's self-introduction (27, 48: result, 129 units, the id).
void OnInfoText(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    const std::uint32_t uiID = DemoU32At(kRequest.m_pucPayload);
    const char* pcText = nullptr;
    if (uiID == pkCharacter->m_uiID)
        pcText = "Master of the watch.";
    for (const Member& kMember : MEMBERS)
        if (kMember.m_uiID == uiID)
            pcText = "Keeps the harbour lamps lit.";
    for (const Applicant& kApplicant : APPLICANTS)
        if (kApplicant.m_uiID == uiID)
            pcText = "I can row and mend nets.";
    std::printf("guild: information of %u%s\n", uiID, pcText ? "" : " (no such member)");
    std::fflush(stdout);
    if (pcText)
        kServer.Reply(kRequest, 48, PayloadBuilder().U32(0).Wide(pcText, 258).U32(uiID).Get());
}

struct ListedGuild
{
    std::uint32_t m_uiID;
    const char* m_pcName;
    std::uint32_t m_uiGrade;
    const char* m_pcMaster;
};

// The guild list: the character's guild, the walker's and thirteen more (guild grades from 0), in pages of LIST_PAGE.
constexpr ListedGuild GUILDS[] = {
    {GUILD_ID, GUILD_NAME, GUILD_GRADE, "Arden"},
    {WALKER_GUILD_ID, WALKER_GUILD_NAME, 0, DEMO_WALKER_NAME},
    {302, "Tide Runners", 2, "Oriel"},
    {303, "Salt Wardens", 0, "Bryn"},
    {304, "Lantern Guild", 3, "Maelis"},
    {305, "Reef Walkers", 1, "Cadoc"},
    {306, "Driftwood", 0, "Ysolt"},
    {307, "Storm Petrels", 4, "Gawen"},
    {308, "Anchor Hall", 1, "Lowri"},
    {309, "Kelp Court", 0, "Emrys"},
    {310, "North Quay", 2, "Tegan"},
    {311, "Gull Rock", 0, "Idris"},
    {312, "Harbour Lights", 1, "Nesta"},
    {313, "Foam Riders", 0, "Rhun"},
    {314, "Coral Crown", 3, "Sian"},
};
constexpr std::size_t LIST_PAGE = 11;

// (27, 5): the next page of the guild list (27, 6: result, more-pages flag, count, 100-byte entries); the last
// page clears the flag, and the next request starts again from the first.
void OnGuildList(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::size_t& stPage = GuildOf(kServer, kRequest).m_stListPage;
    const std::size_t stFirst = stPage * LIST_PAGE;
    const std::size_t stCount = std::min(LIST_PAGE, std::size(GUILDS) - stFirst);
    const bool bMore = stFirst + stCount < std::size(GUILDS);
    PayloadBuilder kPage;
    kPage.U32(0).U16(bMore ? 1 : 0).U16(static_cast<std::uint16_t>(stCount));
    for (std::size_t i = stFirst; i < stFirst + stCount; ++i)
        kPage.U32(GUILDS[i].m_uiID)
            .Wide(GUILDS[i].m_pcName, 38)
            .U32(GUILDS[i].m_uiGrade + 1) // the list counts grades from 1
            .Name(GUILDS[i].m_pcMaster);
    kServer.Reply(kRequest, 6, kPage.Get());
    std::printf("guild: list page %zu, %zu guilds\n", stPage, stCount);
    std::fflush(stdout);
    stPage = bMore ? stPage + 1 : 0;
}

const DemoHandler GUILD_HANDLERS[] = {
    {5, 1, &OnGuildList},
    {47, 4, &OnInfoText},
};
const DemoHandler DOWNLOAD_HANDLERS[] = {
    {86, 1, &OnMemberList},
    {88, 1, &OnApplicantList},
};
const DemoHandler WAR_HANDLERS[] = {
    {13, 12, &OnDuelAnswer},
};
} // namespace demoguild

nettest::Bytes DemoGuildRecord(const DemoCharacter& kCharacter)
{
    using namespace demoguild;
    // Not guildless, the guild's id, the member's own id, the name (19 units), grade, member grade, the member's
    // own points and the guild's, the notice (129 units), the introduction (65 units) and the emblem: 458 bytes.
    PayloadBuilder kRecord;
    kRecord.U32(0).U32(GUILD_ID).U32(kCharacter.m_uiID).Wide(GUILD_NAME, 38);
    kRecord.U32(GUILD_GRADE).U32(MASTER_GRADE).U32(120).U32(3400);
    kRecord.Wide(GUILD_NOTICE, 258).Wide(GUILD_INTRO, 130).U32(GUILD_EMBLEM);
    return kRecord.Get();
}

void RegisterGuildFamily(DemoServer& kServer)
{
    kServer.AddHandlers(demoguild::DOWNLOAD_FAMILY, demoguild::DOWNLOAD_HANDLERS,
                        std::size(demoguild::DOWNLOAD_HANDLERS));
    kServer.AddHandlers(demoguild::WAR_FAMILY, demoguild::WAR_HANDLERS, std::size(demoguild::WAR_HANDLERS));
    kServer.RegisterFamily(demoguild::GUILD_FAMILY, demoguild::GUILD_HANDLERS, std::size(demoguild::GUILD_HANDLERS));
}

void ScheduleGuildDisplays(DemoServer& kServer, const DemoRequest& kRequest)
{
    demoguild::GuildOf(kServer, kRequest).m_oDisplays =
        std::chrono::steady_clock::now() + demoguild::GUILD_DISPLAY_DELAY;
}

void PushDuelAsk(DemoServer& kServer, const DemoRequest& kRequest)
{
    // The walker's second id (0), its object id, the time to answer and no stake.
    kServer.Push(kRequest, demoguild::WAR_FAMILY, 12,
                 PayloadBuilder().U32(0).U32(DEMO_WALKER_ID).U32(demoguild::DUEL_ASK_MS).U32(0).Get());
    std::printf("duel: %u asks for a duel\n", DEMO_WALKER_ID);
    std::fflush(stdout);
}

void RunGuildTimers(DemoServer& kServer)
{
    using namespace demoguild;
    const auto kNow = std::chrono::steady_clock::now();
    kServer.ForEachSlot(DemoServer::WORLD,
                        [&](DWORD dwSlot, DemoSlot& kSlot)
                        {
                            GuildState* pkGuild = kSlot.FindState<GuildState>();
                            if (!pkGuild)
                                return;
                            if (pkGuild->m_oDisplays && kNow >= *pkGuild->m_oDisplays)
                            {
                                pkGuild->m_oDisplays.reset();
                                if (kSlot.m_oTownStep)
                                    PushDisplays(kServer, dwSlot);
                            }
                            if (pkGuild->m_oDuelEnd && kNow >= *pkGuild->m_oDuelEnd)
                            {
                                pkGuild->m_oDuelEnd.reset();
                                const DemoRequest kTo = {DemoServer::WORLD, dwSlot, demoguild::WAR_FAMILY, 21,
                                                         nullptr,           0};
                                if (const DemoCharacter* pkCharacter =
                                        kSlot.m_oTownStep ? DemoSelectedCharacter(kServer, kTo) : nullptr)
                                {
                                    kServer.Push(kTo, demoguild::WAR_FAMILY, 21,
                                                 PayloadBuilder().U32(pkCharacter->m_uiID).U32(FINISH_NORMAL).Get());
                                    std::printf("duel: finished, won by %u\n", pkCharacter->m_uiID);
                                    std::fflush(stdout);
                                }
                            }
                        });
}
