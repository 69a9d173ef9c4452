// The avatar ship's reports at sea. The ship sails where its control points it at the speed it asks for: the
// speed request (14, 3: f32) and the course request (5, 75: u32 destination heading bits, then the ship's position
// and the point two seconds ahead as six f32) are each answered with the ship's course (5, 81) towards that point
// at the speed last asked for. The heartbeat (14, 70: u32) and the blocked report (14, 4: u32 state, three f32) are
// logged. The battle mode request (14, 1: u8 mode 0 to 2) is granted with the ship's mode (14, 2). A cannon request
// (6, 12: u32 side, u8 slot, u32 sequence, five u32 values, u8 shell count and the shells' inventory indexes) from
// the bow (0) or a broadside (2 or 3) is answered while the monster ship floats: its new HP as a
// damage the hits show (8, 10), the character ship's volley landing around it (6, 13) and the volley's hits on it
// (6, 24). Every request is logged with its payload bytes (none carries a secret); a value that is not a finite
// number, a speed outside 0 to 2000, a mode above 2, another side or a shell count the payload does not hold is
// refused.
#include <algorithm>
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
constexpr std::uint8_t ACT_FAMILY = 6;
constexpr std::uint8_t PARAM_FAMILY = 8;
constexpr std::uint32_t CANNON_HEAD = 30;
// The demo hull's guns: two at the bow, four a side; each shot that lands takes 25 HP, the volley flies 1 s.
constexpr std::uint8_t BOW_SHOTS = 2;
constexpr std::uint8_t BROADSIDE_SHOTS = 4;
constexpr std::int32_t SHOT_DAMAGE = 25;
constexpr std::uint32_t FLIGHT_MS = 1000;
// The HP record's kind of a damage that waits for the hit showing it.
constexpr std::uint32_t HP_CHANGE_DAMAGE = 5;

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
    const DemoSailing& kSailing = kServer.Slot(kRequest).m_kSailing;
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
    kServer.Slot(kRequest).m_kSailing.m_fSpeed = fSpeed;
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
    DemoSailing& kSailing = kServer.Slot(kRequest).m_kSailing;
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

void OnBattleMode(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    const std::uint8_t ucMode = kRequest.m_pucPayload[0];
    if (ucMode > 2)
    {
        std::printf("  refused: not a battle mode\n");
        std::fflush(stdout);
        return;
    }
    std::printf("  battle mode request %u\n", unsigned(ucMode));
    std::fflush(stdout);
    kServer.Reply(kRequest, 2, PayloadBuilder().U32(pkCharacter->m_uiID).U8(ucMode).Get());
}

void OnCannons(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    std::uint32_t uiSide = 0;
    std::memcpy(&uiSide, kRequest.m_pucPayload, sizeof(uiSide));
    const std::uint8_t ucShells = kRequest.m_pucPayload[CANNON_HEAD - 1];
    if ((uiSide != 0 && uiSide != 2 && uiSide != 3) || ucShells == 0 || kRequest.m_uiLength < CANNON_HEAD + ucShells)
    {
        std::printf("  refused: not a cannon request\n");
        std::fflush(stdout);
        return;
    }
    std::printf("  cannon request side %u", uiSide);
    PrintBytes(kRequest);
    std::optional<std::int32_t>& oHP = kServer.Slot(kRequest).m_oMonsterShipHP;
    if (!oHP || *oHP <= 0)
    {
        std::printf("  refused: no monster ship afloat\n");
        std::fflush(stdout);
        return;
    }
    const std::uint8_t ucShots = uiSide == 0 ? BOW_SHOTS : BROADSIDE_SHOTS;
    const std::int32_t iBefore = *oHP;
    *oHP = std::max(iBefore - SHOT_DAMAGE * ucShots, 0);
    kServer.Push(kRequest, PARAM_FAMILY, 10,
                 PayloadBuilder()
                     .U32(std::uint32_t(*oHP))
                     .U32(DEMO_MONSTER_SHIP_ID)
                     .U32(HP_CHANGE_DAMAGE)
                     .U32(pkCharacter->m_uiID)
                     .U32(std::uint32_t(*oHP - iBefore))
                     .Get());
    // The volley: the character's ship, a volley number of its own, kind 0 (cannons), no skill, the flight time,
    // sided unless from the bow, and the shots' landing points along the monster ship.
    static std::uint32_t s_uiVolley = 100;
    const std::uint32_t uiVolley = ++s_uiVolley;
    PayloadBuilder kAttack;
    kAttack.U32(pkCharacter->m_uiID).U32(uiVolley).U32(0).U16(0).U32(FLIGHT_MS).U8(uiSide == 0 ? 0 : 1).Fill(12);
    kAttack.U8(ucShots);
    for (std::uint8_t i = 0; i < ucShots; ++i)
        kAttack.U32(std::bit_cast<std::uint32_t>(DEMO_MONSTER_SHIP_X + 60.0f * (float(i) - float(ucShots - 1) / 2.0f)))
            .U32(std::bit_cast<std::uint32_t>(DEMO_MONSTER_SHIP_Y));
    kServer.Push(kRequest, ACT_FAMILY, 13, kAttack.Get());
    // The hits: the volley, shot key 0, kind 0, then one entry per shot on the monster ship (hit kind 1, the damage,
    // the target, no extra result).
    PayloadBuilder kHits;
    kHits.U32(pkCharacter->m_uiID).U32(uiVolley).U8(0).U8(0).U16(0).Fill(13).U8(ucShots);
    for (std::uint8_t i = 0; i < ucShots; ++i)
        kHits.U8(1).U8(0).U16(std::uint16_t(SHOT_DAMAGE)).U32(DEMO_MONSTER_SHIP_ID).U8(255).U16(0).U32(0);
    kServer.Push(kRequest, ACT_FAMILY, 24, kHits.Get());
    std::printf("  cannons of %u hit monster ship %u: hp %d\n", pkCharacter->m_uiID, DEMO_MONSTER_SHIP_ID, *oHP);
    std::fflush(stdout);
}

const DemoHandler s_akPositionHandlers[] = {{75, 28, OnSeaMove}};
const DemoHandler s_akShipHandlers[] = {
    {1, 1, OnBattleMode}, {3, 4, OnSpeed}, {4, 16, OnBlocked}, {70, 4, OnHeartbeat}};
const DemoHandler s_akActHandlers[] = {{12, CANNON_HEAD, OnCannons}};
} // namespace seasailing

void RegisterSeaSailing(DemoServer& kServer)
{
    kServer.AddHandlers(seasailing::POSITION_FAMILY, seasailing::s_akPositionHandlers,
                        std::size(seasailing::s_akPositionHandlers));
    kServer.AddHandlers(seasailing::SHIP_FAMILY, seasailing::s_akShipHandlers, std::size(seasailing::s_akShipHandlers));
    kServer.AddHandlers(seasailing::ACT_FAMILY, seasailing::s_akActHandlers, std::size(seasailing::s_akActHandlers));
}
