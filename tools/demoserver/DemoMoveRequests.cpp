// The client's own move requests (family 5): the keyboard walk (59: position, unit direction, heading byte, direction
// code, running flag), the click walk (60: seven values, the fourth to sixth the destination) and the stop (61: a
// point).
// The demo server logs where the player asked to go; a point that is not a finite number is refused. The entry
// town has two areas, the raised square and the street around it: a request whose point (the walk's position, the
// click's destination, the stop's point) lies in the other area than the last one reported is answered with the
// area entry (5, 172: discovery 0, type 0, the area's code), which moves the client's fog and colours toward the
// area's row of the map colour table. The avatar starts in the street.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "DemoServer.h"
#include "viewer/DemoTownSquare.h"

namespace
{
constexpr std::uint8_t POSITION_FAMILY = 5;
constexpr std::uint8_t AREA_ENTERED = 172;

// The raised square as mapgen builds it (centre, half width) and the areas' codes of its map colour rows.
constexpr float SQUARE_X = DemoTown::ENTRY_TOWN_SQUARE_X;
constexpr float SQUARE_Y = DemoTown::ENTRY_TOWN_SQUARE_Y;
constexpr float SQUARE_HALF = DemoTown::ENTRY_TOWN_SQUARE_HALF;
constexpr const char* STREET_AREA = DemoTown::ENTRY_TOWN_STREET_AREA;
constexpr const char* SQUARE_AREA = DemoTown::ENTRY_TOWN_SQUARE_AREA;

// The area last reported to a connection.
struct AreaState
{
    std::string m_kArea = STREET_AREA;
};

void ReportArea(DemoServer& kServer, const DemoRequest& kRequest, const float afPoint[3])
{
    const bool bSquare =
        std::fabs(afPoint[0] - SQUARE_X) <= SQUARE_HALF && std::fabs(afPoint[1] - SQUARE_Y) <= SQUARE_HALF;
    const char* pcArea = bSquare ? SQUARE_AREA : STREET_AREA;
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::string& kArea = kServer.Slot(kRequest).State<AreaState>().m_kArea;
    if (kArea == pcArea)
        return;
    kArea = pcArea;
    kServer.Reply(kRequest, AREA_ENTERED, nettest::PayloadBuilder().U8(0).U8(0).Text(pcArea, 12).Get());
    std::printf("  area entered %s\n", pcArea);
    std::fflush(stdout);
}

// Three floats at the offset; false when one is not finite.
bool ReadPoint(const DemoRequest& kRequest, std::uint32_t uiOffset, float afPoint[3])
{
    std::memcpy(afPoint, kRequest.m_pucPayload + uiOffset, 3 * sizeof(float));
    return std::isfinite(afPoint[0]) && std::isfinite(afPoint[1]) && std::isfinite(afPoint[2]);
}

void OnMoveAct(DemoServer& kServer, const DemoRequest& kRequest)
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
    ReportArea(kServer, kRequest, afFrom);
}

void OnClickMove(DemoServer& kServer, const DemoRequest& kRequest)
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
    ReportArea(kServer, kRequest, afTo);
}

void OnMoveTo(DemoServer& kServer, const DemoRequest& kRequest)
{
    float afTo[3];
    if (!ReadPoint(kRequest, 0, afTo))
    {
        std::printf("  refused: not a position\n");
        return;
    }
    std::printf("  stop request at %.0f %.0f %.0f\n", afTo[0], afTo[1], afTo[2]);
    std::fflush(stdout);
    ReportArea(kServer, kRequest, afTo);
}

const DemoHandler s_akHandlers[] = {{59, 27, OnMoveAct}, {60, 28, OnClickMove}, {61, 12, OnMoveTo}};
} // namespace

void RegisterMoveRequests(DemoServer& kServer)
{
    kServer.AddHandlers(POSITION_FAMILY, s_akHandlers, std::size(s_akHandlers));
}
