// The demo sea's arrival (families 14, 5 and 18): the fleet arrives (its ship sails again from a port), the character's
// ship is placed at the sea's centre, then the sea's wind blows from the south-west and the ship enters the sea's
// area (its colour row sets the water). A merchant's ship is made ahead of
// it (5, 10) and sails across the bow to its mooring (5, 81). The course goes out once a second while the character is
// at sea: the ship is made on the client's loader thread, so a course that arrives before it exists is dropped, and a
// course repeated after the ship has arrived only keeps its final heading. A monster's ship (5, 10) lies off the
// starting point; a while after the arrival it fires one broadside at the character's ship (6, 13), its shots hit
// (6, 24) and the ship's durability falls (14, 154). The character gets a stack of shells in its bag (7, 80) and links
// it to the guns (16, 3), so its own cannons can answer.
#include <bit>
#include <chrono>
#include <cstdio>

#include "DemoPayload.h"
#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace seaarrival
{
constexpr std::uint32_t MERCHANT_SHIP_ID = 7001;
constexpr float MERCHANT_X = 600.0f;
constexpr float MERCHANT_Y = -1500.0f;
constexpr float MERCHANT_TARGET_X = -400.0f;
constexpr auto COURSE_INTERVAL = std::chrono::milliseconds(1000);
constexpr std::uint32_t MONSTER_SHIP_ID = DEMO_MONSTER_SHIP_ID;
constexpr float MONSTER_X = DEMO_MONSTER_SHIP_X;
constexpr float MONSTER_Y = DEMO_MONSTER_SHIP_Y;
constexpr std::uint32_t MONSTER_SHIP_HP = std::uint32_t(DEMO_MONSTER_SHIP_HP);
constexpr auto BROADSIDE_DELAY = std::chrono::milliseconds(5000);
// The broadside: its volley, four shots landing in 1.2 s, 25 damage each; the demo ship's durability before it.
constexpr std::int32_t BROADSIDE_VOLLEY = 1;
constexpr std::uint8_t BROADSIDE_SHOTS = 4;
constexpr std::int16_t SHOT_DAMAGE = 25;
constexpr std::uint32_t DEMO_SHIP_DURABILITY = 1000;
// The shells: the stack's size, its bag place and serial; the link family's shell kind.
constexpr std::uint16_t SHELL_AMOUNT = 40;
constexpr std::uint16_t SHELL_POSITION = 10;
constexpr std::uint16_t SHELL_SERIAL = 601;
constexpr std::uint32_t LINK_SHELL_TYPE = 23;

nettest::Bytes MerchantShip()
{
    PayloadBuilder kRecord;
    kRecord.U32(0).U8(2).U16(1).U32(MERCHANT_SHIP_ID).U32(0).U32(0);
    kRecord.U32(std::bit_cast<std::uint32_t>(MERCHANT_X)).U32(std::bit_cast<std::uint32_t>(MERCHANT_Y)).U32(0);
    kRecord.U16(0).U8(0).U32(0).U32(0).U8(0).U8(0);
    return kRecord.U32(DEMO_MONSTER_HP).U32(DEMO_MONSTER_HP).U32(100).U32(100).U8(0).Get();
}

nettest::Bytes MonsterShip()
{
    PayloadBuilder kRecord;
    kRecord.U32(0).U8(1).U16(1).U32(MONSTER_SHIP_ID).U32(0).U32(0);
    kRecord.U32(std::bit_cast<std::uint32_t>(MONSTER_X)).U32(std::bit_cast<std::uint32_t>(MONSTER_Y)).U32(0);
    kRecord.U16(0).U8(0).U32(0).U32(0).U8(0).U8(0);
    return kRecord.U32(MONSTER_SHIP_HP).U32(MONSTER_SHIP_HP).U32(100).U32(100).U8(0).Get();
}

// The shells' stack as an item obtained (7, 80): reason 2, the shell's kind and index, no upgrade, the amount, no
// expiry, the bag (storage 0), its place, its serial and its inventory index, in the record's 516 bytes.
nettest::Bytes ShellStack()
{
    return DemoItemObtained(2, DEMO_SHELL_ITEM_KIND, DEMO_SHELL_ITEM_INDEX, SHELL_AMOUNT, 0, SHELL_POSITION,
                            SHELL_SERIAL, std::uint8_t(SHELL_POSITION));
}

// The attack record (6, 13): the ship, the volley, kind 0 (cannons), no skill, the flight time, fired from its
// sides, and the shots' landing points on the ground plane.
nettest::Bytes BroadsideAttack(float fX, float fY)
{
    PayloadBuilder kRecord;
    kRecord.U32(MONSTER_SHIP_ID).U32(std::uint32_t(BROADSIDE_VOLLEY)).U32(0).U16(0).U32(1200).U8(1).Fill(12);
    kRecord.U8(BROADSIDE_SHOTS);
    for (std::uint8_t i = 0; i < BROADSIDE_SHOTS; ++i)
        kRecord.U32(std::bit_cast<std::uint32_t>(fX + 40.0f * (i - 1.5f))).U32(std::bit_cast<std::uint32_t>(fY));
    return kRecord.Get();
}

// The hit record (6, 24): the volley, shot key 0, kind 0, then one entry per shot on the character's ship (hit
// kind 1, the damage, the target, no extra result).
nettest::Bytes BroadsideHits(std::uint32_t uiTargetID)
{
    PayloadBuilder kRecord;
    kRecord.U32(MONSTER_SHIP_ID).U32(std::uint32_t(BROADSIDE_VOLLEY)).U8(0).U8(0).U16(0).Fill(13);
    kRecord.U8(BROADSIDE_SHOTS);
    for (std::uint8_t i = 0; i < BROADSIDE_SHOTS; ++i)
        kRecord.U8(1).U8(0).U16(std::uint16_t(SHOT_DAMAGE)).U32(uiTargetID).U8(255).U16(0).U32(0);
    return kRecord.Get();
}

// The course: the target at 16 and 20, the final heading (radians) at 28, a value at 32, the turn rate in degrees
// at 36. Moored, the ship turns to heading 0, its sails' full width towards the character's ship.
nettest::Bytes MerchantCourse()
{
    PayloadBuilder kCourse;
    kCourse.U32(MERCHANT_SHIP_ID).U32(0).U32(0).U32(0);
    kCourse.U32(std::bit_cast<std::uint32_t>(MERCHANT_TARGET_X)).U32(std::bit_cast<std::uint32_t>(MERCHANT_Y)).U32(0);
    return kCourse.U32(std::bit_cast<std::uint32_t>(0.0f)).U32(0).U32(std::bit_cast<std::uint32_t>(30.0f)).Get();
}
} // namespace seaarrival

void PushSeaArrival(DemoServer& kServer, const DemoRequest& kRequest, std::uint32_t uiCharacterID)
{
    // The fleet comes first: the placement builds the avatar ship from the fleet's current ship.
    PushDemoFleet(kServer, kRequest);
    PayloadBuilder kMapIn;
    kMapIn.U32(0).U32(uiCharacterID).U32(0).U32(0).U32(0).U16(0).U32(0);
    kServer.Push(kRequest, 5, 5, kMapIn.Get());
    kServer.Push(kRequest, 18, 11, PayloadBuilder().U32(std::bit_cast<std::uint32_t>(DEMO_SEA_WIND)).Get());
    // The area the ship lies in (5, 172): no discovery, area type 0, the sea's code in its 12 bytes; the client takes
    // the area's colour row (the water's, the fog's and the light's).
    kServer.Push(kRequest, 5, 172, PayloadBuilder().U8(0).U8(0).Text(DEMO_SEA_MAP_CODE, 12).Get());
    kServer.Push(kRequest, 5, 10, seaarrival::MerchantShip());
    kServer.Push(kRequest, 5, 10, seaarrival::MonsterShip());
    kServer.Push(kRequest, 7, 80, seaarrival::ShellStack());
    kServer.Push(kRequest, 16, 3,
                 PayloadBuilder().U16(DEMO_SHELL_ITEM_INDEX).U32(seaarrival::LINK_SHELL_TYPE).U8(0).Get());
    DemoSlot& kSlot = kServer.Slot(kRequest);
    kSlot.m_oMonsterShipHP = DEMO_MONSTER_SHIP_HP;
    const auto kNow = std::chrono::steady_clock::now();
    kSlot.m_oNextCourse = kNow + seaarrival::COURSE_INTERVAL;
    kSlot.m_oBroadside = kNow + seaarrival::BROADSIDE_DELAY;
}

void SailSeaObjects(DemoServer& kServer)
{
    const auto kNow = std::chrono::steady_clock::now();
    kServer.ForEachSlot(DemoServer::WORLD,
                        [&](DWORD dwSlot, DemoSlot& kSlot)
                        {
                            if (!kSlot.m_oNextCourse || kNow < *kSlot.m_oNextCourse)
                                return;
                            const DemoRequest kTo = {DemoServer::WORLD, dwSlot, 5, 81, nullptr, 0};
                            kServer.Push(kTo, 5, 81, seaarrival::MerchantCourse());
                            kSlot.m_oNextCourse = kNow + seaarrival::COURSE_INTERVAL;
                        });
    kServer.ForEachSlot(DemoServer::WORLD,
                        [&](DWORD dwSlot, DemoSlot& kSlot)
                        {
                            if (!kSlot.m_oBroadside || kNow < *kSlot.m_oBroadside)
                                return;
                            const DemoRequest kTo = {DemoServer::WORLD, dwSlot, 6, 13, nullptr, 0};
                            kSlot.m_oBroadside.reset();
                            const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kTo);
                            if (!pkCharacter)
                                return;
                            // The shots land where the character's ship last reported itself.
                            const DemoSailing& kSailing = kSlot.m_kSailing;
                            kServer.Push(kTo, 6, 13,
                                         seaarrival::BroadsideAttack(kSailing.m_afFrom[0], kSailing.m_afFrom[1]));
                            kServer.Push(kTo, 6, 24, seaarrival::BroadsideHits(pkCharacter->m_uiID));
                            // The own ship's durability after the hits: slot 0, the new value, change kind 3 (a damage
                            // number), the attacker and the amount.
                            const std::int32_t iDamage = seaarrival::SHOT_DAMAGE * seaarrival::BROADSIDE_SHOTS;
                            PayloadBuilder kDurability;
                            kDurability.U8(0).U32(seaarrival::DEMO_SHIP_DURABILITY - std::uint32_t(iDamage)).U8(3);
                            kDurability.U32(seaarrival::MONSTER_SHIP_ID).U32(std::uint32_t(-iDamage));
                            kServer.Push(kTo, 14, 154, kDurability.Get());
                            std::printf("  monster ship %u fires a broadside at %u\n", seaarrival::MONSTER_SHIP_ID,
                                        pkCharacter->m_uiID);
                            std::fflush(stdout);
                        });
}
