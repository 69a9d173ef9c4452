// The demo server's mail family, party-recruiting board and scheduled notice. The demo account's mailbox holds
// 17 letters (24, 1 -> 24, 2 in pages of eight): letter 1 from a game master with two items, letter 2 with 3 days
// left, the others from players. Reading (24, 6 -> 24, 7), deleting (24, 8 -> 24, 9), taking gelt (24, 10 -> 24,
// 11) and items (24, 12 -> 24, 13) are answered; a letter sent (24, 3) is accepted (24, 4) and the sent list
// (24, 14 -> 24, 15) is empty. Opening the board (9, 6) lists two posts (9, 7). Every 10 seconds each character in
// the town is given the scheduled notice (9, 65), one line every 4 seconds for a minute.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace demomail
{
// The ids run from FIRST_ID to FIRST_ID + LETTER_COUNT - 1, so 1 to 17. Letters are built from the
// id on demand and no mailbox state is kept.
constexpr std::uint32_t LETTER_COUNT = 17;
constexpr std::uint32_t FIRST_ID = 1;
constexpr std::uint32_t PAGE_ROWS = 8;
// Lies outside 1 to 17, so the id given to a sent letter never matches a received one.
constexpr std::uint32_t SENT_ID = 900;
constexpr auto NOTICE_INTERVAL = std::chrono::seconds(10);

// The received-letter record (134 bytes): id, attachment state, replied, read, sender, title, date, days left,
// game-master flag, sender code.
nettest::Bytes Letter(std::uint32_t uiID)
{
    const bool bGameMaster = uiID == FIRST_ID;
    // Letter 2 gets the fixed 3 days; the others get 10 to 16, for example 13 for letter 3 and 10
    // for letter 7.
    const std::uint32_t uiDays = uiID == FIRST_ID + 1 ? 3 : 10 + uiID % 7;
    char acTitle[32];
    // The game-master title has no conversion, so snprintf ignores the id argument there.
    std::snprintf(acTitle, sizeof acTitle, bGameMaster ? "Event reward" : "Letter %u", uiID);
    return PayloadBuilder()
        .U32(uiID)
        .U32(bGameMaster ? 2 : 0)
        .U8(0)
        .U8(uiID > 6 ? 1 : 0)
        .Name(bGameMaster ? "GM Aster" : (uiID % 2 ? "Rowan" : "Mira"))
        .Wide(acTitle, 58)
        .U16(2026)
        .U8(12)
        .U8(static_cast<std::uint8_t>(1 + uiID % 28))
        .Fill(2)
        .U8(static_cast<std::uint8_t>(uiDays))
        .U8(bGameMaster ? 1 : 0)
        .U32(0)
        .Get();
}

// Reads the id from the first four payload bytes, lowest byte first, by shifting them in from the
// highest down: 01 02 00 00 gives 0x201, or 513.
std::uint32_t MailID(const DemoRequest& kRequest)
{
    std::uint32_t uiID = 0;
    for (int i = 3; i >= 0; --i)
        uiID = (uiID << 8) | kRequest.m_pucPayload[i];
    return uiID;
}

void OnMailPage(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    const std::uint32_t uiFirst = kRequest.m_pucPayload[0] * PAGE_ROWS;
    // The page number counts from zero. Page 0 holds 8 letters, page 2 starts at 16 and holds 1,
    // and page 3 starts at 24 and is empty. Testing uiFirst first keeps the unsigned subtraction
    // from wrapping.
    const std::uint32_t uiCount = uiFirst < LETTER_COUNT ? std::min(PAGE_ROWS, LETTER_COUNT - uiFirst) : 0;
    PayloadBuilder kPage;
    // The 6 equals the number of letters that Letter() marks as unread (ids 1 to 6), so change
    // both together.
    kPage.U32(0).U8(LETTER_COUNT).U8(6).U8(static_cast<std::uint8_t>(uiCount));
    for (std::uint32_t i = 0; i < uiCount; ++i)
        kPage.Append(Letter(FIRST_ID + uiFirst + i));
    std::printf("mail: page %u, %u letters\n", kRequest.m_pucPayload[0], uiCount);
    std::fflush(stdout);
    kServer.Reply(kRequest, 2, kPage.Get());
}

void OnMailDetails(DemoServer& kServer, const DemoRequest& kRequest)
{
    const std::uint32_t uiID = MailID(kRequest);
    // An id outside the mailbox is dropped without an answer.
    if (!DemoSelectedCharacter(kServer, kRequest) || uiID < FIRST_ID || uiID >= FIRST_ID + LETTER_COUNT)
        return;
    std::printf("mail: %u read\n", uiID);
    std::fflush(stdout);
    PayloadBuilder kDetails;
    kDetails.U32(0).U32(uiID).Fill(8);
    // Each item entry takes 14 bytes: a 10-byte code and two 16-bit values. Both branches write
    // four entries, 56 bytes, so the letter text starts at the same offset with or without items.
    if (uiID == FIRST_ID)
        kDetails.Text("A0001", 10).U16(1).U16(0).Text("B0001", 10).U16(3).U16(0).Fill(2 * 14);
    else
        kDetails.Fill(4 * 14);
    kDetails.Wide(uiID == FIRST_ID ? "Thank you for playing." : "Fair winds.", 64);
    kServer.Reply(kRequest, 7, kDetails.Get());
}

// Only confirms the id. Nothing is removed, so the letter is listed again on the next page
// request.
void OnMailDelete(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (DemoSelectedCharacter(kServer, kRequest))
        kServer.Reply(kRequest, 9, PayloadBuilder().U32(0).U32(MailID(kRequest)).Get());
}

void OnMailGelt(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (DemoSelectedCharacter(kServer, kRequest))
        kServer.Reply(kRequest, 11, PayloadBuilder().U32(0).Get());
}

void OnMailItems(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (DemoSelectedCharacter(kServer, kRequest))
        kServer.Reply(kRequest, 13, PayloadBuilder().U32(0).U32(MailID(kRequest)).U32(0).Get());
}

void OnMailSend(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::printf("mail: a letter was sent\n");
    std::fflush(stdout);
    PayloadBuilder kSent;
    kSent.U32(0).U32(SENT_ID);
    // Echoes the name (54 bytes) and title (58) from payload offset 8. They have the widths used
    // in Letter(), so they are copied unconverted; the copy ends at byte 120 of the 146 in the
    // handler table.
    kSent.Append(nettest::Bytes(kRequest.m_pucPayload + 8, kRequest.m_pucPayload + 8 + 54 + 58));
    kServer.Reply(kRequest, 4, kSent.U16(2026).U8(12).U8(17).Get());
}

void OnSentPage(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (DemoSelectedCharacter(kServer, kRequest))
        kServer.Reply(kRequest, 15, PayloadBuilder().U32(0).U8(0).Get());
}

// A compact board entry: poster id, second id, name (UTF-16 bytes), map code, faces and row values, category, text.
nettest::Bytes Post(std::uint32_t uiID, const char* pcName, std::uint8_t ucFaceA, std::uint8_t ucFaceB,
                    const char* pcText)
{
    PayloadBuilder kPost;
    const std::size_t stName = std::strlen(pcName);
    // The length byte counts bytes, not characters: "Rowan" gives 10. The text at the end is
    // single-byte, so its length is the plain character count.
    kPost.U32(uiID).U16(7).U8(static_cast<std::uint8_t>(2 * stName)).Wide(pcName, 2 * stName);
    kPost.U8(3).Text("tn1", 3).U8(ucFaceA).U8(ucFaceB).U8(12).U8(4).U8(2).U8(1);
    return kPost.U8(static_cast<std::uint8_t>(std::strlen(pcText))).Text(pcText, std::strlen(pcText)).Get();
}

void OnBoardOpen(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    // Built ahead of the reply because the block's byte size goes before it. That size includes
    // the 16-bit post count.
    const nettest::Bytes kPosts = PayloadBuilder()
                                      .U16(2)
                                      .Append(Post(6001, "Rowan", 1, 0, "Treasure hunt, 2 more"))
                                      .Append(Post(6002, "Mira", 0, 1, "Sea battle party"))
                                      .Get();
    std::printf("board: 2 posts listed\n");
    std::fflush(stdout);
    kServer.Reply(kRequest, 7,
                  PayloadBuilder().U8(1).U32(static_cast<std::uint32_t>(kPosts.size())).Append(kPosts).Get());
}

// Closing needs no answer, as the board keeps nothing per slot.
void OnBoardClose(DemoServer&, const DemoRequest&) {}

// The scheduled notice record (685 bytes): id, a window from a minute ago to an hour ahead, 4 seconds, two lines.
nettest::Bytes Notice()
{
    const auto llNow = static_cast<std::uint64_t>(std::time(nullptr));
    // Starting a minute back means the window is already open when the notice goes out.
    const std::uint64_t ullStart = llNow - 60;
    const std::uint64_t ullEnd = llNow + 3600;
    // The 64-bit times are written as two halves, low one first. Two lines and eight blank ones
    // fill ten 66-byte fields, so a further line must take its 66 bytes from the Fill.
    return PayloadBuilder()
        .U32(77)
        .U32(static_cast<std::uint32_t>(ullStart))
        .U32(static_cast<std::uint32_t>(ullStart >> 32))
        .U32(static_cast<std::uint32_t>(ullEnd))
        .U32(static_cast<std::uint32_t>(ullEnd >> 32))
        .U32(4)
        .U8(2)
        .Wide("The harbour market opens at noon.", 66)
        .Wide("Mind the reefs east of town.", 66)
        .Fill(8 * 66)
        .Get();
}

// Each row is subtype, payload length and handler. The handlers index the payload without checking
// m_uiLength themselves, so keep the lengths in step with the offsets they read.
const DemoHandler s_akMail[] = {{1, 1, OnMailPage},  {3, 146, OnMailSend}, {6, 4, OnMailDetails}, {8, 4, OnMailDelete},
                                {10, 4, OnMailGelt}, {12, 4, OnMailItems}, {14, 1, OnSentPage}};
const DemoHandler s_akBoard[] = {{6, 1, OnBoardOpen}, {8, 1, OnBoardClose}};
} // namespace demomail

void RegisterMailFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(24, demomail::s_akMail, std::size(demomail::s_akMail));
    kServer.AddHandlers(9, demomail::s_akBoard, std::size(demomail::s_akBoard));
}

// Has to be called repeatedly. The first call only starts the timer, which all slots share, so a
// character new to the town waits up to one interval.
void AnnounceScheduledNotices(DemoServer& kServer)
{
    static auto s_kNext = std::chrono::steady_clock::now() + demomail::NOTICE_INTERVAL;
    const auto kNow = std::chrono::steady_clock::now();
    if (kNow < s_kNext)
        return;
    // Counted from now and not from the missed due time, so a late call sends one notice and not a
    // burst.
    s_kNext = kNow + demomail::NOTICE_INTERVAL;
    kServer.ForEachSlot(DemoServer::WORLD,
                        [&](DWORD dwSlot, const DemoSlot& kSlot)
                        {
                            // Slots without a town step are skipped, which limits the notice to
                            // characters in the town.
                            if (!kSlot.m_oTownStep)
                                return;
                            // No client request stands behind a push, so one is made up with an
                            // empty payload just to address the slot.
                            const DemoRequest kTo = {DemoServer::WORLD, dwSlot, 9, 65, nullptr, 0};
                            kServer.Push(kTo, 9, 65, demomail::Notice());
                        });
}
