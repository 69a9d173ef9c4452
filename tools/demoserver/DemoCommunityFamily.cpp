// The demo characters' community: the friend and refuse lists of the character download (Rowan, the town's walking
// player, is a friend on-line; Tide and Mira are friends off-line; Grimble is refused), and the head notice Rowan
// puts up over himself as the leader of the party the character joins.
#include <iterator>

#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace
{
// The sailor class of the demo tables, whose name the friend list shows.
constexpr std::uint32_t FRIEND_CLASS = 1;

struct DemoFriend
{
    const char* m_pcName;
    std::uint8_t m_ucLandLevel;
    std::uint8_t m_ucSeaLevel;
    std::uint8_t m_ucOnline;
};

constexpr DemoFriend FRIENDS[] = {{DEMO_WALKER_NAME, DEMO_WALKER_LEVEL, 5, 1}, {"Tide", 8, 2, 0}, {"Mira", 21, 11, 0}};
constexpr const char* REFUSED[] = {"Grimble"};
constexpr std::uint8_t CHAT_FAMILY = 9;
constexpr std::uint32_t ROWAN_ID = DEMO_WALKER_ID;
// The party leader's kind of notice and its text (at most 20 bytes).
constexpr std::uint8_t LEADER_NOTICE = 1;
constexpr const char* ROWAN_NOTICE = "Crew wanted at dawn";
} // namespace

nettest::Bytes DemoFriendListBlock()
{
    // Result 0, the count, then 62 bytes a friend: slot, name (54 bytes), class, land and sea levels, on-line.
    PayloadBuilder kBlock;
    kBlock.U32(0).U8(static_cast<std::uint8_t>(std::size(FRIENDS)));
    std::uint8_t ucSlot = 0;
    for (const DemoFriend& kFriend : FRIENDS)
        kBlock.U8(ucSlot++)
            .Wide(kFriend.m_pcName, 54)
            .U32(FRIEND_CLASS)
            .U8(kFriend.m_ucLandLevel)
            .U8(kFriend.m_ucSeaLevel)
            .U8(kFriend.m_ucOnline);
    return kBlock.Get();
}

nettest::Bytes DemoRefuseListBlock()
{
    // Result 0, the count, then 55 bytes a name: slot, name (54 bytes).
    PayloadBuilder kBlock;
    kBlock.U32(0).U8(static_cast<std::uint8_t>(std::size(REFUSED)));
    std::uint8_t ucSlot = 0;
    for (const char* pcName : REFUSED)
        kBlock.U8(ucSlot++).Wide(pcName, 54);
    return kBlock.Get();
}

void PushPartyHeadNotice(DemoServer& kServer, const DemoRequest& kRequest)
{
    // The notice shown (9, 2): the object id, the kind, the text with its terminator.
    kServer.Push(kRequest, CHAT_FAMILY, 2,
                 PayloadBuilder().U32(ROWAN_ID).U8(LEADER_NOTICE).Text(ROWAN_NOTICE, 21).Get());
}
