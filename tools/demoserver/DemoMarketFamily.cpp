// The demo server's personal shop list: a market NPC's list (28, 4) holds three shops over two pages (28, 5). The
// first page (stamp -1, continuation 41) carries "Harbour goods" with three consumables and "Bows and more" with
// one; the client asks for the next page at once from the highest index + 1 with the continuation echoed, and the
// second (stamp 3) carries "Night stall", empty. A window closed at the NPC (28, 9) is logged.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

#include "DemoPayload.h"
#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace demomarket
{
constexpr std::uint8_t FAMILY = 28;
constexpr std::uint8_t CONSUME_ITEM_TYPE = 22;
constexpr std::uint32_t CONTINUATION = 41;
constexpr std::uint32_t LAST_STAMP = 3;

// A shop record with its goods: each a consumable of the demo tables (rows 0 to 2 in turn) of 4 pieces, serials
// from the shop id on, priced 100 gelt more each.
nettest::Bytes Shop(std::uint16_t usIndex, std::uint32_t uiID, const char* pcSeller, const char* pcName,
                    std::uint8_t ucItems)
{
    PayloadBuilder kShop;
    kShop.U16(usIndex).U32(uiID).Wide(pcSeller, 54).Wide(pcName, 46).U8(ucItems);
    for (std::uint8_t i = 0; i < ucItems; ++i)
        kShop.U8(CONSUME_ITEM_TYPE)
            .U16(i % 3)
            .U16(0)
            .U16(4)
            .U32(100u * (i + 1))
            .U16(static_cast<std::uint16_t>(uiID + i))
            .U8(i)
            .Fill(2)
            .U8(0)
            .Fill(40)
            .U8(0)
            .Fill(240)
            .U32(0)
            .Fill(208);
    return kShop.Get();
}

// A list page: result, 4 bytes, continuation, stamp, count, then each shop as a u32 length and its record.
nettest::Bytes Page(std::uint32_t uiContinuation, std::int32_t iStamp, const std::vector<nettest::Bytes>& kShops)
{
    PayloadBuilder kPage;
    kPage.U32(0).U32(0).U32(uiContinuation).U32(static_cast<std::uint32_t>(iStamp));
    kPage.U16(static_cast<std::uint16_t>(kShops.size()));
    for (const nettest::Bytes& kShop : kShops)
        kPage.U32(static_cast<std::uint32_t>(kShop.size())).Append(kShop);
    return kPage.Get();
}

void OnList(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    const std::uint32_t uiContinuation = DemoU32At(kRequest.m_pucPayload + 8);
    const std::uint16_t usFirst =
        static_cast<std::uint16_t>(kRequest.m_pucPayload[12] | kRequest.m_pucPayload[13] << 8);
    if (usFirst == 0)
    {
        std::printf("market: list page 1\n");
        std::fflush(stdout);
        kServer.Reply(kRequest, 5,
                      Page(CONTINUATION, -1,
                           {Shop(0, 100, "Rowan", "Harbour goods", 3), Shop(1, 200, "Mira", "Bows and more", 1)}));
        return;
    }
    std::printf("market: list page from %u, continuation %u\n", usFirst, uiContinuation);
    std::fflush(stdout);
    kServer.Reply(
        kRequest, 5,
        Page(uiContinuation, static_cast<std::int32_t>(LAST_STAMP), {Shop(usFirst, 300, "Aster", "Night stall", 0)}));
}

void OnLeave(DemoServer&, const DemoRequest&)
{
    std::printf("market: window closed\n");
    std::fflush(stdout);
}

const DemoHandler s_akHandlers[] = {{4, 18, OnList}, {9, 8, OnLeave}};
} // namespace demomarket

void RegisterMarketFamily(DemoServer& kServer)
{
    kServer.AddHandlers(demomarket::FAMILY, demomarket::s_akHandlers, std::size(demomarket::s_akHandlers));
}
