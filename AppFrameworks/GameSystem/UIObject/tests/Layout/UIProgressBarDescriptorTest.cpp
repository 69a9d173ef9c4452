/*
 * Checks how a progress bar reads its nested images and data link from layout XML and what it
 * writes back. Fragments for the images are joined inside the Bar wrapper, built with Build, and
 * inspected through the slots of the control. The tests also cover children that make the build
 * fail, and a registered data item whose change drives the maximum and the drawn length. The
 * fixture writes bar.png, which the image fragments name.
 */
#include "UIProgressBarDescriptor.h"
#include "CAppScalarData.h"
#include "UILayoutTestSupport.h"
#include "UIProgressBar.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"

namespace
{
const char* const BAR = "<class name=\"UIStaticImage\"><BaseInfo name=\"bar\"/>"
                        "<ImageInfo name=\"bar.png\" ltwh=\"0, 0, 100, 10\"/></class>";
const char* const END = "<class name=\"UIStaticImage\"><BaseInfo name=\"end\"/>"
                        "<ImageInfo name=\"bar.png\" ltwh=\"0, 0, 4, 10\"/></class>";
const char* const START = "<class name=\"UIStateImage\"><BaseInfo name=\"start\"/>"
                          "<ImageInfo name=\"bar.png\" ltwh=\"0, 0, 8, 10\"/><RectInfo ltwh=\"0, 0, 8, 10\"/></class>";

// The fragments in kInner keep their order inside the element, so a test controls the reading
// order by how it joins them.
std::string Bar(const std::string& kInner)
{
    return "<class name=\"UIProgressBar\"><BaseInfo id=\"UID_HPBAR\" ltwh=\"10, 10, 100, 10\"/>" + kInner + "</class>";
}
} // namespace

class UIProgressBarDescriptorTest : public UIGameLayoutTest
{
protected:
    void SetUp() override
    {
        UIGameLayoutTest::SetUp();
        WriteLayoutPng("bar.png", 100, 10);
    }
};

TEST_F(UIProgressBarDescriptorTest, ImagesAreBarEndAndStartAndOnlyTheBarIsWritten)
{
    // The fourth image repeats the bar. The end slot still holds "end" afterwards, so a surplus
    // static image does not displace it.
    NiRefPtr<UIObjectBase> spObject =
        Build(Bar(std::string(BAR) + END + START + BAR + "<CommandLinkInfo id=\"CID_OPEN\"/>").c_str());
    ASSERT_TRUE(spObject);
    UIProgressBar* pkBar = NiCastTo<UIProgressBar>(spObject.Get());
    ASSERT_NE(pkBar, nullptr);
    ASSERT_TRUE(pkBar->GetBarImage() && pkBar->GetEndImage() && pkBar->GetStartImage());
    EXPECT_STREQ(pkBar->GetBarImage()->GetName().GetText(), "bar");
    EXPECT_STREQ(pkBar->GetEndImage()->GetName().GetText(), "end");
    EXPECT_STREQ(pkBar->GetStartImage()->GetName().GetText(), "start");
    EXPECT_DOUBLE_EQ(pkBar->GetFullLength(), 100.0);
    // Command links are not read.
    EXPECT_EQ(pkBar->GetCommandLinkList(), nullptr);

    const std::string kWritten = RoundTrip(pkBar);
    EXPECT_NE(PosOf(kWritten, "name=\"bar\""), std::string::npos) << kWritten;
    EXPECT_EQ(PosOf(kWritten, "name=\"end\""), std::string::npos) << kWritten;
    EXPECT_EQ(PosOf(kWritten, "name=\"start\""), std::string::npos) << kWritten;
    // Building from the written text shows what is lost: the bar image returns, but the end slot
    // stays empty.
    NiRefPtr<UIObjectBase> spAgain = Build(kWritten.c_str());
    ASSERT_TRUE(spAgain);
    EXPECT_TRUE(static_cast<UIProgressBar*>(spAgain.Get())->GetBarImage());
    EXPECT_FALSE(static_cast<UIProgressBar*>(spAgain.Get())->GetEndImage());
}

TEST_F(UIProgressBarDescriptorTest, OtherNestedClassesFailTheBar)
{
    // Each part follows a valid bar image, so the failure comes from the part alone. Known classes
    // of the wrong kind fail just like an unknown class or one without a name.
    const char* const apcParts[] = {
        "<class name=\"UIStaticText\"/>",
        "<class name=\"UIButton\"/>",
        "<class name=\"UINoSuchClass\"/>",
        "<class/>",
    };
    for (const char* pcPart : apcParts)
        EXPECT_FALSE(Build(Bar(std::string(BAR) + pcPart).c_str())) << pcPart;
}

TEST_F(UIProgressBarDescriptorTest, DataLinkShowsTheItemsRangeAndValue)
{
    // The item gets its range of 0 to 200 and its value of 50 before the XML that names it is
    // built, so both are in place when the link is read.
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate("DID_HP", eINT);
    ASSERT_NE(pkItem, nullptr);
    pkItem->SetRange(0, 200, 1);
    pkItem->SetIntValue(50);
    NiRefPtr<UIObjectBase> spObject =
        Build(Bar(std::string(BAR) + "<DataLinkInfo id=\"DID_HP\" type=\"eINT\"/>").c_str());
    ASSERT_TRUE(spObject);
    UIProgressBar* pkBar = static_cast<UIProgressBar*>(spObject.Get());
    ASSERT_NE(pkBar->GetDataLink(), nullptr);
    // The link is not pulled when read; the next change shows.
    EXPECT_DOUBLE_EQ(pkBar->GetMax(), 0.0);
    pkItem->SetIntValue(100);
    EXPECT_DOUBLE_EQ(pkBar->GetMax(), 200.0);
    // 100 out of 200 is one half, and half of the full length of 100 is 50.
    EXPECT_DOUBLE_EQ(pkBar->GetCurrentLength(), 50.0);
    const std::string kWritten = RoundTrip(pkBar);
    EXPECT_NE(PosOf(kWritten, "<DataLinkInfo id=\"DID_HP\" type=\"eINT\" />"), std::string::npos) << kWritten;
    // The nested image is written before the data link, the same order as in the source XML.
    EXPECT_LT(PosOf(kWritten, "UIStaticImage"), PosOf(kWritten, "DataLinkInfo"));
}
