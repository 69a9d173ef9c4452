/*
 * Checks list controls and their row items: a UIListItem inside a list serves as a template from
 * which the rows are made, and only that template is written back. The tests build lists from XML,
 * inspect rows, links and columns, and search the written text. Element order matters in one
 * place, where the chat type must be read before the data link, and must not matter in another,
 * where template and list info may come either way round.
 */
#include "UIListControlDescriptor.h"
#include "UILayoutTestSupport.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIValueText.h"

namespace
{
const char* const LIST_ROW = "<class name=\"UIListItem\"><BaseInfo name=\"row\" ltwh=\"0, 0, 120, 16\"/>"
                             "<class name=\"UIStaticText\"><BaseInfo name=\"cell\"/></class></class>";

// Wraps kInner unchanged in a list of 120 by 100, so callers decide the order in which the list's
// elements are read.
std::string ListXml(const std::string& kInner)
{
    return "<class name=\"UIListControl\"><BaseInfo id=\"UID_LIST\" ltwh=\"0, 0, 120, 100\"/>" + kInner + "</class>";
}
} // namespace

class UIListControlDescriptorTest : public UIGameLayoutTest
{
protected:
    void SetUp() override
    {
        UIGameLayoutTest::SetUp();
        WriteLayoutPng("sel.png", 32, 32);
    }
};

TEST_F(UIListControlDescriptorTest, RowsAreBuiltFromTheTemplateAndNotWritten)
{
    const std::string kInfo = "<ListControlInfo maxitem=\"5\" itemgap=\"18\"/>";
    // Runs with the info before the template and after it; the rows must come out the same
    // whichever is read first.
    for (const std::string& kInner : {kInfo + LIST_ROW, std::string(LIST_ROW) + kInfo})
    {
        NiRefPtr<UIObjectBase> spObject =
            Build(ListXml(kInner + "<HighLightImgInfo name=\"sel.png\" ltwh_lt=\"0, 0, 120, 16, 0, 0\"/>"
                                   "<class name=\"UIButton\"><BaseInfo name=\"plain\"/></class>"
                                   "<CommandLinkInfo id=\"CID_OPEN\"/><TooltipInfo data=\"ignored\"/>")
                      .c_str());
        UIListControl* pkList = NiCastTo<UIListControl>(spObject.Get());
        ASSERT_NE(pkList, nullptr) << kInner;
        ASSERT_EQ(pkList->GetRowItemCount(), 5u) << kInner;
        // Row tops are multiples of itemgap alone: 0, 18, 36, 54, 72. The row height of 16 is not
        // added.
        for (std::uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(pkList->GetRowRect(i)->m_sTop, static_cast<std::int16_t>(18 * i)) << kInner;
        // Only the plain UIButton counts as a child; the template and the five built rows do not.
        EXPECT_EQ(pkList->GetChildCount(), 1u);
        EXPECT_NE(pkList->GetSelectionImage(), nullptr);
        EXPECT_TRUE(pkList->GetTooltipData().IsEmpty());

        const std::string kWritten = RoundTrip(pkList);
        EXPECT_NE(PosOf(kWritten, "<ListControlInfo maxitem=\"5\" itemgap=\"18\" />"), std::string::npos) << kWritten;
        EXPECT_NE(PosOf(kWritten, "<HighLightImgInfo name=\"sel.png\""), std::string::npos) << kWritten;
        // The template once, before the plain children; no built row.
        const std::size_t uiRow = PosOf(kWritten, "name=\"row\"");
        ASSERT_NE(uiRow, std::string::npos) << kWritten;
        // Searching on from just behind the first match shows that no built row was written beside
        // the template.
        EXPECT_EQ(kWritten.find("name=\"row\"", uiRow + 1), std::string::npos) << kWritten;
        EXPECT_LT(uiRow, PosOf(kWritten, "name=\"plain\"")) << kWritten;
        EXPECT_LT(PosOf(kWritten, "CommandLinkInfo"), uiRow) << kWritten;
    }
}

TEST_F(UIListControlDescriptorTest, ChatListNeedsTheExactTypeBeforeTheLink)
{
    struct Case
    {
        const char* pcInner;
        bool bChat;
        bool bChatLink;
    };
    // The type is compared with its case, so "Chatting" has no effect. In the third case the list
    // does become a chat list, but its link was read earlier and is not of the chat kind.
    const Case akCases[] = {
        {"<ListControlInfo type=\"chatting\"/><DataLinkInfo id=\"DID_CHAT\" type=\"eSTRUCTLIST\"/>", true, true},
        {"<ListControlInfo type=\"Chatting\"/><DataLinkInfo id=\"DID_CHAT\" type=\"eSTRUCTLIST\"/>", false, false},
        {"<DataLinkInfo id=\"DID_CHAT\" type=\"eSTRUCTLIST\"/><ListControlInfo type=\"chatting\"/>", true, false},
        {"<ListControlInfo type=\"TRUE\"/>", false, false},
    };
    for (const Case& kCase : akCases)
    {
        NiRefPtr<UIObjectBase> spObject = Build(ListXml(kCase.pcInner).c_str());
        UIListControl* pkList = NiCastTo<UIListControl>(spObject.Get());
        ASSERT_NE(pkList, nullptr) << kCase.pcInner;
        EXPECT_EQ(pkList->IsChatting(), kCase.bChat) << kCase.pcInner;
        // dynamic_cast gives null both for a missing link and for one of another type, so false
        // covers either.
        EXPECT_EQ(dynamic_cast<UIListControlChatDataLink*>(pkList->GetDataLink()) != nullptr, kCase.bChatLink)
            << kCase.pcInner;
        const std::string kWritten = RoundTrip(pkList);
        EXPECT_EQ(PosOf(kWritten, "type=\"chatting\"") != std::string::npos, kCase.bChat) << kWritten;
    }
}

TEST_F(UIListControlDescriptorTest, ListItemColumnsAreHeldApartAndWrittenLast)
{
    NiRefPtr<UIObjectBase> spObject = Build(
        "<class name=\"UIListItem\"><BaseInfo name=\"row\"/><SubItem><class name=\"UIStaticText\"><BaseInfo "
        "name=\"c1\"/></class><other/><class name=\"UIStaticText\"><BaseInfo name=\"c2\"/></class><class "
        "name=\"UIStaticImage\"><BaseInfo name=\"c3\"/></class></SubItem><class name=\"UIStaticText\"><BaseInfo "
        "name=\"k1\"/></class><class name=\"UIButton\"><BaseInfo name=\"k2\"/></class><DataLinkInfo id=\"DID_ROW\" "
        "type=\"eINT\"/></class>");
    // The three classes inside SubItem become columns and the two outside become children; the
    // unknown element between the columns is skipped.
    UIListItem* pkRow = NiCastTo<UIListItem>(spObject.Get());
    ASSERT_NE(pkRow, nullptr);
    EXPECT_EQ(pkRow->GetChildCount(), 2u);
    ASSERT_EQ(pkRow->GetColumnCount(), 3u);
    EXPECT_STREQ(pkRow->GetColumn(2)->GetName().GetText(), "c3");
    EXPECT_EQ(pkRow->GetDataLink(), nullptr);
    const std::string kWritten = RoundTrip(pkRow);
    EXPECT_LT(PosOf(kWritten, "name=\"k2\""), PosOf(kWritten, "<SubItem>")) << kWritten;
    EXPECT_LT(PosOf(kWritten, "name=\"c1\""), PosOf(kWritten, "name=\"c3\"")) << kWritten;

    NiRefPtr<UIObjectBase> spPlain = Build("<class name=\"UIListItem\"><class name=\"UIButton\"/></class>");
    ASSERT_TRUE(spPlain);
    // A row without columns gets no empty SubItem element.
    EXPECT_EQ(PosOf(RoundTrip(spPlain), "SubItem"), std::string::npos);

    // Failures inside nested parts reach the outer build: an unknown class in a column, a nameless
    // class in a list's template, and an unknown class directly in a list.
    const std::string akBad[] = {
        "<class name=\"UIListItem\"><SubItem><class name=\"UINoSuchClass\"/></SubItem></class>",
        ListXml("<class name=\"UIListItem\"><class/></class>"),
        ListXml("<class name=\"UINoSuchClass\"/>"),
    };
    for (const std::string& kXml : akBad)
        EXPECT_FALSE(Build(kXml.c_str())) << kXml;
}
