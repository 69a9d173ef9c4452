/*
 * Tests an effect that projects a texture: its defaults, the lookup of type names, and the world
 * projection and clipping plane that Update derives from the model values, the transform and the
 * coordinate mode. The projection checks send one point through both the model and the world
 * mapping and expect the same texture coordinates. A fully configured effect is then used to check
 * saving, cloning, equality and viewer text, and the last test checks that destroying an effect
 * tells the renderer to purge its data.
 */
#include "NiTextureEffect.h"
#include "NiMatrix3x3.h"
#include "NiObjectStream.h"
#include "NiRecordingRenderer.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"
#include "TextureTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST(NiTextureEffectTest, ANewEffectProjectsWithIdentity)
{
    NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
    EXPECT_EQ(spEffect->GetEffectType(), NiDynamicEffect::TEXTURE_EFFECT);
    EXPECT_EQ(spEffect->GetModelProjectionMatrix(), NiMatrix3x3::IDENTITY);
    EXPECT_EQ(spEffect->GetWorldProjectionMatrix(), NiMatrix3x3::IDENTITY);
    EXPECT_EQ(spEffect->GetModelProjectionTranslation(), NiVector3::ZERO);
    EXPECT_EQ(spEffect->GetTextureClamp(), NiTexturingProperty::WRAP_S_WRAP_T);
    EXPECT_EQ(spEffect->GetTextureFilter(), NiTexturingProperty::FILTER_NEAREST);
    EXPECT_EQ(spEffect->GetTextureType(), NiTextureEffect::PROJECTED_LIGHT);
    EXPECT_EQ(spEffect->GetTextureCoordGen(), NiTextureEffect::WORLD_PARALLEL);
    EXPECT_FALSE(spEffect->GetClippingPlaneEnable());
    EXPECT_EQ(spEffect->GetModelClippingPlane().GetNormal(), NiVector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(spEffect->GetEffectTexture(), nullptr);
    spEffect->SetTextureType(NiTextureEffect::FOG_MAP);
    // The state form is a plain number, and FOG_MAP is 3 there, the same number the name lookup
    // below yields.
    EXPECT_EQ(spEffect->GetTextureTypeForState(), 3);
}

TEST(NiTextureEffectTest, TypeNamesMatchByHandleOrInAnyCase)
{
    // 99 is no result the lookups here return, so it shows whether the output was written.
    std::uint32_t uiType = 99;
    EXPECT_TRUE(NiTextureEffect::GetTextureTypeFromName(NiInternedString("FOGMAP"), uiType));
    EXPECT_EQ(uiType, 3u);
    EXPECT_TRUE(NiTextureEffect::GetTextureTypeFromName(NiInternedString("fogmap"), uiType));
    EXPECT_EQ(uiType, 3u);
    // Feeds a name from the class back into the lookup, which checks that the two directions agree
    // on type 1.
    EXPECT_TRUE(NiTextureEffect::GetTextureTypeFromName(NiTextureEffect::GetTextureTypeName(1), uiType));
    EXPECT_EQ(uiType, 1u);
    EXPECT_STREQ(NiTextureEffect::GetTextureTypeName(2), "EnvironmentMap");
    // Reset because the last successful lookup left 1 behind. A failed lookup must leave the
    // output alone, both for a word that matches no name and for an empty handle.
    uiType = 99;
    EXPECT_FALSE(NiTextureEffect::GetTextureTypeFromName(NiInternedString("Projected"), uiType));
    EXPECT_FALSE(NiTextureEffect::GetTextureTypeFromName(NiInternedString(), uiType));
    EXPECT_EQ(uiType, 99u);
}

// Compares by component with a small tolerance, since rotations and scaling leave rounding errors
// that an exact comparison would reject.
void ExpectNear(const NiVector3& kA, const NiVector3& kB)
{
    EXPECT_NEAR(kA.x, kB.x, 1e-5f);
    EXPECT_NEAR(kA.y, kB.y, 1e-5f);
    EXPECT_NEAR(kA.z, kB.z, 1e-5f);
}

TEST(NiTextureEffectTest, WorldProjectionByCoordinateMode)
{
    NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;

    // Sphere map with R = identity: (x, y, z) -> (0.5 z + 0.5, -0.5 y + 0.5, 0).
    spEffect->SetTextureCoordGen(NiTextureEffect::SPHERE_MAP);
    spEffect->Update(0.0f);
    const NiVector3 kDirection(0.2f, 0.4f, -0.6f);
    // For (0.2, 0.4, -0.6) the expected point is (0.2, 0.3, 0). The x component plays no part in
    // this mode.
    ExpectNear(spEffect->GetWorldProjectionMatrix() * kDirection + spEffect->GetWorldProjectionTranslation(),
               NiVector3(0.5f * -0.6f + 0.5f, -0.5f * 0.4f + 0.5f, 0.0f));

    // World parallel with rotation, translation and scale: a world point maps as the model point would.
    NiMatrix3x3 kRotate;
    kRotate.MakeZRotation(0.7f);
    spEffect->SetTextureCoordGen(NiTextureEffect::WORLD_PARALLEL);
    spEffect->SetModelProjectionMatrix(NiMatrix3x3(1, 2, 0, 0, 1, 3, 1, 0, 1));
    spEffect->SetModelProjectionTranslation(NiVector3(0.5f, 0.25f, 0.0f));
    spEffect->SetRotate(kRotate);
    spEffect->SetTranslate(NiVector3(3.0f, -2.0f, 1.0f));
    spEffect->SetScale(2.0f);
    spEffect->SetModelClippingPlane(NiPlane3(NiVector3(0.0f, 1.0f, 0.0f), 1.5f));
    // Read after all the setters, so only the Update that follows can account for the increase.
    const std::uint32_t uiRevision = spEffect->GetRevisionID();
    spEffect->Update(0.0f);
    EXPECT_GT(spEffect->GetRevisionID(), uiRevision);
    const NiVector3 kModel(0.3f, -0.8f, 1.1f);
    // The forward transform: scale by 2, rotate, then translate. The world projection has to undo
    // these steps before applying the model projection. Read in rows, the model matrix and
    // translation take kModel to (-0.8, 2.75, 1.4), and kWorld must arrive at the same point.
    const NiVector3 kWorld = 2.0f * (kRotate * kModel) + NiVector3(3.0f, -2.0f, 1.0f);
    ExpectNear(spEffect->GetWorldProjectionMatrix() * kWorld + spEffect->GetWorldProjectionTranslation(),
               spEffect->GetModelProjectionMatrix() * kModel + spEffect->GetModelProjectionTranslation());
    // The world plane holds the transformed points of the model plane.
    const NiVector3 kOnPlane(4.0f, 1.5f, -2.0f);
    const NiVector3 kOnPlaneWorld = 2.0f * (kRotate * kOnPlane) + NiVector3(3.0f, -2.0f, 1.0f);
    const NiPlane3& kPlane = spEffect->GetWorldClippingPlane();
    // A wider tolerance than in ExpectNear, as the values summed here are larger.
    EXPECT_NEAR(NiVector3::Dot(kPlane.GetNormal(), kOnPlaneWorld), kPlane.GetConstant(), 1e-4f);

    // Cube maps rotate only.
    spEffect->SetTextureCoordGen(NiTextureEffect::SPECULAR_CUBE_MAP);
    // Scale 2 and both translations are still set from the previous step, so they would show up in
    // the result if this mode used them.
    spEffect->Update(0.0f);
    EXPECT_EQ(spEffect->GetWorldProjectionTranslation(), NiVector3::ZERO);
    ExpectNear(spEffect->GetWorldProjectionMatrix() * (kRotate * kModel),
               spEffect->GetModelProjectionMatrix() * kModel);
}

// Gives every field it sets a value unlike the defaults checked in the first test. A field that is
// skipped when saving or cloning then falls back to its default and breaks the equality.
NiRefPtr<NiTextureEffect> ConfiguredEffect()
{
    NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
    spEffect->SetEffectTexture(NiRefPtr<NiTexture>(NiSourceTexture::Create("fx\\env.dds")));
    spEffect->SetModelProjectionMatrix(NiMatrix3x3(0, 1, 0, 1, 0, 0, 0, 0, 2));
    spEffect->SetModelProjectionTranslation(NiVector3(0.5f, 0.5f, 0.0f));
    spEffect->SetTextureFilter(NiTexturingProperty::FILTER_TRILERP);
    spEffect->SetTextureClamp(NiTexturingProperty::CLAMP_S_WRAP_T);
    spEffect->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
    spEffect->SetTextureCoordGen(NiTextureEffect::SPHERE_MAP);
    spEffect->SetClippingPlaneEnable(true);
    spEffect->SetModelClippingPlane(NiPlane3(NiVector3(0.0f, 0.0f, 1.0f), 2.0f));
    return spEffect;
}

TEST(NiTextureEffectTest, RoundTripCloneAndViewerStrings)
{
    NiRefPtr<NiTextureEffect> spEffect = ConfiguredEffect();
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spEffect);
    auto* pkLoaded = NiCastTo<NiTextureEffect>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(spEffect));
    ASSERT_NE(pkLoaded->GetEffectTexture(), nullptr);
    EXPECT_STREQ(static_cast<NiSourceTexture*>(pkLoaded->GetEffectTexture())->GetFileName(), "fx\\env.dds");

    // Fills in the world projection first, so that the clone could have copied a value other than
    // identity.
    spEffect->Update(0.0f);
    NiRefPtr<NiObject> spClone = spEffect->Clone();
    auto* pkClone = NiCastTo<NiTextureEffect>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetEffectTexture(), spEffect->GetEffectTexture());
    EXPECT_NE(pkClone->GetSerial(), spEffect->GetSerial());
    // Derived world values are not carried over: the clone starts at identity until its own
    // Update. It still compares equal, so equality does not look at them.
    EXPECT_EQ(pkClone->GetWorldProjectionMatrix(), NiMatrix3x3::IDENTITY);
    EXPECT_TRUE(pkClone->EqualsObject(spEffect));
    pkClone->SetTextureClamp(NiTexturingProperty::CLAMP_S_CLAMP_T);
    EXPECT_FALSE(pkClone->EqualsObject(spEffect));

    for (const char* pcLine :
         {"--- NiTextureEffect ---", "m_eTextureMode = ENVIRONMENT_MAP", "m_eFilter = FILTER_TRILERP",
          "m_eClamp = CLAMP_S_WRAP_T", "m_eCoordMode = SPHERE_MAP", "m_bPlaneEnable = true"})
        EXPECT_TRUE(HasViewerLine(spEffect, pcLine)) << pcLine;
    // A number outside the known modes is stored as it is and shown as unknown.
    spEffect->SetTextureCoordGen(9);
    EXPECT_TRUE(HasViewerLine(spEffect, "m_eCoordMode = UNKNOWN!!!"));
}

TEST(NiTextureEffectTest, DestructionPurgesTheRendererData)
{
    // Declared before the effect, so it is still there to record the purge when the effect dies.
    NiRecordingRenderer kRenderer;
    NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
    // The address has to be turned into text now. After the release below there is no object left
    // to take it from.
    const std::string kPointer = NiRecordingRenderer::FormatPointer(spEffect.Get());
    // Drops the only reference, which destroys the effect and triggers the purge call.
    spEffect = nullptr;
    const std::vector<NiRecordingRenderer::Call> kCalls = kRenderer.GetCalls("PurgeEffect");
    ASSERT_EQ(kCalls.size(), 1u);
    EXPECT_EQ(kCalls[0].m_kArgs.at(0), kPointer);
}
} // namespace
