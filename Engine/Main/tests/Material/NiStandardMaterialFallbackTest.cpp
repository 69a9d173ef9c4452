// The standard material's fallbacks, run directly on pass arrays: light splits with their shares and object
// offsets, the additive split of glow and environment, dropping the parallax map, and the pass limit.
#include "NiShaderConstantLookup.h"
#include "NiStandardFragmentLibrary.h"
#include "NiStandardMaterial.h"
#include "StandardMaterialTestObjects.h"

#include <gtest/gtest.h>

using FbBits = NiStandardMaterialDescriptorBits;

// Holds the pass array, pass count and scratch value that a fallback works on. Plan() fills the
// array and the count, and each Call() changes them in place, so successive calls in one test
// build on each other until the next Plan().
class NiStandardMaterialFallbackTest : public ::testing::Test
{
protected:
    // Serves both as the size of the pass array and as the default limit given to a fallback, so
    // the limit never exceeds the storage.
    static constexpr std::uint32_t MAX = NiFragmentMaterial::DEFAULT_MAX_PASSES;

    void SetUp() override
    {
        m_spLibrary = NiStandardFragmentLibrary::Create();
        ASSERT_TRUE(m_spLibrary);
        m_spMaterial = new NiStandardMaterial(m_spLibrary, false);
    }

    // Plans pass 0 of the material descriptor with the real planner.
    void Plan(const NiMaterialDescriptor& kDescriptor)
    {
        // The descriptor is kept because Call() hands it to the fallback together with the passes
        // planned from it.
        m_kDescriptor = kDescriptor;
        // An ASSERT inside a helper leaves only the helper, so the test itself goes on after a
        // failed plan. The scratch value is not reset here; a test that needs it at zero again
        // must clear it.
        ASSERT_EQ(m_spMaterial->PlanPasses(kDescriptor, m_akPasses, MAX, m_uiCount), 0u);
    }

    static NiMaterialDescriptor Material(const StdMatFields& kFields)
    {
        return StdMatDescriptor("NiStandardMaterialDescriptor", kFields);
    }

    // V() and P() return references into the pass array, so they show what the latest fallback
    // left there, not what was planned.
    const NiMaterialDescriptor& V(std::uint32_t uiPass) const { return m_akPasses[uiPass].m_kVertexDescriptor; }
    const NiMaterialDescriptor& P(std::uint32_t uiPass) const { return m_akPasses[uiPass].m_kPixelDescriptor; }

    // Finds where a pass starts counting objects of one kind for one program type, 0 for vertex
    // and 1 for pixel. The first matching entry wins.
    std::uint32_t Offset(std::uint32_t uiPass, std::uint32_t uiType, std::uint32_t uiKind, bool& bFound) const
    {
        const auto& kOffsets = m_akPasses[uiPass].m_kObjectOffsets;
        for (std::uint32_t ui = 0; ui < kOffsets.GetSize(); ++ui)
        {
            if (kOffsets.GetAt(ui).uiProgramType == uiType && kOffsets.GetAt(ui).uiObjectKind == uiKind)
            {
                bFound = true;
                return kOffsets.GetAt(ui).uiFirstIndex;
            }
        }
        // Zero is also a valid first index, so only bFound tells a missing entry from one that
        // starts at 0.
        bFound = false;
        return 0;
    }

    // Runs one fallback as if the given pass had failed with uiResult. A smaller uiMax imitates a
    // nearly full pass array without planning more passes.
    bool Call(NiFragmentMaterial::ShaderFallbackFunc pfnFallback, std::uint32_t uiResult, std::uint32_t uiPass,
              std::uint32_t uiMax = MAX)
    {
        return pfnFallback(m_kDescriptor, uiResult, uiPass, m_akPasses, uiMax, &m_uiCount, &m_uiScratch);
    }

    NiRefPtr<NiMaterialFragmentLibrary> m_spLibrary;
    NiRefPtr<NiStandardMaterial> m_spMaterial;
    NiMaterialDescriptor m_kDescriptor;
    NiRenderPassDescriptor m_akPasses[MAX];
    std::uint32_t m_uiCount = 0;
    // Survives from one call to the next, so that a fallback with several steps can tell which of
    // them it has already taken.
    std::uint32_t m_uiScratch = 0;
};

// Per-pixel lights: lighting on, a normal map moves them to the pixel program.
static NiMaterialDescriptor FbPixelLit(std::uint32_t uiPoint, std::uint32_t uiSpot, std::uint32_t uiDir)
{
    // The arguments are in the order point, spot, directional: FbPixelLit(3, 1, 2) describes six
    // lights.
    return StdMatDescriptor("NiStandardMaterialDescriptor", {{FbBits::MD_LIGHTING, 1},
                                                             {FbBits::MD_NORMALS, 2},
                                                             {FbBits::MD_NORMAL_MAP, 1},
                                                             {FbBits::MD_PER_VERTEX_LIGHTING, 0},
                                                             {FbBits::MD_POINT_LIGHTS, uiPoint},
                                                             {FbBits::MD_SPOT_LIGHTS, uiSpot},
                                                             {FbBits::MD_DIRECTIONAL_LIGHTS, uiDir}});
}

// Pins both the set of default fallbacks and their order, so registering another one or moving one
// has to be reflected here.
TEST_F(NiStandardMaterialFallbackTest, DefaultFallbacksAreRegisteredInOrder)
{
    // The list is not reachable from the test, so a local subclass inherits the constructors and
    // exposes it for reading.
    class Exposed : public NiStandardMaterial
    {
    public:
        using NiStandardMaterial::NiStandardMaterial;
        const NiTArray<ShaderFallbackFunc>& Fallbacks() const { return m_kFallbacks; }
    };
    NiRefPtr<Exposed> spMaterial = new Exposed(m_spLibrary, false);
    spMaterial->AddDefaultFallbacks();
    const auto& kFallbacks = spMaterial->Fallbacks();
    // The size is asserted first because the lines below read indices 0 to 4.
    ASSERT_EQ(kFallbacks.GetSize(), 5u);
    EXPECT_EQ(kFallbacks.GetAt(0), &NiStandardMaterial::SplitPerPixelLights);
    EXPECT_EQ(kFallbacks.GetAt(1), &NiStandardMaterial::SplitPerVertexLights);
    EXPECT_EQ(kFallbacks.GetAt(2), &NiStandardMaterial::SplitAdditivePass);
    EXPECT_EQ(kFallbacks.GetAt(3), &NiStandardMaterial::DropParallaxMap);
    EXPECT_EQ(kFallbacks.GetAt(4), &NiStandardMaterial::DropParallaxThenSplitLights);
}

// Follows six lights through two splits and checks which pass draws which of them. The expected
// shares fit half the lights rounded up: of 6 lights 3 move, and of the 3 in the added pass 2 move
// on.
TEST_F(NiStandardMaterialFallbackTest, SplitPerPixelLightsSharesAndOffsets)
{
    Plan(FbPixelLit(3, 1, 2));
    // Confirms that the plan really put the lights and the ambient term into the pixel program;
    // otherwise the counts after the split would say nothing.
    ASSERT_EQ(FbBits::Get(P(0), FbBits::PP_POINT_LIGHTS), 3u);
    ASSERT_TRUE(FbBits::IsSet(P(0), FbBits::PP_PIXEL_LIGHTING));
    ASSERT_TRUE(Call(&NiStandardMaterial::SplitPerPixelLights, NiFragmentMaterial::RC_PIXEL_PROGRAM_FAILED, 0));
    ASSERT_EQ(m_uiCount, 2u);

    // Budget 3: one spot, two points, no directional move to the added pass.
    EXPECT_EQ(FbBits::Get(P(1), FbBits::PP_SPOT_LIGHTS), 1u);
    // The spot light uses one of the three places and points take the other two. One of three
    // points is left in pass 0, and both directional lights stay because the budget is used up.
    EXPECT_EQ(FbBits::Get(P(1), FbBits::PP_POINT_LIGHTS), 2u);
    EXPECT_EQ(FbBits::Get(P(1), FbBits::PP_DIRECTIONAL_LIGHTS), 0u);
    EXPECT_EQ(FbBits::Get(P(0), FbBits::PP_SPOT_LIGHTS), 0u);
    EXPECT_EQ(FbBits::Get(P(0), FbBits::PP_POINT_LIGHTS), 1u);
    EXPECT_EQ(FbBits::Get(P(0), FbBits::PP_DIRECTIONAL_LIGHTS), 2u);
    // The ambient term stays with pass 0 alone. The added pass is summed on top, so a second
    // ambient term would be counted twice.
    EXPECT_TRUE(FbBits::IsSet(P(0), FbBits::PP_PIXEL_LIGHTING));
    EXPECT_FALSE(FbBits::IsSet(P(1), FbBits::PP_PIXEL_LIGHTING));

    // The added pass blends on top and names where its lights start.
    const NiRenderPassDescriptor& kAdded = m_akPasses[1];
    EXPECT_FALSE(kAdded.m_bFirstPassOfGroup);
    EXPECT_TRUE(kAdded.m_bBlendOverride);
    EXPECT_TRUE(kAdded.m_bAlphaBlend);
    EXPECT_TRUE(kAdded.m_bKeepSrcBlend);
    // A destination factor of one keeps what earlier passes have drawn and adds the new light to
    // it.
    EXPECT_EQ(kAdded.m_eDestBlend, NiAlphaProperty::ALPHA_ONE);
    EXPECT_TRUE(m_akPasses[0].m_bFirstPassOfGroup);
    // There is one entry for each kind of light that moved, in the order spot, then point. No
    // directional light moved, so there is no entry for that kind.
    ASSERT_EQ(kAdded.m_kObjectOffsets.GetSize(), 2u);
    EXPECT_EQ(kAdded.m_kObjectOffsets.GetAt(0).uiObjectKind, NiShaderConstantLookup::OBJECT_SPOT_LIGHT);
    EXPECT_EQ(kAdded.m_kObjectOffsets.GetAt(1).uiObjectKind, NiShaderConstantLookup::OBJECT_POINT_LIGHT);
    bool bFound = false;
    // Pass 0 keeps point 0, so the added pass starts at point 1. It starts at spot 0, because pass
    // 0 has no spot light left.
    EXPECT_EQ(Offset(1, 1, NiShaderConstantLookup::OBJECT_POINT_LIGHT, bFound), 1u);
    EXPECT_TRUE(bFound);
    EXPECT_EQ(Offset(1, 1, NiShaderConstantLookup::OBJECT_SPOT_LIGHT, bFound), 0u);
    EXPECT_TRUE(bFound);
    // The lights left in pass 0 are the first of their kind, so it needs no offsets.
    EXPECT_EQ(m_akPasses[0].m_kObjectOffsets.GetSize(), 0u);

    // Splitting the added pass again: its points 1 and 2 are shared, so the new pass starts at point 2.
    ASSERT_TRUE(Call(&NiStandardMaterial::SplitPerPixelLights, NiFragmentMaterial::RC_PIXEL_PROGRAM_FAILED, 1));
    ASSERT_EQ(m_uiCount, 3u);
    EXPECT_EQ(FbBits::Get(P(2), FbBits::PP_SPOT_LIGHTS), 1u);
    EXPECT_EQ(FbBits::Get(P(2), FbBits::PP_POINT_LIGHTS), 1u);
    EXPECT_EQ(FbBits::Get(P(1), FbBits::PP_POINT_LIGHTS), 1u);
    EXPECT_EQ(FbBits::Get(P(1), FbBits::PP_SPOT_LIGHTS), 0u);
    // The new start is the old one plus what pass 1 keeps: 1 + 1 = 2. Points 0, 1 and 2 are now
    // drawn by passes 0, 1 and 2.
    EXPECT_EQ(Offset(2, 1, NiShaderConstantLookup::OBJECT_POINT_LIGHT, bFound), 2u);
    EXPECT_TRUE(bFound);
    EXPECT_EQ(Offset(2, 1, NiShaderConstantLookup::OBJECT_SPOT_LIGHT, bFound), 0u);
    EXPECT_TRUE(bFound);
}

// Lists the inputs for which the split must return false: another kind of failure, a pass index
// past the end, too little room, no lights, vertex lights, and one light without the ambient term.
TEST_F(NiStandardMaterialFallbackTest, SplitPerPixelLightsGivesUp)
{
    Plan(FbPixelLit(2, 0, 0));
    EXPECT_FALSE(Call(&NiStandardMaterial::SplitPerPixelLights, NiFragmentMaterial::RC_VERTEX_PROGRAM_FAILED, 0));
    EXPECT_FALSE(Call(&NiStandardMaterial::SplitPerPixelLights, 1, 3));    // no such pass
    // With one pass planned and a limit of 2, the split would bring the count up to the limit, and
    // that is already refused.
    EXPECT_FALSE(Call(&NiStandardMaterial::SplitPerPixelLights, 1, 0, 2)); // one short of the maximum
    EXPECT_EQ(m_uiCount, 1u);

    Plan(FbPixelLit(0, 0, 0));
    EXPECT_FALSE(Call(&NiStandardMaterial::SplitPerPixelLights, 1, 0));

    // Lights evaluated per vertex are not split here.
    Plan(Material({{FbBits::MD_LIGHTING, 1},
                   {FbBits::MD_NORMALS, 1},
                   {FbBits::MD_PER_VERTEX_LIGHTING, 1},
                   {FbBits::MD_POINT_LIGHTS, 2}}));
    EXPECT_FALSE(Call(&NiStandardMaterial::SplitPerPixelLights, 1, 0));

    // One light: split only while the pass also has the ambient term.
    Plan(FbPixelLit(1, 0, 0));
    // This is a reference into the pass array, so the edits below change the very pass that the
    // fallback looks at.
    NiMaterialDescriptor& kPixel = m_akPasses[0].m_kPixelDescriptor;
    FbBits::Set(kPixel, FbBits::PP_PIXEL_LIGHTING, 0);
    // One light and nothing else cannot be divided: moving it would only leave an empty pass
    // behind.
    EXPECT_FALSE(Call(&NiStandardMaterial::SplitPerPixelLights, 1, 0));
    FbBits::Set(kPixel, FbBits::PP_PIXEL_LIGHTING, 1);
    // With the ambient term present there are two parts to separate. The light moves to the new
    // pass, and pass 0 keeps the ambient term alone.
    ASSERT_TRUE(Call(&NiStandardMaterial::SplitPerPixelLights, 1, 0));
    EXPECT_EQ(FbBits::Get(P(1), FbBits::PP_POINT_LIGHTS), 1u);
    EXPECT_EQ(FbBits::Get(P(0), FbBits::PP_POINT_LIGHTS), 0u);
    EXPECT_TRUE(FbBits::IsSet(P(0), FbBits::PP_PIXEL_LIGHTING));
}

TEST_F(NiStandardMaterialFallbackTest, RepeatedSplitsStopOneShortOfTheLimit)
{
    Plan(FbPixelLit(8, 0, 0));
    // Split whichever pass still has more than one light (or its single light and the ambient term), as the
    // framework does when passes keep failing.
    for (int iGuard = 0; iGuard < 20; ++iGuard)
    {
        // The outer loop ends once no pass can be split. The guard of 20 rounds only keeps a
        // fallback that always reports success from looping forever.
        bool bSplit = false;
        // The scan ends at the first successful split, since that changes the pass count, and the
        // next round starts again at pass 0.
        for (std::uint32_t ui = 0; ui < m_uiCount && !bSplit; ++ui)
            bSplit = Call(&NiStandardMaterial::SplitPerPixelLights, 1, ui);
        if (!bSplit)
            break;
    }
    // A split that would reach the limit is refused, so the count settles one below it.
    EXPECT_EQ(m_uiCount, MAX - 1);
    std::uint32_t uiTotal = 0;
    for (std::uint32_t ui = 0; ui < m_uiCount; ++ui)
        uiTotal += FbBits::Get(P(ui), FbBits::PP_POINT_LIGHTS);
    // Splitting only moves lights between passes, so their sum must still be the eight that were
    // planned.
    EXPECT_EQ(uiTotal, 8u);

    // Every light index 0-7 is drawn exactly once across the passes.
    bool abSeen[8] = {};
    for (std::uint32_t ui = 0; ui < m_uiCount; ++ui)
    {
        bool bFound = false;
        // bFound can be ignored here: a pass without an entry yields 0, which is exactly where its
        // lights start.
        const std::uint32_t uiFirst = Offset(ui, 1, NiShaderConstantLookup::OBJECT_POINT_LIGHT, bFound);
        const std::uint32_t uiLights = FbBits::Get(P(ui), FbBits::PP_POINT_LIGHTS);
        for (std::uint32_t uiLight = 0; uiLight < uiLights; ++uiLight)
        {
            // This has to be an ASSERT, because the same index is used on the eight-element array
            // right after it.
            ASSERT_LT(uiFirst + uiLight, 8u);
            EXPECT_FALSE(abSeen[uiFirst + uiLight]) << "light " << uiFirst + uiLight;
            abSeen[uiFirst + uiLight] = true;
        }
    }
    // The loop above catches a light drawn twice; this one catches a light that no pass draws.
    for (bool bSeen : abSeen)
        EXPECT_TRUE(bSeen);
}

// The vertex counterpart of the per-pixel split: it reads the vertex descriptors and answers to a
// failed vertex program only.
TEST_F(NiStandardMaterialFallbackTest, SplitPerVertexLights)
{
    Plan(Material({{FbBits::MD_LIGHTING, 1},
                   {FbBits::MD_NORMALS, 1},
                   {FbBits::MD_PER_VERTEX_LIGHTING, 1},
                   {FbBits::MD_POINT_LIGHTS, 3},
                   {FbBits::MD_SPOT_LIGHTS, 1},
                   {FbBits::MD_DIRECTIONAL_LIGHTS, 2}}));
    EXPECT_FALSE(Call(&NiStandardMaterial::SplitPerVertexLights, NiFragmentMaterial::RC_PIXEL_PROGRAM_FAILED, 0));
    ASSERT_TRUE(Call(&NiStandardMaterial::SplitPerVertexLights, NiFragmentMaterial::RC_VERTEX_PROGRAM_FAILED, 0));
    ASSERT_EQ(m_uiCount, 2u);
    // The shares are the same as for pixel lights: of 3 + 1 + 2 = 6 lights three move, the spot
    // first and then two points.
    EXPECT_EQ(FbBits::Get(V(1), FbBits::VP_SPOT_LIGHTS), 1u);
    EXPECT_EQ(FbBits::Get(V(1), FbBits::VP_POINT_LIGHTS), 2u);
    EXPECT_EQ(FbBits::Get(V(1), FbBits::VP_DIRECTIONAL_LIGHTS), 0u);
    EXPECT_EQ(FbBits::Get(V(0), FbBits::VP_POINT_LIGHTS), 1u);
    EXPECT_EQ(FbBits::Get(V(0), FbBits::VP_DIRECTIONAL_LIGHTS), 2u);
    // Compared with pass 0 instead of a fixed value, because both passes must agree on this flag
    // whatever the planner chose.
    EXPECT_EQ(FbBits::IsSet(V(1), FbBits::VP_VERTEX_SHADING), FbBits::IsSet(V(0), FbBits::VP_VERTEX_SHADING));
    bool bFound = false;
    // Program type 0 is the vertex program, where these lights are evaluated. Pass 0 keeps point
    // 0, so the added pass starts at 1.
    EXPECT_EQ(Offset(1, 0, NiShaderConstantLookup::OBJECT_POINT_LIGHT, bFound), 1u);
    EXPECT_TRUE(bFound);
    // Only the flag matters here: the pixel program uses none of these lights, so it must have no
    // offset entry.
    Offset(1, 1, NiShaderConstantLookup::OBJECT_POINT_LIGHT, bFound);
    EXPECT_FALSE(bFound);

    // Pixel-lit passes are not split here.
    Plan(FbPixelLit(2, 0, 0));
    EXPECT_FALSE(Call(&NiStandardMaterial::SplitPerVertexLights, 2, 0));
}

// Follows one pass with many maps through the additive split and checks, for both resulting
// passes, which maps they keep and how their texture outputs are numbered again.
TEST_F(NiStandardMaterialFallbackTest, SplitAdditivePassMovesGlowAndEnvironment)
{
    // Base (set 0), dark (set 1), gloss (set 0, transformed), glow (set 1); a sphere environment map; a
    // clipped projected light; lights per vertex; specular off.
    Plan(Material({{FbBits::MD_LIGHTING, 1},
                   {FbBits::MD_NORMALS, 1},
                   {FbBits::MD_PER_VERTEX_LIGHTING, 1},
                   {FbBits::MD_POINT_LIGHTS, 1},
                   {FbBits::MD_BASE_MAP, 1},
                   {FbBits::MD_DARK_MAP, 1},
                   {FbBits::MD_GLOSS_MAP, 1},
                   {FbBits::MD_GLOW_MAP, 1},
                   {FbBits::MD_ENVIRONMENT_MAP, 3},
                   {FbBits::MD_PROJ_LIGHT_COUNT, 1},
                   {FbBits::MD_PROJ_LIGHT_CLIPPING, 1},
                   {FbBits::MDTextureSlotSet(1), 1},
                   {FbBits::MDTextureSlotTransform(2), 1},
                   {FbBits::MDTextureSlotSet(3), 1}}));
    // The world position must be there before the split, or the later check that the added pass
    // lacks it would prove nothing.
    ASSERT_TRUE(FbBits::IsSet(V(0), FbBits::VP_WORLD_POSITION));
    EXPECT_FALSE(Call(&NiStandardMaterial::SplitAdditivePass, 4, 0));
    ASSERT_TRUE(Call(&NiStandardMaterial::SplitAdditivePass, NiFragmentMaterial::RC_PIXEL_PROGRAM_FAILED, 0));
    ASSERT_EQ(m_uiCount, 2u);

    // Pass 0: base and dark only, their own outputs again; no environment, glow or gloss.
    EXPECT_TRUE(FbBits::IsSet(P(0), FbBits::PP_BASE_MAP));
    EXPECT_TRUE(FbBits::IsSet(P(0), FbBits::PP_DARK_MAP));
    EXPECT_FALSE(FbBits::IsSet(P(0), FbBits::PP_GLOSS_MAP));
    EXPECT_FALSE(FbBits::IsSet(P(0), FbBits::PP_GLOW_MAP));
    EXPECT_EQ(FbBits::Get(P(0), FbBits::PP_ENVIRONMENT_MAP), 0u);
    EXPECT_EQ(FbBits::Get(V(0), FbBits::VP_ENVIRONMENT_MAP), 0u);
    // Only base and dark are left, reading set 0 and set 1, so two outputs are enough. The
    // transformed gloss no longer needs one of its own.
    EXPECT_EQ(FbBits::Get(V(0), FbBits::VP_OUTPUT_COUNT), 2u);
    EXPECT_EQ(FbBits::Get(P(0), FbBits::PPTextureSlotOutput(1)), 1u);
    EXPECT_EQ(FbBits::Get(P(0), FbBits::PP_PROJ_LIGHT_COUNT), 1u);
    // Pass 0 keeps its clipped projected light and so the world position its clipping test reads.
    EXPECT_TRUE(FbBits::IsSet(V(0), FbBits::VP_WORLD_POSITION));
    EXPECT_TRUE(FbBits::IsSet(P(0), FbBits::PP_WORLD_POSITION));

    // Added pass: base (opacity only), gloss and glow; no dark map, projected maps or lights.
    EXPECT_TRUE(FbBits::IsSet(P(1), FbBits::PP_BASE_MAP));
    EXPECT_TRUE(FbBits::IsSet(P(1), FbBits::PP_BASE_OPACITY_ONLY));
    EXPECT_TRUE(FbBits::IsSet(P(1), FbBits::PP_GLOSS_MAP));
    EXPECT_TRUE(FbBits::IsSet(P(1), FbBits::PP_GLOW_MAP));
    EXPECT_FALSE(FbBits::IsSet(P(1), FbBits::PP_DARK_MAP));
    // The value 3 from the material descriptor arrives unchanged in the added pass, while pass 0
    // is back to 0.
    EXPECT_EQ(FbBits::Get(P(1), FbBits::PP_ENVIRONMENT_MAP), 3u);
    EXPECT_EQ(FbBits::Get(P(1), FbBits::PP_PROJ_LIGHT_COUNT), 0u);
    EXPECT_EQ(FbBits::Get(V(1), FbBits::VP_PROJ_LIGHT_COUNT), 0u);
    // Pass 0 has already drawn the lighting, and the added pass is summed on top, so it must not
    // bring any again.
    EXPECT_FALSE(FbBits::IsSet(P(1), FbBits::PP_PIXEL_LIGHTING));
    // Shared outputs for sets 0 and 1 (base, glow), then the transformed gloss.
    EXPECT_EQ(FbBits::Get(V(1), FbBits::VP_OUTPUT_COUNT), 3u);
    // Slots are packed again once the dark map is gone: base is slot 0, gloss slot 1 and glow slot
    // 2. Gloss therefore reads output 2, the transformed one, while glow in the last slot reads
    // output 1.
    EXPECT_EQ(FbBits::Get(P(1), FbBits::PPTextureSlotOutput(0)), 0u);
    EXPECT_EQ(FbBits::Get(P(1), FbBits::PPTextureSlotOutput(1)), 2u);
    EXPECT_EQ(FbBits::Get(P(1), FbBits::PPTextureSlotOutput(2)), 1u);
    EXPECT_TRUE(FbBits::IsSet(V(1), FbBits::VPOutputTransform(2)));
    // Only the clipped projected light needed the world position, and that light stayed in pass 0.
    EXPECT_FALSE(FbBits::IsSet(V(1), FbBits::VP_WORLD_POSITION));
    EXPECT_FALSE(FbBits::IsSet(P(1), FbBits::PP_WORLD_POSITION));
    EXPECT_TRUE(m_akPasses[1].m_bBlendOverride);

    // Nothing to move: give up.
    Plan(Material({{FbBits::MD_BASE_MAP, 1}}));
    // A base map alone has neither glow nor environment, so there is nothing an added pass could
    // draw.
    EXPECT_FALSE(Call(&NiStandardMaterial::SplitAdditivePass, 1, 0));
}

// Covers the fallback that works in two steps across two calls, then the plain parallax drop on a
// material without lights.
TEST_F(NiStandardMaterialFallbackTest, DropParallaxMapThenSplitLights)
{
    // Parallax (set 0, transformed) and base (set 0), two pixel lights through the normal frame of the parallax.
    const NiMaterialDescriptor kDescriptor = Material({{FbBits::MD_LIGHTING, 1},
                                                       {FbBits::MD_NORMALS, 1},
                                                       {FbBits::MD_PARALLAX_MAP, 1},
                                                       {FbBits::MD_BASE_MAP, 1},
                                                       {FbBits::MD_PER_VERTEX_LIGHTING, 0},
                                                       {FbBits::MD_POINT_LIGHTS, 2},
                                                       {FbBits::MDTextureSlotTransform(0), 1}});
    Plan(kDescriptor);
    // Both maps read set 0, but the parallax coordinates are transformed and the base coordinates
    // are not, so they cannot share an output.
    ASSERT_EQ(FbBits::Get(V(0), FbBits::VP_OUTPUT_COUNT), 2u);
    ASSERT_TRUE(FbBits::IsSet(V(0), FbBits::VP_TANGENT_VIEW));

    ASSERT_TRUE(Call(&NiStandardMaterial::DropParallaxThenSplitLights, 1, 0));
    // The scratch value records that the first step is done. No pass was added, since this step
    // only simplifies the existing one.
    EXPECT_EQ(m_uiScratch, 1u);
    EXPECT_EQ(m_uiCount, 1u);
    EXPECT_FALSE(FbBits::IsSet(P(0), FbBits::PP_PARALLAX_MAP));
    EXPECT_FALSE(FbBits::IsSet(V(0), FbBits::VP_TANGENT_VIEW));
    // Pixel lights keep the world normal.
    EXPECT_TRUE(FbBits::IsSet(V(0), FbBits::VP_WORLD_NORMAL));
    // The parallax output is gone and the base map has moved into output 0, so the transform flag
    // of that output must be cleared as well.
    EXPECT_EQ(FbBits::Get(V(0), FbBits::VP_OUTPUT_COUNT), 1u);
    EXPECT_FALSE(FbBits::IsSet(V(0), FbBits::VPOutputTransform(0)));

    // The second call splits the lights of the same plan.
    ASSERT_TRUE(Call(&NiStandardMaterial::DropParallaxThenSplitLights, 1, 0));
    EXPECT_EQ(m_uiCount, 2u);
    // The scratch value kept from the first call leads to the second step. Two lights are divided
    // one and one, and the added pass starts from the reduced pass, so it has no parallax map
    // either.
    EXPECT_EQ(FbBits::Get(P(1), FbBits::PP_POINT_LIGHTS), 1u);
    EXPECT_FALSE(FbBits::IsSet(P(1), FbBits::PP_PARALLAX_MAP));

    // Without pixel lights and a normal map, dropping the parallax map drops the normal frame too.
    m_uiScratch = 0;
    Plan(Material({{FbBits::MD_PARALLAX_MAP, 1}, {FbBits::MD_BASE_MAP, 1}, {FbBits::MD_NORMALS, 1}}));
    // The frame has to be planned first, so that its absence after the drop can be credited to the
    // fallback.
    ASSERT_TRUE(FbBits::IsSet(P(0), FbBits::PP_WORLD_NBT));
    // A result code that the fallback does not handle must leave the pass alone, so the next call
    // can still find the parallax map and drop it.
    EXPECT_FALSE(Call(&NiStandardMaterial::DropParallaxMap, 8, 0));
    ASSERT_TRUE(Call(&NiStandardMaterial::DropParallaxMap, 2, 0));
    // Nothing else in this pass reads the normal: there are no pixel lights and no normal map. In
    // the lit material above, the world normal had to stay.
    EXPECT_FALSE(FbBits::IsSet(V(0), FbBits::VP_WORLD_NORMAL));
    EXPECT_FALSE(FbBits::IsSet(P(0), FbBits::PP_WORLD_NBT));
    EXPECT_TRUE(FbBits::IsSet(P(0), FbBits::PP_BASE_MAP));
    EXPECT_FALSE(Call(&NiStandardMaterial::DropParallaxMap, 2, 0)); // nothing left to drop
}
