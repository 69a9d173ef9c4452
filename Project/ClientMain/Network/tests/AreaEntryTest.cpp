// The area-entry message of the position family: the area-name message shows the area (or queues it while the
// avatar is moved), a discovered area joins the explored list, and short or unknown entries are refused. At sea the
// area's row of the map colour table moves the fog and the global ambient toward it and sets the water.
#include "AppWorldTables.h"
#include "CAppAreaNameMessage.h"
#include "CAppDevDataControlManager.h"
#include "CAppFogManager.h"
#include "CAppFontManager.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppStageManager.h"
#include "CAppTimeLimitObjectManager.h"
#include "CAppWaterManager.h"
#include "CAppWorldLight.h"
#include "MapColorTableFixture.h"
#include "NetworkTestFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace areaentrytest
{
void NoMusic(const char*) {}

Bytes AreaEntry(std::uint8_t ucDiscovery, std::uint8_t ucType, const char* pcCode)
{
    PayloadBuilder kEntry;
    kEntry.U8(ucDiscovery).U8(ucType);
    for (const char* pc = pcCode; *pc; ++pc)
        kEntry.U8(static_cast<std::uint8_t>(*pc));
    return kEntry.Get();
}

class AreaEntryTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        CAppAreaNameMessage::SetMusicFunction(&NoMusic);
        CAppMapInfoTable* pkMaps = new CAppMapInfoTable;
        pkMaps->AddRecord(new CAppMapInfo(1, 0, "A_SQUARE"));
        pkMaps->AddRecord(new CAppMapInfo(2, 0, "A_TWELVELETT"));
    }
    void TearDown() override
    {
        CAppAreaNameMessage::DestroyInstance();
        CAppTimeLimitObjectManager::DestroyInstance();
        CAppMapInfoTable::DestroyInstance();
        // Every entry reaches the world light, which holds items of the registry the fixture ends.
        CAppWorldLight::DestroyInstance();
        CAppFontManager::DestroyInstance();
        CAppDevDataControlManager::DestroyInstance();
        CAppAreaNameMessage::SetMusicFunction(nullptr);
        NetworkFixture::TearDown();
    }
};

TEST_F(AreaEntryTest, EntryShowsTheAreaAndDiscoveryAddsItToTheExploredAreas)
{
    CAppAreaNameMessage::GetInstance()->SetReady();
    ASSERT_TRUE(Dispatch(5, 172, AreaEntry(0, 5, "A_SQUARE")));
    CAppAreaNameMessage* pkMessage = CAppAreaNameMessage::GetInstance();
    EXPECT_STREQ(pkMessage->GetAreaCodeText(), "A_SQUARE");
    EXPECT_EQ(pkMessage->GetAreaType(), 5);
    EXPECT_EQ(CAppTimeLimitObjectManager::GetInstance()->FindByName("TimeLimitObjAreaName"), pkMessage);
    EXPECT_FALSE(CAppMapInfoTable::GetInstance()->IsAreaExplored("A_SQUARE"));

    // The code field holds twelve bytes; what follows is not part of it.
    ASSERT_TRUE(Dispatch(5, 172, AreaEntry(1, 3, "A_TWELVELETTXYZ")));
    EXPECT_TRUE(CAppMapInfoTable::GetInstance()->IsAreaExplored("A_TWELVELETT"));
    EXPECT_STREQ(pkMessage->GetAreaCodeText(), "A_TWELVELETT");
}

TEST_F(AreaEntryTest, ShortAndUnknownDiscoveriesAreRefused)
{
    CAppAreaNameMessage::GetInstance()->SetReady();
    EXPECT_FALSE(Dispatch(5, 172, AreaEntry(0, 5, "")));
    EXPECT_FALSE(Dispatch(5, 172, Bytes{1}));
    EXPECT_FALSE(Dispatch(5, 172, AreaEntry(1, 5, "A_NOWHERE")));
    EXPECT_EQ(CAppTimeLimitObjectManager::GetInstancePointer(), nullptr);
}
TEST_F(AreaEntryTest, AtSeaTheAreasColourRowStartsTheFogTransitionAndTheWaterAndAmbientRows)
{
    MapColorTableFixture kTable;
    CAppMapColorRecord kRow = MapColorTableFixture::Row("A_SQUARE");
    kRow.m_fFogFar = 5000.0f;
    kRow.m_fFogNear = 1.0f;
    kRow.m_iFogChangeSpeed = 0; // a step every update
    kRow.m_afAmbientColor[0] = 200.0f;
    ASSERT_TRUE(kTable.Load({kRow}));
    CAppAreaNameMessage::GetInstance()->SetReady();
    CAppFogManager* pkFog = CAppFogManager::GetInstance();
    const float fFar = pkFog->GetFogFar();
    ASSERT_GT(fFar, 5000.0f);

    // On land the fog and the water keep their values; the global ambient fades toward the row's red.
    CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
    CAppWorldLight::GetInstance()->SetGlobalAmbient(NiColor(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Dispatch(5, 172, AreaEntry(0, 5, "A_SQUARE")));
    EXPECT_FALSE(pkFog->IsTransitionActive());
    EXPECT_TRUE(CAppWorldLight::GetInstance()->IsMapSettingsLoaded());
    EXPECT_FALSE(CAppWaterManager::GetInstance()->IsMapSettingsLoaded());
    CAppWorldLight::GetInstance()->UpdateGlobalAmbient();
    EXPECT_NEAR(CAppWorldLight::GetInstance()->GetGlobalAmbient().r, 1.0f / 255.0f, 1e-5f);
    EXPECT_EQ(CAppWorldLight::GetInstance()->GetGlobalAmbient().g, 0.0f);

    // At sea: the fog steps toward the row's far distance, one range step (100) per update.
    CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
    ASSERT_TRUE(Dispatch(5, 172, AreaEntry(0, 5, "A_SQUARE")));
    EXPECT_TRUE(pkFog->IsTransitionActive());
    EXPECT_TRUE(CAppWorldLight::GetInstance()->IsMapSettingsLoaded());
    EXPECT_TRUE(CAppWaterManager::GetInstance()->IsMapSettingsLoaded());
    pkFog->Update(1.0f, 0.1f);
    EXPECT_FLOAT_EQ(pkFog->GetFogFar(), fFar - 100.0f);
    pkFog->Update(1.1f, 0.1f);
    EXPECT_FLOAT_EQ(pkFog->GetFogFar(), fFar - 200.0f);

    // An area without a row stops the transition and the rows it set.
    ASSERT_TRUE(Dispatch(5, 172, AreaEntry(0, 5, "A_TWELVELETT")));
    EXPECT_FALSE(pkFog->IsTransitionActive());
    EXPECT_FALSE(CAppWorldLight::GetInstance()->IsMapSettingsLoaded());
    pkFog->Update(1.2f, 0.1f);
    EXPECT_FLOAT_EQ(pkFog->GetFogFar(), fFar - 200.0f);

    CAppStageManager::DestroyInstance();
    CAppWaterManager::DestroyInstance();
    CAppWorldLight::DestroyInstance();
    CAppFogManager::DestroyInstance();
}
} // namespace areaentrytest
