/*
 * Drives the renderer's light cache on a recording Direct3D 9 device and checks which lights it
 * uploads, enables and disables, and which render states it leaves behind. The fixture gathers
 * lights in one effect state, hands it to SetLightingState with optional texturing and vertex
 * colour properties, then reads the recorded calls, the cached render states and the cache's own
 * counters. Recorded calls pile up until ClearCalls, so a count covers everything since the last
 * clear. The cache skips repeated work for an effect state it has just applied, so lighting the
 * same state afresh needs DisableActiveLights or a new frame in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <d3d9.h>

#include "NiAmbientLight.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9LightCache.h"
#include "NiDX9RendererFixture.h"
#include "NiDX9ShadingFactories.h"
#include "NiDirectionalLight.h"
#include "NiEffectState.h"
#include "NiPixelData.h"
#include "NiPointLight.h"
#include "NiSourceTexture.h"
#include "NiSpotLight.h"
#include "NiTexturingProperty.h"
#include "NiVertexColorProperty.h"

namespace
{
class NiDX9LightCacheTest : public NiDX9RendererTest
{
protected:
    void SetUp() override
    {
        NiDX9RendererTest::SetUp();
        NiDX9RendererFactories kFactories;
        NiDX9InstallShadingFactories(kFactories);
        // The factories are set statically before Create, so the renderer made below finds them
        // already in place.
        NiDX9Renderer::SetFactories(kFactories);
        ASSERT_NE(Create(Windowed()), nullptr);
        m_pkLights = m_spRenderer->GetLightManager();
        ASSERT_NE(m_pkLights, nullptr);
        m_spEffects = new NiEffectState;
        // Drops whatever creating the renderer recorded, so the tests count lighting calls alone.
        m_spRecording->ClearCalls();
    }
    void TearDown() override
    {
        // The effect state and the lights go before the base TearDown, because a dying light still
        // has its record purged by the renderer.
        m_spEffects = nullptr;
        m_kKeep.clear();
        NiDX9RendererTest::TearDown();
    }

    // The raw pointer returned stays valid because m_kKeep and the effect state both hold a
    // reference. The light dies only when both let go.
    NiPointLight* AddPoint(float fDimmer = 1.0f)
    {
        NiRefPtr<NiPointLight> spLight = new NiPointLight;
        spLight->SetDimmer(fDimmer);
        spLight->SetDiffuseColor(NiColor(1.0f, 0.5f, 0.25f));
        spLight->Update(0.0f);
        m_spEffects->AddEffect(spLight);
        m_kKeep.push_back(NiRefPtr<NiLight>(spLight.Get()));
        return spLight;
    }
    // The colour may lie outside 0 to 1, which the clamping test relies on.
    NiAmbientLight* AddAmbient(const NiColor& kColor, float fDimmer = 1.0f)
    {
        NiRefPtr<NiAmbientLight> spLight = new NiAmbientLight;
        spLight->SetDimmer(fDimmer);
        spLight->SetAmbientColor(kColor);
        m_spEffects->AddEffect(spLight);
        m_kKeep.push_back(NiRefPtr<NiLight>(spLight.Get()));
        return spLight;
    }
    void Light(const NiEffectState* pkEffects, const NiTexturingProperty* pkTexturing = nullptr,
               const NiVertexColorProperty* pkVertexColor = nullptr)
    {
        m_pkLights->SetLightingState(pkEffects, pkTexturing, pkVertexColor);
    }
    // Reads the device state cache, not the recorded calls, so a value set before the last
    // ClearCalls can still be checked.
    std::uint32_t RenderState(std::uint32_t uiState) const
    {
        return m_spRenderer->GetDeviceState()->GetRenderState(uiState);
    }
    // Slots of the LightEnable calls with the given switch, in order.
    std::vector<uint64_t> Enabled(bool bOn) const
    {
        // A recorded LightEnable holds the light index first and the switch second. The switch is
        // tested as nonzero, and a slot switched twice appears twice.
        std::vector<uint64_t> kSlots;
        for (const detail::D3D9RecordedCall& kCall : m_spRecording->GetCalls())
            if (std::string(kCall.pcMethod) == "LightEnable" && (kCall.kArgs[1] != 0) == bOn)
                kSlots.push_back(kCall.kArgs[0]);
        return kSlots;
    }

    // Borrowed from the renderer, so it must not be used once the renderer is gone.
    NiDX9LightCache* m_pkLights = nullptr;
    NiRefPtr<NiEffectState> m_spEffects;
    // Lights in the order they were added, so m_kKeep[0] is the first one a test made.
    std::vector<NiRefPtr<NiLight>> m_kKeep;
};

// Thirteen lights go in, and their order in the effect state decides the result. Neither the first
// ambient light nor the dim point light uses up one of the eight places, since points 0 to 7 all
// get a slot.
TEST_F(NiDX9LightCacheTest, EnablesTheFirstEightUsableLightsAndSumsAmbientBeforeThem)
{
    AddAmbient(NiColor(0.2f, 0.4f, 0.6f));
    AddPoint(0.005f); // below the dimmer threshold: ignored entirely
    std::vector<NiPointLight*> kPoints;
    for (int i = 0; i < 10; ++i)
        kPoints.push_back(AddPoint());
    AddAmbient(NiColor(1.0f, 1.0f, 1.0f)); // after the eighth light used: not summed

    Light(m_spEffects);
    EXPECT_EQ(Enabled(true).size(), 8u);
    EXPECT_EQ(m_spRecording->CountCalls("SetLight"), 8u);
    EXPECT_EQ(m_pkLights->GetActiveCount(), 8u);
    // A slot of 0 or more means the light was given one, so the expected answer flips at i = 8:
    // points 8 and 9 get none.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m_pkLights->GetLightSlot(kPoints[i]) >= 0, i < 8) << i;
    EXPECT_EQ(RenderState(D3DRS_LIGHTING), TRUE);
    // The channels are 0.2 x 255 = 51, 0.4 x 255 = 102 and 0.6 x 255 = 153 under a full alpha
    // byte. Had the late white light been summed, all three would be 255.
    EXPECT_EQ(RenderState(D3DRS_AMBIENT), 0xFF000000u | (51u << 16) | (102u << 8) | 153u);
}

TEST_F(NiDX9LightCacheTest, BuildsDirect3DLightsFromTheLightKinds)
{
    NiRefPtr<NiSpotLight> spSpot = new NiSpotLight;
    spSpot->SetSpotAngle(30.0f);
    spSpot->SetSpotExponent(2.0f);
    spSpot->SetLinearAttenuation(0.5f);
    spSpot->SetDimmer(0.5f);
    spSpot->SetDiffuseColor(NiColor(1.0f, 0.5f, 0.0f));
    spSpot->SetTranslate(NiVector3(1.0f, 2.0f, 3.0f));
    spSpot->Update(0.0f);
    NiRefPtr<NiDirectionalLight> spDir = new NiDirectionalLight;
    spDir->Update(0.0f);
    m_spEffects->AddEffect(spSpot);
    m_spEffects->AddEffect(spDir);

    Light(m_spEffects);
    const D3DLIGHT9* pkSpot = m_pkLights->GetD3DLight(spSpot);
    ASSERT_NE(pkSpot, nullptr);
    EXPECT_EQ(pkSpot->Type, D3DLIGHT_SPOT);
    // Phi is the whole cone in radians while the spot angle is measured from the axis, so 30
    // degrees becomes 60 degrees, or pi / 3.
    EXPECT_FLOAT_EQ(pkSpot->Phi, 1.0471976f);
    EXPECT_EQ(pkSpot->Theta, 0.0f);
    EXPECT_EQ(pkSpot->Falloff, 2.0f);
    EXPECT_EQ(pkSpot->Attenuation1, 0.5f);
    EXPECT_EQ(pkSpot->Position.x, 1.0f);
    EXPECT_EQ(pkSpot->Position.z, 3.0f);
    EXPECT_EQ(pkSpot->Direction.x, spSpot->GetWorldDirection().x);
    // The dimmer of 0.5 scales the colour: 1.0 becomes 0.5 and 0.5 becomes 0.25. Alpha is not
    // dimmed.
    EXPECT_FLOAT_EQ(pkSpot->Diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(pkSpot->Diffuse.g, 0.25f);
    EXPECT_EQ(pkSpot->Diffuse.a, 1.0f);
    // The range is compared bit for bit. These bits are the largest float below 2 to the 64th,
    // about 1.84e19, whose square still fits in a float.
    std::uint32_t uiRangeBits = 0;
    std::memcpy(&uiRangeBits, &pkSpot->Range, 4);
    EXPECT_EQ(uiRangeBits, 0x5F7FFFFFu);
    const D3DLIGHT9* pkDir = m_pkLights->GetD3DLight(spDir);
    ASSERT_NE(pkDir, nullptr);
    EXPECT_EQ(pkDir->Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(pkDir->Range, 0.0f);

    // A changed light is sent again on its next use; an unchanged one is not.
    m_pkLights->DisableActiveLights();
    // The disabling above matters: lighting the same effect state twice in a row would otherwise
    // do nothing. Both lights are then used again, but only the spot light moved, so one SetLight
    // is expected instead of two.
    m_spRecording->ClearCalls();
    spSpot->SetTranslate(NiVector3(5.0f, 0.0f, 0.0f));
    spSpot->Update(0.0f);
    Light(m_spEffects);
    EXPECT_EQ(m_spRecording->CountCalls("SetLight"), 1u);
    EXPECT_EQ(m_pkLights->GetD3DLight(spSpot)->Position.x, 5.0f);
}

TEST_F(NiDX9LightCacheTest, UpdatesOncePerEffectStateAndFrame)
{
    AddPoint();
    AddPoint();
    Light(m_spEffects);
    const size_t stCalls = m_spRecording->GetCalls().size();
    Light(m_spEffects); // same state, same lighting mode: nothing to do
    // Nothing was cleared since SetUp, so these totals cover both Light calls: two lights enabled
    // and sent by the first, nothing added by the second.
    EXPECT_EQ(m_spRecording->CountCalls("LightEnable"), 2u);
    EXPECT_EQ(m_spRecording->CountCalls("SetLight"), 2u);

    // Another state with one of the two lights disables the other.
    NiRefPtr<NiEffectState> spOther = new NiEffectState;
    // The first light is in both states and stays on, so the change costs a single LightEnable
    // with FALSE, for the second light.
    spOther->AddEffect(m_kKeep[0]);
    Light(spOther);
    EXPECT_EQ(Enabled(false).size(), 1u);
    EXPECT_EQ(m_pkLights->GetActiveCount(), 1u);
    EXPECT_GT(m_spRecording->GetCalls().size(), stCalls);

    // The frame begin switches every light off, and the first object of the frame updates again.
    m_spRenderer->Do_BeginFrame();
    EXPECT_EQ(m_pkLights->GetActiveCount(), 0u);
    m_spRecording->ClearCalls();
    Light(spOther);
    EXPECT_EQ(Enabled(true).size(), 1u);
    // The light has not changed and kept its slot through the frame begin, so it is enabled again
    // without being sent again.
    EXPECT_EQ(m_spRecording->CountCalls("SetLight"), 0u);
    m_spRenderer->Do_EndFrame();
}

// The texturing property is consulted first: a base map in replace mode turns lighting off before
// the vertex colour modes count.
TEST_F(NiDX9LightCacheTest, LightingAndMaterialSourcesFollowTheProperties)
{
    AddPoint();
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(
        NiSourceTexture::CreateFromPixelData(new NiPixelData(4, 4, NiTexelFormat::RGBA32)), 0));
    spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    NiRefPtr<NiVertexColorProperty> spColors = new NiVertexColorProperty;
    spColors->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
    spColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);

    // A textured base map in replace mode: no lighting, whatever the vertex colours say.
    Light(m_spEffects, spTexturing, spColors);
    EXPECT_EQ(RenderState(D3DRS_LIGHTING), FALSE);
    // The effect state does hold a usable point light, but with lighting off no light is touched.
    EXPECT_EQ(m_spRecording->CountCalls("LightEnable"), 0u);

    // One row holds the two vertex colour modes and the four render states they must lead to.
    struct Case
    {
        NiVertexColorProperty::SourceVertexMode eSource;
        NiVertexColorProperty::LightingMode eLighting;
        std::uint32_t uiLighting, uiEmissive, uiAmbient, uiDiffuse;
    };
    // The rows run in order on one renderer, so each must also undo what the row before left. Row
    // 2 leaves the emissive source at COLOR1, for example, and row 3 must bring it back to
    // MATERIAL.
    const Case akCases[] = {
        {NiVertexColorProperty::SOURCE_AMB_DIFF, NiVertexColorProperty::LIGHTING_E_A_D, TRUE, D3DMCS_MATERIAL,
         D3DMCS_COLOR1, D3DMCS_COLOR1},
        {NiVertexColorProperty::SOURCE_EMISSIVE, NiVertexColorProperty::LIGHTING_E_A_D, TRUE, D3DMCS_COLOR1,
         D3DMCS_MATERIAL, D3DMCS_MATERIAL},
        {NiVertexColorProperty::SOURCE_EMISSIVE, NiVertexColorProperty::LIGHTING_E, FALSE, D3DMCS_COLOR1,
         D3DMCS_MATERIAL, D3DMCS_MATERIAL},
        // Emissive-only lighting puts an emissive source back to the material before lighting the rest.
        {NiVertexColorProperty::SOURCE_AMB_DIFF, NiVertexColorProperty::LIGHTING_E, TRUE, D3DMCS_MATERIAL,
         D3DMCS_MATERIAL, D3DMCS_MATERIAL},
        {NiVertexColorProperty::SOURCE_IGNORE, NiVertexColorProperty::LIGHTING_E_A_D, TRUE, D3DMCS_MATERIAL,
         D3DMCS_MATERIAL, D3DMCS_MATERIAL},
    };
    // Modulate mode needs the lit colour, so from here the texture no longer switches lighting
    // off.
    spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    for (const Case& kCase : akCases)
    {
        spColors->SetSourceMode(kCase.eSource);
        spColors->SetLightingMode(kCase.eLighting);
        Light(m_spEffects, spTexturing, spColors);
        const size_t stIndex = &kCase - akCases;
        EXPECT_EQ(RenderState(D3DRS_LIGHTING), kCase.uiLighting) << stIndex;
        EXPECT_EQ(RenderState(D3DRS_EMISSIVEMATERIALSOURCE), kCase.uiEmissive) << stIndex;
        EXPECT_EQ(RenderState(D3DRS_AMBIENTMATERIALSOURCE), kCase.uiAmbient) << stIndex;
        EXPECT_EQ(RenderState(D3DRS_DIFFUSEMATERIALSOURCE), kCase.uiDiffuse) << stIndex;
    }
}

TEST_F(NiDX9LightCacheTest, AmbientSumIsClampedPerChannel)
{
    // Red sums to -0.5 and gives 0, green to 0.8 + 0.8 = 1.6 and blue to 2.0, both giving 255.
    // Green passes 1 only in the sum, not in either light.
    AddAmbient(NiColor(-0.5f, 0.8f, 2.0f));
    AddAmbient(NiColor(0.0f, 0.8f, 0.0f));
    Light(m_spEffects);
    // Negative gives 0 (not 255), overflow gives 255.
    EXPECT_EQ(RenderState(D3DRS_AMBIENT), 0xFF00FFFFu);
}

TEST_F(NiDX9LightCacheTest, ForgetsADestroyedLightAndReusesItsSlot)
{
    NiPointLight* pkFirst = AddPoint();
    Light(m_spEffects);
    const std::int32_t iSlot = m_pkLights->GetLightSlot(pkFirst);
    ASSERT_GE(iSlot, 0);
    // The light's renderer data and its Direct3D light share one address.
    EXPECT_EQ(pkFirst->GetRendererData(), static_cast<const void*>(m_pkLights->GetD3DLight(pkFirst)));

    m_spRecording->ClearCalls();
    // The effect state and m_kKeep hold the references, so both must let go before the light is
    // destroyed. pkFirst must not be followed after that.
    m_spEffects->RemoveEffect(pkFirst);
    m_kKeep.clear(); // the light goes: the renderer's effect purge removes its record
    // The light was still enabled when it died, so its slot has to be switched off on the device
    // as well as forgotten.
    EXPECT_EQ(Enabled(false), std::vector<uint64_t>{uint64_t(iSlot)});
    EXPECT_EQ(m_pkLights->GetRecordCount(), 0u);
    EXPECT_EQ(m_pkLights->GetActiveCount(), 0u);

    // Released lights give back every slot and leave their lights without a record.
    NiPointLight* pkSecond = AddPoint();
    // m_spEffects is the same object that was lit before, so the active lights are reset to make
    // the next call do its work.
    m_pkLights->DisableActiveLights();
    Light(m_spEffects);
    EXPECT_GE(m_pkLights->GetLightSlot(pkSecond), 0);
    m_pkLights->ReleaseLights();
    EXPECT_EQ(m_pkLights->GetRecordCount(), 0u);
    // The light outlives its record, since m_kKeep still holds it, so its pointer to the record
    // must be cleared.
    EXPECT_EQ(pkSecond->GetRendererData(), nullptr);
}

TEST_F(NiDX9LightCacheTest, StopsLightingWhenEverySlotIsTaken)
{
    // 4096 distinct lights take every slot, eight at a time; the next light finds none and is not lit.
    std::vector<NiRefPtr<NiEffectState>> kStates;
    // The bound is inclusive: 4096 / 8 = 512 rounds fill the cache, and round 513 brings eight
    // lights that find no slot.
    for (std::uint32_t uiState = 0; uiState <= NiDX9LightCache::SLOT_COUNT / 8; ++uiState)
    {
        m_spEffects = new NiEffectState;
        for (int i = 0; i < 8; ++i)
            AddPoint();
        Light(m_spEffects);
        // No state or light is let go during the loop, because a destroyed light would give its
        // slot back and the cache would never fill.
        kStates.push_back(m_spEffects);
    }
    EXPECT_EQ(m_pkLights->GetRecordCount(), NiDX9LightCache::SLOT_COUNT);
    // The last round switched off the eight lights of the round before and could enable none of
    // its own.
    EXPECT_EQ(m_pkLights->GetActiveCount(), 0u);
    EXPECT_EQ(m_pkLights->GetLightSlot(m_kKeep.back()), -1);
    m_spEffects = nullptr;
    kStates.clear();
}
} // namespace
