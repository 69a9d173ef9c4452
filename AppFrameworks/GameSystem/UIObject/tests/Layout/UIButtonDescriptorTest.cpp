/*
 * Builds push buttons, check buttons and radio groups from markup and checks their parts, their
 * links and the text written back. Shared snippets for a face and a caption are put together by a
 * small helper, and a null result from the build means that the layout was refused. Tests about
 * data links create the registry item and set its value before the build, because the question is
 * what the control does with a value that is already there. Several tests compare positions in the
 * written text, since the writer has an order of its own.
 */
#include "UIButtonDescriptor.h"
#include "CAppScalarData.h"
#include "UICheckButton.h"
#include "UILayoutTestSupport.h"
#include "UIRadioButton.h"
#include "UIStateImage.h"
#include "UIStaticText.h"
#include "UIValueText.h"

namespace
{
// A state image of four 20 x 10 states and a caption, as nested elements.
const char* const FACE = "<class name=\"UIStateImage\"><ImageInfo name=\"btn.png\" ltwh=\"0, 0, 20, 10\"/>"
                         "<RectInfo ltwh=\"0, 0, 20, 10\"/><RectInfo ltwh=\"20, 0, 20, 10\"/>"
                         "<RectInfo ltwh=\"40, 0, 20, 10\"/><RectInfo ltwh=\"60, 0, 20, 10\"/></class>";
const char* const CAPTION = "<class name=\"UIStaticText\"><TextInfo data=\"OK\"/></class>";

// The inner markup is inserted unescaped, so it must be well formed by itself; an empty string
// gives an element without content.
std::string Button(const char* pcClass, const char* pcInner)
{
    return std::string("<class name=\"") + pcClass + "\">" + pcInner + "</class>";
}
} // namespace

class UIButtonDescriptorTest : public UIGameLayoutTest
{
protected:
    void SetUp() override
    {
        UIGameLayoutTest::SetUp();
        // 80 x 10 holds the four 20-wide states of FACE side by side, at lefts 0, 20, 40 and 60.
        WriteLayoutPng("btn.png", 80, 10);
    }
};

TEST_F(UIButtonDescriptorTest, ButtonReadsItsFaceCaptionAndOffset)
{
    // The caption is placed before the face on purpose: the order checked in the written text
    // below is then the writer's and not the reader's.
    NiRefPtr<UIObjectBase> spObject =
        Build(Button("UIButton",
                     (std::string("<BaseInfo id=\"UID_OK\" ltwh=\"10, 10, 20, 10\"/><ButtonInfo downText=\"2\"/>"
                                  "<CommandLinkInfo id=\"CID_OPEN\" data=\"7\"/><DataLinkInfo id=\"DID_NONE\"/>") +
                      CAPTION + FACE)
                         .c_str())
                  .c_str());
    ASSERT_TRUE(spObject);
    // The cast is unchecked. It relies on the assertion above and on the markup naming UIButton.
    UIButton* pkButton = static_cast<UIButton*>(spObject.Get());
    EXPECT_EQ(pkButton->GetPushOffset(), 2);
    ASSERT_NE(pkButton->GetStateImage(), nullptr);
    ASSERT_NE(pkButton->GetCaption(), nullptr);
    EXPECT_STREQ(pkButton->GetCaption()->GetText(), "OK");
    EXPECT_EQ(pkButton->GetDataLink(), nullptr);
    // A button takes no data link from a layout: the named item is not even made.
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find("DID_NONE"), nullptr);

    const std::string kWritten = RoundTrip(pkButton);
    EXPECT_NE(PosOf(kWritten, "<ButtonInfo downText=\"2\" />"), std::string::npos) << kWritten;
    // No pushed colour was given, so the attribute is left out instead of being written with a
    // default.
    EXPECT_EQ(PosOf(kWritten, "pushedColor"), std::string::npos);
    // The state image is written ahead of the caption, the reverse of the order in which they were
    // read.
    EXPECT_LT(PosOf(kWritten, "UIStateImage"), PosOf(kWritten, "UIStaticText"));
    EXPECT_NE(PosOf(kWritten, "<CommandLinkInfo id=\"CID_OPEN\" data=\"7\" />"), std::string::npos);
}

TEST_F(UIButtonDescriptorTest, ButtonInfoIsAlwaysWritten)
{
    // Even a button without inner elements writes its ButtonInfo, with offset 0.
    NiRefPtr<UIObjectBase> spPlain = Build(Button("UIButton", "").c_str());
    ASSERT_TRUE(spPlain);
    EXPECT_NE(PosOf(RoundTrip(spPlain), "<ButtonInfo downText=\"0\" />"), std::string::npos);

    // The unknown attribute is skipped and does not fail the build.
    NiRefPtr<UIObjectBase> spColoured =
        Build(Button("UIButton", "<ButtonInfo pushedColor=\"#RGBA(1, 0.5, 0, 1)\" unknown=\"3\"/>").c_str());
    ASSERT_TRUE(spColoured);
    EXPECT_TRUE(static_cast<UIButton*>(spColoured.Get())->HasPushedColor());
    // Matches just the start of the value, so the number format of the components plays no part
    // here.
    EXPECT_NE(PosOf(RoundTrip(spColoured), "pushedColor=\"#RGBA("), std::string::npos);
}

TEST_F(UIButtonDescriptorTest, OnlyImagesAndCaptionsNest)
{
    // In order: a class that is no part of a button, a button inside a button, a name without a
    // descriptor, and an element without a name.
    const char* const apcParts[] = {
        "<class name=\"UIStaticImage\"/>",
        "<class name=\"UIButton\"/>",
        "<class name=\"UINoSuchClass\"/>",
        "<class/>",
    };
    for (const char* pcPart : apcParts)
    {
        // One bad part makes the whole button null; the rest of it is not kept.
        EXPECT_FALSE(Build(Button("UIButton", pcPart).c_str())) << pcPart;
        EXPECT_FALSE(Build(Button("UICheckButton", pcPart).c_str())) << pcPart;
        // The failure reaches the containers.
        EXPECT_FALSE(Build((std::string("<class name=\"UIForm\">") + Button("UIButton", pcPart) + "</class>").c_str()));
    }
    // A later face replaces an earlier one.
    NiRefPtr<UIObjectBase> spTwice = Build(Button("UIButton", (std::string(FACE) + FACE).c_str()).c_str());
    ASSERT_TRUE(spTwice);
    EXPECT_NE(static_cast<UIButton*>(spTwice.Get())->GetStateImage(), nullptr);
}

TEST_F(UIButtonDescriptorTest, CheckButtonShowsItsBoolItemAtOnce)
{
    // The item gets its value before the build and does not change afterwards, so the checked
    // state below can come from nothing but the value found while the layout is read.
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate("DID_SOUNDON", eBOOL);
    ASSERT_NE(pkItem, nullptr);
    pkItem->SetBoolValue(true);
    NiRefPtr<UIObjectBase> spObject =
        Build(Button("UICheckButton", (std::string("<ButtonInfo downText=\"1\" pushedColor=\"#RGBA(1, 1, 1, 1)\"/>"
                                                   "<DataLinkInfo id=\"DID_SOUNDON\" type=\"eBOOL\"/>"
                                                   "<CommandLinkInfo id=\"CID_CLOSE\"/>") +
                                       FACE + CAPTION)
                                          .c_str())
                  .c_str());
    ASSERT_TRUE(spObject);
    UICheckButton* pkCheck = static_cast<UICheckButton*>(spObject.Get());
    EXPECT_TRUE(pkCheck->GetCheck());
    const std::string kWritten = RoundTrip(pkCheck);
    EXPECT_NE(PosOf(kWritten, "<DataLinkInfo id=\"DID_SOUNDON\" type=\"eBOOL\" />"), std::string::npos) << kWritten;
    // Written order: data link, then command link, then the nested face.
    EXPECT_LT(PosOf(kWritten, "DataLinkInfo"), PosOf(kWritten, "CommandLinkInfo"));
    EXPECT_LT(PosOf(kWritten, "CommandLinkInfo"), PosOf(kWritten, "UIStateImage"));
    EXPECT_NE(PosOf(kWritten, "pushedColor"), std::string::npos);
}

TEST_F(UIButtonDescriptorTest, RadioGroupClonesItsPrototype)
{
    // The prototype carries an id, a name, a rectangle and a face, so the test can tell which of
    // them a copy takes over.
    const std::string kOption = Button("UICheckButton", (std::string("<BaseInfo id=\"UID_OPT0\" name=\"first\" "
                                                                     "ltwh=\"0, 0, 20, 10\"/>") +
                                                         FACE)
                                                            .c_str());
    // The check button is the first option and each ChildInfo adds a copy of it: 1 + 2 = 3
    // children.
    NiRefPtr<UIObjectBase> spObject = Build(("<class name=\"UIRadioButton\"><BaseInfo id=\"UID_GROUP\"/>" + kOption +
                                             "<ChildInfo id=\"UID_OPT1\" name=\"second\" ltwh=\"0, 20, 20, 10\"/>"
                                             "<ChildInfo ltwh=\"0, 40, 20, 10\"/></class>")
                                                .c_str());
    ASSERT_TRUE(spObject);
    UIRadioButton* pkGroup = static_cast<UIRadioButton*>(spObject.Get());
    ASSERT_EQ(pkGroup->GetChildCount(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        UICheckButton* pkOption = NiCastTo<UICheckButton>(pkGroup->GetChildAt(i));
        // NiCastTo gives null for another class, and the assertion ends the test before the
        // pointer is used.
        ASSERT_NE(pkOption, nullptr);
        EXPECT_TRUE(pkOption->IsRadioOption());
        EXPECT_EQ(pkOption->GetOptionIndex(), static_cast<std::int32_t>(i));
        // Nothing in the markup selects an option, yet the first one starts pushed and the other
        // two normal, so the group begins with one choice made.
        EXPECT_EQ(pkOption->GetState(), i == 0 ? UIButton::STATE_PUSHED : UIButton::STATE_NORMAL) << i;
    }
    EXPECT_EQ(pkGroup->GetChildAt(1)->GetID(), ID("UID_OPT1"));
    EXPECT_EQ(pkGroup->GetChildAt(1)->GetName(), "second");
    // Only a rectangle: the copy keeps the prototype's id and name, and the face moves with it.
    UICheckButton* pkThird = static_cast<UICheckButton*>(pkGroup->GetChildAt(2));
    EXPECT_EQ(pkThird->GetID(), ID("UID_OPT0"));
    EXPECT_EQ(pkThird->GetName(), "first");
    EXPECT_EQ(RectToText(pkThird->GetRect()), "0, 40, 20, 10");
    EXPECT_EQ(RectToText(pkThird->GetImageRect()), "0, 40, 20, 10");

    const std::string kWritten = RoundTrip(pkGroup);
    // The writer puts ltwh first, whereas the markup had id and name before it.
    EXPECT_NE(PosOf(kWritten, "<ChildInfo ltwh=\"0, 20, 20, 10\" id=\"UID_OPT1\" name=\"second\" />"),
              std::string::npos)
        << kWritten;
    // This copy was read without id or name; the ones it took from the prototype are now written
    // out.
    EXPECT_NE(PosOf(kWritten, "<ChildInfo ltwh=\"0, 40, 20, 10\" id=\"UID_OPT0\" name=\"first\" />"),
              std::string::npos);
    EXPECT_EQ(PosOf(kWritten, "UID_OPT1\" name=\"second\" ltwh"), std::string::npos);
}

TEST_F(UIButtonDescriptorTest, RadioGroupRefusesWhatItCannotUseAsOptions)
{
    // Position counts in the first body: a check button that comes after the ChildInfo is too late
    // to serve as its prototype.
    const char* const apcBodies[] = {
        // A copy without anything to copy.
        "<ChildInfo ltwh=\"0, 0, 1, 1\"/><class name=\"UICheckButton\"/>",
        // Options are check buttons.
        "<class name=\"UIButton\"/>",
        "<class name=\"UIStaticText\"/><ChildInfo/>",
        "<class name=\"UINoSuchClass\"/>",
    };
    for (const char* pcBody : apcBodies)
        EXPECT_FALSE(Build((std::string("<class name=\"UIRadioButton\">") + pcBody + "</class>").c_str())) << pcBody;
}

TEST_F(UIButtonDescriptorTest, RadioGroupBindsItsIntegerItemWithoutPulling)
{
    // The value 1 would select the second option if the group read the item while it was being
    // built.
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate("DID_CHOICE", eINT);
    ASSERT_NE(pkItem, nullptr);
    pkItem->SetIntValue(1);
    // Two options: the check button and a ChildInfo without attributes, which is accepted as a
    // plain copy.
    NiRefPtr<UIObjectBase> spObject =
        Build((std::string("<class name=\"UIRadioButton\">") + Button("UICheckButton", FACE) +
               "<ChildInfo/><DataLinkInfo id=\"DID_CHOICE\" type=\"eINT\"/></class>")
                  .c_str());
    ASSERT_TRUE(spObject);
    UIRadioButton* pkGroup = static_cast<UIRadioButton*>(spObject.Get());
    ASSERT_NE(pkGroup->GetDataLink(), nullptr);
    // The first option is still pushed although the item holds 1. A check button behaves
    // differently and takes its item's value during the build.
    EXPECT_EQ(static_cast<UIButton*>(pkGroup->GetChildAt(0))->GetState(), UIButton::STATE_PUSHED);
    EXPECT_NE(PosOf(RoundTrip(pkGroup), "<DataLinkInfo id=\"DID_CHOICE\" type=\"eINT\" />"), std::string::npos);
}
