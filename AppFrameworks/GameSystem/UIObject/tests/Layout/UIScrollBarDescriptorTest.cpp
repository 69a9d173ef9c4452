/*
 * Checks how scroll bars, spin buttons and sliders hand out their parts when layout XML is read.
 * In the first two, the role of an image or command link follows from its place in the sequence,
 * so the order of the joined fragments is part of each test. Small helpers make the fragments and
 * turn a part into a short string that can be compared with an expected one. Most tests then look
 * at the text from RoundTrip, and the spin button is also built again from it.
 */
#include "UIScrollBarDescriptor.h"
#include "UIButton.h"
#include "UICommandLink.h"
#include "UILayoutTestSupport.h"
#include "UIProperty.h"
#include "UIScrollBar.h"
#include "UISliderBar.h"
#include "UISpinButton.h"
#include "UIStateImage.h"
#include "UIValueText.h"

namespace
{
// The picture and rectangles are the same for each image made here, so the name alone tells them
// apart in the expectations.
std::string ScrollImage(const char* pcName)
{
    return std::string("<class name=\"UIStateImage\"><BaseInfo name=\"") + pcName +
           "\"/><ImageInfo name=\"arrow.png\" ltwh=\"0, 0, 16, 16\"/><RectInfo ltwh=\"0, 0, 16, 16\"/></class>";
}

// pcParam becomes the link's data attribute and is what ParamOf reads back, so it serves as a
// label. Tests pass a different pcCommand to get a link whose command is not registered.
std::string ScrollLink(const char* pcParam, const char* pcCommand = "CID_OPEN")
{
    return std::string("<CommandLinkInfo id=\"") + pcCommand + "\" data=\"" + pcParam + "\"/>";
}

// Gives a dash for a null link, so an absent part can be written in a table of expected values and
// a mismatch fails as a plain string comparison.
std::string ParamOf(const UICommandLink* pkLink)
{
    return pkLink ? pkLink->GetParam().GetText() : "-";
}

// Follows the same convention as ParamOf, with a dash for a part that has no image.
std::string ImageNameOf(const UIStateImage* pkImage)
{
    return pkImage ? pkImage->GetName().GetText() : "-";
}
} // namespace

class UIScrollBarDescriptorTest : public UIGameLayoutTest
{
protected:
    void SetUp() override
    {
        UIGameLayoutTest::SetUp();
        WriteLayoutPng("arrow.png", 16, 16);
    }
    // Wraps the fragments in a 16 by 100 scroll bar. The joined string is a temporary that lives
    // until the call has returned, so the pointer given to Build stays valid throughout.
    static NiRefPtr<UIObjectBase> Scroll(const std::string& kInner)
    {
        return Build(
            ("<class name=\"UIScrollBar\"><BaseInfo id=\"UID_SCROLL\" ltwh=\"0, 0, 16, 100\"/>" + kInner + "</class>")
                .c_str());
    }
};

TEST_F(UIScrollBarDescriptorTest, ImagesAndLinksShareOneCounter)
{
    struct Case
    {
        std::string kInner;
        // Expected link parameters of the decrease, increase and thumb parts, in this order; a
        // dash means that the part has no link.
        const char* pcUp;
        const char* pcDown;
        const char* pcThumb;
        const char* pcThumbImage;
    };
    const std::string kThree = ScrollImage("a") + ScrollImage("b") + ScrollImage("c");
    // Right after three images the turn is at the thumb: L1 lands there and L2 then replaces it.
    // Links that come before the images land nowhere. A fourth image fills no slot but moves the
    // turn on, so the next three links go to up, down and thumb.
    const Case akCases[] = {
        {kThree + ScrollLink("L1") + ScrollLink("L2"), "-", "-", "L2", "c"},
        {ScrollLink("L1") + ScrollLink("L2") + kThree, "-", "-", "-", "c"},
        {kThree + ScrollImage("d") + ScrollLink("L1") + ScrollLink("L2") + ScrollLink("L3"), "L1", "L2", "L3", "c"},
        // After the round, the next link starts again at the up button.
        {kThree + ScrollImage("d") + ScrollLink("L1") + ScrollLink("L2") + ScrollLink("L3") + ScrollLink("L4"), "L4",
         "L2", "L3", "c"},
        // Links naming no registered command, or no command at all, are dropped.
        {kThree + ScrollLink("L1") + ScrollLink("bad", "CID_NOSUCH") + "<CommandLinkInfo data=\"none\"/>", "-", "-",
         "L1", "c"},
    };
    for (const Case& kCase : akCases)
    {
        NiRefPtr<UIObjectBase> spObject = Scroll(kCase.kInner);
        UIScrollBar* pkBar = NiCastTo<UIScrollBar>(spObject.Get());
        ASSERT_NE(pkBar, nullptr) << kCase.kInner;
        EXPECT_EQ(ParamOf(pkBar->GetDecreaseLink()), kCase.pcUp) << kCase.kInner;
        EXPECT_EQ(ParamOf(pkBar->GetIncreaseLink()), kCase.pcDown) << kCase.kInner;
        EXPECT_EQ(ParamOf(pkBar->GetThumbLink()), kCase.pcThumb) << kCase.kInner;
        // The first two images are a and b in each case, which is why the table has no column for
        // them.
        EXPECT_EQ(ImageNameOf(pkBar->GetDecreaseImage()), "a") << kCase.kInner;
        EXPECT_EQ(ImageNameOf(pkBar->GetIncreaseImage()), "b") << kCase.kInner;
        EXPECT_EQ(ImageNameOf(pkBar->GetThumbImage()), kCase.pcThumbImage) << kCase.kInner;
        // The bar itself has no command link.
        EXPECT_EQ(pkBar->GetCommandLink(0), nullptr);
    }
}

TEST_F(UIScrollBarDescriptorTest, ScrollBarWritesTrackImagesAndDataLinkButNotThePartsLinks)
{
    NiRefPtr<UIObjectBase> spObject =
        Scroll("<ScrollBarInfo style=\"hor\"/>" + ScrollImage("a") + ScrollImage("b") +
               "<class name=\"UITileImage\"><BaseInfo name=\"track\"/><ImageInfo name=\"arrow.png\" ltwh=\"0, 0, 16, "
               "16\"/></class>" +
               ScrollImage("c") + ScrollLink("L1") + "<DataLinkInfo id=\"DID_SCROLL\" type=\"eINT\"/>");
    UIScrollBar* pkBar = NiCastTo<UIScrollBar>(spObject.Get());
    ASSERT_NE(pkBar, nullptr);
    // "ScrollBarInfo" has no effect.
    EXPECT_FALSE(pkBar->IsHorizontal());
    // The tile image becomes the background and takes no turn in the counter. With a, b, track, c
    // in the XML, L1 still reaches the thumb, as the check on GetThumbLink below shows; a counted
    // fourth image would have sent it to the decrease part.
    ASSERT_NE(pkBar->GetBackImage(), nullptr);
    ASSERT_NE(pkBar->GetDataLink(), nullptr);
    const std::string kWritten = RoundTrip(pkBar);
    // The track is read between b and c but written first; the part images follow in the order
    // decrease, increase, thumb.
    EXPECT_LT(PosOf(kWritten, "name=\"track\""), PosOf(kWritten, "name=\"a\"")) << kWritten;
    EXPECT_LT(PosOf(kWritten, "name=\"a\""), PosOf(kWritten, "name=\"b\"")) << kWritten;
    EXPECT_LT(PosOf(kWritten, "name=\"b\""), PosOf(kWritten, "name=\"c\"")) << kWritten;
    EXPECT_NE(PosOf(kWritten, "<DataLinkInfo id=\"DID_SCROLL\" type=\"eINT\" />"), std::string::npos) << kWritten;
    // The links of the parts do not survive writing, so a bar built from this text would come back
    // without L1.
    EXPECT_EQ(PosOf(kWritten, "CommandLinkInfo"), std::string::npos) << kWritten;
    EXPECT_EQ(PosOf(kWritten, "ScrollBarInfo"), std::string::npos) << kWritten;

    // The link property gives its entries in part order and sets parts from its pieces.
    UIClassDescriptor* pkDescriptor = Registry()->FindDescriptor("UIScrollBar");
    // Pieces are separated by two semicolons. Two pieces for three parts set the decrease and
    // increase links and leave the thumb with the L1 it got from the XML.
    const std::string kLinks =
        std::string(CommandLinkToText(m_iOpen, "U").GetText()) + ";;" + CommandLinkToText(m_iClose, "D").GetText();
    pkDescriptor->SetPropertyValue(pkBar, "CommandLinkInfo", "CommandLinkInfo", kLinks.c_str());
    EXPECT_EQ(ParamOf(pkBar->GetDecreaseLink()), "U");
    EXPECT_EQ(ParamOf(pkBar->GetIncreaseLink()), "D");
    EXPECT_EQ(ParamOf(pkBar->GetThumbLink()), "L1");
    NiRefString kValue;
    // The property as a whole reads as empty although all three parts hold a link by now. The
    // entries belong to the list property, which counts three.
    pkDescriptor->GetPropertyValue(kValue, pkBar, "CommandLinkInfo", "CommandLinkInfo");
    EXPECT_TRUE(kValue.IsEmpty());
    UIListProperty* pkList =
        static_cast<UIListProperty*>(pkDescriptor->FindProperty("CommandLinkInfo", "CommandLinkInfo"));
    EXPECT_EQ(pkList->GetItemCount(), 3u);
}

TEST_F(UIScrollBarDescriptorTest, ForeignChildrenFailTheControlAndItsForm)
{
    // What is accepted depends on the control: a scroll bar takes a tile image, but a spin button
    // fails on one. An unregistered command, which a scroll bar drops, also fails a spin button.
    // The two cases inside a UIForm show that the failure carries up to the parent.
    const std::string akXml[] = {
        "<class name=\"UIScrollBar\">" + ScrollImage("a") + "<class name=\"UIButton\"/></class>",
        "<class name=\"UIForm\"><class name=\"UIScrollBar\"><class name=\"UIStaticImage\"/></class></class>",
        "<class name=\"UIScrollBar\"><class name=\"UINoSuchClass\"/></class>",
        "<class name=\"UISpinButton\">" + ScrollImage("a") + "<class name=\"UITileImage\"/></class>",
        "<class name=\"UISpinButton\">" + ScrollImage("a") + ScrollLink("bad", "CID_NOSUCH") + "</class>",
        "<class name=\"UISpinButton\"><CommandLinkInfo data=\"no id\"/></class>",
        "<class name=\"UIForm\"><class name=\"UISpinButton\"><class name=\"UIButton\"/></class></class>",
    };
    for (const std::string& kXml : akXml)
        EXPECT_FALSE(Build(kXml.c_str())) << kXml;
}

TEST_F(UIScrollBarDescriptorTest, SpinImagesAlternateAndLinksGoToTheButtonWhoseTurnItIs)
{
    // Image A goes to the increase button and passes the turn to the decrease button, which
    // therefore gets L1. Image B goes to the decrease button and passes the turn back, so L2 ends
    // up on the increase button, next to A.
    NiRefPtr<UIObjectBase> spObject =
        Build(("<class name=\"UISpinButton\"><BaseInfo id=\"UID_SPIN\" ltwh=\"0, 0, 16, 32\"/>" + ScrollImage("A") +
               ScrollLink("L1") + ScrollImage("B") + ScrollLink("L2") + "<TooltipInfo data=\"spin\"/></class>")
                  .c_str());
    UISpinButton* pkSpin = NiCastTo<UISpinButton>(spObject.Get());
    ASSERT_NE(pkSpin, nullptr);
    const auto Check = [](UISpinButton* pkButton, const char* pcWhen)
    {
        EXPECT_EQ(ImageNameOf(pkButton->GetIncreaseButton()->GetStateImage()), "A") << pcWhen;
        EXPECT_EQ(ParamOf(pkButton->GetIncreaseButton()->GetCommandLink(0)), "L2") << pcWhen;
        // One link per button: L1 must not have been added here as well.
        EXPECT_EQ(pkButton->GetIncreaseButton()->GetCommandLink(1), nullptr) << pcWhen;
        EXPECT_EQ(ImageNameOf(pkButton->GetDecreaseButton()->GetStateImage()), "B") << pcWhen;
        EXPECT_EQ(ParamOf(pkButton->GetDecreaseButton()->GetCommandLink(0)), "L1") << pcWhen;
    };
    Check(pkSpin, "read");
    const std::string kWritten = RoundTrip(pkSpin);
    NiRefPtr<UIObjectBase> spAgain = Build(kWritten.c_str());
    ASSERT_TRUE(spAgain);
    // The crossed pairing of A with L2 and B with L1 has to come out again, so the writer must
    // emit images and links in an order that suits the reader's turns.
    Check(static_cast<UISpinButton*>(spAgain.Get()), "read back");
    EXPECT_STREQ(spAgain->GetTooltipData().GetText(), "spin");
}

TEST_F(UIScrollBarDescriptorTest, SliderTakesTheFirstStaticImageAsThumbAndReadsItsRange)
{
    const char* const pcThumb = "<class name=\"UIStaticImage\"><BaseInfo name=\"thumb\"/>"
                                "<ImageInfo name=\"arrow.png\" ltwh=\"0, 0, 8, 16\"/></class>";
    const char* const pcSecond = "<class name=\"UIStaticImage\"><BaseInfo name=\"second\"/></class>";
    // The text stands ahead of both images, so the thumb is the first static image and not simply
    // the first child.
    const std::string kXml = std::string("<class name=\"UISliderBar\"><BaseInfo id=\"UID_SLIDER\" ltwh=\"0, 0, 100, "
                                         "16\"/><class name=\"UIStaticText\"><BaseInfo name=\"text\"/></class>") +
                             pcThumb + pcSecond +
                             "<SliderBarInfo range=\"10,90\"/><CommandLinkInfo id=\"CID_OPEN\"/></class>";
    NiRefPtr<UIObjectBase> spObject = Build(kXml.c_str());
    UISliderBar* pkSlider = NiCastTo<UISliderBar>(spObject.Get());
    ASSERT_NE(pkSlider, nullptr);
    std::int32_t iRight = 0;
    std::int32_t iLeft = 0;
    // The right limit is the first argument and the left limit the second. Both are plain
    // integers, so the compiler would not notice a swap. The range "10,90" gives left 10 and right
    // 90.
    pkSlider->GetKnobLimits(iRight, iLeft);
    EXPECT_EQ(iLeft, 10);
    EXPECT_EQ(iRight, 90);
    ASSERT_NE(pkSlider->GetKnobImage(), nullptr);
    EXPECT_STREQ(pkSlider->GetKnobImage()->GetName().GetText(), "thumb");
    EXPECT_EQ(pkSlider->GetCommandLink(0), nullptr);
    const std::string kWritten = RoundTrip(pkSlider);
    // The writer puts a space after the comma, which the text that was read did not have.
    EXPECT_NE(PosOf(kWritten, "<SliderBarInfo range=\"10, 90\" />"), std::string::npos) << kWritten;
    // The second image and the text are skipped on reading, so neither is left to be written.
    EXPECT_EQ(PosOf(kWritten, "second"), std::string::npos) << kWritten;
    EXPECT_EQ(PosOf(kWritten, "name=\"text\""), std::string::npos) << kWritten;

    // A slider whose only child is a text has no thumb; one whose child cannot be built fails.
    NiRefPtr<UIObjectBase> spBare =
        Build("<class name=\"UISliderBar\"><class name=\"UIStaticText\"/><SliderBarInfo range=\"x\"/></class>");
    // The range "x" holds no numbers, and that does not fail the build either.
    ASSERT_TRUE(spBare);
    EXPECT_EQ(static_cast<UISliderBar*>(spBare.Get())->GetKnobImage(), nullptr);
    EXPECT_FALSE(Build("<class name=\"UISliderBar\"><class name=\"UINoSuchClass\"/></class>"));
}
