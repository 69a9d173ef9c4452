// The sea tutorial's client links: the forms the first step names let the mouse through, and the tutorial's auto
// throttle is the ship status window's.
#include <gtest/gtest.h>

#include "CAppClientOceanTutorialLinks.h"
#include "CAppDataRegistry.h"
#include "CAppOceanTutorialSystem.h"
#include "CAppScalarData.h"
#include "CAppShipStatusWindow.h"
#include "CAppUIManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

namespace
{
NiRefPtr<UIForm> AddTutorialForm(const char* pcName)
{
    NiRefPtr<UIForm> spForm = new UIForm;
    spForm->SetID(UIIDRegistry::GetInstance()->RegisterID(pcName));
    EXPECT_TRUE(CAppUIManager::GetInstance()->AddForm(2, spForm));
    return spForm;
}
} // namespace

TEST(CAppClientOceanTutorialLinksTest, TheFirstStepsFormsPassTheMouseAndTheAutoThrottleIsTheStatusWindows)
{
    CreateDataRegistries();
    CAppClientOceanTutorialLinks::Install();
    CAppShipStatusWindow* pkStatus = CAppShipStatusWindow::GetInstance();
    const NiRefPtr<UIForm> spInformation = AddTutorialForm("UID_OT_INFORMATION_FORM");
    const NiRefPtr<UIForm> spQuit = AddTutorialForm("UID_OT_QUIT_FORM");
    ASSERT_FALSE(spInformation->IsPassThrough());

    // The tutorial starts with the throttle off, whatever the window held.
    pkStatus->SetAutoThrottle(true);
    CAppOceanTutorialSystem* pkTutorial = CAppOceanTutorialSystem::GetInstance();
    pkTutorial->Begin();
    EXPECT_FALSE(pkStatus->GetAutoThrottle());
    CAppOceanTutorialServices* pkServices = CAppOceanTutorialSystem::GetServices();
    ASSERT_NE(pkServices, nullptr);
    pkStatus->SetAutoThrottle(true);
    EXPECT_TRUE(pkServices->IsAutoThrottle());
    const auto* pkItem =
        static_cast<const CAppBoolData*>(CAppDataRegistry::GetInstance()->Find("DID_SHIPAUTOTHROTTLE"));
    ASSERT_NE(pkItem, nullptr);
    EXPECT_TRUE(pkItem->GetValue());
    pkServices->SetAutoThrottle(false);
    EXPECT_FALSE(pkItem->GetValue());

    // Step 0's set-up: the information form lets the mouse through; the quit form (not in its list) does not.
    pkTutorial->Update(0.0f, 0.016f);
    EXPECT_EQ(pkTutorial->GetStepState(), 1);
    EXPECT_TRUE(spInformation->IsPassThrough());
    EXPECT_FALSE(spQuit->IsPassThrough());

    CAppOceanTutorialSystem::DestroyInstance();
    CAppShipStatusWindow::DestroyInstance();
    CAppClientOceanTutorialLinks::Uninstall();
    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    DestroyDataRegistries();
}
