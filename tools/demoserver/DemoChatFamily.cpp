// Family 9 of the demo server: the town's welcome line with a GM's line and the town monster's speech, chat lines
// and whispers echoed to their sender as received lines (a whisper as the sender's own whisper line), and
// cheat commands answered as accepted; the cheat "ringout N" also sends the duel's ring-out notice (family 25,
// subtype 30) with N seconds, which starts the client's on-screen battle countdown, and the cheat "trade" the
// scripted players' party invitation and trade request (DemoTradeFamily.cpp), the cheat "duel" the walker's duel
// request (DemoGuildFamily.cpp).
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "DemoServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace chatfamily
{
constexpr std::uint8_t FAMILY = 9;
constexpr std::uint8_t KIND_SYSTEM = 11;
constexpr std::uint8_t WAR_FAMILY = 25;
constexpr const char* WELCOME = "Welcome to the demo town!";
constexpr std::uint8_t KIND_NORMAL = 0;
constexpr std::uint8_t KIND_WHISPER = 5;
constexpr const char* GM_NAME = "Admiral";
constexpr const char* GM_LINE = "Fair winds to all hands!";
// The name field of a whisper request: 27 UTF-16 units.
constexpr std::uint32_t NAME_BYTES = 54;

// The text behind its one-byte length at the offset, when the message holds it and its terminator.
bool ReadText(const DemoRequest& kRequest, std::uint32_t uiAt, std::string& kText)
{
    if (uiAt >= kRequest.m_uiLength)
        return false;
    const std::uint32_t uiLength = kRequest.m_pucPayload[uiAt];
    if (uiAt + 1 + uiLength + 1 > kRequest.m_uiLength)
        return false;
    kText.assign(reinterpret_cast<const char*>(kRequest.m_pucPayload + uiAt + 1), uiLength);
    return true;
}

nettest::Bytes ChatLine(std::uint32_t uiSenderID, std::uint8_t ucKind, const std::string& kName,
                        const std::string& kText, std::uint8_t ucGM = 0)
{
    PayloadBuilder kLine;
    kLine.U8(ucGM).U32(uiSenderID).U8(ucKind).Name(kName.c_str()).U8(static_cast<std::uint8_t>(kText.size()));
    return kLine.Text(kText.c_str(), kText.size()).U8(0).Get();
}

void OnChat(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    std::string kText;
    if (!pkCharacter)
        return;
    if (!ReadText(kRequest, 4, kText))
    {
        std::printf("  refused: text runs past the message\n");
        return;
    }
    const std::uint8_t ucKind = kRequest.m_pucPayload[0];
    kServer.Reply(kRequest, 50, ChatLine(pkCharacter->m_uiID, ucKind, pkCharacter->m_kName, kText));
}

// A whisper (the target's name field, then the text) comes back as the sender's own whisper line.
void OnWhisper(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    std::string kText;
    if (!pkCharacter)
        return;
    if (!ReadText(kRequest, NAME_BYTES, kText))
    {
        std::printf("  refused: whisper runs past the message\n");
        return;
    }
    kServer.Reply(kRequest, 50, ChatLine(pkCharacter->m_uiID, KIND_WHISPER, pkCharacter->m_kName, kText));
}

void OnCheat(DemoServer& kServer, const DemoRequest& kRequest)
{
    std::string kText;
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    if (!ReadText(kRequest, 0, kText))
    {
        std::printf("  refused: text runs past the message\n");
        return;
    }
    const std::string kEcho = kText + " >> OK";
    kServer.Reply(kRequest, 35, PayloadBuilder().U32(0).U8(0).Text(kEcho.c_str(), kEcho.size() + 1).Get());
    unsigned uiSeconds = 0;
    if (std::sscanf(kText.c_str(), "ringout %u", &uiSeconds) == 1 && uiSeconds <= 600)
    {
        std::printf("  ring-out countdown of %u seconds\n", uiSeconds);
        kServer.Push(kRequest, WAR_FAMILY, 30, PayloadBuilder().U8(1).U32(uiSeconds * 1000).Get());
    }
    else if (kText == "trade")
        PushTradeRequests(kServer, kRequest);
    else if (kText == "duel")
        PushDuelAsk(kServer, kRequest);
    else if (!AnswerGuildWarCheat(kServer, kRequest, kText))
        AnswerWarpCheat(kServer, kRequest, kText);
}

const DemoHandler s_akHandlers[] = {
    {10, 6, OnChat},
    {30, 2, OnCheat},
    {20, NAME_BYTES + 2, OnWhisper},
};
} // namespace chatfamily

void RegisterChatFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(chatfamily::FAMILY, chatfamily::s_akHandlers, std::size(chatfamily::s_akHandlers));
}

void PushWelcomeLine(DemoServer& kServer, const DemoRequest& kRequest)
{
    kServer.Push(kRequest, chatfamily::FAMILY, 50,
                 chatfamily::ChatLine(0, chatfamily::KIND_SYSTEM, "Harbourmaster", chatfamily::WELCOME));
    kServer.Push(kRequest, chatfamily::FAMILY, 50,
                 chatfamily::ChatLine(0, chatfamily::KIND_NORMAL, chatfamily::GM_NAME, chatfamily::GM_LINE, 1));
    // The town monster says its first idle line.
    kServer.Push(kRequest, chatfamily::FAMILY, 68, PayloadBuilder().U32(DEMO_MONSTER_ID).U32(0).Get());
}
