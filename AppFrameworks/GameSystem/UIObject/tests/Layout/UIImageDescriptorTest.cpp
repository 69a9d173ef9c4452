/*
 * Checks how static, tiled, state, animated and dynamic images are read from layout XML, edited as
 * property text and written back. Most tests build an object, look at its getters or its
 * "ImageInfo" property text, and then search the written XML. Two text forms meet here: XML
 * attributes such as ltwh and ltwh_lt, and a property string that puts the image first and
 * optional state rectangles after semicolons. Data items live in a registry reached through
 * GetInstance, apart from the images that name them.
 */
#include "UIImageDescriptor.h"
#include "CAppScalarData.h"
#include "NiScreenTexture.h"
#include "UIDynamicImage.h"
#include "UILayoutTestSupport.h"
#include "UIProperty.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UITileImage.h"
#include "UIValueText.h"

class UIImageDescriptorTest : public UIGameLayoutTest
{
protected:
    // Writes the two images the layouts name once the base fixture is set up. btn.png is 60 by 60,
    // which holds three states of 60 by 20 stacked at tops 0, 20 and 40.
    void SetUp() override
    {
        UIGameLayoutTest::SetUp();
        WriteLayoutPng("a.png", 32, 32);
        WriteLayoutPng("btn.png", 60, 60);
    }
    // Reads the image back as "image:NAME ltwh_lt:" and six numbers. The descriptor is used
    // without a null check, so pcClass must be a registered class, and it should be the class of
    // pkObject.
    static std::string ImageText(UIObjectBase* pkObject, const char* pcClass)
    {
        NiRefString kText;
        Registry()->FindDescriptor(pcClass)->GetPropertyValue(kText, pkObject, "ImageInfo", "ImageInfo");
        return kText.GetText();
    }
};

TEST_F(UIImageDescriptorTest, LtwhIsWrittenBackAsLtwhLt)
{
    for (const char* pcClass : {"UIStaticImage", "UITileImage"})
    {
        NiRefPtr<UIObjectBase> spImage = Build(
            (std::string("<class name=\"") + pcClass + "\"><ImageInfo name=\"a.png\" ltwh=\"0, 0, 16, 16\"/></class>")
                .c_str());
        ASSERT_TRUE(spImage) << pcClass;
        // The four numbers of ltwh come back as six, with the two offsets that were not given as
        // 0.
        EXPECT_EQ(ImageText(spImage, pcClass), "image:a.png ltwh_lt:0, 0, 16, 16, 0, 0") << pcClass;
        const std::string kWritten = RoundTrip(spImage);
        EXPECT_NE(PosOf(kWritten, "<ImageInfo name=\"a.png\" ltwh_lt=\"0, 0, 16, 16, 0, 0\" />"), std::string::npos)
            << kWritten;
    }
}

TEST_F(UIImageDescriptorTest, ImageElementRules)
{
    // Attributes take effect in the order they are written. In the first case ltwh_lt sets the
    // offset 5, 6, then ltwh replaces only the rectangle, giving 4, 4, 16, 16, 5, 6. In the
    // second, ltwh_lt comes last and replaces all six numbers.
    const struct
    {
        const char* m_pcImageInfo;
        const char* m_pcText;
    } akCases[] = {
        // The later rectangle wins; "ltwh" keeps the offset read before it.
        {"name=\"a.png\" ltwh_lt=\"0, 0, 8, 8, 5, 6\" ltwh=\"4, 4, 16, 16\"", "image:a.png ltwh_lt:4, 4, 16, 16, 5, 6"},
        {"ltwh=\"4, 4, 16, 16\" name=\"a.png\" ltwh_lt=\"0, 0, 8, 8, 0, 0\"", "image:a.png ltwh_lt:0, 0, 8, 8, 0, 0"},
        {"name=\"a.png\" other=\"1\" ltwh=\"1, 2, 3, 4\"", "image:a.png ltwh_lt:1, 2, 3, 4, 0, 0"},
    };
    for (const auto& kCase : akCases)
    {
        // The BaseInfo rectangle differs from every image rectangle in the table, so taking one
        // for the other would show in the property text.
        NiRefPtr<UIObjectBase> spImage =
            Build((std::string("<class name=\"UIStaticImage\"><BaseInfo ltwh=\"100, 100, 1, 1\"/><ImageInfo ") +
                   kCase.m_pcImageInfo + "/></class>")
                      .c_str());
        ASSERT_TRUE(spImage);
        EXPECT_EQ(ImageText(spImage, "UIStaticImage"), kCase.m_pcText) << kCase.m_pcImageInfo;
        RoundTrip(spImage);
    }
    // A file that is not there keeps its name.
    NiRefPtr<UIObjectBase> spMissing =
        Build("<class name=\"UIStaticImage\"><ImageInfo name=\"none.png\" ltwh=\"0, 0, 4, 4\"/></class>");
    ASSERT_TRUE(spMissing);
    EXPECT_NE(PosOf(RoundTrip(spMissing), "name=\"none.png\""), std::string::npos);
}

TEST_F(UIImageDescriptorTest, StaticImageKeepsCommandLinksWithoutWritingThem)
{
    NiRefPtr<UIObjectBase> spImage = Build("<class name=\"UIStaticImage\"><ImageInfo name=\"a.png\" ltwh=\"0, 0, 4, "
                                           "4\"/><CommandLinkInfo id=\"CID_OPEN\"/></class>");
    ASSERT_TRUE(spImage);
    // The list proves that the link was read; without this check, its absence from the written
    // text would prove nothing.
    ASSERT_NE(spImage->GetCommandLinkList(), nullptr);
    EXPECT_EQ(PosOf(RoundTrip(spImage), "CommandLinkInfo"), std::string::npos);
}

TEST_F(UIImageDescriptorTest, StateImageStatesInOrder)
{
    // The item is given the value 2 before the image is built. As 2 is a valid index for three
    // states, a state of 0 afterwards shows that binding does not fetch the current value.
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate("DID_GAUGE", eUINT);
    ASSERT_NE(pkItem, nullptr);
    pkItem->SetIntValue(2);
    NiRefPtr<UIObjectBase> spObject =
        Build("<class name=\"UIStateImage\"><ImageInfo name=\"btn.png\" ltwh=\"0, 0, 60, 20\"/>"
              "<RectInfo ltwh=\"0, 0, 60, 20\"/><RectInfo ltwh=\"0, 20, 60, 20\" other=\"1\"/><RectInfo ltwh=\"0, 40, "
              "60, 20\"/>"
              "<DataLinkInfo id=\"DID_GAUGE\" type=\"eUINT\"/></class>");
    ASSERT_TRUE(spObject);
    UIStateImage* pkImage = static_cast<UIStateImage*>(spObject.Get());
    EXPECT_EQ(pkImage->GetStateCount(), 3);
    // Bound to an item, the image still shows state 0 until the item changes.
    EXPECT_EQ(pkImage->GetState(), 0u);
    ASSERT_NE(pkImage->GetDataLink(), nullptr);
    const std::string kWritten = RoundTrip(pkImage);
    // The positions are kept to compare the order: the image first, then the rectangles at tops 0,
    // 20 and 40. A state is picked by its index, so a changed order would make the same index show
    // another part of the image.
    const std::size_t uiImage = PosOf(kWritten, "<ImageInfo name=\"btn.png\" ltwh_lt=\"0, 0, 60, 20, 0, 0\" />");
    ASSERT_NE(uiImage, std::string::npos) << kWritten;
    const std::size_t uiFirst = PosOf(kWritten, "<RectInfo ltwh=\"0, 0, 60, 20\" />");
    const std::size_t uiSecond = PosOf(kWritten, "<RectInfo ltwh=\"0, 20, 60, 20\" />");
    const std::size_t uiThird = PosOf(kWritten, "<RectInfo ltwh=\"0, 40, 60, 20\" />");
    EXPECT_LT(uiImage, uiFirst);
    EXPECT_LT(uiFirst, uiSecond);
    EXPECT_LT(uiSecond, uiThird);
    EXPECT_EQ(PosOf(kWritten, "DataLinkInfo"), std::string::npos);

    // "RectInfo" answers the count and lists the rectangles.
    UIClassDescriptor* pkStates = Registry()->FindDescriptor("UIStateImage");
    NiRefString kCount;
    pkStates->GetPropertyValue(kCount, pkImage, "RectInfo", "RectInfo");
    EXPECT_EQ(kCount, "3");
    UIListProperty* pkRects = static_cast<UIListProperty*>(pkStates->FindProperty("RectInfo", "RectInfo"));
    ASSERT_EQ(pkRects->GetItemCount(), 3u);
    const char* pcName = nullptr;
    double dValue = 0.0;
    // An item's name is the text of its rectangle and its value is the state index, so the third
    // rectangle comes with 2.0.
    ASSERT_TRUE(pkRects->GetItemAt(2, pcName, dValue));
    EXPECT_STREQ(pcName, "0, 40, 60, 20");
    EXPECT_EQ(dValue, 2.0);
}

TEST_F(UIImageDescriptorTest, StateImagePropertyTextReplacesStatesOnlyWithRectangles)
{
    NiRefPtr<UIObjectBase> spObject =
        Build("<class name=\"UIStateImage\"><ImageInfo name=\"btn.png\" ltwh=\"0, 0, 60, 20\"/>"
              "<RectInfo ltwh=\"0, 0, 60, 20\"/><RectInfo ltwh=\"0, 20, 60, 20\"/><RectInfo ltwh=\"0, 40, 60, 20\"/>"
              "</class>");
    ASSERT_TRUE(spObject);
    UIStateImage* pkImage = static_cast<UIStateImage*>(spObject.Get());
    UIClassDescriptor* pkStates = Registry()->FindDescriptor("UIStateImage");
    // This text ends after the image part, with no rectangle behind a semicolon, so the three
    // states stay.
    pkStates->SetPropertyValue(pkImage, "ImageInfo", "ImageInfo", "image:btn.png ltwh_lt:0, 0, 60, 20, 0, 0");
    EXPECT_EQ(pkImage->GetStateCount(), 3);
    // A long list is no problem.
    std::string kText = "image:btn.png ltwh_lt:0, 0, 30, 30, 0, 0;0, 0, 30, 30;30, 30, 30, 30";
    // The six numbers after ltwh_lt belong to the image and are not a state. Two rectangles
    // follow, and 40 more are added here, so 42 states replace the former three.
    for (int i = 0; i < 40; ++i)
        kText += ";1, 1, 2, 2";
    pkStates->SetPropertyValue(pkImage, "ImageInfo", "ImageInfo", kText.c_str());
    EXPECT_EQ(pkImage->GetStateCount(), 42);
    EXPECT_EQ(RectToText(*pkImage->GetStateRect(1)), "30, 30, 30, 30");
    // The object's own rectangle follows the edit as well; 0, 0, 30, 30 is both the image
    // rectangle and state 0 here.
    EXPECT_EQ(RectToText(pkImage->GetRect()), "0, 0, 30, 30");
    EXPECT_EQ(pkImage->GetState(), 0u);
}

TEST_F(UIImageDescriptorTest, AnimatedStateImageFramesTimeAndLoopRoundTrip)
{
    NiRefPtr<UIObjectBase> spObject = Build(
        "<class name=\"UIAniStateImage\"><BaseInfo name=\"busy\"/>"
        "<ImageInfo name=\"a.png\" ltwh_lt=\"0, 0, 8, 8, 2, 3\"/><CommandLinkInfo id=\"CID_OPEN\"/>"
        "<RectInfo ltwh=\"0, 0, 8, 8\"/><RectInfo ltwh=\"8, 0, 8, 8\" other=\"1\"/><RectInfo ltwh=\"16, 0, 8, 8\"/>"
        "<AniStateInfo length=\"1.5\" type=\"1\"/><DataLinkInfo id=\"DID_BUSY\" type=\"eINT\"/>"
        "<class name=\"UIButton\"/></class>");
    UIAniStateImage* pkImage = NiCastTo<UIAniStateImage>(spObject.Get());
    ASSERT_NE(pkImage, nullptr);
    ASSERT_EQ(pkImage->GetStateCount(), 3u);
    EXPECT_EQ(pkImage->GetStateRect(1)->m_sLeft, 8);
    EXPECT_EQ(pkImage->GetState(), 0u);
    EXPECT_FLOAT_EQ(pkImage->GetAniTime(), 1.5f);
    // The length covers the whole run, so one frame lasts 1.5 / 3 = 0.5.
    EXPECT_FLOAT_EQ(pkImage->GetUnitTime(), 0.5f);
    EXPECT_EQ(pkImage->GetLoopType(), 1);
    // The 2 is the fifth number of ltwh_lt, the first of the two offsets.
    EXPECT_EQ(pkImage->GetLastMove().x, 2);
    // The data item is made, but the class takes no link; command links are not read.
    EXPECT_NE(CAppDataRegistry::GetInstance()->Find("DID_BUSY"), nullptr);
    EXPECT_EQ(pkImage->GetDataLink(), nullptr);
    EXPECT_EQ(pkImage->GetCommandLink(0), nullptr);

    const std::string kWritten = RoundTrip(pkImage);
    EXPECT_NE(PosOf(kWritten, "<ImageInfo name=\"a.png\" ltwh_lt=\"0, 0, 8, 8, 2, 3\" />"), std::string::npos)
        << kWritten;
    // The length is written with six decimals, so "1.5" comes back as "1.500000" and the search
    // needs that exact text.
    EXPECT_NE(PosOf(kWritten, "<AniStateInfo length=\"1.500000\" type=\"1\" />"), std::string::npos) << kWritten;
    EXPECT_LT(PosOf(kWritten, "<RectInfo ltwh=\"16, 0, 8, 8\" />"), PosOf(kWritten, "<AniStateInfo")) << kWritten;
    EXPECT_EQ(PosOf(kWritten, "DataLinkInfo"), std::string::npos) << kWritten;

    // The image property text with rectangles replaces the frames; without them the frames stay.
    UIClassDescriptor* pkDescriptor = Registry()->FindDescriptor("UIAniStateImage");
    pkDescriptor->SetPropertyValue(pkImage, "ImageInfo", "ImageInfo", "image:a.png ltwh_lt:0, 0, 8, 8, 0, 0");
    EXPECT_EQ(pkImage->GetStateCount(), 3u);
    pkDescriptor->SetPropertyValue(pkImage, "ImageInfo", "ImageInfo",
                                   "image:a.png ltwh_lt:0, 0, 8, 8, 0, 0;0, 8, 8, 8;8, 8, 8, 8");
    // Only the two rectangles after the semicolons count. Frame 0 has top 8, so the image
    // rectangle with top 0 did not become a frame.
    ASSERT_EQ(pkImage->GetStateCount(), 2u);
    EXPECT_EQ(pkImage->GetStateRect(0)->m_sTop, 8);
    // Unparsed numbers are 0.
    pkDescriptor->SetPropertyValue(pkImage, "length", "AniStateInfo", "slow");
    pkDescriptor->SetPropertyValue(pkImage, "type", "AniStateInfo", "loop");
    EXPECT_FLOAT_EQ(pkImage->GetAniTime(), 0.0f);
    EXPECT_EQ(pkImage->GetLoopType(), 0);
}

TEST_F(UIImageDescriptorTest, DynamicImageTakesItsCameraAndIsNeverWritten)
{
    NiRefPtr<UIObjectBase> spObject =
        Build("<class name=\"UIForm\"><BaseInfo name=\"window\"/><class name=\"UIDynamicImage\"><BaseInfo "
              "name=\"model\"/><ImageInfo name=\"a.png\" ltwh=\"0, 0, 8, 8\"/><CameraInfo pitch=\"90\" yaw=\"-180\" "
              "zoom=\"2.5\" viewheight=\"1.25\" roll=\"7\"/><DataLinkInfo id=\"DID_MODEL\" type=\"eINT\"/>"
              "<CommandLinkInfo id=\"CID_OPEN\"/></class><class name=\"UIStaticImage\"><BaseInfo "
              "name=\"still\"/></class></class>");
    ASSERT_TRUE(spObject);
    UINode* pkForm = NiCastTo<UINode>(spObject.Get());
    ASSERT_NE(pkForm, nullptr);
    ASSERT_EQ(pkForm->GetChildCount(), 2u);
    // Both children are in the built form, the dynamic image first; it is left out only when the
    // form is written.
    UIDynamicImage* pkImage = NiCastTo<UIDynamicImage>(pkForm->GetChildAt(0));
    ASSERT_NE(pkImage, nullptr);
    // Angles are degrees in the XML and radians in the object: 90 becomes 1.5707963 and -180
    // becomes -3.1415926. Zoom and view height are kept as given, and the unknown roll attribute
    // does no harm.
    EXPECT_NEAR(pkImage->GetPitch(), 1.5707963f, 1e-6f);
    EXPECT_NEAR(pkImage->GetYaw(), -3.1415926f, 1e-6f);
    EXPECT_FLOAT_EQ(pkImage->GetZoom(), 2.5f);
    EXPECT_FLOAT_EQ(pkImage->GetViewHeight(), 1.25f);
    EXPECT_EQ(pkImage->GetDataLink(), nullptr);
    EXPECT_EQ(pkImage->GetCommandLink(0), nullptr);
    // The ImageInfo element does not give the object a screen image, even though a.png exists.
    EXPECT_EQ(pkImage->GetScreenImage(), nullptr);
    // The window is written without it.
    const std::string kWritten = Write(spObject);
    EXPECT_EQ(PosOf(kWritten, "UIDynamicImage"), std::string::npos) << kWritten;
    EXPECT_EQ(PosOf(kWritten, "name=\"model\""), std::string::npos) << kWritten;
    // The sibling must still be there, which shows that only the dynamic image is dropped and not
    // the form's children as a whole.
    EXPECT_NE(PosOf(kWritten, "name=\"still\""), std::string::npos) << kWritten;
}
