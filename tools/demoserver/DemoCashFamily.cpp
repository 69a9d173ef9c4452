// The demo server's cash items and cash mall. The cash item list (7, 180) is answered (7, 181) with three waiting
// items of the demo consumables: one the character bought (its own name as the sender) and two presents from
// Rowan. The web key request (17, 100) is answered with a key (17, 101), and the shop page
// the client then opens ("/api/ingame/<key>/<account>/<server>/<character>") is served by a small HTTP server on
// a loopback port of its own. The page is a blue sheet under a gold title bar, with a link to the shop's close
// address ("win_close.asp"). The key is made per request from the server's key source; the page answers only for
// the key handed out, the requester's account and character and one of the listed servers.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "DemoServer.h"
#include "InetTestServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace democash
{
constexpr std::uint8_t ITEM_FAMILY = 7;
constexpr std::uint8_t LIST_REQUEST = 180;
constexpr std::uint8_t LIST_ANSWER = 181;
constexpr std::uint8_t CONSUME_ITEM_TYPE = 22;
constexpr std::size_t NOTE_SIZE = 21;
constexpr std::uint8_t FAMILY = 17;
constexpr std::uint8_t KEY_REQUEST = 100;
constexpr std::uint8_t KEY_ANSWER = 101;

std::unique_ptr<InetTestServer> s_spShop;

const char* const PAGE =
    "<html><head><title>Cash shop</title></head>"
    "<body style=\"margin:0; background-color:#2864b4\">"
    "<div style=\"position:absolute; left:0px; top:0px; width:800px; height:80px; background-color:#e0b040\">"
    "<h1 style=\"margin:0; padding:20px; color:#302010\">Cash shop</h1></div>"
    "<div style=\"position:absolute; left:20px; top:540px; width:160px; height:30px\">"
    "<a href=\"win_close.asp\" style=\"color:#ffffff\">Close the shop</a></div>"
    "</body></html>";

// The path's parts are what the client percent-encodes; the demo's names and digits stay as they are.
std::string PagePath(const std::string& kKey, const std::string& kAccount, std::size_t stServer, std::uint32_t uiID)
{
    return "/api/ingame/" + kKey + "/" + kAccount + "/" + std::to_string(stServer) + "/" + std::to_string(uiID);
}

void OnWebKey(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter || !s_spShop)
        return;
    char acKey[16];
    std::snprintf(acKey, sizeof acKey, "k%08x", kServer.NewKey());
    const std::string& kAccount = kServer.m_kWorldSlots[kRequest.m_dwSlot];
    std::size_t stServers = 0;
    for (const nettest::ListedWorld& kWorld : nettest::SampleWorlds())
        stServers += kWorld.m_kServers.size();
    for (std::size_t stServer = 0; stServer < stServers; ++stServer)
        s_spShop->SetFile(PagePath(acKey, kAccount, stServer, pkCharacter->m_uiID), PAGE, InetTestServer::Mode::eNormal,
                          200, "Content-Type: text/html\r\n");
    std::printf("cash mall: key for %s\n", pkCharacter->m_kName.c_str());
    std::fflush(stdout);
    kServer.Reply(kRequest, KEY_ANSWER, PayloadBuilder().U32(0).Text(acKey, std::strlen(acKey) + 1).Get());
}

// One 87-byte waiting item: id, sender (27 UTF-16 units), kind, index, amount, upgrade state, flag, note.
void PutCashItem(PayloadBuilder& kList, std::uint32_t uiID, const char* pcSender, std::uint16_t usIndex,
                 std::uint16_t usAmount, const char* pcNote)
{
    kList.U32(uiID)
        .Name(pcSender)
        .U8(CONSUME_ITEM_TYPE)
        .U16(usIndex)
        .U16(usAmount)
        .U16(0)
        .U8(0)
        .Text(pcNote, NOTE_SIZE);
}

void OnCashList(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    constexpr std::uint8_t COUNT = 3;
    PayloadBuilder kList;
    kList.U32(0).U32(COUNT).U8(COUNT);
    PutCashItem(kList, 9001, pkCharacter->m_kName.c_str(), 0, 10, "");
    PutCashItem(kList, 9002, "Rowan", 1, 5, "Fair winds!");
    PutCashItem(kList, 9003, "Rowan", 2, 1, "");
    std::printf("cash list: %u items for %s\n", unsigned(COUNT), pkCharacter->m_kName.c_str());
    std::fflush(stdout);
    kServer.Reply(kRequest, LIST_ANSWER, kList.Get());
}

const DemoHandler s_akHandlers[] = {{KEY_REQUEST, 0, OnWebKey}};
const DemoHandler s_akItemHandlers[] = {{LIST_REQUEST, 1, OnCashList}};
} // namespace democash

std::string RegisterCashFamily(DemoServer& kServer)
{
    democash::s_spShop = std::make_unique<InetTestServer>();
    kServer.AddHandlers(democash::FAMILY, democash::s_akHandlers, std::size(democash::s_akHandlers));
    kServer.AddHandlers(democash::ITEM_FAMILY, democash::s_akItemHandlers, std::size(democash::s_akItemHandlers));
    return democash::s_spShop->GetBaseUrl();
}

void StopCashFamily()
{
    democash::s_spShop.reset();
}
