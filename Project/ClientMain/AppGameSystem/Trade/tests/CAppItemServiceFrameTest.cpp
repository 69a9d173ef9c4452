// The shared frame of the item service windows, one table over the seven windows: the service flag it sets and
// clears, the level gate, where the form and the inventory dock, and the progress frames it finds and hides; while a
// window is open the inventory refuses weapon-position swaps, and closing it shows the bag page it opened on.
#include "CAppItemServiceFrame.h"

#include "ItemServiceFixture.h"

using ItemServiceFrameTest = ItemServiceTest;

TEST_F(ItemServiceFrameTest, EachWindowOpensWithItsFlagDockingAndFramesAndClosesBackToStageZero)
{
    struct Case
    {
        CAppItemServiceFrame::eWindow m_eWindow;
        std::int32_t m_iFlag;
        std::int32_t m_iGate;
        std::int16_t m_sFormX, m_sFormY, m_sInvenX, m_sInvenY;
        std::int32_t m_iFrames;
    };
    // Screen 1024 x 768; rule A: y = 768 - 260 - d; rule B: e = 768 - 300, inventory e - 142, form e - 92.
    const Case akCases[] = {
        {CAppItemServiceFrame::eUpgrade, 5, 10, 512, 278, 312, 278, 4},
        {CAppItemServiceFrame::eSeal, 6, 7, 512, 278, 312, 278, 4},
        {CAppItemServiceFrame::eReseal, 10, 7, 512, 8, 312, 8, 8},
        {CAppItemServiceFrame::eChange, 4, 0, 512, 376, 312, 326, 8},
        {CAppItemServiceFrame::eFuseOption, 8, 0, 512, 278, 312, 278, 4},
        {CAppItemServiceFrame::eFusionExtension, 9, 0, 512, 376, 312, 326, 8},
        {CAppItemServiceFrame::ePetCombine, 11, 0, 512, 278, 312, 278, 4},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_eWindow);
        CAppItemServiceFrame kFrame(kCase.m_eWindow);
        EXPECT_EQ(kFrame.GetSpec().m_iServiceFlag, kCase.m_iFlag);
        EXPECT_EQ(kFrame.GetSpec().m_iLevelGate, kCase.m_iGate);
        // Frames shown by an earlier run are hidden by Open.
        for (std::int32_t j = 0; j < kCase.m_iFrames; ++j)
            m_aspForms[kCase.m_eWindow]->GetChildAt(j + 1)->SetShow(true);
        const std::int32_t iResets = m_kHost.m_iPortraitResets;
        ASSERT_TRUE(kFrame.Open());
        EXPECT_TRUE(kFrame.IsOpen());
        EXPECT_EQ(m_pkInven->GetServiceFlag(kCase.m_iFlag), 1);
        EXPECT_TRUE(m_spInven->IsShow());
        EXPECT_FALSE(kFrame.IsOkEnabled());
        const UIForm* pkForm = m_aspForms[kCase.m_eWindow];
        EXPECT_EQ(pkForm->GetRect().m_sLeft, kCase.m_sFormX);
        EXPECT_EQ(pkForm->GetRect().m_sTop, kCase.m_sFormY);
        EXPECT_EQ(m_spInven->GetRect().m_sLeft, kCase.m_sInvenX);
        EXPECT_EQ(m_spInven->GetRect().m_sTop, kCase.m_sInvenY);
        for (std::int32_t j = 1; j <= kCase.m_iFrames; ++j)
        {
            ASSERT_NE(kFrame.GetFrame(j), nullptr) << j;
            EXPECT_FALSE(kFrame.GetFrame(j)->IsShow()) << j;
        }
        EXPECT_EQ(kFrame.GetFrame(kCase.m_iFrames + 1), nullptr);
        EXPECT_EQ(kFrame.GetFrame(0), nullptr);
        EXPECT_TRUE(m_pkInven->IsServiceView());
        EXPECT_FALSE(m_pkInven->SwapWeaponSlots(4, 6)) << "no weapon swap beside a service window";
        const std::int32_t iPage = m_pkInven->GetCurrentPage();
        m_pkInven->SelectPage(iPage == 2 ? 3 : 2);

        kFrame.Close();
        EXPECT_FALSE(kFrame.IsOpen());
        EXPECT_FALSE(m_pkInven->IsServiceView());
        EXPECT_EQ(m_pkInven->GetCurrentPage(), iPage) << "the page the window opened on";
        EXPECT_EQ(m_pkInven->GetServiceFlag(kCase.m_iFlag), 0);
        EXPECT_EQ(m_kHost.m_iPortraitResets, iResets + 1);
        // A second close does nothing.
        kFrame.Close();
        EXPECT_EQ(m_kHost.m_iPortraitResets, iResets + 1);
    }
}

TEST_F(ItemServiceFrameTest, BelowTheLevelGateNothingOpensAndThePortraitGoesBackToStageZero)
{
    for (const auto& [eWindow, iGate] :
         {std::pair{CAppItemServiceFrame::eUpgrade, 10}, std::pair{CAppItemServiceFrame::eSeal, 7}})
    {
        m_kHost.m_iLevel = iGate - 1;
        CAppItemServiceFrame kFrame(eWindow);
        const std::int32_t iResets = m_kHost.m_iPortraitResets;
        const UIRect kBefore = m_spInven->GetRect();
        EXPECT_FALSE(kFrame.Open());
        EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"IMPOSSIBLELEVEL_MSG2 " + std::to_string(iGate)});
        EXPECT_EQ(m_kHost.m_iPortraitResets, iResets + 1);
        EXPECT_FALSE(m_spInven->IsShow()) << "the inventory is untouched";
        EXPECT_EQ(m_spInven->GetRect(), kBefore);
        EXPECT_EQ(m_pkInven->GetServiceFlag(kFrame.GetSpec().m_iServiceFlag), 0);
        m_kHost.m_iLevel = iGate;
        EXPECT_TRUE(kFrame.Open());
        kFrame.Close();
    }
    // A window without a gate opens at level 0.
    m_kHost.m_iLevel = 0;
    CAppItemServiceFrame kChange(CAppItemServiceFrame::eChange);
    EXPECT_TRUE(kChange.Open());
    kChange.Close();
}
