// The client's answer to an area entry: at sea the area's row of the map colour table sets the water; on every map
// the fog's transition starts toward the row and the global ambient fades toward it; an area without a row stops
// both.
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

#include <algorithm>
#include <cmath>

TEST(ClientAreaEntryLinksTest, TheAreasColourRowMovesTheWaterAtSeaAndTheFogAndAmbientEverywhere)
{
    CreateDataRegistries();
    CAppClientAreaEntryLinks::Install();
    {
        MapColorTableFixture kTable;
        CAppMapColorRecord kRow = MapColorTableFixture::Row("A_SQUARE");
        kRow.m_fFogFar = 5000.0f;
        kRow.m_fFogNear = 1.0f;
        kRow.m_afFogColor[0] = 10.0f;
        kRow.m_afFogColor[1] = 200.0f;
        kRow.m_afFogColor[2] = 90.0f;
        kRow.m_iFogChangeSpeed = 0; // a step every update
        kRow.m_afAmbientColor[0] = 200.0f;
        ASSERT_TRUE(kTable.Load({kRow}));
        CAppAreaEntryServices* pkEnvironment = CAppAreaEntryServices::Get();
        ASSERT_NE(pkEnvironment, nullptr);
        CAppFogManager* pkFog = CAppFogManager::GetInstance();
        CAppWorldLight* pkLight = CAppWorldLight::GetInstance();
        const float fFar = pkFog->GetFogFar();
        ASSERT_GT(fFar, 5000.0f);

        // On land the water keeps its values; the fog steps toward the row's far distance, one range step (100)
        // per update, and toward its colour, 1/255 a channel; the global ambient fades toward the row's red.
        CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
        pkLight->SetGlobalAmbient(NiColor(0.0f, 0.0f, 0.0f));
        NiColor kColor;
        pkFog->GetFogColor(kColor);
        pkEnvironment->OnAreaEntered("A_SQUARE");
        EXPECT_TRUE(pkFog->IsTransitionActive());
        EXPECT_FALSE(CAppWaterManager::GetInstance()->IsMapSettingsLoaded());
        EXPECT_TRUE(pkLight->IsMapSettingsLoaded());
        pkLight->UpdateGlobalAmbient();
        EXPECT_NEAR(pkLight->GetGlobalAmbient().r, 1.0f / 255.0f, 1e-5f);
        EXPECT_EQ(pkLight->GetGlobalAmbient().g, 0.0f);
        for (int i = 1; i <= 3; ++i)
        {
            pkFog->Update(float(i), 0.1f);
            EXPECT_FLOAT_EQ(pkFog->GetFogFar(), fFar - 100.0f * float(i)) << i;
        }
        NiColor kStepped;
        pkFog->GetFogColor(kStepped);
        for (int c = 0; c < 3; ++c)
        {
            const float fFrom = (&kColor.r)[c] * 255.0f;
            const float fTo = kRow.m_afFogColor[c];
            const float fSteps = std::min(3.0f, std::abs(fTo - fFrom));
            const float fExpected = fFrom + (fTo > fFrom ? fSteps : -fSteps);
            EXPECT_NEAR((&kStepped.r)[c] * 255.0f, fExpected, 1.01f) << c;
        }

        // At sea the water takes the row too; the fog goes on stepping.
        CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
        pkEnvironment->OnAreaEntered("A_SQUARE");
        EXPECT_TRUE(pkFog->IsTransitionActive());
        EXPECT_TRUE(pkLight->IsMapSettingsLoaded());
        EXPECT_TRUE(CAppWaterManager::GetInstance()->IsMapSettingsLoaded());
        pkFog->Update(4.0f, 0.1f);
        EXPECT_FLOAT_EQ(pkFog->GetFogFar(), fFar - 400.0f);
        pkFog->Update(4.1f, 0.1f);
        EXPECT_FLOAT_EQ(pkFog->GetFogFar(), fFar - 500.0f);

        // An area without a row stops the transition and the ambient's fade.
        pkEnvironment->OnAreaEntered("A_TWELVELETT");
        EXPECT_FALSE(pkFog->IsTransitionActive());
        EXPECT_FALSE(pkLight->IsMapSettingsLoaded());
        pkFog->Update(1.2f, 0.1f);
        EXPECT_FLOAT_EQ(pkFog->GetFogFar(), fFar - 500.0f);
    }
    CAppClientAreaEntryLinks::Uninstall();
    EXPECT_EQ(CAppAreaEntryServices::Get(), nullptr);
    CAppStageManager::DestroyInstance();
    CAppWaterManager::DestroyInstance();
    CAppWorldLight::DestroyInstance();
    CAppFogManager::DestroyInstance();
    DestroyDataRegistries();
}
