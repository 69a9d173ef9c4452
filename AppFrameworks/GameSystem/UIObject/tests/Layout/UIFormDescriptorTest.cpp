/*
 * Checks how forms and sub-forms are read from layout text, changed through descriptor properties
 * and written back. Most cases create a form with Build, look at it through its getters and then
 * search the text from RoundTrip, so one object serves both directions. Single properties are
 * reached through the class descriptor that the registry finds by name. In the nested panel case
 * the order of steps matters, because showing the panel between two writes changes what the form
 * writes.
 */
#include "UIFormDescriptor.h"
#include "UILayoutTestSupport.h"
#include "UISubForm.h"
#include "UIValueText.h"

using UIFormDescriptorTest = UIGameLayoutTest;

TEST_F(UIFormDescriptorTest, FormInfoTakesItsFirstAttributeWhateverItsName)
{
    const struct
    {
        const char* m_pcFormInfo;
        bool m_bOnTop;
    } akCases[] = {
        {"<FormInfo alwaysOnTop=\"TRUE\"/>", true},
        {"<FormInfo keepAbove=\"true\"/>", true},
        {"<FormInfo alwaysOnTop=\"FALSE\"/>", false},
        {"<FormInfo other=\"FALSE\" alwaysOnTop=\"TRUE\"/>", false},
        {"<FormInfo/>", false},
    };
    // Only the first attribute is looked at, and its value may be in either case. In the fourth
    // row "other" is FALSE and decides the result, so the TRUE that follows it has no effect.
    for (const auto& kCase : akCases)
    {
        const std::string kXml = std::string("<class name=\"UIForm\">") + kCase.m_pcFormInfo + "</class>";
        NiRefPtr<UIObjectBase> spForm = Build(kXml.c_str());
        ASSERT_TRUE(spForm) << kCase.m_pcFormInfo;
        EXPECT_EQ(static_cast<UIForm*>(spForm.Get())->IsAlwaysOnTop(), kCase.m_bOnTop) << kCase.m_pcFormInfo;
        const std::string kWritten = RoundTrip(spForm);
        // Both sides are booleans, so one check covers presence and absence. The flag is written
        // as alwaysOnTop even when it was read under another name such as keepAbove.
        EXPECT_EQ(PosOf(kWritten, "alwaysOnTop=\"TRUE\"") != std::string::npos, kCase.m_bOnTop) << kWritten;
    }
}

TEST_F(UIFormDescriptorTest, MoveRectOnlyWhenLtwhComesFirst)
{
    NiRefPtr<UIObjectBase> spForm = Build("<class name=\"UIForm\"><BaseInfo ltwh=\"0, 0, 200, 100\"/>"
                                          "<MoveRect ltwh=\"0, 0, 200, 20\"/></class>");
    ASSERT_TRUE(spForm);
    const UIRect* pkMove = static_cast<UIForm*>(spForm.Get())->GetMoveRect();
    // A null pointer means the form has no move rectangle, so this must hold before the pointer is
    // dereferenced below.
    ASSERT_NE(pkMove, nullptr);
    EXPECT_EQ(RectToText(*pkMove), "0, 0, 200, 20");
    EXPECT_NE(PosOf(RoundTrip(spForm), "<MoveRect ltwh=\"0, 0, 200, 20\""), std::string::npos);

    // Here "note" stands first, so the valid rectangle behind it is not taken and the pointer
    // stays null.
    NiRefPtr<UIObjectBase> spOther =
        Build("<class name=\"UIForm\"><MoveRect note=\"x\" ltwh=\"0, 0, 200, 20\"/></class>");
    ASSERT_TRUE(spOther);
    EXPECT_EQ(static_cast<UIForm*>(spOther.Get())->GetMoveRect(), nullptr);
    // The property still answers the empty rectangle, but nothing is written.
    NiRefString kText;
    Registry()->FindDescriptor("UIForm")->GetPropertyValue(kText, spOther, "MoveRect", "MoveRect");
    EXPECT_EQ(kText, "0, 0, 0, 0");
    EXPECT_EQ(PosOf(Write(spOther), "MoveRect"), std::string::npos);
}

TEST_F(UIFormDescriptorTest, AlignmentReplacesOneOfThePair)
{
    NiRefPtr<UIObjectBase> spForm = Build("<class name=\"UIForm\"><AlignInfo ver=\"BOTTOM\" hor=\"LEFT\"/></class>");
    ASSERT_TRUE(spForm);
    std::int32_t iVertical = 0;
    std::int32_t iHorizontal = 0;
    spForm->GetAlign(iVertical, iHorizontal);
    // The vertical value is returned first. BOTTOM reads as 4 and LEFT as 1.
    EXPECT_EQ(iVertical, 4);
    EXPECT_EQ(iHorizontal, 1);
    // Names are exact.
    UIClassDescriptor* pkForms = Registry()->FindDescriptor("UIForm");
    // Lower-case "right" matches no alignment name, so the call leaves the horizontal value at 1,
    // the LEFT read from the layout.
    pkForms->SetPropertyValue(spForm, "hor", "AlignInfo", "right");
    spForm->GetAlign(iVertical, iHorizontal);
    EXPECT_EQ(iHorizontal, 1);

    const struct
    {
        const char* m_pcAlign;
        const char* m_pcWritten; // null: no "AlignInfo"
    } akCases[] = {
        {"ver=\"TOP\" hor=\"NOALIGN\"", "<AlignInfo ver=\"TOP\" />"},
        {"hor=\"CENTER\" padding=\"3, -2\"", "<AlignInfo hor=\"CENTER\" padding=\"3, -2\" />"},
        {"padding=\"0, 0\"", nullptr},
        {"ver=\"NOALIGN\"", nullptr},
    };
    // NOALIGN and a padding of 0, 0 count as defaults and are left out one by one. With ver TOP
    // and hor NOALIGN only ver is written, and when no attribute remains the whole element is
    // dropped.
    for (const auto& kCase : akCases)
    {
        const std::string kXml = std::string("<class name=\"UIForm\"><AlignInfo ") + kCase.m_pcAlign + "/></class>";
        NiRefPtr<UIObjectBase> spEach = Build(kXml.c_str());
        ASSERT_TRUE(spEach);
        const std::string kWritten = RoundTrip(spEach);
        if (kCase.m_pcWritten)
            EXPECT_NE(PosOf(kWritten, kCase.m_pcWritten), std::string::npos) << kWritten;
        else
            EXPECT_EQ(PosOf(kWritten, "AlignInfo"), std::string::npos) << kWritten;
    }
}

TEST_F(UIFormDescriptorTest, PaddingSetsTheOffsetsAndRecomputes)
{
    NiRefPtr<UIObjectBase> spForm =
        Build("<class name=\"UIForm\"><BaseInfo ltwh=\"10, 10, 100, 50\"/><AlignInfo padding=\"3, -2\"/></class>");
    ASSERT_TRUE(spForm);
    EXPECT_EQ(spForm->GetAlignOffsetX(), 3);
    EXPECT_EQ(spForm->GetAlignOffsetY(), -2);
    NiRefString kText;
    Registry()->FindDescriptor("UIForm")->GetPropertyValue(kText, spForm, "padding", "AlignInfo");
    EXPECT_EQ(kText, "3, -2");
    // The padding is added to the position in BaseInfo: 10 + 3 = 13 on the left and 10 - 2 = 8 at
    // the top. The screen rectangle is therefore already recomputed when Build returns.
    EXPECT_EQ(spForm->GetScreenRect().m_sLeft, 13);
    EXPECT_EQ(spForm->GetScreenRect().m_sTop, 8);
}

TEST_F(UIFormDescriptorTest, NestedSubFormBecomesTheExtensionPanel)
{
    // The form holds two nested classes, but the UISubForm goes to the panel slot and only the
    // UID_OK button is counted as a child. The button inside the panel belongs to the panel's own
    // child list.
    NiRefPtr<UIObjectBase> spForm = Build("<class name=\"UIForm\"><BaseInfo id=\"UID_OWNER\"/>"
                                          "<TooltipInfo data=\"ignored\"/>"
                                          "<class name=\"UISubForm\"><BaseInfo id=\"UID_PANEL\"/>"
                                          "<class name=\"UIButton\"/></class>"
                                          "<class name=\"UIButton\"><BaseInfo id=\"UID_OK\"/></class></class>");
    ASSERT_TRUE(spForm);
    UIForm* pkForm = static_cast<UIForm*>(spForm.Get());
    ASSERT_NE(pkForm->GetSubForm(), nullptr);
    EXPECT_EQ(pkForm->GetSubForm()->GetChildCount(), 1u);
    ASSERT_EQ(pkForm->GetChildCount(), 1u);
    EXPECT_EQ(pkForm->GetChildAt(0)->GetID(), ID("UID_OK"));
    // A form takes no tooltip text from TooltipInfo, and the element does not make the build fail
    // either.
    EXPECT_TRUE(pkForm->GetTooltipData().IsEmpty());

    // Hidden, the panel is no child and is not written; shown, it is.
    const std::string kHidden = RoundTrip(spForm);
    EXPECT_EQ(PosOf(kHidden, "UISubForm"), std::string::npos);
    EXPECT_NE(PosOf(kHidden, "UID_OK"), std::string::npos);
    // Showing the panel puts it among the children, so this has to come before the next write for
    // UID_PANEL to appear in the text.
    pkForm->ShowSubForm(true);
    const std::string kShown = Write(spForm);
    EXPECT_NE(PosOf(kShown, "UID_PANEL"), std::string::npos);
    NiRefPtr<UIObjectBase> spAgain = Build(kShown.c_str());
    ASSERT_TRUE(spAgain);
    // The text written with the panel shown is a complete layout: building it again puts the
    // nested UISubForm back into the panel slot.
    EXPECT_NE(static_cast<UIForm*>(spAgain.Get())->GetSubForm(), nullptr);
}

TEST_F(UIFormDescriptorTest, AChildThatCannotBeBuiltFailsTheForm)
{
    EXPECT_FALSE(Build("<class name=\"UIForm\"><class name=\"UINoSuchClass\"/></class>"));
    // The failure lies two levels down, with a form inside a button inside the sub-form. It still
    // has to reach the outermost object, so no partly built tree is returned.
    EXPECT_FALSE(Build("<class name=\"UISubForm\"><class name=\"UIButton\"><class name=\"UIForm\"/></class></class>"));
    NiRefPtr<UIObjectBase> spNamed;
    // Creation by class name goes through the registry without any layout text, and the id is
    // passed before the name.
    Registry()->CreateNamedObject(spNamed, "UISubForm", ID("UID_PANEL"), "panel");
    ASSERT_TRUE(spNamed);
    EXPECT_TRUE(NiIsKindOf(UISubForm::ms_kTypeRecord, spNamed.Get()));
    EXPECT_EQ(spNamed->GetName(), "panel");
}

// Unlike the form above, a UISubForm has no special slot for a nested UISubForm, so both nested
// classes count as children here.
TEST_F(UIFormDescriptorTest, SubFormReadsAndWritesLikeAForm)
{
    NiRefPtr<UIObjectBase> spPanel =
        Build("<class name=\"UISubForm\"><BaseInfo id=\"UID_PANEL\" ltwh=\"200, 0, 100, 150\"/>"
              "<FormInfo alwaysOnTop=\"TRUE\"/><AlignInfo hor=\"RIGHT\"/><MoveRect ltwh=\"0, 0, 100, 16\"/>"
              "<CommandLinkInfo id=\"CID_OPEN\"/><class name=\"UISubForm\"/><class name=\"UIButton\"/></class>");
    ASSERT_TRUE(spPanel);
    UISubForm* pkPanel = NiCastTo<UISubForm>(spPanel.Get());
    ASSERT_NE(pkPanel, nullptr);
    EXPECT_TRUE(pkPanel->IsAlwaysOnTop());
    ASSERT_NE(pkPanel->GetMoveRect(), nullptr);
    // A sub-form keeps a nested sub-form as a plain child and takes no command links.
    EXPECT_EQ(pkPanel->GetChildCount(), 2u);
    EXPECT_EQ(pkPanel->GetCommandLinkList(), nullptr);
    const std::string kWritten = RoundTrip(pkPanel);
    // These two comparisons share AlignInfo as the middle term, which fixes the written order as
    // FormInfo, AlignInfo, MoveRect.
    EXPECT_LT(PosOf(kWritten, "<FormInfo alwaysOnTop=\"TRUE\" />"), PosOf(kWritten, "<AlignInfo hor=\"RIGHT\" />"));
    EXPECT_LT(PosOf(kWritten, "<AlignInfo"), PosOf(kWritten, "<MoveRect ltwh=\"0, 0, 100, 16\" />"));
}
