// The demo sea's arrival (families 5, 18 and 14): the character's ship is placed at the sea's centre, then the sea's
// wind blows from the south-west, and the fleet arrives (its ship sails again from a port). A merchant's ship is made
// ahead of it (5, 10) and sails across the bow to its mooring (5, 81). The course goes out once a second while the
// character is at sea: the ship is made on the client's loader thread, so a course that arrives before it exists
// is dropped, and a course repeated after the ship has arrived only keeps its final heading.
#include <bit>
#include <chrono>

#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace seaarrival
{
constexpr std::uint32_t MERCHANT_SHIP_ID = 7001;
constexpr float MERCHANT_X = 600.0f;
constexpr float MERCHANT_Y = -1500.0f;
constexpr float MERCHANT_TARGET_X = -400.0f;
constexpr auto COURSE_INTERVAL = std::chrono::milliseconds(1000);

nettest::Bytes MerchantShip()
{
    PayloadBuilder kRecord;
    kRecord.U32(0).U8(2).U16(1).U32(MERCHANT_SHIP_ID).U32(0).U32(0);
    kRecord.U32(std::bit_cast<std::uint32_t>(MERCHANT_X)).U32(std::bit_cast<std::uint32_t>(MERCHANT_Y)).U32(0);
    kRecord.U16(0).U8(0).U32(0).U32(0).U8(0).U8(0);
    return kRecord.U32(DEMO_MONSTER_HP).U32(DEMO_MONSTER_HP).U32(100).U32(100).U8(0).Get();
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
    PayloadBuilder kMapIn;
    kMapIn.U32(0).U32(uiCharacterID).U32(0).U32(0).U32(0).U16(0).U32(0);
    kServer.Push(kRequest, 5, 5, kMapIn.Get());
    kServer.Push(kRequest, 18, 11, PayloadBuilder().U32(std::bit_cast<std::uint32_t>(DEMO_SEA_WIND)).Get());
    PushDemoFleet(kServer, kRequest);
    kServer.Push(kRequest, 5, 10, seaarrival::MerchantShip());
    kServer.m_kSeaSlots[kRequest.m_dwSlot] = std::chrono::steady_clock::now() + seaarrival::COURSE_INTERVAL;
}

void SailSeaObjects(DemoServer& kServer)
{
    const auto kNow = std::chrono::steady_clock::now();
    for (auto& [dwSlot, kNext] : kServer.m_kSeaSlots)
    {
        if (kNow < kNext)
            continue;
        const DemoRequest kTo = {DemoServer::WORLD, dwSlot, 5, 81, nullptr, 0};
        kServer.Push(kTo, 5, 81, seaarrival::MerchantCourse());
        kNext = kNow + seaarrival::COURSE_INTERVAL;
    }
}
