// The demo server's cash items and cash mall. The cash item list (7, 180) is answered (7, 181) with three waiting
// items of the demo consumables: one the character bought (its own name as the sender) and two presents from
// Rowan. A waiting item moved into the bag (7, 182) arrives there (7, 80) and is answered as moved (7, 183); it is
// not listed again for that connection. The web key request (17, 100) is answered with a key (17, 101), and the shop
// page the client then opens ("/api/ingame/<key>/<account>/<server>/<character>") is served by a small HTTP server on
// a loopback port of its own. The page is a blue sheet under a gold title bar, with a link to the shop's close
// address ("win_close.asp"). The key is made per request from the server's key source; the page answers only for
// the key handed out, the requester's account and character and one of the listed servers.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "DemoPayload.h"
#include "DemoServer.h"
#include "InetTestServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace democash
{
constexpr std::uint8_t ITEM_FAMILY = 7;
constexpr std::uint8_t LIST_REQUEST = 180;
constexpr std::uint8_t LIST_ANSWER = 181;
constexpr std::uint8_t MOVE_REQUEST = 182;
constexpr std::uint8_t MOVE_ANSWER = 183;
constexpr std::uint8_t ITEM_OBTAINED = 80;
constexpr std::uint8_t CONSUME_ITEM_TYPE = 22;
constexpr std::size_t NOTE_SIZE = 21;
constexpr std::uint8_t DOWNLOAD_FAMILY = 17;
constexpr std::uint8_t KEY_REQUEST = 100;
constexpr std::uint8_t KEY_ANSWER = 101;

std::unique_ptr<InetTestServer> s_spShop;

// The waiting items: id, sender (empty for the character's own name), consumable index, amount, note and the
// seconds it lasts once in the bag (0 for good). The bought one expires 605 s after it is sent (a few seconds more
// than ten minutes, whatever second the client's clock turns over on the way), so the client warns of its last 10
// minutes about 5 s later. Rowan's first present lasts 10 s: too short for a warning, it is taken away with the
// expiry notice.
struct CashItem
{
    std::uint32_t m_uiID;
    const char* m_pcSender;
    std::uint16_t m_usIndex;
    std::uint16_t m_usAmount;
    const char* m_pcNote;
    std::uint32_t m_uiLifeSeconds;
};
const CashItem s_akItems[] = {
    {9001, "", 0, 10, "", 605}, {9002, "Rowan", 1, 5, "Fair winds!", 10}, {9003, "Rowan", 2, 1, "", 0}};
// The ids a connection has moved into its bag.
struct CashState
{
    std::set<std::uint32_t> m_kMoved;
};
std::uint16_t s_usNextSerial = 4000;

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
    const std::string& kAccount = kServer.Slot(kRequest).m_kAccount;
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
    const std::set<std::uint32_t>& kMoved = kServer.Slot(kRequest).State<CashState>().m_kMoved;
    PayloadBuilder kItems;
    std::uint8_t ucCount = 0;
    for (const CashItem& kItem : s_akItems)
        if (!kMoved.count(kItem.m_uiID))
        {
            PutCashItem(kItems, kItem.m_uiID, kItem.m_pcSender[0] ? kItem.m_pcSender : pkCharacter->m_kName.c_str(),
                        kItem.m_usIndex, kItem.m_usAmount, kItem.m_pcNote);
            ++ucCount;
        }
    PayloadBuilder kList;
    kList.U32(0).U32(ucCount).U8(ucCount).Append(kItems.Get());
    std::printf("cash list: %u items for %s\n", unsigned(ucCount), pkCharacter->m_kName.c_str());
    std::fflush(stdout);
    kServer.Reply(kRequest, LIST_ANSWER, kList.Get());
}

const DemoHandler s_akHandlers[] = {{KEY_REQUEST, 0, OnWebKey}};
// A waiting item into the bag: its item obtained record (reason 0, the item's kind, index and amount, no upgrade or
// expiry, the bag with the place the client asked for, a new serial; 516 bytes), then the answer with its id.
void OnMoveToBag(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    const std::uint8_t* puc = kRequest.m_pucPayload;
    const std::uint32_t uiID = DemoU32At(puc);
    const std::uint16_t usSlot = DemoU16At(puc + 4);
    std::set<std::uint32_t>& kMoved = kServer.Slot(kRequest).State<CashState>().m_kMoved;
    for (const CashItem& kItem : s_akItems)
    {
        if (kItem.m_uiID != uiID || kMoved.count(uiID))
            continue;
        kMoved.insert(uiID);
        const std::uint32_t uiExpiry =
            kItem.m_uiLifeSeconds ? static_cast<std::uint32_t>(std::time(nullptr) + kItem.m_uiLifeSeconds) : 0;
        const std::uint16_t usSerial = s_usNextSerial++;
        kServer.Push(
            kRequest, ITEM_FAMILY, ITEM_OBTAINED,
            DemoItemObtained(0, CONSUME_ITEM_TYPE, kItem.m_usIndex, kItem.m_usAmount, uiExpiry, usSlot, usSerial, 0));
        // The server takes the item away when its period is over.
        if (kItem.m_uiLifeSeconds)
            ScheduleDemoItemExpiry(kServer, kRequest, usSerial, kItem.m_uiLifeSeconds);
        kServer.Reply(kRequest, MOVE_ANSWER, PayloadBuilder().U32(0).U32(uiID).Get());
        std::printf("cash item %u moved to the bag\n", unsigned(uiID));
        std::fflush(stdout);
        return;
    }
    std::printf("  refused: no such cash item waiting\n");
}

const DemoHandler s_akItemHandlers[] = {{LIST_REQUEST, 1, OnCashList}, {MOVE_REQUEST, 6, OnMoveToBag}};
} // namespace democash

std::string RegisterCashFamily(DemoServer& kServer)
{
    democash::s_spShop = std::make_unique<InetTestServer>();
    kServer.AddHandlers(democash::DOWNLOAD_FAMILY, democash::s_akHandlers, std::size(democash::s_akHandlers));
    kServer.AddHandlers(democash::ITEM_FAMILY, democash::s_akItemHandlers, std::size(democash::s_akItemHandlers));
    return democash::s_spShop->GetBaseUrl();
}

void StopCashFamily()
{
    democash::s_spShop.reset();
}
