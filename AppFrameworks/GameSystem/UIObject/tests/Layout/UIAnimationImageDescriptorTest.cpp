/*
 * Feeds animation markup to the layout reader, inspects the textures, pieces, tracks and keys it
 * produced, then searches the text written back for expected fragments. The fixture puts the image
 * file in place and wraps the inner elements of a test in one animation element, so a test spells
 * out just the part it is about. The order of attributes inside that markup matters, because the
 * reader acts on them as they come. The last test leaves the markup aside and works on the built
 * object through the descriptor's property table.
 */
#include "UIAnimationImageDescriptor.h"
#include "UIAnimationImage.h"
#include "UIAnimationKey.h"
#include "UIAnimationTrack.h"
#include "UIIDRegistry.h"
#include "UILayoutTestSupport.h"
#include "UIValueText.h"

class UIAnimationImageDescriptorTest : public UIGameLayoutTest
{
protected:
    // The base fixture is set up first; the texture is then in place before a test builds a layout
    // that names it.
    void SetUp() override
    {
        UIGameLayoutTest::SetUp();
        WriteLayoutPng("anim.png", 32, 32);
    }
    // The inner markup is inserted as it stands, after BaseInfo. The joined string is a temporary
    // that lives until the end of the full expression, so its c_str() stays valid throughout
    // Build.
    static NiRefPtr<UIObjectBase> Animation(const std::string& kInner)
    {
        return Build(
            ("<class name=\"UIAnimationImage\"><BaseInfo id=\"UID_ANIM\" ltwh=\"0, 0, 32, 32\"/>" + kInner + "</class>")
                .c_str());
    }
};

TEST_F(UIAnimationImageDescriptorTest, TexturesFramesAndTracksRoundTrip)
{
    // Registered before the build, so that the number the reader finds for this name can be
    // compared with a known one.
    const std::int32_t iButton = UIIDRegistry::GetInstance()->RegisterID("UID_ANIMBUTTON");
    NiRefPtr<UIObjectBase> spObject = Animation(
        "<ImageInfo name=\"anim.png\" id=\"260\"/><ImageInfo name=\"missing.png\" id=\"7\"/>"
        "<RectInfo ltwh_lt=\"0, 0, 16, 16, 4, 8\" id=\"4\" color=\"#RGBA(1, 1, 1, 1)\"/>"
        "<RectInfo id=\"3\" object=\"UID_ANIMBUTTON\"/><RectInfo object=\"UID_ANIMBUTTON\" id=\"3\"/><RectInfo/>"
        "<KeyFrameInfo cycleType=\"eCycleLoop\" frequency=\"0.5\" bias=\"0.25\" type=\"object\" index=\"1\">"
        "<FrameInfo aniType=\"ePOSITION\" frame=\"0\" data=\"4,5\"/><FrameInfo aniType=\"eSIZE\" frame=\"10\" "
        "data=\"width:32 height:16\"/><FrameInfo aniType=\"ePOSITION\" frame=\"5\" data=\"-2, 9\"/></KeyFrameInfo>"
        "<KeyFrameInfo index=\"2\" type=\"object\" cycleType=\"eNoSuch\"><FrameInfo aniType=\"eCOLOR\" frame=\"8\" "
        "data=\"#RGBA(1, 0, 0, 0.5)\"/><FrameInfo aniType=\"eALPHA\" frame=\"2\" data=\"0.75\"/>"
        "<FrameInfo aniType=\"eNoSuch\" data=\"3\"/></KeyFrameInfo>"
        "<class name=\"UIButton\"/><CommandLinkInfo id=\"CID_OPEN\"/>");
    UIAnimationImage* pkImage = NiCastTo<UIAnimationImage>(spObject.Get());
    ASSERT_NE(pkImage, nullptr);
    // "id" 260 keeps its low 8 bits.
    ASSERT_EQ(pkImage->GetTextures().size(), 2u);
    // 260 is 256 + 4, which leaves 4. The second entry has id 7 and counts although this fixture
    // writes no file for it.
    EXPECT_EQ(pkImage->GetTextures().begin()->first, 4);

    // Four RectInfo elements give four pieces; the empty one is not skipped.
    ASSERT_EQ(pkImage->GetPieceCount(), 4u);
    // The six numbers of "ltwh_lt" are a rectangle followed by the texture position, so 4 and 8
    // come from the last two.
    EXPECT_EQ(pkImage->GetPiece(0)->m_sTexLeft, 4);
    EXPECT_EQ(pkImage->GetPiece(0)->m_sTexTop, 8);
    EXPECT_EQ(pkImage->GetPiece(0)->m_iID, 4);
    // The later of "id" and "object" gives the id; "object" marks a control either way.
    EXPECT_EQ(pkImage->GetPiece(1)->m_iID, iButton);
    EXPECT_EQ(pkImage->GetPiece(1)->m_iKind, UIAnimationPiece::KIND_CONTROL);
    EXPECT_EQ(pkImage->GetPiece(2)->m_iID, 3);
    EXPECT_EQ(pkImage->GetPiece(2)->m_iKind, UIAnimationPiece::KIND_CONTROL);
    // A frame without attributes: id 0, transparent black.
    EXPECT_EQ(pkImage->GetPiece(3)->m_iID, 0);
    EXPECT_EQ(pkImage->GetPiece(3)->m_kColor, NiColorA(0.0f, 0.0f, 0.0f, 0.0f));

    ASSERT_EQ(pkImage->GetTrackCount(), 2u);
    const UIAnimationTrack* pkTrack = pkImage->GetTrack(0);
    EXPECT_EQ(pkTrack->GetCycleType(), UIAnimationTrack::eCycleLoop);
    EXPECT_FLOAT_EQ(pkTrack->GetFrequency(), 0.5f);
    EXPECT_EQ(pkTrack->GetObjectFlag(), 1);
    // Here "type" stands before "index", so the track is already marked as an object track when
    // the index is read.
    EXPECT_EQ(pkTrack->GetTarget(), 1);
    // Keys at frames 0, 10, 5: the key of frame 10 gives way to the one of frame 5.
    ASSERT_TRUE(pkTrack->GetStartKey() && pkTrack->GetEndKey());
    EXPECT_EQ(pkTrack->GetStartKey()->GetFrame(), 0);
    EXPECT_EQ(pkTrack->GetEndKey()->GetFrame(), 5);
    // "index" before "type": the target stays a frame; an unknown cycle name is 0; keys 8 then 2 swap.
    const UIAnimationTrack* pkSecond = pkImage->GetTrack(1);
    EXPECT_EQ(pkSecond->GetObjectFlag(), 0);
    EXPECT_EQ(pkSecond->GetTarget(), 2);
    EXPECT_EQ(pkSecond->GetCycleType(), UIAnimationTrack::eCycleOnce);
    ASSERT_TRUE(pkSecond->GetStartKey() && pkSecond->GetEndKey());
    // The third FrameInfo has an unknown type and no frame number. It still becomes a key, at
    // frame 0, and so takes the start from the key at frame 2.
    EXPECT_EQ(pkSecond->GetStartKey()->GetFrame(), 0);

    const std::string kWritten = RoundTrip(pkImage);
    // The stored id is written, not the 260 that was read.
    EXPECT_NE(PosOf(kWritten, "<ImageInfo name=\"anim.png\" id=\"4\" />"), std::string::npos) << kWritten;
    EXPECT_NE(PosOf(kWritten, "<FrameInfo aniType=\"ePOSITION\" frame=\"0\" data=\"4, 5\" />"), std::string::npos)
        << kWritten;
    EXPECT_NE(PosOf(kWritten, "<FrameInfo aniType=\"ePOSITION\" frame=\"5\" data=\"-2, 9\" />"), std::string::npos)
        << kWritten;
    EXPECT_NE(PosOf(kWritten, "object=\"UID_ANIMBUTTON\""), std::string::npos) << kWritten;
    // Floats come back with six decimals: 0.5 is written as 0.500000.
    EXPECT_NE(PosOf(kWritten, "cycleType=\"eCycleLoop\" frequency=\"0.500000\" bias=\"0.250000\" type=\"object\" "
                              "index=\"1\""),
              std::string::npos)
        << kWritten;
    // The second track kept object flag 0, so it is written as a texture track although its markup
    // said "object".
    EXPECT_NE(PosOf(kWritten, "type=\"texture\" index=\"2\""), std::string::npos) << kWritten;
    // A nested class and a command link do not make the build fail, but they leave no trace in the
    // written text.
    EXPECT_EQ(PosOf(kWritten, "UIButton"), std::string::npos) << kWritten;
    EXPECT_EQ(PosOf(kWritten, "CommandLinkInfo"), std::string::npos) << kWritten;
}

TEST_F(UIAnimationImageDescriptorTest, KeyValuesKeepTheirLayoutForms)
{
    struct Case
    {
        const char* pcType;
        const char* pcData;
        // A std::string copies the text, so the entry does not depend on how long the converter's
        // result lives.
        std::string kWritten;
    };
    // The expected number and colour texts come from the converters themselves, which leaves their
    // digits out of this test. "many" is no number and reads as 0.
    const Case akCases[] = {
        {"eSIZE", "width:32 height:16", "width:32 height:16"},
        {"ePOSITION", "4,5", "4, 5"},
        {"eFRAME", "3", "3"},
        {"eFRAME", "many", "0"},
        {"eALPHA", "0.75", FloatToText(0.75f).GetText()},
        {"eCOLOR", "#RGBA(1, 0, 0, 0.5)", ColorToText(NiColorA(1.0f, 0.0f, 0.0f, 0.5f)).GetText()},
    };
    for (const Case& kCase : akCases)
    {
        // A single key is enough to have its track and its data written.
        NiRefPtr<UIObjectBase> spObject = Animation(std::string("<KeyFrameInfo><FrameInfo aniType=\"") + kCase.pcType +
                                                    "\" frame=\"1\" data=\"" + kCase.pcData + "\"/></KeyFrameInfo>");
        ASSERT_TRUE(spObject);
        const std::string kWritten = RoundTrip(spObject);
        EXPECT_NE(PosOf(kWritten, ("data=\"" + kCase.kWritten + "\"").c_str()), std::string::npos) << kWritten;
    }
}

TEST_F(UIAnimationImageDescriptorTest, FrameListPropertyClearsFrames)
{
    NiRefPtr<UIObjectBase> spObject = Animation("<RectInfo ltwh_lt=\"0, 0, 4, 4, 0, 0\"/>");
    UIAnimationImage* pkImage = NiCastTo<UIAnimationImage>(spObject.Get());
    ASSERT_NE(pkImage, nullptr);
    UIClassDescriptor* pkDescriptor = Registry()->FindDescriptor("UIAnimationImage");
    NiRefString kText;
    // The layout has one RectInfo and no ImageInfo, and the property reads "0".
    pkDescriptor->GetPropertyValue(kText, pkImage, "ImageInfo", "ImageInfo");
    EXPECT_STREQ(kText.GetText(), "0");
    // The assigned text is not parsed as a list of frames: an arbitrary word empties the pieces.
    pkDescriptor->SetPropertyValue(pkImage, "ImageInfo", "ImageInfo", "anything");
    EXPECT_EQ(pkImage->GetPieceCount(), 0u);
    // The enumeration tables are no properties of the class.
    EXPECT_EQ(pkDescriptor->FindProperty("", ""), nullptr);
    EXPECT_NE(pkDescriptor->FindProperty("KeyFrameInfo", "KeyFrameInfo"), nullptr);
}
