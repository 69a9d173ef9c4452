// The demo data's seal, reseal and item change windows, one table: each layout loads beside the inventory's, its
// window (through the client's item service links, the character at combat level 15) opens docked by its rule with
// OK disabled and finds every progress frame it names, and closing it hides the form and ends its service.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CAppCharacterStatusWindow.h"
#include "CAppClientItemServiceLinks.h"
#include "CAppDataRegistry.h"
#include "CAppInventorySystem.h"
#include "CAppItemChangeSystem.h"
#include "CAppItemResealSystem.h"
#include "CAppItemSealSystem.h"
#include "CAppItemServiceFrame.h"
#include "CAppUIManager.h"
#include "UIManagersTeardown.h"
#include "UIStateImage.h"

// One loop runs the same steps for each service: load its layout, open it, check position, frames
// and flag, then close it. The UI manager, the inventory and its form are set up once and shared
// by the cases, so a window that failed to end its service would show up in the flag check after
// its own Close.
TEST(CAppItemServiceLayoutsTest, EachDemoWindowOpensDockedWithItsFramesAndClosesItsService)
{
    struct Case
    {
        const char* m_pcLayout;
        const char* m_pcForm;
        std::int32_t m_iService;
        std::int32_t m_iFrames;
        bool m_bRuleB;
        // The gap kept below the form under rule A; rule B doesn't read it, so its row carries 0.
        std::int32_t m_iOffset;
        // The table is built before the registries and links exist, so these callables put off
        // GetInstance until the loop runs them.
        std::function<bool()> m_kOpen;
        std::function<void()> m_kClose;
        // The lambdas spell out their reference return type: a deduced one would drop the
        // reference and return a copy, leaving the caller with a reference to a dead temporary.
        std::function<const CAppItemServiceFrame&()> m_kFrame;
    };
    const Case akCases[] = {
        {"SealedItem.xml", "UID_SEALEDITEM_VIEW", CAppItemSealSystem::SERVICE, 4, false, 230,
         [] { return CAppItemSealSystem::GetInstance()->Open(); }, [] { CAppItemSealSystem::GetInstance()->Close(); },
         []() -> const CAppItemServiceFrame& { return CAppItemSealSystem::GetInstance()->GetFrame(); }},
        {"ResealItem.xml", "UID_RESEALITEM_VIEW", CAppItemResealSystem::SERVICE, 8, false, 500,
         [] { return CAppItemResealSystem::GetInstance()->Open(); },
         [] { CAppItemResealSystem::GetInstance()->Close(); },
         []() -> const CAppItemServiceFrame& { return CAppItemResealSystem::GetInstance()->GetFrame(); }},
        {"ChangeItem.xml", "UID_CHANGEITEM_VIEW", CAppItemChangeSystem::SERVICE, 8, true, 0,
         [] { return CAppItemChangeSystem::GetInstance()->Open(); },
         [] { CAppItemChangeSystem::GetInstance()->Close(); },
         []() -> const CAppItemServiceFrame& { return CAppItemChangeSystem::GetInstance()->GetFrame(); }},
    };
    UIObjectBase::SetScreenSize(1024, 768);
    CreateDataRegistries();
    CAppClientItemServiceLinks::Install();
    CAppCharacterStatusWindow::GetInstance()->SetLevel(0, 15);
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstance();
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    const std::string kLayouts = std::string(TALUVESTA_SOURCE_ROOT) + "/data/UI/";
    ASSERT_TRUE(pkUI->LoadLayout((kLayouts + "CharInven.xml").c_str(), 2));
    UIObjectBase* pkInvenForm = pkUI->FindObject("UID_CHARINVENVIEW");
    ASSERT_NE(pkInvenForm, nullptr);
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcLayout);
        ASSERT_TRUE(pkUI->LoadLayout((kLayouts + kCase.m_pcLayout).c_str(), 2));
        ASSERT_TRUE(kCase.m_kOpen());
        UIObjectBase* pkForm = pkUI->FindObject(kCase.m_pcForm);
        ASSERT_NE(pkForm, nullptr);
        EXPECT_TRUE(pkForm->IsShow());
        EXPECT_TRUE(pkInvenForm->IsShow());
        EXPECT_EQ(pkForm->GetPos().x, 512);
        EXPECT_EQ(pkInvenForm->GetPos().x, 512 - pkInvenForm->GetSize().x);
        // Rule A: both at H - h - d; rule B: from e = H - h(inventory), the inventory at e - 142, the form at e - 92.
        const std::int32_t iInvenTop = 768 - pkInvenForm->GetSize().y;
        // Under rule A a form 300 high with offset 230 starts at 768 - 300 - 230 = 238. The
        // inventory's expected top uses the form's height too, not its own, so the two tops line
        // up; under rule B the form sits 50 lower than the inventory.
        EXPECT_EQ(pkForm->GetPos().y, kCase.m_bRuleB ? iInvenTop - 92 : 768 - pkForm->GetSize().y - kCase.m_iOffset);
        EXPECT_EQ(pkInvenForm->GetPos().y,
                  kCase.m_bRuleB ? iInvenTop - 142 : 768 - pkForm->GetSize().y - kCase.m_iOffset);
        // With offset 500 this holds only for a form up to 268 high, with offset 230 up to 538;
        // under rule B it is the inventory's height that counts, up to 676.
        EXPECT_GE(pkForm->GetPos().y, 0) << "the form stays on the screen";
        const CAppItemServiceFrame& kFrame = kCase.m_kFrame();
        EXPECT_FALSE(kFrame.IsOkEnabled());
        // Frames are numbered from 1, so the count is also the last number. Each must be found in
        // the layout but stay hidden while nothing has been placed.
        for (std::int32_t i = 1; i <= kCase.m_iFrames; ++i)
        {
            ASSERT_NE(kFrame.GetFrame(i), nullptr) << i;
            EXPECT_FALSE(kFrame.GetFrame(i)->IsShow()) << i;
        }
        EXPECT_EQ(pkInven->GetServiceFlag(kCase.m_iService), 1);
        kCase.m_kClose();
        EXPECT_FALSE(pkForm->IsShow());
        EXPECT_EQ(pkInven->GetServiceFlag(kCase.m_iService), 0);
    }
    // The services go first, before the links, the inventory and the forms they worked on; the
    // screen size is static state, so it is put back for the tests that follow.
    CAppItemSealSystem::DestroyInstance();
    CAppItemResealSystem::DestroyInstance();
    CAppItemChangeSystem::DestroyInstance();
    CAppClientItemServiceLinks::Uninstall();
    CAppCharacterStatusWindow::DestroyInstance();
    CAppInventorySystem::DestroyInstance();
    DestroyUIManagers();
    DestroyDataRegistries();
    UIObjectBase::SetScreenSize(0, 0);
}
