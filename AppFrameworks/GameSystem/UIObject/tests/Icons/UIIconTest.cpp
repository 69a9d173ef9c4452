/*
 * Drives UIIcon through its public calls and reads back the child controls it makes: count and
 * number texts, effect animations, masks and the picture. The fixture first writes picture files
 * to a folder, then each test builds an icon and sets its state directly, by cloning, or through
 * an icon list item. Effects and blinking advance by explicit Update calls, whose second argument
 * is the elapsed time in seconds, so no test waits on a clock.
 */
#include "UIIcon.h"

#include "CAppFontManager.h"
#include "CAppScalarData.h"
#include "UICommonUIManager.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UITestSupport.h"

class UIIconTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The files must exist before a test asks UIIconManager for a picture. At 32 pixels an
        // icon, the 512 x 64 sheet holds 16 icons in a row and two rows, numbers 0 to 31.
        WriteCommonPictures(m_kFolder);
        m_kFolder.WriteIcon("SKL.png", IconSheetPng(512, 64));
    }
    void TearDown() override
    {
        // These singletons live until they are destroyed, so state such as the bound cool-time
        // controls would otherwise carry over into the next test. The base class is torn down
        // last, the reverse of SetUp.
        UICommonUIManager::DestroyInstance();
        UIIconManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        UITest::TearDown();
    }
    NiRefPtr<UIIcon> IconWithPicture()
    {
        NiRefPtr<UIIcon> spIcon = new UIIcon("SKL3");
        spIcon->SetImage(UIIconManager::GetInstance()->GetIcon("SKL3", 32));
        UIRect kRect;
        // Set takes left, top, width and height, so the icon spans 10 to 42 on both axes.
        kRect.Set(10, 10, 32, 32);
        spIcon->SetRect(kRect);
        return spIcon;
    }

    IconFolderScope m_kFolder;
};

TEST_F(UIIconTest, CountsAndNumbersShowOnlyWhatMeansSomething)
{
    NiRefPtr<UIIcon> spIcon = IconWithPicture();
    // A count is a stack size: 0 and 1 leave the text empty and larger values stop at 9999. A
    // number shows 0 and 1 too and has no such cap, so 10000 gives "9999" as count and "10000" as
    // number. A negative value empties both.
    const struct
    {
        std::int32_t m_iValue;
        const char* m_pcCount;
        const char* m_pcNumber;
    } akCases[] = {{0, "", "0"}, {1, "", "1"}, {2, "2", "2"}, {9999, "9999", "9999"}, {10000, "9999", "10000"},
                   {-1, "", ""}};
    for (const auto& kCase : akCases)
    {
        spIcon->SetCount(kCase.m_iValue);
        spIcon->SetNumber(kCase.m_iValue);
        ASSERT_NE(spIcon->GetCountText(), nullptr);
        EXPECT_STREQ(spIcon->GetCountText()->GetText(), kCase.m_pcCount) << kCase.m_iValue;
        EXPECT_STREQ(spIcon->GetNumberText()->GetText(), kCase.m_pcNumber) << kCase.m_iValue;
    }
    EXPECT_EQ(spIcon->GetCountText()->GetParent(), spIcon.Get());
    EXPECT_EQ(
        spIcon->GetCountText()->GetFont(),
        CAppFontManager::GetInstance()->FindFont(CAppFontManager::GetInstance()->GetDefaultFont()->GetFaceName(), 12));
}

TEST_F(UIIconTest, CoolDownsPlayFromTheirElapsedTimeAndEndInTheUseFlash)
{
    NiRefPtr<UIIcon> spIcon = IconWithPicture();
    // Nothing to show: no cool-down is made.
    spIcon->PlayEffect(0, 5.0f, 5.0f);
    // The arguments are effect kind, total seconds and seconds already elapsed. Both calls leave
    // nothing to play, 5 - 5 and 0 - 0, so the effect object stays null.
    spIcon->PlayEffect(0, 0.0f, 0.0f);
    EXPECT_EQ(spIcon->GetEffect(0), nullptr);
    // Two fifths of five seconds have passed.
    spIcon->PlayEffect(0, 5.0f, 2.0f);
    UIAniStateImage* pkCool = spIcon->GetEffect(0);
    ASSERT_NE(pkCool, nullptr);
    // A tiny step is enough to make the animation pick its state from the elapsed time: 2.001 / 5
    // x 73 = 29.2, cut to 29.
    spIcon->Update(0.0f, 0.001f);
    EXPECT_EQ(pkCool->GetState(), 29u); // 2 s of 73 states over 5 s
    EXPECT_EQ(pkCool->GetParent(), spIcon.Get());
    // A request without length leaves the running cool-down as it is.
    spIcon->PlayEffect(0, 5.0f, 5.0f);
    EXPECT_EQ(pkCool->GetPlayState(), UIAniStateImage::PLAYING);
    EXPECT_NEAR(pkCool->GetElapsedTime(), 2.001f, 1e-4f);
    // Other kinds are ignored.
    spIcon->PlayEffect(4, 1.0f, 0.0f);
    spIcon->PlayEffect(9, 1.0f, 0.0f);
    // When it finishes, the use flash starts and the cool-down hides; no use flash exists before the game
    // layouts are bound, so a bound one is provided here.
    NiRefPtr<UIForm> spForm = Form(0, 0, 100, 100);
    for (const char* pcName : {"UID_USECOOLTIME", "UID_LOADANI"})
    {
        NiRefPtr<UIAniStateImage> spAnimation = new UIAniStateImage;
        spAnimation->SetID(ID(pcName));
        spAnimation->AddStateRect(0, 0, 32, 32);
        // Longer than the 2.5 s step below, so the flash is still playing when it is checked.
        spAnimation->SetAniTime(10.0f);
        spForm->AddChildNode(spAnimation);
    }
    CAppUIManager::GetInstance()->AddForm(2, spForm);
    UICommonUIManager::GetInstance()->BindCoolTimeControls();
    // 2.001 + 1.0 = 3.001 s of 5, so the cool-down goes on and no flash exists yet. The next step
    // of 2.5 s reaches 5.501 s and passes the end.
    spIcon->Update(0.0f, 1.0f);
    EXPECT_TRUE(pkCool->IsShow());
    EXPECT_EQ(spIcon->GetEffect(1), nullptr);
    spIcon->Update(0.0f, 2.5f);
    EXPECT_FALSE(pkCool->IsShow());
    ASSERT_NE(spIcon->GetEffect(1), nullptr);
    // Started from 0 and advanced by the same frame.
    EXPECT_TRUE(spIcon->GetEffect(1)->IsShow());
    EXPECT_EQ(spIcon->GetEffect(1)->GetPlayState(), UIAniStateImage::PLAYING);
    // The flash gets the whole 2.5 s of the frame, not just the 0.501 s by which the cool-down
    // overran.
    EXPECT_EQ(spIcon->GetEffect(1)->GetElapsedTime(), 2.5f);
}

TEST_F(UIIconTest, BlinkingAlternatesAndAlwaysEndsShown)
{
    const struct
    {
        float m_fTotal;
        std::vector<bool> m_kShown; // after each 0.25 s step
    } akCases[] = {
        {750.0f, {false, true, true}},
        // The blink ends in its hidden phase: the picture is shown again rather than left hidden.
        {1000.0f, {false, true, false, true}},
    };
    for (const auto& kCase : akCases)
    {
        NiRefPtr<UIIcon> spIcon = IconWithPicture();
        spIcon->SetBlink(kCase.m_fTotal, 250.0f);
        std::vector<bool> kShown;
        for (std::size_t i = 0; i < kCase.m_kShown.size(); i++)
        {
            spIcon->Update(0.0f, 0.25f);
            kShown.push_back(spIcon->GetImage()->IsShow());
        }
        EXPECT_EQ(kShown, kCase.m_kShown) << kCase.m_fTotal;
        EXPECT_EQ(spIcon->GetBlinkPhase(), UIIcon::BLINK_OFF);
    }
    NiRefPtr<UIIcon> spIcon = IconWithPicture();
    // A total of zero starts no blink, even with a valid interval.
    spIcon->SetBlink(0.0f, 250.0f);
    EXPECT_EQ(spIcon->GetBlinkPhase(), UIIcon::BLINK_OFF);
}

TEST_F(UIIconTest, OverlaysAreMadeOnFirstUseAndToggled)
{
    NiRefPtr<UIIcon> spIcon = IconWithPicture();
    EXPECT_EQ(spIcon->GetLockMask(), nullptr);
    spIcon->ShowLockMask(true);
    ASSERT_NE(spIcon->GetLockMask(), nullptr);
    EXPECT_TRUE(spIcon->GetLockMask()->IsShow());
    EXPECT_TRUE(spIcon->IsLocked());
    spIcon->ShowLockMask(false);
    EXPECT_FALSE(spIcon->IsLocked());
    EXPECT_FALSE(spIcon->GetLockMask()->IsShow());

    spIcon->SetMaskKind(1);
    // Choosing kind 2 hides the mask of kind 1 but keeps the object, so both pointers are set
    // while one mask shows. Kind 0 hides the mask without choosing another.
    spIcon->SetMaskKind(2);
    ASSERT_TRUE(spIcon->GetMaskKind1() && spIcon->GetMaskKind2());
    EXPECT_FALSE(spIcon->GetMaskKind1()->IsShow());
    EXPECT_TRUE(spIcon->GetMaskKind2()->IsShow());
    spIcon->SetMaskKind(0);
    EXPECT_FALSE(spIcon->GetMaskKind2()->IsShow());

    // The toggle effect loops while enabled and hides at the next update once disabled.
    spIcon->SetToggleEffectEnable(true);
    // The request has zero length, which would start no cool-down of kind 0; kind 6 depends on the
    // enable flag set just before.
    spIcon->PlayEffect(6, 0.0f, 0.0f);
    ASSERT_NE(spIcon->GetEffect(6), nullptr);
    spIcon->Update(0.0f, 3.0f);
    EXPECT_TRUE(spIcon->GetEffect(6)->IsShow());
    spIcon->SetToggleEffectEnable(false);
    spIcon->Update(0.0f, 0.1f);
    EXPECT_FALSE(spIcon->GetEffect(6)->IsShow());

    // The tint overlay covers the picture, invisible until tinted.
    ASSERT_NE(spIcon->GetTintOverlay(), nullptr);
    EXPECT_EQ(spIcon->GetTintOverlay()->GetSize(), UIPoint(32, 32));
    EXPECT_EQ(spIcon->GetTintOverlay()->GetColor().a, 0.0f);
}

TEST_F(UIIconTest, ACopyHasItsOwnMembersButNotTheFlags)
{
    NiRefPtr<UIIcon> spIcon = IconWithPicture();
    // Each of these differs from a fresh icon, so the checks on the copy can tell a copied value
    // from a default one.
    spIcon->ShowLockMask(true);
    spIcon->SetToggleEffectEnable(true);
    spIcon->SetCoolTimeVisible(false);
    spIcon->SetIconSize(40);
    spIcon->SetBlink(1000.0f, 250.0f);
    spIcon->GetIconInfo()->m_iID = 77;
    NiRefPtr<UIObjectBase> spObject;
    spIcon->Clone(spObject);
    UIIcon* pkCopy = NiCastTo<UIIcon>(spObject.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_TRUE(pkCopy->IsIconName("SKL3"));
    EXPECT_NE(pkCopy->GetImage(), spIcon->GetImage());
    // The copied picture must hang under the copy; a parent still pointing at the source would tie
    // the two icons together.
    EXPECT_EQ(pkCopy->GetImage()->GetParent(), pkCopy);
    ASSERT_NE(pkCopy->GetLockMask(), nullptr);
    EXPECT_NE(pkCopy->GetLockMask(), spIcon->GetLockMask());
    EXPECT_EQ(pkCopy->GetIconInfo()->m_iID, 77);
    EXPECT_EQ(pkCopy->GetIconSize(), 40);
    // The blink is copied in its starting phase, as no Update has run. The toggle and cool-time
    // flags below are back at their defaults instead.
    EXPECT_EQ(pkCopy->GetBlinkPhase(), UIIcon::BLINK_SHOWN);
    EXPECT_FALSE(pkCopy->IsToggleEffectEnabled());
    EXPECT_TRUE(pkCopy->IsCoolTimeVisible());
}

TEST_F(UIIconTest, IconItemsGiveThePictureTimersAndRecord)
{
    NiRefPtr<UIIcon> spIcon = new UIIcon("");
    EXPECT_TRUE(spIcon->IsDataTypeSupported(eICONLIST));
    EXPECT_FALSE(spIcon->IsDataTypeSupported(eINT));
    CAppIconListData kList(-1);
    kList.SetSize(2);
    CAppIconData* pkFirst = new CAppIconData(-1);
    // The literal is padded with zero bytes to eight characters, ahead of its own terminator.
    pkFirst->SetIcon("SKL17\0\0\0", 1, 0, 0);
    pkFirst->SetCoolTime(4.0f, 1.0f);
    pkFirst->SetMaskKind(2);
    pkFirst->SetToggled(true);
    pkFirst->m_kInfo.m_iID = 5;
    kList.SetAt(0, pkFirst);
    CAppIconData* pkSecond = new CAppIconData(-1);
    pkSecond->SetIcon("SKL18\0\0\0", 1, 0, 0);
    kList.SetAt(1, pkSecond);
    EXPECT_TRUE(spIcon->OnDataChanged(&kList));
    // Only the first entry applies.
    ASSERT_NE(spIcon->GetImage(), nullptr);
    // Icon numbers count from zero along the rows of 16: 17 is row 1, column 1, so its corner is
    // at (32, 32). The second entry, 18, would give (64, 32).
    EXPECT_EQ(PixelAt(PicturePixels(NiCastTo<UIStaticImage>(spIcon->GetImage())), 0, 0), SheetPixel(32, 32));
    ASSERT_NE(spIcon->GetEffect(0), nullptr);
    EXPECT_EQ(spIcon->GetEffect(0)->GetElapsedTime(), 1.0f);
    ASSERT_NE(spIcon->GetEffect(5), nullptr);
    EXPECT_TRUE(spIcon->GetEffect(5)->IsShow());
    EXPECT_TRUE(spIcon->GetMaskKind2()->IsShow());
    EXPECT_EQ(spIcon->GetIconInfo()->m_iID, 5);
    CAppIntData kNumber(-1);
    // An unsupported type is refused with false, whereas null data counts as handled.
    EXPECT_FALSE(spIcon->OnDataChanged(&kNumber));
    EXPECT_TRUE(spIcon->OnDataChanged(nullptr));
}
