// The avatar ship's reports at sea. The ship sails where its control points it at the speed it asks for: the
// speed request (14, 3: f32) and the course request (5, 75: u32 destination heading bits, then the ship's position
// and the point two seconds ahead as six f32) are each answered with the ship's course (5, 81) towards that point
// at the speed last asked for. The heartbeat (14, 70: u32) and the blocked report (14, 4: u32 state, three f32) are
// logged. Every request is logged with its payload bytes (none carries a secret); a value that is not a finite
// number, or a speed outside 0 to 2000, is refused.
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace seasailing
{
constexpr std::uint8_t POSITION_FAMILY = 5;
constexpr std::uint8_t SHIP_FAMILY = 14;
constexpr float TOP_SPEED = 2000.0f;
// The own ship's turn rate in degrees a second the course carries.
constexpr float TURN_DEGREES = 40.0f;

float FloatAt(const DemoRequest& kRequest, std::uint32_t uiOffset)
{
    float f = 0.0f;
    std::memcpy(&f, kRequest.m_pucPayload + uiOffset, sizeof(f));
    return f;
}

void PrintBytes(const DemoRequest& kRequest)
{
    std::printf(" (bytes");
    for (std::uint32_t i = 0; i < kRequest.m_uiLength; ++i)
        std::printf(" %02x", kRequest.m_pucPayload[i]);
    std::printf(")\n");
    std::fflush(stdout);
}

// The course of the slot's character ship towards its last target at its speed.
void PushCourse(DemoServer& kServer, const DemoRequest& kRequest, std::uint32_t uiShipID)
{
    const DemoServer::Sailing& kSailing = kServer.m_kSailing[kRequest.m_dwSlot];
    PayloadBuilder kCourse;
    kCourse.U32(uiShipID).U32(0).U32(0).U32(0);
    kCourse.U32(std::bit_cast<std::uint32_t>(kSailing.m_afTarget[0]))
        .U32(std::bit_cast<std::uint32_t>(kSailing.m_afTarget[1]))
        .U32(0);
    kCourse.U32(std::bit_cast<std::uint32_t>(kSailing.m_fHeading))
        .U32(static_cast<std::uint32_t>(kSailing.m_fSpeed))
        .U32(std::bit_cast<std::uint32_t>(TURN_DEGREES));
    kServer.Push(kRequest, POSITION_FAMILY, 81, kCourse.Get());
}

void OnSpeed(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    const float fSpeed = FloatAt(kRequest, 0);
    if (!std::isfinite(fSpeed) || fSpeed < 0.0f || fSpeed > TOP_SPEED)
    {
        std::printf("  refused: not a speed\n");
        std::fflush(stdout);
        return;
    }
    std::printf("  ship speed request %.0f", fSpeed);
    PrintBytes(kRequest);
    kServer.m_kSailing[kRequest.m_dwSlot].m_fSpeed = fSpeed;
    PushCourse(kServer, kRequest, pkCharacter->m_uiID);
}

void OnSeaMove(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    std::uint32_t uiHeadingBits = 0;
    std::memcpy(&uiHeadingBits, kRequest.m_pucPayload, sizeof(uiHeadingBits));
    const float fHeading = std::bit_cast<float>(uiHeadingBits);
    float afValues[6];
    bool bFinite = std::isfinite(fHeading);
    for (std::uint32_t i = 0; i < 6; ++i)
    {
        afValues[i] = FloatAt(kRequest, 4 + 4 * i);
        bFinite = bFinite && std::isfinite(afValues[i]);
    }
    if (!bFinite)
    {
        std::printf("  refused: not a course\n");
        std::fflush(stdout);
        return;
    }
    std::printf("  sea move request heading %.3f from %.0f %.0f %.0f to %.0f %.0f %.0f", fHeading, afValues[0],
                afValues[1], afValues[2], afValues[3], afValues[4], afValues[5]);
    PrintBytes(kRequest);
    DemoServer::Sailing& kSailing = kServer.m_kSailing[kRequest.m_dwSlot];
    kSailing.m_fHeading = fHeading;
    std::memcpy(kSailing.m_afFrom, afValues, sizeof(kSailing.m_afFrom));
    std::memcpy(kSailing.m_afTarget, afValues + 3, sizeof(kSailing.m_afTarget));
    PushCourse(kServer, kRequest, pkCharacter->m_uiID);
}

void OnHeartbeat(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::printf("  ship state report");
    PrintBytes(kRequest);
}

void OnBlocked(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::printf("  ship blocked report");
    PrintBytes(kRequest);
}

const DemoHandler s_akPositionHandlers[] = {{75, 28, OnSeaMove}};
const DemoHandler s_akShipHandlers[] = {{3, 4, OnSpeed}, {4, 16, OnBlocked}, {70, 4, OnHeartbeat}};
} // namespace seasailing

void RegisterSeaSailing(DemoServer& kServer)
{
    kServer.AddHandlers(seasailing::POSITION_FAMILY, seasailing::s_akPositionHandlers,
                        std::size(seasailing::s_akPositionHandlers));
    kServer.AddHandlers(seasailing::SHIP_FAMILY, seasailing::s_akShipHandlers, std::size(seasailing::s_akShipHandlers));
}
