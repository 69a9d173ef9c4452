// The world light: its default lights, the items driving lights, node rotation and character constants, and the
// global ambient's fade toward the map's row of the colour table.
#include "CAppScalarData.h"
#include "MapColorTableFixture.h"
#include "NiAmbientLight.h"
#include "NiDirectionalLight.h"
#include "NiFakeShaderRegistry.h"
#include "SceneTestSupport.h"

#include <array>
#include <cmath>

namespace
{
constexpr float PI = 3.14159265358979f;
// SetUp registers this list and TearDown releases the same one, so a constant added here stays
// paired on both sides.
const char* const s_apcConstants[] = {"g_GlobalAmbient", "g_CharGlobalAmbient", "g_fSoftSkin", "g_fHairSkin"};
} // namespace

// Gives each test a fresh world light on a fake shader registry, with the four constants already
// registered at zero, so what a test reads back was written during that test.
class CAppWorldLightTest : public SceneTestBase
{
protected:
    void SetUp() override
    {
        SceneTestBase::SetUp();
        m_spShaders = new NiFakeShaderRegistry;
        const float afZero[4] = {};
        for (const char* pcName : s_apcConstants)
            ASSERT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(NiInternedString(pcName), 3, sizeof(afZero), afZero));
        // The light is fetched last, so the constants already exist for anything it writes.
        m_pkLight = CAppWorldLight::GetInstance();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the light goes before the constants it writes, and the
        // constants before the registry that holds them.
        CAppWorldLight::DestroyInstance();
        for (const char* pcName : s_apcConstants)
            NiShaderRegistry::ReleaseGlobalShaderConstant(NiInternedString(pcName));
        m_spShaders = nullptr;
        SceneTestBase::TearDown();
    }
    // Copies at most four floats into a zeroed array, so a shorter constant leaves zeros in the
    // remaining places. The check is an EXPECT because a function that returns a value can't use
    // ASSERT.
    static std::array<float, 4> Constant(const char* pcName)
    {
        uint32_t uiSize = 0;
        const void* pvData = nullptr;
        EXPECT_TRUE(NiShaderRegistry::GetGlobalShaderConstant(NiInternedString(pcName), uiSize, pvData));
        std::array<float, 4> afOut{};
        std::memcpy(afOut.data(), pvData, std::min<size_t>(uiSize, sizeof(afOut)));
        return afOut;
    }
    // Turns channel i, 0 to 2 for red, green and blue, into a 0..255 level by cutting off the
    // fraction: 98.5 / 255 reads as 98.
    int Channel(int i) const
    {
        const NiColor kColor = m_pkLight->GetGlobalAmbient();
        const float af[3] = {kColor.r, kColor.g, kColor.b};
        return int(af[i] * 255.0f);
    }

    NiRefPtr<NiFakeShaderRegistry> m_spShaders;
    CAppWorldLight* m_pkLight = nullptr;
};

TEST_F(CAppWorldLightTest, ItemsDriveTheLightsTheNodeAndTheCharacterConstants)
{
    // These checks come before any setter, so they pin the light's default state.
    EXPECT_STREQ(m_pkLight->GetLightNode()->GetName().GetString(), "DefaultLightNode");
    EXPECT_EQ(m_pkLight->GetMainLight()->GetParent(), m_pkLight->GetLightNode());
    EXPECT_FLOAT_EQ(m_pkLight->GetAmbientLight()->GetAmbientColor().r, 0.75f);
    EXPECT_FLOAT_EQ(m_pkLight->GetMainLight()->GetRotate().GetEntry(0, 0), 0.44663f);
    EXPECT_FLOAT_EQ(m_pkLight->GetMainLight()->GetRotate().GetEntry(1, 2), 0.247764f);

    // The three values differ, so a setter that reached the wrong light or field would show. One
    // float fills all three colour channels.
    m_pkLight->SetDiffuse(0.5f);
    m_pkLight->SetAmbient(0.25f);
    m_pkLight->SetDimmer(2.0f);
    EXPECT_EQ(m_pkLight->GetMainLight()->GetDiffuseColor(), NiColor(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(m_pkLight->GetMainLight()->GetDimmer(), 2.0f);
    EXPECT_EQ(m_pkLight->GetAmbientLight()->GetAmbientColor(), NiColor(0.25f, 0.25f, 0.25f));

    // Characters are never lit by less than half of each channel.
    m_pkLight->SetGlobalAmbient(NiColor(0.2f, 0.6f, 0.4f));
    EXPECT_EQ(Constant("g_GlobalAmbient"), (std::array<float, 4>{0.2f, 0.6f, 0.4f, 1.0f}));
    // The floor works per channel: 0.2 and 0.4 rise to 0.5, while 0.6 stays.
    EXPECT_EQ(Constant("g_CharGlobalAmbient"), (std::array<float, 4>{0.5f, 0.6f, 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(Constant("g_fSoftSkin")[0], 1.0f);
    EXPECT_FLOAT_EQ(Constant("g_fHairSkin")[0], 0.8f);

    // The node turns by Rx(-pi/2) Ry(yaw) Rz(pitch), yaw brought into [0, 2 pi) once.
    for (const auto& [fYaw, fUsed] : {std::pair{-0.5f, 2.0f * PI - 0.5f}, std::pair{7.0f, 7.0f - 2.0f * PI}})
    {
        // Both yaws lie outside the range: -0.5 becomes about 5.783 and 7 about 0.717. Pitch is
        // set first, so the yaw call must keep it in the node's rotation.
        m_pkLight->SetPitch(0.3f);
        m_pkLight->SetYaw(fYaw);
        NiMatrix3x3 kX, kY, kZ;
        kX.MakeXRotation(-PI / 2.0f);
        kY.MakeYRotation(fUsed);
        kZ.MakeZRotation(0.3f);
        // Matrix products depend on their order, so these factors must stay in this sequence.
        const NiMatrix3x3 kExpected = kX * kY * kZ;
        for (uint32_t r = 0; r < 3; r++)
            for (uint32_t c = 0; c < 3; c++)
                EXPECT_NEAR(m_pkLight->GetLightNode()->GetRotate().GetEntry(r, c), kExpected.GetEntry(r, c), 1e-5f);
    }

    // A lit node lists both lights.
    NiRefPtr<NiNode> spNode = new NiNode;
    m_pkLight->ApplyToNode(spNode);
    EXPECT_TRUE(m_pkLight->GetMainLight()->GetAffectedNodeList().FindPos(spNode));
    EXPECT_TRUE(m_pkLight->GetAmbientLight()->GetAffectedNodeList().FindPos(spNode));
}

TEST_F(CAppWorldLightTest, GlobalAmbientFadesTowardTheMapsRow)
{
    MapColorTableFixture kTable;
    CAppMapColorRecord kRow = MapColorTableFixture::Row("M01");
    // The row holds its colour in 0..255 units, while the light's own colour runs from 0 to 1.
    kRow.m_afAmbientColor[0] = 100.0f;
    kRow.m_afAmbientColor[1] = 255.0f;
    kRow.m_afAmbientColor[2] = 0.0f;
    kRow.m_iSeaChangeSpeed = 0; // every frame
    ASSERT_TRUE(kTable.Load({kRow}));
    // Red starts two levels below its target, blue two above, green on it. The extra half level
    // keeps rounding errors from tipping Channel into a neighbouring level.
    m_pkLight->SetGlobalAmbient(NiColor(98.5f / 255.0f, 1.0f, 2.5f / 255.0f));

    m_pkLight->LoadMapGlobalAmbient("M01");
    ASSERT_TRUE(m_pkLight->IsMapSettingsLoaded());
    m_pkLight->UpdateGlobalAmbient();
    // One update moves each channel one level toward its target: red 98 to 99, blue 2 to 1.
    EXPECT_EQ(Channel(0), 99);
    EXPECT_EQ(Channel(2), 1);
    m_pkLight->UpdateGlobalAmbient();
    EXPECT_EQ(Channel(0), 100);
    EXPECT_EQ(Channel(1), 255);
    // The fade must reach the shader constant as well as the light's stored colour.
    EXPECT_FLOAT_EQ(Constant("g_GlobalAmbient")[0], m_pkLight->GetGlobalAmbient().r);

    // A change from the panel is stepped back toward the map's target.
    m_pkLight->SetGlobalAmbient(NiColor(110.5f / 255.0f, 1.0f, 0.0f));
    m_pkLight->UpdateGlobalAmbient();
    EXPECT_EQ(Channel(0), 109);

    // A map without a row stops the fade; the colour stays.
    m_pkLight->LoadMapGlobalAmbient("NONE");
    // The old target of 100 must no longer pull, so red stays at 109 after another update.
    EXPECT_FALSE(m_pkLight->IsMapSettingsLoaded());
    m_pkLight->UpdateGlobalAmbient();
    EXPECT_EQ(Channel(0), 109);
}
