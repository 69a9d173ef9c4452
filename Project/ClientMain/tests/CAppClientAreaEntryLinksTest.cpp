// The client's answer to an area entry: at sea the area's row of the map colour table starts the fog's transition
// and sets the water; on every map the global ambient fades toward the row; an area without a row stops both.
#include <gtest/gtest.h>

#include "AppWorldTables.h"
#include "CAppAreaEntryServices.h"
#include "CAppClientAreaEntryLinks.h"
#include "CAppDataRegistry.h"
#include "CAppFogManager.h"
#include "CAppStageManager.h"
#include "CAppWaterManager.h"
#include "CAppWorldLight.h"
#include "MapColorTableFixture.h"

TEST(ClientAreaEntryLinksTest, TheAreasColourRowMovesTheFogAndWaterAtSeaAndTheAmbientEverywhere)
{
    CreateDataRegistries();
    CAppClientAreaEntryLinks::Install();
    {
        MapColorTableFixture kTable;
        CAppMapColorRecord kRow = MapColorTableFixture::Row("A_SQUARE");
        kRow.m_fFogFar = 5000.0f;
        kRow.m_fFogNear = 1.0f;
        kRow.m_iFogChangeSpeed = 0; // a step every update
        kRow.m_afAmbientColor[0] = 200.0f;
        ASSERT_TRUE(kTable.Load({kRow}));
        CAppAreaEntryServices* pkEnvironment = CAppAreaEntryServices::Get();
        ASSERT_NE(pkEnvironment, nullptr);
        CAppFogManager* pkFog = CAppFogManager::GetInstance();
        CAppWorldLight* pkLight = CAppWorldLight::GetInstance();
        const float fFar = pkFog->GetFogFar();
        ASSERT_GT(fFar, 5000.0f);

        // On land the fog and the water keep their values; the global ambient fades toward the row's red.
        CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
        pkLight->SetGlobalAmbient(NiColor(0.0f, 0.0f, 0.0f));
        pkEnvironment->OnAreaEntered("A_SQUARE");
        EXPECT_FALSE(pkFog->IsTransitionActive());
        EXPECT_FALSE(CAppWaterManager::GetInstance()->IsMapSettingsLoaded());
        EXPECT_TRUE(pkLight->IsMapSettingsLoaded());
        pkLight->UpdateGlobalAmbient();
        EXPECT_NEAR(pkLight->GetGlobalAmbient().r, 1.0f / 255.0f, 1e-5f);
        EXPECT_EQ(pkLight->GetGlobalAmbient().g, 0.0f);

        // At sea: the fog steps toward the row's far distance, one range step (100) per update.
        CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
        pkEnvironment->OnAreaEntered("A_SQUARE");
        EXPECT_TRUE(pkFog->IsTransitionActive());
        EXPECT_TRUE(pkLight->IsMapSettingsLoaded());
        EXPECT_TRUE(CAppWaterManager::GetInstance()->IsMapSettingsLoaded());
        pkFog->Update(1.0f, 0.1f);
        EXPECT_FLOAT_EQ(pkFog->GetFogFar(), fFar - 100.0f);
        pkFog->Update(1.1f, 0.1f);
        EXPECT_FLOAT_EQ(pkFog->GetFogFar(), fFar - 200.0f);

        // An area without a row stops the transition and the ambient's fade.
        pkEnvironment->OnAreaEntered("A_TWELVELETT");
        EXPECT_FALSE(pkFog->IsTransitionActive());
        EXPECT_FALSE(pkLight->IsMapSettingsLoaded());
        pkFog->Update(1.2f, 0.1f);
        EXPECT_FLOAT_EQ(pkFog->GetFogFar(), fFar - 200.0f);
    }
    CAppClientAreaEntryLinks::Uninstall();
    EXPECT_EQ(CAppAreaEntryServices::Get(), nullptr);
    CAppStageManager::DestroyInstance();
    CAppWaterManager::DestroyInstance();
    CAppWorldLight::DestroyInstance();
    CAppFogManager::DestroyInstance();
    DestroyDataRegistries();
}
