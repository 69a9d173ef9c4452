/*
 * Checks the shared store of ready-made interface parts: animations, emoticons, head displays,
 * balloons and small pictures that callers receive as copies. The fixture fills a folder with
 * pictures and installs a descriptor factory table, and tests needing layout files add them before
 * they first ask for the manager. A test then clones parts and compares sizes, texture positions
 * and state tables with fixed numbers, or expects null for parts that could not be built. The
 * manager is a singleton, so it is destroyed after each test to keep one test's files out of the
 * next.
 */
#include "UICommonUIManager.h"

#include "NiScreenTexture.h"
#include "UIEmoticonSource.h"
#include "UIExplainWindow.h"
#include "UIIconTestSupport.h"
#include "UILayer.h"
#include "UILayoutTestDescriptors.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UITestSupport.h"

class UICommonUIManagerTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // Layout files may hold combination forms: the test descriptor stands in where the build has none.
        BuildLayoutToolFactories(m_kFactories);
        // The table is handed over as a pointer into m_kFactories plus a count, so the vector must
        // not change after this. TearDown sets the table back to null before the vector is
        // destroyed.
        UIDescriptorManager::SetFactoryTable(m_kFactories.data(), static_cast<std::uint32_t>(m_kFactories.size()));
        // An instance left from earlier is dropped after the new table is set, so the next one is
        // made with this table in place.
        UIDescriptorManager::DestroyInstance();
        WriteCommonPictures(m_kFolder);
    }
    void TearDown() override
    {
        // The common manager goes first, while the descriptor manager and its table still exist;
        // the base fixture is taken down last.
        UICommonUIManager::DestroyInstance();
        UIDescriptorManager::DestroyInstance();
        UIDescriptorManager::SetFactoryTable(nullptr, 0);
        UITest::TearDown();
    }

    // As a member, the folder exists before SetUp and goes after TearDown, so it outlasts the
    // managers used in a test.
    IconFolderScope m_kFolder;
    std::vector<UIDescriptorFactory> m_kFactories;
};

TEST_F(UICommonUIManagerTest, AnimationsAreClonedWithTheirStateTables)
{
    UICommonUIManager* pkCommon = UICommonUIManager::GetInstance();
    const struct
    {
        std::int32_t m_iKind;
        std::uint16_t m_usStates;
        // The last state of the table, one below the count: 72 of 73 states. In a grid of 32-pixel
        // cells, 16 to a row, it is row 4, column 8, which gives the corner 256, 128.
        std::uint32_t m_uiProbe;
        UIRect m_kProbe;
        UIRect m_kRect;
        std::int32_t m_iLoop;
    } akCases[] = {
        {0, 73, 72, {256, 128, 288, 160}, {0, 0, 32, 32}, UIAniStateImage::LOOP_ONCE},
        {6, 16, 15, {510, 0, 544, 34}, {-1, -1, 33, 33}, UIAniStateImage::LOOP_ONCE},
        {3, 33, 32, {992, 190, 1024, 222}, {0, 0, 32, 32}, UIAniStateImage::LOOP_ONCE},
        {5, 8, 7, {224, 0, 256, 32}, {0, 0, 32, 32}, UIAniStateImage::LOOP_REPEAT},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iKind);
        NiRefPtr<UIAniStateImage> spFirst = pkCommon->CloneAnimation(kCase.m_iKind);
        NiRefPtr<UIAniStateImage> spSecond = pkCommon->CloneAnimation(kCase.m_iKind);
        ASSERT_TRUE(spFirst && spSecond);
        EXPECT_NE(spFirst.Get(), spSecond.Get());
        // The template itself must never be handed out, or one user's state change would show up
        // in later clones.
        EXPECT_NE(spFirst.Get(), pkCommon->GetAnimationTemplate(kCase.m_iKind));
        ASSERT_EQ(spFirst->GetStateCount(), kCase.m_usStates);
        EXPECT_EQ(*spFirst->GetStateRect(kCase.m_uiProbe), kCase.m_kProbe);
        EXPECT_EQ(spFirst->GetRect(), kCase.m_kRect);
        EXPECT_EQ(spFirst->GetLoopType(), kCase.m_iLoop);
        // The clones are independent of each other and of the template.
        EXPECT_TRUE(spFirst->SetState(5));
        // State 5 exists in every table here, as the smallest has eight states. Moving the first
        // clone there must leave the second clone and the template at state 0.
        EXPECT_EQ(spSecond->GetState(), 0u);
        EXPECT_EQ(pkCommon->GetAnimationTemplate(kCase.m_iKind)->GetState(), 0u);
    }
    // No kind 4; the use flash and loading animation exist only once the game layouts are bound.
    for (std::int32_t iKind : {4, 1, 2, -1, 7})
        EXPECT_FALSE(pkCommon->CloneAnimation(iKind)) << iKind;
}

TEST_F(UICommonUIManagerTest, TheLayoutAnimationsAreBoundAfterTheGameLayouts)
{
    UICommonUIManager* pkCommon = UICommonUIManager::GetInstance();
    NiRefPtr<UIForm> spForm = Form(0, 0, 200, 200);
    for (const char* pcName : {"UID_USECOOLTIME", "UID_LOADANI"})
    {
        NiRefPtr<UIAniStateImage> spAnimation = new UIAniStateImage;
        spAnimation->SetID(ID(pcName));
        UIRect kRect;
        // Set takes left, top, width and height, while the UIRect constructor used in the
        // expectations takes left, top, right and bottom.
        kRect.Set(100, 100, 86, 86);
        spAnimation->SetRect(kRect);
        spForm->AddChildNode(spAnimation);
    }
    // The form has to be registered before BindCoolTimeControls, which takes the two animations
    // from it by their IDs.
    CAppUIManager::GetInstance()->AddForm(2, spForm);
    pkCommon->BindCoolTimeControls();
    NiRefPtr<UIAniStateImage> spFlash = pkCommon->CloneAnimation(1);
    NiRefPtr<UIAniStateImage> spLoading = pkCommon->CloneAnimation(2);
    ASSERT_TRUE(spFlash && spLoading);
    // Both clones keep the size of 86 by 86 but are shifted from the layout's 100, 100: the flash
    // by -27 to 73, the loading animation by -1 to 99.
    EXPECT_EQ(spFlash->GetRect(), UIRect(73, 73, 159, 159));
    EXPECT_EQ(spLoading->GetRect(), UIRect(99, 99, 185, 185));
}

TEST_F(UICommonUIManagerTest, EmoticonsAreCutRowByRowAndServeTheTextControls)
{
    UICommonUIManager* pkCommon = UICommonUIManager::GetInstance();
    EXPECT_EQ(pkCommon->GetEmoticonCount(), 56u);
    const struct
    {
        std::int32_t m_iIndex;
        // Emoticons are 18 pixels square, eight to a row, so x is index % 8 * 18 and y is index /
        // 8 * 18. Index 55 is column 7, row 6, hence 126, 108.
        std::int16_t m_sX, m_sY;
    } akCases[] = {{0, 0, 0}, {9, 18, 18}, {55, 126, 108}, {8, 0, 18}};
    for (const auto& kCase : akCases)
    {
        NiRefPtr<UIStaticImage> spEmoticon = pkCommon->CloneEmoticon(kCase.m_iIndex);
        ASSERT_TRUE(spEmoticon) << kCase.m_iIndex;
        EXPECT_EQ(spEmoticon->GetTextureOrigin(), UIPoint(kCase.m_sX, kCase.m_sY)) << kCase.m_iIndex;
        EXPECT_EQ(spEmoticon->GetSize(), UIPoint(18, 18));
    }
    // Valid indexes run from 0 to 55; one past the end and a negative index both give null.
    EXPECT_FALSE(pkCommon->CloneEmoticon(56));
    EXPECT_FALSE(pkCommon->CloneEmoticon(-1));
    // Text controls take their emoticons from the manager while it exists.
    NiRefPtr<UIObjectBase> spFromText;
    UICloneEmoticon(9, spFromText);
    ASSERT_TRUE(spFromText);
    EXPECT_EQ(NiCastTo<UIStaticImage>(spFromText.Get())->GetTextureOrigin(), UIPoint(18, 18));
    UICommonUIManager::DestroyInstance();
    // spFromText still holds the emoticon of the earlier call, so the null checked next shows that
    // the call clears its output when there is no manager.
    UICloneEmoticon(9, spFromText);
    EXPECT_FALSE(spFromText);
}

// An object's place in the file decides which display it serves. A refused first object does not
// move the second one up, and a bad entry does not spoil its neighbour.
TEST_F(UICommonUIManagerTest, HeadDisplaysMustBePlainFormsOfTheirNames)
{
    const char* pcHead = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n";
    // The first object is derived from a form, not a form: refused; the second is right.
    m_kFolder.WriteXml("HeadProgressbar.xml",
                       std::string(pcHead) +
                           "<class name=\"UICombinationForm\"><BaseInfo name=\"ONE_PROGRESS\" ltwh=\"0, 0, 50, 8\" />"
                           "</class>\r\n<class name=\"UIForm\"><BaseInfo name=\"TWO_PROGRESS\" ltwh=\"0, 0, 50, 16\" />"
                           "</class>\r\n");
    // Right classes, the second with the wrong name.
    m_kFolder.WriteXml(
        "HeadBoard.xml",
        std::string(pcHead) +
            "<class name=\"UIForm\"><BaseInfo name=\"HEADBOARD\" ltwh=\"0, 0, 80, 20\" /></class>\r\n"
            "<class name=\"UIForm\"><BaseInfo name=\"HEADBOARD_ICON\" ltwh=\"0, 0, 20, 20\" /></class>\r\n");
    UICommonUIManager* pkCommon = UICommonUIManager::GetInstance();
    EXPECT_FALSE(pkCommon->CloneOneBarHead());
    NiRefPtr<UIForm> spTwo = pkCommon->CloneTwoBarHead();
    ASSERT_TRUE(spTwo);
    // The height of 16 tells this form from the refused one, which is 50 by 8.
    EXPECT_EQ(spTwo->GetSize(), UIPoint(50, 16));
    EXPECT_TRUE(pkCommon->CloneHeadBoard());
    EXPECT_FALSE(pkCommon->CloneHeadBoardIcon());
}

TEST_F(UICommonUIManagerTest, BalloonsAndPicturesAreHandedOutAsCopies)
{
    m_kFolder.WriteXml("ChatBalloonForm.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
                                              "<class name=\"UICombinationForm\"><BaseInfo name=\"CHAT\" "
                                              "ltwh=\"0, 0, 120, 40\" /></class>\r\n");
    UICommonUIManager* pkCommon = UICommonUIManager::GetInstance();
    // Balloon clones come as raw pointers that the caller must delete, unlike the pictures, which
    // come in NiRefPtr.
    std::unique_ptr<UIExplainWindow> pkChat(pkCommon->CloneChatBalloon());
    ASSERT_NE(pkChat, nullptr);
    // The width comes from the layout's ltwh value, whose third number is 120.
    EXPECT_EQ(pkChat->GetLoadedWidth(), 120);
    std::unique_ptr<UIExplainWindow> pkAgain(pkCommon->CloneChatBalloon());
    EXPECT_NE(pkChat->GetForm(), pkAgain->GetForm());
    // The NPC balloon's file is missing: its clone has no form.
    std::unique_ptr<UIExplainWindow> pkNpc(pkCommon->CloneNpcBalloon());
    // A missing layout still yields a window object, so callers can't use null to detect it;
    // ShowAt returning false is the sign.
    ASSERT_NE(pkNpc, nullptr);
    EXPECT_FALSE(pkNpc->ShowAt(0, 0));

    const struct
    {
        NiRefPtr<UIStaticImage> m_spImage;
        UIPoint m_kOrigin, m_kSize;
    } akCases[] = {
        {pkCommon->CloneIconMask(), {0, 0}, {16, 16}},
        {pkCommon->CloneIconMask3(), {0, 0}, {32, 32}},
        {pkCommon->CloneCornerMark(), {111, 101}, {11, 11}},
        {pkCommon->CloneBalloonMark(), {69, 357}, {12, 10}},
        {pkCommon->CloneSecondBalloonMark(), {169, 357}, {12, 10}},
    };
    for (const auto& kCase : akCases)
    {
        ASSERT_TRUE(kCase.m_spImage);
        EXPECT_NE(kCase.m_spImage->GetScreenImage(), nullptr);
        EXPECT_EQ(kCase.m_spImage->GetTextureOrigin(), kCase.m_kOrigin);
        EXPECT_EQ(kCase.m_spImage->GetSize(), kCase.m_kSize);
    }
    // Both temporaries live until the end of the full expression, so the second clone cannot reuse
    // the first one's address and the comparison is meaningful.
    EXPECT_NE(pkCommon->CloneIconMask().Get(), pkCommon->CloneIconMask().Get());
}
