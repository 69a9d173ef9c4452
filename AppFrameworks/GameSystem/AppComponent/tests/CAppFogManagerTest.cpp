// The fog manager: shader constants and property switches from the items, fog attached to a scene (sky with and
// without "fog_true"), depth before any scene, transitions toward an area's record, and the fade.
#include "CAppFogManager.h"
#include "CAppFrameTimer.h"
#include "CAppScalarData.h"
#include "CAppScreenSettings.h"
#include "DataItemTestSupport.h"
#include "MapColorTableFixture.h"
#include "NiFakeShaderRegistry.h"
#include "NiNode.h"
#include "NiRangeFogProperty.h"
#include "NiStringExtraData.h"

#include <vector>

// Sets up a fog manager with the two shader constants it writes and a small scene in which the sky
// is a child of the root. Setting a value through the manager is expected to show in three places:
// the manager's own getters, the constants, and the fog properties attached by ApplyToScene.
class CAppFogManagerTest : public DataRegistryFixture
{
protected:
    void SetUp() override
    {
        DataRegistryFixture::SetUp();
        // Has to be in place before the constants can be added to it.
        m_spShaders = new NiFakeShaderRegistry;
        // No case expects 9, so a constant that was never written shows up as a failure.
        const float afStart[2] = {9.0f, 9.0f};
        for (const char* pcName : {"g_vRangeFog", "g_vHeightFog"})
            ASSERT_TRUE(
                NiShaderRegistry::AddGlobalShaderConstant(NiInternedString(pcName), 3, sizeof(afStart), afStart));
        m_pkFog = CAppFogManager::GetInstance();
        m_spRoot = new NiNode;
        m_spSky = new NiNode;
        m_spRoot->AddChildNode(m_spSky);
    }
    void TearDown() override
    {
        // The manager goes while its constants still exist, and these are released before the
        // registry that holds them.
        CAppFogManager::DestroyInstance();
        for (const char* pcName : {"g_vRangeFog", "g_vHeightFog"})
            NiShaderRegistry::ReleaseGlobalShaderConstant(NiInternedString(pcName));
        m_spShaders = nullptr;
        m_spRoot = nullptr;
        m_spSky = nullptr;
        DataRegistryFixture::TearDown();
    }
    static std::vector<float> Constant(const char* pcName)
    {
        uint32_t uiSize = 0;
        const void* pvData = nullptr;
        EXPECT_TRUE(NiShaderRegistry::GetGlobalShaderConstant(NiInternedString(pcName), uiSize, pvData));
        const auto* pf = static_cast<const float*>(pvData);
        // Copies the two floats out, so the result does not change when the manager writes the
        // constant again.
        return {pf[0], pf[1]};
    }
    void ExpectColor(const NiColor& kColor, float fR, float fG, float fB)
    {
        EXPECT_NEAR(kColor.r, fR, 1e-5f);
        EXPECT_NEAR(kColor.g, fG, 1e-5f);
        EXPECT_NEAR(kColor.b, fB, 1e-5f);
    }

    NiRefPtr<NiFakeShaderRegistry> m_spShaders;
    CAppFogManager* m_pkFog = nullptr;
    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiNode> m_spSky;
};

TEST_F(CAppFogManagerTest, ConstantsAndPropertiesFollowTheItems)
{
    // Must be on the sky before ApplyToScene, which looks for "fog_true" there to give the sky a
    // range fog. Other words may stand beside it.
    m_spSky->AddExtraData("UserPropBuffer", new NiStringExtraData("big_sky fog_true"));
    // Depth before any scene changes nothing.
    m_pkFog->SetFogDepth(0.3f);
    // The default depth is still there: the call above was dropped.
    EXPECT_FLOAT_EQ(m_pkFog->GetFogDepth(), 0.9f);
    m_pkFog->ApplyToScene(m_spRoot, m_spSky);
    ASSERT_NE(m_pkFog->GetRangeFog(), nullptr);
    ASSERT_NE(m_pkFog->GetSkyFog(), nullptr);
    EXPECT_EQ(m_spRoot->FindProperty(NiProperty::FOG), m_pkFog->GetRangeFog());
    EXPECT_EQ(m_spSky->FindProperty(NiProperty::FOG), m_pkFog->GetSkyFog());
    // Fog stays off until the next notification.
    EXPECT_FALSE(m_pkFog->GetRangeFog()->GetFog());
    // The same call that did nothing earlier now takes effect, and its notification also switches
    // the fog on.
    m_pkFog->SetFogDepth(0.3f);
    EXPECT_TRUE(m_pkFog->GetRangeFog()->GetFog());
    EXPECT_FLOAT_EQ(m_pkFog->GetSkyFog()->GetDepth(), 0.3f);

    // With fog on, each constant holds far / (far - near) and 1 / (far - near). Height distances
    // 8000 and 1000 give 8000 / 7000 and 1 / 7000. With fog off it is 1 and 0, whatever the
    // distances. For 5000 and 5000 the difference counts as 1, which gives 5000 and 1.
    const struct
    {
        bool bOn;
        float fFar, fNear, fHeightFar, fHeightNear;
        float afRange[2], afHeight[2];
    } akCases[] = {
        {true,
         90000.0f,
         1.0f,
         8000.0f,
         1000.0f,
         {90000.0f / 89999.0f, 1.0f / 89999.0f},
         {8000.0f / 7000.0f, 1.0f / 7000.0f}},
        {false, 90000.0f, 1.0f, 8000.0f, 1000.0f, {1.0f, 0.0f}, {1.0f, 0.0f}},
        // Equal distances would divide by zero: the difference counts as 1.
        {true, 5000.0f, 5000.0f, 2000.0f, 2000.0f, {5000.0f, 1.0f}, {2000.0f, 1.0f}},
    };
    for (const auto& kCase : akCases)
    {
        m_pkFog->SetFogFar(kCase.fFar);
        m_pkFog->SetFogNear(kCase.fNear);
        m_pkFog->SetHeightFogFar(kCase.fHeightFar);
        m_pkFog->SetHeightFogNear(kCase.fHeightNear);
        m_pkFog->SetFogEnable(kCase.bOn);
        const std::vector<float> kRange = Constant("g_vRangeFog");
        const std::vector<float> kHeight = Constant("g_vHeightFog");
        EXPECT_FLOAT_EQ(kRange[0], kCase.afRange[0]);
        EXPECT_FLOAT_EQ(kRange[1], kCase.afRange[1]);
        EXPECT_FLOAT_EQ(kHeight[0], kCase.afHeight[0]);
        EXPECT_FLOAT_EQ(kHeight[1], kCase.afHeight[1]);
        EXPECT_EQ(m_pkFog->GetRangeFog()->GetFog(), kCase.bOn);
        EXPECT_EQ(m_pkFog->GetSkyFog()->GetFog(), kCase.bOn);
        EXPECT_FLOAT_EQ(m_pkFog->GetRangeFog()->GetFar(), kCase.fFar);
        EXPECT_FLOAT_EQ(m_pkFog->GetRangeFog()->GetNear(), kCase.fNear);
    }
    // A negative depth reaches the properties as 0; colours reach their own property.
    m_pkFog->SetFogDepth(-1.0f);
    EXPECT_FLOAT_EQ(m_pkFog->GetRangeFog()->GetDepth(), 0.0f);
    m_pkFog->SetFogColor(NiColor(0.1f, 0.2f, 0.3f));
    m_pkFog->SetSkyFogColor(NiColor(0.4f, 0.5f, 0.6f));
    ExpectColor(m_pkFog->GetRangeFog()->GetFogColor(), 0.1f, 0.2f, 0.3f);
    ExpectColor(m_pkFog->GetSkyFog()->GetFogColor(), 0.4f, 0.5f, 0.6f);
}

TEST_F(CAppFogManagerTest, ASkyWithoutFogTrueGetsFogOffAndTheMemberKeepsTheOldSkyFog)
{
    // The last argument gives this sky a range fog although it carries no "fog_true".
    m_pkFog->ApplyToScene(m_spRoot, m_spSky, nullptr, nullptr, true);
    NiRefPtr<NiRangeFogProperty> spOld = m_pkFog->GetSkyFog();
    ASSERT_NE(spOld, nullptr);
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spSky = new NiNode;
    NiRefPtr<NiNode> spExtra = new NiNode;
    m_pkFog->ApplyToScene(spRoot, spSky, spExtra);
    auto* pkSkyFog = static_cast<NiFogProperty*>(spSky->FindProperty(NiProperty::FOG));
    ASSERT_NE(pkSkyFog, nullptr);
    // The sky does get a fog property, but a plain one that is switched off, and GetSkyFog does
    // not return it.
    EXPECT_FALSE(NiIsKindOf(NiRangeFogProperty::ms_kTypeRecord, pkSkyFog));
    EXPECT_FALSE(pkSkyFog->GetFog());
    EXPECT_EQ(m_pkFog->GetSkyFog(), spOld);
    // The extra node shares the root's new range fog; a second apply replaces the root's property.
    EXPECT_EQ(spExtra->FindProperty(NiProperty::FOG), spRoot->FindProperty(NiProperty::FOG));
    // A plain pointer is enough: spExtra still holds this property after the next apply, so its
    // address cannot be reused and the comparison stays valid.
    NiProperty* pkFirst = spRoot->FindProperty(NiProperty::FOG);
    m_pkFog->ApplyToScene(spRoot);
    EXPECT_NE(spRoot->FindProperty(NiProperty::FOG), pkFirst);
    EXPECT_EQ(spRoot->FindProperty(NiProperty::FOG), m_pkFog->GetRangeFog());
}

TEST_F(CAppFogManagerTest, TransitionsStepTowardTheAreaRecordAndStopWithoutOne)
{
    MapColorTableFixture kTable;
    CAppMapColorRecord kArea = MapColorTableFixture::Row("A01");
    // The record counts colours from 0 to 255, while the manager's colours run from 0 to 1.
    kArea.m_afFogColor[0] = 128.0f;
    kArea.m_fFogFar = 92000.0f;
    kArea.m_fFogNear = 1.0f;
    kArea.m_afSkyFogColor[2] = 3.0f;
    kArea.m_fSkyFogFar = 90000.0f;
    kArea.m_fSkyFogNear = 1.0f;
    kArea.m_fHeightFogFar = 8004.0f;
    kArea.m_fHeightFogNear = 1000.0f;
    kArea.m_iFogChangeSpeed = 0; // a step every update
    ASSERT_TRUE(kTable.Load({kArea}));
    // Starting from black makes the number of steps predictable: red needs 128 and blue needs 3.
    m_pkFog->SetFogColor(NiColor(0.0f, 0.0f, 0.0f));
    m_pkFog->SetSkyFogColor(NiColor(0.0f, 0.0f, 0.0f));

    m_pkFog->StartTransition("A01");
    ASSERT_TRUE(m_pkFog->IsTransitionActive());
    int iSteps = 0;
    NiColor kColor;
    // The limit of 400 ends the loop should red never arrive; the count check after it would then
    // fail.
    for (; iSteps < 400; iSteps++)
    {
        m_pkFog->GetFogColor(kColor);
        if (int(kColor.r * 255.0f) == 128)
            break;
        // The check stands before Update, so exactly 20 updates have run at this point.
        if (iSteps == 20)
        {
            // The far distance, 2000 short, has arrived in 20 steps of 100; the height far in 2 of 2.
            EXPECT_FLOAT_EQ(m_pkFog->GetFogFar(), 92000.0f);
            EXPECT_FLOAT_EQ(m_pkFog->GetHeightFogFar(), 8004.0f);
        }
        m_pkFog->Update(0.0f, 0.0f);
    }
    EXPECT_EQ(iSteps, 128);
    m_pkFog->GetSkyFogColor(kColor);
    // Adding 0.5 rounds to the nearest whole number, so a sum just under 3 / 255 is not read as 2.
    // Blue arrived long before red and must have stayed there.
    EXPECT_EQ(int(kColor.b * 255.0f + 0.5f), 3);
    // It stays active after arriving; an area without a record ends it.
    EXPECT_TRUE(m_pkFog->IsTransitionActive());
    // The table has no row of this name.
    m_pkFog->StartTransition("NONE");
    EXPECT_FALSE(m_pkFog->IsTransitionActive());
}

TEST_F(CAppFogManagerTest, ADarkeningFadeClosesInThenRestoresFarNearAndWhite)
{
    m_pkFog->SetFogFar(10000.0f);
    m_pkFog->SetFogNear(2000.0f);
    m_pkFog->SetFogColor(NiColor(0.5f, 1.0f, 0.0f));
    // Fade times are absolute, so the test reads the global timer once and counts from there.
    CAppFrameTimer::GetGlobal().Advance(0.0f);
    const float fStart = CAppFrameTimer::GetGlobal().GetAccumTime();
    m_pkFog->StartFade(true, 3000.0f, 1000.0f, false, 1.0f);
    EXPECT_TRUE(m_pkFog->IsServerFogActive());
    // Each update takes 500 off the far distance, a twentieth of its starting 10000. The near
    // distance loses 100 of its 2000 each time, reaching 1700 after three.
    const float afFar[] = {9500.0f, 9000.0f, 8500.0f};
    NiColor kColor;
    for (float fFar : afFar)
    {
        m_pkFog->UpdateFade(fStart + 0.1f, 0.1f);
        EXPECT_FLOAT_EQ(m_pkFog->GetFogFar(), fFar);
    }
    EXPECT_FLOAT_EQ(m_pkFog->GetFogNear(), 1700.0f);
    m_pkFog->GetFogColor(kColor);
    // Each update multiplies the colour by 0.97, so red goes from 0.5 to about 0.456 in three and
    // blue stays at 0.
    ExpectColor(kColor, 0.5f * 0.97f * 0.97f * 0.97f, 0.97f * 0.97f * 0.97f, 0.0f);
    // Twenty more steps of 500 would take the far distance below zero, so both distances must stop
    // at the limits given to StartFade. The time stays within the 1-second duration, so the fade
    // does not end here.
    for (int i = 0; i < 20; i++)
        m_pkFog->UpdateFade(fStart + 0.2f, 0.1f);
    EXPECT_FLOAT_EQ(m_pkFog->GetFogFar(), 3000.0f); // never below the minimum
    EXPECT_FLOAT_EQ(m_pkFog->GetFogNear(), 1000.0f);
    // After the duration: the values last set through the setters, and white.
    m_pkFog->UpdateFade(fStart + 1.5f, 0.1f);
    EXPECT_FLOAT_EQ(m_pkFog->GetFogFar(), 10000.0f);
    EXPECT_FLOAT_EQ(m_pkFog->GetFogNear(), 2000.0f);
    m_pkFog->GetFogColor(kColor);
    ExpectColor(kColor, 1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(m_pkFog->IsServerFogActive());
}

// Uses no fixture because the screen settings must exist, with their background set, before the
// manager is created and reads them.
TEST(CAppFogManagerDefaultsTest, ColoursStartFromTheScreensBackground)
{
    CreateDataRegistries();
    auto* pkScreen = new CAppScreenSettings("");
    pkScreen->m_kBackgroundColor = NiColorA(0.2f, 0.4f, 0.6f, 0.0f);
    CAppFogManager* pkFog = CAppFogManager::GetInstance();
    NiColor kColor;
    pkFog->GetSkyFogColor(kColor);
    // The three channels differ, so reading 0.4 shows that green came from green.
    EXPECT_FLOAT_EQ(kColor.g, 0.4f);
    EXPECT_TRUE(pkFog->GetFogEnable());
    EXPECT_FLOAT_EQ(pkFog->GetFogFar(), 90000.0f);
    EXPECT_FLOAT_EQ(pkFog->GetHeightFogNear(), 1000.0f);
    CAppFogManager::DestroyInstance();
    CAppScreenSettings::DestroyInstance();
    // The items went with the manager.
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find("DID_FOGFAR"), nullptr);
    // The registries go last, since the lookup above still needs them.
    DestroyDataRegistries();
}
