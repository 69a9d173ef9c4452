// The demo sea's arrival (families 5, 18 and 14): the character's ship is placed at the sea's centre heading north,
// then the sea's wind blows from the south-west, and the fleet arrives (its ship sails again from a port). A
// merchant's ship lies off to the east and, once the client has had time to make it, is given its course
// northward (5, 81).
#include <bit>
#include <chrono>

#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace seaarrival
{
constexpr std::uint32_t MERCHANT_SHIP_ID = 7001;
constexpr float MERCHANT_X = 1500.0f;
constexpr float MERCHANT_Y = 1000.0f;
constexpr float MERCHANT_TARGET_Y = 4000.0f;
constexpr auto COURSE_DELAY = std::chrono::milliseconds(500);

nettest::Bytes MerchantShip()
{
    PayloadBuilder kRecord;
    kRecord.U32(0).U8(2).U16(1).U32(MERCHANT_SHIP_ID).U32(0).U32(0);
    kRecord.U32(std::bit_cast<std::uint32_t>(MERCHANT_X)).U32(std::bit_cast<std::uint32_t>(MERCHANT_Y)).U32(0);
    kRecord.U16(0).U8(0).U32(0).U32(0).U8(0).U8(0);
    return kRecord.U32(DEMO_MONSTER_HP).U32(DEMO_MONSTER_HP).U32(100).U32(100).U8(0).Get();
}

// The course: the target at 16 and 20, the final heading (radians) at 28, a value at 32, the turn rate in degrees
// at 36.
nettest::Bytes MerchantCourse()
{
    PayloadBuilder kCourse;
    kCourse.U32(MERCHANT_SHIP_ID).U32(0).U32(0).U32(0);
    kCourse.U32(std::bit_cast<std::uint32_t>(MERCHANT_X)).U32(std::bit_cast<std::uint32_t>(MERCHANT_TARGET_Y)).U32(0);
    return kCourse.U32(std::bit_cast<std::uint32_t>(3.1415927f)).U32(0).U32(std::bit_cast<std::uint32_t>(30.0f)).Get();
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
    kServer.m_kSeaSlots[kRequest.m_dwSlot] = std::chrono::steady_clock::now() + seaarrival::COURSE_DELAY;
}

void SailSeaObjects(DemoServer& kServer)
{
    const auto kNow = std::chrono::steady_clock::now();
    for (auto kIt = kServer.m_kSeaSlots.begin(); kIt != kServer.m_kSeaSlots.end();)
    {
        if (kNow < kIt->second)
        {
            ++kIt;
            continue;
        }
        const DemoRequest kTo = {DemoServer::WORLD, kIt->first, 5, 81, nullptr, 0};
        kServer.Push(kTo, 5, 81, seaarrival::MerchantCourse());
        kIt = kServer.m_kSeaSlots.erase(kIt);
    }
}
