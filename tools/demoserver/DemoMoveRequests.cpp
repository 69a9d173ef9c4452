// The client's own move requests (family 5): the keyboard walk (59: position, unit direction, heading byte, direction
// code, running flag), the click walk (60: seven values, the fourth to sixth the destination) and the stop (61: a
// point).
// The demo server only logs where the player asked to go; a point that is not a finite number is refused.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "DemoServer.h"

namespace
{
constexpr std::uint8_t POSITION_FAMILY = 5;

// Three floats at the offset; false when one is not finite.
bool ReadPoint(const DemoRequest& kRequest, std::uint32_t uiOffset, float afPoint[3])
{
    std::memcpy(afPoint, kRequest.m_pucPayload + uiOffset, 3 * sizeof(float));
    return std::isfinite(afPoint[0]) && std::isfinite(afPoint[1]) && std::isfinite(afPoint[2]);
}

void OnMoveAct(DemoServer&, const DemoRequest& kRequest)
{
    float afFrom[3];
    float afTo[3];
    if (!ReadPoint(kRequest, 0, afFrom) || !ReadPoint(kRequest, 12, afTo))
    {
        std::printf("  refused: not a position\n");
        return;
    }
    std::printf("  move request from %.0f %.0f %.0f along %.2f %.2f %.2f direction %u running %u\n", afFrom[0],
                afFrom[1], afFrom[2], afTo[0], afTo[1], afTo[2], kRequest.m_pucPayload[25], kRequest.m_pucPayload[26]);
    std::fflush(stdout);
}

void OnClickMove(DemoServer&, const DemoRequest& kRequest)
{
    float afFrom[3];
    float afTo[3];
    if (!ReadPoint(kRequest, 0, afFrom) || !ReadPoint(kRequest, 12, afTo))
    {
        std::printf("  refused: not a position\n");
        return;
    }
    std::printf("  move request from %.0f %.0f %.0f to %.0f %.0f %.0f\n", afFrom[0], afFrom[1], afFrom[2], afTo[0],
                afTo[1], afTo[2]);
    std::fflush(stdout);
}

void OnMoveTo(DemoServer&, const DemoRequest& kRequest)
{
    float afTo[3];
    if (!ReadPoint(kRequest, 0, afTo))
    {
        std::printf("  refused: not a position\n");
        return;
    }
    std::printf("  stop request at %.0f %.0f %.0f\n", afTo[0], afTo[1], afTo[2]);
    std::fflush(stdout);
}

const DemoHandler s_akHandlers[] = {{59, 27, OnMoveAct}, {60, 28, OnClickMove}, {61, 12, OnMoveTo}};
} // namespace

void RegisterMoveRequests(DemoServer& kServer)
{
    kServer.AddHandlers(POSITION_FAMILY, s_akHandlers, std::size(s_akHandlers));
}
