// Text with command links on the box face (size 8: glyph advance 4 per single byte, line step 11).
#include "NiMBCLinkString2D.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Execute appends to this list and SetUp empties it, so it holds the arguments of the commands run
// in the current test, in order of execution.
std::vector<std::string> s_kLinkRuns;

// Stands in for a real command behind CID_OPEN: it keeps the argument it is given and records it
// when executed, so a test can tell a click that was merely posted from one that ran, and see
// which data it carried.
class LinkTestCommand : public CAppCommandBase
{
    AppDeclareCommand(LinkTestCommand, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        // A std::string must not be assigned a null pointer, so a null argument becomes an empty
        // one.
        m_kArgument = pcArgument ? pcArgument : "";
        return true;
    }
    std::int32_t Execute() override
    {
        s_kLinkRuns.push_back(m_kArgument);
        return 0;
    }

private:
    std::string m_kArgument;
};
} // namespace

class NiMBCLinkString2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Any manager left by an earlier test goes first, so CID_OPEN is registered with a new
        // one.
        CAppCommandManager::DestroyInstance();
        CAppCommandManager::Create();
        RegisterCommand("CID_OPEN", new LinkTestCommand);
        // The queue is a singleton; a command still waiting in it from elsewhere would otherwise
        // run in RunQueue and add to s_kLinkRuns.
        CAppCommandQueue::GetInstance()->Clear();
        s_kLinkRuns.clear();
        m_spFont = new NiMBCFont(8, BoxFace(), 256);
        m_spText = new NiMBCLinkString2D(m_spFont, 10, 20);
    }
    void TearDown() override
    {
        // Teardown reverses SetUp: the text, then the font it was built with, then the queue, and
        // the command manager last.
        m_spText = nullptr;
        m_spFont = nullptr;
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
    }
    // Runs what the clicks posted.
    std::vector<std::string> RunQueue()
    {
        // A click just posts, so nothing reaches s_kLinkRuns until the queue is swapped and lane 0
        // executed, in this order. The result is a copy of all runs since SetUp, not those of this
        // call alone: two clicks with a RunQueue after each would show both arguments the second
        // time.
        CAppCommandQueue::GetInstance()->Swap();
        CAppCommandQueue::GetInstance()->ExecuteLane0();
        return s_kLinkRuns;
    }
    // Flattens the linked list of segments into strings, "L:" for a link and "P:" for plain text,
    // so one comparison checks the split, the order and the kind of every stretch.
    std::vector<std::string> Segments() const
    {
        std::vector<std::string> kOut;
        for (const NiMBCTextSegment* pk = m_spText->GetFirstSegment(); pk; pk = pk->m_pkNext)
            kOut.push_back((pk->m_ucLink ? "L:" : "P:") + std::string(pk->m_kText.GetText()));
        return kOut;
    }

    NiMBCFontPtr m_spFont;
    NiMBCLinkString2DPtr m_spText;
};

TEST_F(NiMBCLinkString2DTest, LinkElementBecomesABlueUnderlinedStretchThatPostsItsCommand)
{
    m_spText->SetLinkedText(1, "go <Link cmd=\"CID_OPEN\" data=\"shop 7\">here</Link> now", 3, NiColorA(1, 1, 1, 1));
    EXPECT_STREQ(m_spText->GetText(), "go here now");
    EXPECT_EQ(Segments(), (std::vector<std::string>{"P:go ", "L:here", "P: now"}));
    // Positions count visible characters, without the markup. "go " takes 0 to 2, so 3 is the
    // first letter of the link, 2 the blank before it, and 11 lies one past the end of the text.
    EXPECT_STREQ(m_spText->GetLinkTextAt(3), "here");
    EXPECT_EQ(m_spText->GetLinkTextAt(2), nullptr);
    EXPECT_EQ(m_spText->GetLinkTextAt(11), nullptr);
    EXPECT_EQ(m_spText->FindSegmentStart("here"), 3);

    // The link's glyphs are underlined (style 2) and blue; the others keep style 3 and the text colour.
    NiRefPtr<NiScreenTexture> spPage = m_spText->GetPageScreenTexture(0);
    // Blanks have rectangles too, so the 11 rectangles match the 11 characters and one index
    // serves for glyph, rectangle and character below.
    ASSERT_EQ(spPage->GetRectCount(), 11u);
    for (std::uint32_t i = 0; i < 11; ++i)
    {
        const bool bLink = i >= 3 && i < 7;
        EXPECT_EQ(m_spText->GetGlyphs()[i]->m_ucStyle, bLink ? 2 : 3) << i;
        EXPECT_EQ(spPage->GetScreenRect(i).m_kColor, bLink ? NiColorA(0, 0, 1, 1) : NiColorA(1, 1, 1, 1)) << i;
    }
    // The link's rectangle: pen 10 + 3 * 4 to 10 + 7 * 4, one line step from y 20.
    const NiMBCLinkInfo* pkInfo = m_spText->FindLinkInfo("here");
    ASSERT_NE(pkInfo, nullptr);
    EXPECT_EQ(pkInfo->m_sLeft, 22);
    EXPECT_EQ(pkInfo->m_sRight, 38);
    EXPECT_EQ(pkInfo->m_sTop, 20);
    EXPECT_EQ(pkInfo->m_sBottom, 31);
    // The left and bottom edges belong to the link: this point is its bottom left corner. The miss
    // below is one pixel beyond the right edge of 38.
    EXPECT_TRUE(m_spText->HitTestLink(22, 31));
    EXPECT_FALSE(m_spText->HitTestLink(39, 25));

    // x 15 falls on "go ", which spans 10 to 22; x 30 further down lies inside the link's 22 to
    // 38.
    m_spText->ClickLink(15, 25);
    EXPECT_TRUE(RunQueue().empty());
    m_spText->ClickLink(30, 25);
    EXPECT_EQ(RunQueue(), std::vector<std::string>{"shop 7"});
}

TEST_F(NiMBCLinkString2DTest, UnknownCommandsDuplicatesAndRoundTrip)
{
    // Four links: one without a command, one naming an unregistered command, and two whose texts
    // are equal once the entity is decoded but whose data differ.
    m_spText->SetLinkedText(
        1,
        "<Link>plain</Link> and <Link cmd=\"CID_NONE\">none</Link>, "
        "<Link cmd=\"CID_OPEN\">x &amp; y</Link> <Link cmd=\"CID_OPEN\" data=\"2\">x &amp; y</Link>",
        3, NiColorA(1, 1, 1, 1));
    EXPECT_STREQ(m_spText->GetText(), "plain and none, x & y x & y");
    EXPECT_EQ(m_spText->GetLinkCount(), 3u); // equal texts link once
    std::int32_t iID = 0;
    NiRefString kArgument;
    ASSERT_TRUE(m_spText->GetLinkInfo("plain", iID, kArgument));
    // -1 stands for no command. The link is still recorded, whether the attribute is missing or
    // its name is unknown.
    EXPECT_EQ(iID, -1);
    ASSERT_TRUE(m_spText->GetLinkInfo("none", iID, kArgument));
    EXPECT_EQ(iID, -1);
    ASSERT_TRUE(m_spText->GetLinkInfo("x & y", iID, kArgument));
    EXPECT_EQ(iID, CAppCommandManager::GetInstance()->GetCommandID("CID_OPEN"));

    // A link without a command is drawn but a click on it posts nothing.
    const NiMBCLinkInfo* pkPlain = m_spText->FindLinkInfo("plain");
    // One pixel in from the corner, so the click surely hits the link and the empty queue is due
    // to the missing command.
    m_spText->ClickLink(pkPlain->m_sLeft + 1, pkPlain->m_sTop + 1);
    EXPECT_TRUE(RunQueue().empty());

    // Printing and reading back gives the same text, links and commands.
    NiRefString kLinked;
    m_spText->GetLinkedText(1, kLinked);
    NiMBCLinkString2DPtr spCopy = new NiMBCLinkString2D(m_spFont, 0, 0);
    spCopy->SetLinkedText(1, kLinked.GetText(), 3, NiColorA(1, 1, 1, 1));
    EXPECT_STREQ(spCopy->GetText(), m_spText->GetText());
    EXPECT_EQ(spCopy->GetLinkCount(), 3u);
    ASSERT_TRUE(spCopy->GetLinkInfo("x & y", iID, kArgument));
    EXPECT_EQ(iID, CAppCommandManager::GetInstance()->GetCommandID("CID_OPEN"));
    NiRefString kAgain;
    spCopy->GetLinkedText(1, kAgain);
    // Comparing the two printed forms also covers what the visible text can't show, such as
    // command names and escaped characters.
    EXPECT_STREQ(kAgain.GetText(), kLinked.GetText());
    // The second "x & y" had data "2". As no argument is printed, the first link of that text is
    // the one that was kept.
    EXPECT_EQ(kLinked.FindText("data="), -1); // an empty argument is not written
    // With 0 as first argument the same call gives the visible text without markup.
    m_spText->GetLinkedText(0, kLinked);
    EXPECT_STREQ(kLinked.GetText(), "plain and none, x & y x & y");
}

TEST_F(NiMBCLinkString2DTest, SetTextRemoveLinkAndSettingCopies)
{
    m_spText->SetLinkedText(1, "buy <Link cmd=\"CID_OPEN\">apples</Link> today", 3, NiColorA(1, 1, 1, 1));
    // The same text again does nothing at all, not even a layout.
    NiRefPtr<NiScreenTexture> spPage = m_spText->GetPageScreenTexture(0);
    // Cleared here so that a layout caused by the next SetText would show up as new flags.
    spPage->ClearChangeFlags();
    m_spText->SetText("buy apples today", true);
    EXPECT_EQ(spPage->GetChangeFlags(), 0);
    // A text without the link drops it.
    NiMBCString2DPtr spClone = m_spText->Clone();
    // The clone was taken just before, so dropping the link here must not affect the clone's own
    // record.
    m_spText->SetText("buy pears", true);
    EXPECT_FALSE(m_spText->HasLink("apples"));
    // A clone carries the links (as records) and the link colour.
    auto* pkClone = static_cast<NiMBCLinkString2D*>(spClone.Get());
    EXPECT_TRUE(pkClone->IsLinkText());
    EXPECT_TRUE(pkClone->HasLink("apples"));
    // Link records are matched by their words: "fresh " has 6 characters, so "apples" is found as
    // a link at 6 in a text that was set without markup.
    pkClone->SetText("fresh apples", true);
    EXPECT_EQ(pkClone->FindSegmentStart("apples"), 6);

    // RemoveLink takes the link's words out of the visible text.
    m_spText->SetLinkedText(1, "buy <Link cmd=\"CID_OPEN\">apples</Link> today", 3, NiColorA(1, 1, 1, 1));
    m_spText->RemoveLink("apples");
    // Both blanks around the link stay, hence the double one, and the two plain stretches end up
    // as a single segment.
    EXPECT_STREQ(m_spText->GetText(), "buy  today");
    EXPECT_EQ(m_spText->GetLinkCount(), 0u);
    EXPECT_EQ(Segments(), std::vector<std::string>{"P:buy  today"});

    // SetLinkInfo links a word of the current text.
    m_spText->SetLinkInfo("today", CAppCommandManager::GetInstance()->GetCommandID("CID_OPEN"), "t");
    EXPECT_EQ(Segments(), (std::vector<std::string>{"P:buy  ", "L:today"}));
    const NiMBCLinkInfo* pkInfo = m_spText->FindLinkInfo("today");
    // Clicks the bottom left corner, which counts as inside. The rectangle is usable without a
    // further layout call after SetLinkInfo.
    m_spText->ClickLink(pkInfo->m_sLeft, pkInfo->m_sBottom);
    EXPECT_EQ(RunQueue(), std::vector<std::string>{"t"});
}

TEST_F(NiMBCLinkString2DTest, FirstLineMovesACutLinkWhole)
{
    m_spText->SetMaxExtent(22, 100); // a line breaks when its width + 4 reaches 22: 5 characters fit
    m_spText->SetLinkedText(1, "ab <Link cmd=\"CID_OPEN\">link</Link> cd", 3, NiColorA(1, 1, 1, 1));
    NiMBCLinkString2DPtr spLine = new NiMBCLinkString2D(m_spFont, 0, 0);
    // Hands the width limit and the link records to the line object, which then knows "link" as a
    // unit before it gets any text.
    m_spText->CopySettingsTo(spLine);
    // Kept in a named string because the returned rest is read after the call and may point into
    // these characters.
    const std::string kText = "ab link cd";
    const char* pcRest = spLine->SetTextFirstLine(kText.c_str(), true);
    // Five characters would give "ab li", a cut inside the link, so the break moves back to the
    // link's start at 3. As the line no longer contains the word, its link record is gone too.
    EXPECT_STREQ(spLine->GetText(), "ab ");
    ASSERT_NE(pcRest, nullptr);
    EXPECT_STREQ(pcRest, "link cd");
    EXPECT_FALSE(spLine->HasLink("link"));
    // CR LF is consumed as one break here: neither character is left in the line or in the rest.
    pcRest = spLine->SetTextFirstLine("x\r\ny", true);
    EXPECT_STREQ(spLine->GetText(), "x");
    EXPECT_STREQ(pcRest, "y");
}

TEST_F(NiMBCLinkString2DTest, HostileMarkupStopsWithoutHarm)
{
    std::string kDeep;
    // Nesting this deep would exhaust the stack of a reader that recursed once per element. The
    // text read before the first unclosed link is still kept.
    for (int i = 0; i < 100000; ++i)
        kDeep += "<Link>";
    m_spText->SetLinkedText(1, ("before " + kDeep).c_str(), 3, NiColorA(1, 1, 1, 1));
    EXPECT_STREQ(m_spText->GetText(), "before ");
    // A link that is not closed loses its words as well, while the text before it stays.
    m_spText->SetLinkedText(1, "a <Link cmd=\"CID_OPEN\">broken", 3, NiColorA(1, 1, 1, 1));
    EXPECT_STREQ(m_spText->GetText(), "a ");
    m_spText->SetLinkedText(1, "tail <", 3, NiColorA(1, 1, 1, 1));
    EXPECT_STREQ(m_spText->GetText(), "tail ");
    // A link with a child element yields neither text nor link, but reading goes on behind its end
    // tag, so "ok" appears.
    m_spText->SetLinkedText(1, "<Link cmd=\"CID_OPEN\"><b>x</b></Link>ok", 3, NiColorA(1, 1, 1, 1));
    EXPECT_STREQ(m_spText->GetText(), "ok");
    NiRefString kOut;
    m_spText->GetLinkedText(1, kOut);
    EXPECT_STREQ(kOut.GetText(), "ok");
}
