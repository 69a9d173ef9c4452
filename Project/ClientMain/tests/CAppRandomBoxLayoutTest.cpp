// The demo data's random box window: its layout binds the eight opening frames numbered from 1, the opening shows
// them one after another, and the server's refusal hides them again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CAppClientItemUseLinks.h"
#include "CAppRandomBoxSystem.h"
#include "CAppUIManager.h"
#include "UIManagersTeardown.h"

TEST(CAppRandomBoxLayoutTest, TheOpeningShowsTheLayoutsFramesOneToEight)
{
    UIObjectBase::SetScreenSize(1024, 768);
    CAppClientItemUseLinks::Install();
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    ASSERT_TRUE(pkUI->LoadLayout((std::string(TALUVESTA_SOURCE_ROOT) + "/data/UI/RandomItem.xml").c_str(), 2));
    CAppRandomBoxSystem* pkBox = CAppRandomBoxSystem::GetInstance();
    pkBox->BindControls();
    const auto Frame = [&](int iNumber)
    {
        char acName[32];
        std::snprintf(acName, sizeof acName, "UID_RANDOM_ING_ANI_%d", iNumber);
        return pkUI->FindObject(acName);
    };
    ASSERT_EQ(Frame(0), nullptr) << "the frames are numbered from 1";
    pkBox->Start(1.5f, 0);
    UIObjectBase* pkForm = pkUI->FindObject(CAppRandomBoxSystem::FORM_NAME);
    ASSERT_NE(pkForm, nullptr);
    EXPECT_TRUE(pkForm->IsShow());
    // A frame every 0.1875 s: after 0.75 s the first four show, after 1.5 s all eight.
    for (int i = 0; i < 12; ++i)
        pkBox->Update(0.0625f);
    for (int iNumber = 1; iNumber <= CAppRandomBoxSystem::FRAME_CNT; ++iNumber)
    {
        ASSERT_NE(Frame(iNumber), nullptr) << iNumber;
        EXPECT_EQ(Frame(iNumber)->IsShow(), iNumber <= 4) << iNumber;
    }
    for (int i = 0; i < 12; ++i)
        pkBox->Update(0.0625f);
    for (int iNumber = 1; iNumber <= CAppRandomBoxSystem::FRAME_CNT; ++iNumber)
        EXPECT_TRUE(Frame(iNumber)->IsShow()) << iNumber;
    pkBox->Reset();
    EXPECT_FALSE(pkBox->IsOpening());
    for (int iNumber = 1; iNumber <= CAppRandomBoxSystem::FRAME_CNT; ++iNumber)
        EXPECT_FALSE(Frame(iNumber)->IsShow()) << iNumber;
    CAppRandomBoxSystem::DestroyInstance();
    CAppClientItemUseLinks::Uninstall();
    DestroyUIManagers();
}
