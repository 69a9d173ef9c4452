// The demo server's duel family (25): a duel request (25, 10) at the town's walking player is accepted at once. The
// challenger gets the request's result (25, 11: 0), the walker's answer (25, 15: accepted) and the start (25, 20)
// against the walker, with the flag between the two and a countdown of DUEL_COUNTDOWN_MS. A request at anyone else
// is refused with the code of a player out of reach (5). Only a character in the town may ask.
#include <bit>
#include <cstdio>

#include "DemoPayload.h"
#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace demowar
{
constexpr std::uint8_t REQUEST_RESULT = 11;
constexpr std::uint8_t ANSWER = 15;
constexpr std::uint8_t START = 20;
constexpr std::uint32_t RESULT_OK = 0;
constexpr std::uint32_t RESULT_FAR = 5;
constexpr std::uint32_t ANSWER_ACCEPTED = 0;
constexpr std::uint32_t DUEL_COUNTDOWN_MS = 10000;
// The duel's flag: between the entry point and the walker's loop.
constexpr float FLAG_X = 0.0f;
constexpr float FLAG_Y = -500.0f;

// (25, 10) {u32 second id, u32 object id, f32 rate}.
void OnDuelRequest(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest) || !kServer.Slot(kRequest).m_oTownStep)
        return;
    const std::uint32_t uiSecondID = DemoU32At(kRequest.m_pucPayload);
    const std::uint32_t uiObjectID = DemoU32At(kRequest.m_pucPayload + 4);
    const float fRate = std::bit_cast<float>(DemoU32At(kRequest.m_pucPayload + 8));
    std::printf("duel: request of %u (second id %u) at rate %g\n", uiObjectID, uiSecondID, double(fRate));
    std::fflush(stdout);
    if (uiObjectID != DEMO_WALKER_ID)
    {
        kServer.Reply(kRequest, REQUEST_RESULT, PayloadBuilder().U32(RESULT_FAR).Get());
        return;
    }
    kServer.Reply(kRequest, REQUEST_RESULT, PayloadBuilder().U32(RESULT_OK).Get());
    kServer.Reply(kRequest, ANSWER, PayloadBuilder().U32(DEMO_WALKER_ID).U32(ANSWER_ACCEPTED).Get());
    PayloadBuilder kStart;
    kStart.U32(DEMO_WALKER_ID).U32(std::bit_cast<std::uint32_t>(FLAG_X)).U32(std::bit_cast<std::uint32_t>(FLAG_Y));
    kStart.U32(std::bit_cast<std::uint32_t>(0.0f)).U32(0).U32(DUEL_COUNTDOWN_MS);
    kServer.Reply(kRequest, START, kStart.Get());
    std::printf("duel: %u accepted, countdown %u ms\n", DEMO_WALKER_ID, DUEL_COUNTDOWN_MS);
    std::fflush(stdout);
}

constexpr DemoHandler HANDLERS[] = {
    {10, 12, &OnDuelRequest},
};
} // namespace demowar

void RegisterWarFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(25, demowar::HANDLERS, std::size(demowar::HANDLERS));
}
