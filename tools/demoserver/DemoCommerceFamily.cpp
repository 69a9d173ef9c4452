// The demo server's trade goods' prices (family 10): the price request (10, 70: area id, area byte, value) of the
// port's merchant is answered with the area's prices (10, 72: area id, area index, count, then per goods group its
// state, sell and buy factor); a paid level (value 1 or 2 for a chosen area) is granted (10, 71: result 33 and the
// level) before the prices; the board's close notice (value 3) is only logged. The demo has two goods groups; each
// area's factors are its own, so a chosen area shows other prices than the port's.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "DemoPayload.h"
#include "DemoServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace democommerce
{
constexpr std::uint8_t TRADE_FAMILY = 10;
constexpr std::uint8_t PRICE_REQUEST = 70;
constexpr std::uint8_t PRICE_LEVEL = 71;
constexpr std::uint8_t AREA_PRICES = 72;
constexpr std::uint8_t PORT_AREA = 0xFF;
constexpr std::uint8_t CLOSE_NOTICE = 3;
constexpr std::int32_t LEVEL_GRANTED = 33;
// The demo's trade areas (its island groups) and the entry town's.
constexpr std::uint8_t AREA_COUNT = 4;
constexpr std::uint8_t TOWN_AREA = 0;

struct GoodsPrice
{
    std::int8_t m_cState;
    float m_fSell;
    float m_fBuy;
};
// Per goods group: the first sells dear in the town, the second cheap; other areas shift both.
constexpr GoodsPrice TOWN_PRICES[] = {{3, 0.8f, 1.234f}, {-1, 1.5f, 1.0f}};

void SendAreaPrices(DemoServer& kServer, const DemoRequest& kRequest, std::uint8_t ucArea)
{
    PayloadBuilder kPrices;
    // The area's id is its index plus one (0xFFFF is "not sent yet" on the client).
    kPrices.U16(static_cast<std::uint16_t>(ucArea + 1)).U16(ucArea).U16(std::size(TOWN_PRICES));
    for (const GoodsPrice& kPrice : TOWN_PRICES)
    {
        const float fShift = 1.0f + 0.25f * float(ucArea);
        kPrices.U8(static_cast<std::uint8_t>(kPrice.m_cState));
        DemoF32(DemoF32(kPrices, kPrice.m_fSell * fShift), kPrice.m_fBuy);
    }
    kServer.Reply(kRequest, AREA_PRICES, kPrices.Get());
}

void OnPriceRequest(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    const std::uint8_t ucAreaByte = kRequest.m_pucPayload[2];
    const std::uint8_t ucValue = kRequest.m_pucPayload[3];
    if (ucAreaByte == PORT_AREA && ucValue == CLOSE_NOTICE)
    {
        std::printf("trade goods: price board closed\n");
        std::fflush(stdout);
        return;
    }
    if (ucAreaByte == PORT_AREA)
    {
        std::printf("trade goods: the port's prices\n");
        std::fflush(stdout);
        SendAreaPrices(kServer, kRequest, TOWN_AREA);
        return;
    }
    if (ucAreaByte >= AREA_COUNT || ucValue > 2)
    {
        std::printf("  refused: no such trade area or level\n");
        return;
    }
    // A level bought (or the level held, for another area): granted, then the area's prices.
    std::printf("trade goods: level %u for area %u\n", unsigned(ucValue), unsigned(ucAreaByte));
    std::fflush(stdout);
    kServer.Reply(kRequest, PRICE_LEVEL, PayloadBuilder().U32(LEVEL_GRANTED).U32(ucValue).Get());
    SendAreaPrices(kServer, kRequest, ucAreaByte);
}

const DemoHandler s_akHandlers[] = {{PRICE_REQUEST, 4, OnPriceRequest}};
} // namespace democommerce

void RegisterCommerceFamily(DemoServer& kServer)
{
    kServer.AddHandlers(democommerce::TRADE_FAMILY, democommerce::s_akHandlers, std::size(democommerce::s_akHandlers));
}
