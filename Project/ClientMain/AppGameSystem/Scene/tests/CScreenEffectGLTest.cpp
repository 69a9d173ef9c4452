// The screen effects on the OpenGL device with the demo shaders: the base effect's texture, target and depth; the
// glow's buffers, kernel, blur passes and halo; the colour filters' tones; the manager's chain of targets.
#include "CAppCameraManager.h"
#include "CGlowScreenEffect.h"
#include "COutlineEffect.h"
#include "CScreenEffect.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"
#include "NiShader.h"
#include "NiTriShape.h"
#include "ScreenEffectGLFixture.h"

#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace
{
// Reads a global constant as floats; the registry gives its size in bytes, hence the division by
// 4. A missing constant gives an empty vector, which the callers' size checks then report.
std::vector<float> GlobalFloats(const char* pcName)
{
    uint32_t uiSize = 0;
    const void* pvData = nullptr;
    if (!NiShaderRegistry::GetGlobalShaderConstant(NiInternedString(pcName), uiSize, pvData) || !pvData)
        return {};
    const auto* pfData = static_cast<const float*>(pvData);
    return std::vector<float>(pfData, pfData + uiSize / 4);
}

// Gives null when the manager has no glow effect, so callers check it after Switch has chosen the
// effects. The cast relies on the glow ID belonging to a CGlowScreenEffect.
CGlowScreenEffect* Glow()
{
    return static_cast<CGlowScreenEffect*>(
        CAppScreenEffectManager::GetInstance()->FindEffect(CPostProcessEffect::ID_GLOW));
}
} // namespace

TEST_F(ScreenEffectGLTest, ScreenEffectTargetsTheBackBufferSizeWithItsDepthAndResizesOnlyOnChange)
{
    NiRefPtr<CScreenEffect> spEffect = new CScreenEffect("FxMonoToneFilter", false, 3);
    ASSERT_TRUE(spEffect->IsSupported());
    // A size of 0 x 0 asks for the back buffer's size, as the width and height checks below show.
    ASSERT_TRUE(spEffect->Create(0, 0));
    NiRenderTargetGroup* pkDefault = m_spRenderer->GetDefaultRenderTargetGroup();
    ASSERT_NE(spEffect->GetTexture(), nullptr);
    EXPECT_EQ(spEffect->GetTexture()->GetWidth(), WIDTH);
    EXPECT_EQ(spEffect->GetTexture()->GetHeight(), HEIGHT);
    ASSERT_NE(spEffect->GetRenderTarget(), nullptr);
    // Depth can be shared here because the texture has the back buffer's size.
    EXPECT_EQ(spEffect->GetRenderTarget()->GetDepthStencilBuffer(), pkDefault->GetDepthStencilBuffer());
    EXPECT_EQ(spEffect->GetRenderTarget()->GetBuffer(0), spEffect->GetTexture()->GetBuffer());

    // Another size keeps a depth buffer of its own.
    NiRefPtr<CScreenEffect> spSmall = new CScreenEffect("FxMonoToneFilter", false, 3);
    ASSERT_TRUE(spSmall->Create(64, 64));
    EXPECT_NE(spSmall->GetRenderTarget()->GetDepthStencilBuffer(), pkDefault->GetDepthStencilBuffer());

    // The same size changes nothing; another size brings a new texture into the same target.
    NiRenderedTexture* pkTexture = spEffect->GetTexture();
    // The pointer comparison shows that the texture was kept and not replaced by another of equal
    // size.
    EXPECT_TRUE(spEffect->Resize(WIDTH, HEIGHT));
    EXPECT_EQ(spEffect->GetTexture(), pkTexture);
    NiRenderTargetGroup* pkTarget = spEffect->GetRenderTarget();
    EXPECT_TRUE(spEffect->Resize(64, 32));
    // The target object outlives the resize, so a pointer to it stays valid while the buffer
    // inside it changes.
    EXPECT_EQ(spEffect->GetRenderTarget(), pkTarget);
    EXPECT_EQ(spEffect->GetTexture()->GetWidth(), 64u);
    EXPECT_EQ(pkTarget->GetBuffer(0), spEffect->GetTexture()->GetBuffer());
}

TEST_F(ScreenEffectGLTest, EnablingCreatesOnceAndAnUnknownShaderStaysUnsupported)
{
    NiRefPtr<CScreenEffect> spEffect = new CScreenEffect("FxSepiaToneFilter", false, 3);
    // Create is not called here; the first enabling does it. Turning the effect off and on again
    // must then reuse the same texture.
    spEffect->SetEnabled(true);
    ASSERT_TRUE(spEffect->IsCreated());
    NiRenderedTexture* pkTexture = spEffect->GetTexture();
    spEffect->SetEnabled(false);
    spEffect->SetEnabled(true);
    EXPECT_EQ(spEffect->GetTexture(), pkTexture);
    EXPECT_TRUE(spEffect->IsEnabled());

    NiRefPtr<CScreenEffect> spUnknown = new CScreenEffect("FxNoSuchFilter", false, 3);
    EXPECT_FALSE(spUnknown->IsSupported());
    // Enabling is refused as a whole: without a supported shader the effect stays uncreated,
    // disabled and without a texture.
    spUnknown->SetEnabled(true);
    EXPECT_FALSE(spUnknown->IsCreated());
    EXPECT_FALSE(spUnknown->IsEnabled());
    EXPECT_EQ(spUnknown->GetTexture(), nullptr);
}

TEST_F(ScreenEffectGLTest, GlowBuffersFollowTheDownScalingAndTheKernelTheBufferSize)
{
    // The three switches stand for glow, outline and colour filter, in that order.
    Switch(true, false, false);
    CGlowScreenEffect* pkGlow = Glow();
    ASSERT_NE(pkGlow, nullptr);
    ASSERT_TRUE(pkGlow->IsCreated()); // DID_GLOWSCREENON starts true
    EXPECT_EQ(pkGlow->GetTexture()->GetWidth(), WIDTH);
    struct Case
    {
        // The buffer width is two to the power of this value: 5 gives 32, 7 gives 128 and 9 gives
        // 512.
        int32_t iScaling;
        uint32_t uiSize;
    };
    for (const Case& kCase : {Case{5, 32}, Case{9, 512}, Case{7, 128}})
    {
        SCOPED_TRACE(kCase.iScaling);
        // Changing the item must resize the buffers and rewrite the sampling constants at once, as
        // no frame is drawn before the checks. The cases go up and then down, so both growing and
        // shrinking are covered.
        SetInt("DID_DOWNSCALING", kCase.iScaling);
        EXPECT_EQ(pkGlow->GetBufferWidth(), kCase.uiSize);
        for (uint32_t i = 0; i < 4; i++)
        {
            ASSERT_NE(pkGlow->GetFilter(i)->GetTexture(), nullptr);
            EXPECT_EQ(pkGlow->GetFilter(i)->GetTexture()->GetWidth(), kCase.uiSize);
        }
        // Blur A draws into the downscale's texture, blur B into the glow blur's.
        EXPECT_EQ(pkGlow->GetFilter(2)->GetTexture(), pkGlow->GetFilter(0)->GetTexture());
        EXPECT_EQ(pkGlow->GetFilter(3)->GetTexture(), pkGlow->GetFilter(1)->GetTexture());
        const float fTexel = 1.0f / float(kCase.uiSize);
        const std::vector<float> kDown = GlobalFloats("g_fDownScaleOffsets");
        // The 32 floats are 16 pairs of x and y. Four pairs are used, half a texel from the centre
        // in each diagonal direction: at width 32 that is 0.015625. The other twelve pairs must be
        // zero.
        ASSERT_EQ(kDown.size(), 32u);
        const float afExpected[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        for (int i = 0; i < 8; i++)
            EXPECT_FLOAT_EQ(kDown[i], afExpected[i] * fTexel) << i;
        for (int i = 8; i < 32; i++)
            EXPECT_EQ(kDown[i], 0.0f);
        // The kernel's largest offsets are two buffer texels.
        const std::vector<float> kOffsets = GlobalFloats("g_fSampleOffsets");
        ASSERT_EQ(kOffsets.size(), 32u);
        float fLargest = 0.0f;
        for (float f : kOffsets)
            fLargest = std::max(fLargest, std::fabs(f));
        // At width 32 this is 2 / 32 = 0.0625, so the blur's reach on screen grows as the buffer
        // gets smaller.
        EXPECT_FLOAT_EQ(fLargest, 2.0f * fTexel);
    }
    // The items' labels on the developer panel, the blending factor's with its trailing space.
    CAppDevDataGroup* pkGroup = CAppDevDataControlManager::GetInstance()->FindGroup("Glowness Effect");
    ASSERT_NE(pkGroup, nullptr);
    ASSERT_EQ(pkGroup->GetControlCount(), 5u);
    // The comparison is exact, so trimming the label would fail here.
    EXPECT_STREQ(pkGroup->GetControl(2)->GetLabel(), "Blending Factor ");
}

TEST_F(ScreenEffectGLTest, KernelIsNormalisedLargestAtTheCentre)
{
    Switch(true, false, false);
    ASSERT_NE(Glow(), nullptr);
    // A deviation of 1 and a 256 x 256 buffer are used because the glow's own constants are
    // compared with this kernel further down.
    const CGlowScreenEffect::Kernel kKernel = CGlowScreenEffect::MakeKernel(1.0f, 256, 256);
    // Weights that add up to 1 keep the blur from brightening or darkening the image.
    EXPECT_NEAR(std::accumulate(kKernel.afWeight.begin(), kKernel.afWeight.end(), 0.0f), 1.0f, 1e-5f);
    // Largest first: the centre; the four taps two texels away last and smallest.
    EXPECT_EQ(kKernel.aafOffset[0][0], 0.0f);
    EXPECT_EQ(kKernel.aafOffset[0][1], 0.0f);
    // Equal neighbours are allowed, since taps at the same distance from the centre share a
    // weight.
    for (uint32_t i = 1; i < CGlowScreenEffect::TAP_COUNT; i++)
        EXPECT_LE(kKernel.afWeight[i], kKernel.afWeight[i - 1]);
    // Adding |x| and |y| gives two texels for a tap at (2, 0), but also for a diagonal one at (1,
    // 1). The strict weight comparison after this loop is what sets the farther taps apart from
    // the one before them.
    for (uint32_t i = 9; i < 13; i++)
        EXPECT_FLOAT_EQ(std::fabs(kKernel.aafOffset[i][0]) + std::fabs(kKernel.aafOffset[i][1]), 2.0f / 256.0f);
    EXPECT_LT(kKernel.afWeight[9], kKernel.afWeight[8]);
    // A deviation of 0 keeps the centre alone instead of dividing by zero.
    const CGlowScreenEffect::Kernel kSharp = CGlowScreenEffect::MakeKernel(0.0f, 256, 256);
    // All the weight falls on the centre tap, and the loop makes sure no other weight became NaN.
    EXPECT_NEAR(kSharp.afWeight[0], 1.0f, 1e-5f);
    for (float f : kSharp.afWeight)
        EXPECT_FALSE(std::isnan(f));

    // The constant the glow writes: 16 groups of four, the weights repeated, three zero groups.
    SetInt("DID_DOWNSCALING", 8);
    const std::vector<float> kWeights = GlobalFloats("g_fSampleWeights");
    // 64 floats of 4 bytes make 256 bytes.
    ASSERT_EQ(kWeights.size() * 4, 256u);
    // Thirteen taps times four components fill floats 0 to 51; floats 52 to 63 are the three zero
    // groups.
    for (uint32_t i = 0; i < 13; i++)
        for (uint32_t c = 0; c < 4; c++)
            EXPECT_FLOAT_EQ(kWeights[i * 4 + c], kKernel.afWeight[i]);
    for (uint32_t i = 52; i < 64; i++)
        EXPECT_EQ(kWeights[i], 0.0f);
}

TEST_F(ScreenEffectGLTest, BlurPassesFollowTheBlurringNumber)
{
    Switch(true, false, false);
    CGlowScreenEffect* pkGlow = Glow();
    ASSERT_NE(pkGlow, nullptr);
    using P = CGlowScreenEffect::PassRecord;
    // Filters: 0 downscale (writes T1), 1 glow blur (T2), 2 blur A (T1), 3 blur B (T2).
    struct Case
    {
        // Not simply the number of passes: 2 gives two and 3 gives three, but 4 and 5 both give
        // the same five.
        int32_t iBlurring;
        std::vector<P> kPasses;
    };
    // In each list a pass starts from the filter the previous one went into, and the chain begins
    // and ends at filter 0: here 0, 2, 1, 0. The shifts of -0.001 and 0.001 cancel, so the blurred
    // image isn't moved sideways.
    const std::vector<P> kThree = {{0, 2, {0.0f, 0.0f}}, {2, 1, {-0.001f, 0.0f}}, {1, 0, {0.001f, 0.0f}}};
    // The path is 0, 2, 3, 2, 1, 0. Its shifts cancel on both axes: 0.002 with -0.002 vertically,
    // -0.001 with 0.001 horizontally.
    const std::vector<P> kFive = {{0, 2, {0.0f, 0.0f}},
                                  {2, 3, {0.0f, 0.002f}},
                                  {3, 2, {-0.001f, 0.0f}},
                                  {2, 1, {0.001f, 0.0f}},
                                  {1, 0, {0.0f, -0.002f}}};
    // With two passes the single shift of 0.002 has no opposite to cancel it.
    const Case akCases[] = {{2, {{0, 1, {0.0f, 0.0f}}, {1, 0, {0.0f, 0.002f}}}}, {3, kThree}, {4, kFive}, {5, kFive}};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.iBlurring);
        SetInt("DID_NUMBLURRING", kCase.iBlurring);
        // The passes are recorded while a frame is drawn, so each setting needs its own frame
        // before they are read. The macro is needed because a fatal failure inside a helper
        // returns only from that helper.
        ASSERT_NO_FATAL_FAILURE(DrawFrame());
        const std::vector<P>& kPasses = pkGlow->GetLastPasses();
        // A fatal check, since the loop below indexes both lists with the same i.
        ASSERT_EQ(kPasses.size(), kCase.kPasses.size());
        for (size_t i = 0; i < kPasses.size(); i++)
        {
            EXPECT_EQ(kPasses[i].uiFrom, kCase.kPasses[i].uiFrom) << i;
            EXPECT_EQ(kPasses[i].uiInto, kCase.kPasses[i].uiInto) << i;
            EXPECT_FLOAT_EQ(kPasses[i].afShift[0], kCase.kPasses[i].afShift[0]) << i;
            EXPECT_FLOAT_EQ(kPasses[i].afShift[1], kCase.kPasses[i].afShift[1]) << i;
        }
    }
}

TEST_F(ScreenEffectGLTest, GlowGivesAWhiteSquareAHaloAndKeepsItsResourcesWhenOff)
{
    Switch(true, false, false);
    CGlowScreenEffect* pkGlow = Glow();
    ASSERT_NE(pkGlow, nullptr);
    // The small 32-wide buffer gives a wide halo: on a 128-pixel screen one buffer texel covers
    // four pixels, so the outermost taps reach eight pixels in a single blur pass. The near sample
    // lies only three pixels from the square.
    SetInt("DID_DOWNSCALING", 5);
    // Just outside the square's left edge (the square spans x 43..85, y 32..64), and far from it.
    const uint32_t uiNearX = 40, uiY = 48, uiFarX = 4;
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    // The near sample must be lit by the glow alone, the far one must stay dark, and the square
    // itself must stay almost white.
    EXPECT_GT(Pixel(uiNearX, uiY)[0], 20);
    EXPECT_LT(Pixel(uiFarX, uiY)[0], 8);
    EXPECT_GT(Pixel(64, 48)[0], 240);

    // Kept to show below that switching the glow off and on neither frees nor recreates its
    // texture and its first buffer.
    NiRenderedTexture* pkTexture = pkGlow->GetTexture();
    NiRenderedTexture* pkBuffer = pkGlow->GetFilter(0)->GetTexture();
    SetBool("DID_GLOWSCREENON", false);
    EXPECT_FALSE(pkGlow->IsEnabled());
    EXPECT_EQ(pkGlow->GetTexture(), pkTexture);
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    // The same pixel that was lit before is now dark, so the halo came from the glow and not from
    // the drawn square.
    EXPECT_LT(Pixel(uiNearX, uiY)[0], 8);
    EXPECT_GT(Pixel(64, 48)[0], 240);

    SetBool("DID_GLOWSCREENON", true);
    EXPECT_TRUE(pkGlow->IsEnabled());
    EXPECT_EQ(pkGlow->GetTexture(), pkTexture);
    EXPECT_EQ(pkGlow->GetFilter(0)->GetTexture(), pkBuffer);
}

TEST_F(ScreenEffectGLTest, ColourFiltersTurnTheImageGreyOrSepia)
{
    Switch(false, false, true);
    CAppScreenEffectManager* pkManager = CAppScreenEffectManager::GetInstance();
    auto* pkFilter = static_cast<CScreenEffect*>(pkManager->FindEffect(CPostProcessEffect::ID_COLOR_FILTER));
    ASSERT_NE(pkFilter, nullptr);
    // The switch only makes the filter available; the COLOR_FILTER item, still off here, decides
    // whether it runs.
    EXPECT_FALSE(pkFilter->IsEnabled());

    SetInt(CAppScreenEffectManager::COLOR_FILTER, 1);
    ASSERT_TRUE(pkFilter->IsEnabled());
    // A strongly red square is used so that a filter that did nothing would fail the equal-channel
    // checks.
    ASSERT_NO_FATAL_FAILURE(DrawFrame(200, 40, 40));
    const std::array<int, 3> kMono = Pixel(64, 48);
    EXPECT_NEAR(kMono[0], kMono[1], 2);
    EXPECT_NEAR(kMono[1], kMono[2], 2);
    // The weighted sum is 59.8 + 23.48 + 4.56 = 87.84, which rounds to 88. The margin of 3 leaves
    // room for rounding in the shader and the 8-bit target.
    EXPECT_NEAR(kMono[0], int(std::lround(0.299 * 200 + 0.587 * 40 + 0.114 * 40)), 3);

    SetInt(CAppScreenEffectManager::COLOR_FILTER, 2);
    // The manager swaps the shader inside the same effect object, so pkFilter stays usable across
    // the change.
    EXPECT_STREQ(pkFilter->GetShaderName(), "FxSepiaToneFilter");
    // Neutral grey goes in, so any difference between the channels comes from the filter: red
    // above green above blue.
    ASSERT_NO_FATAL_FAILURE(DrawFrame(128, 128, 128));
    const std::array<int, 3> kSepia = Pixel(64, 48);
    EXPECT_GT(kSepia[0], kSepia[1]);
    EXPECT_GT(kSepia[1], kSepia[2]);

    // Off: disabled, its shader still sepia; the square is drawn as it is.
    SetInt(CAppScreenEffectManager::COLOR_FILTER, 0);
    EXPECT_FALSE(pkFilter->IsEnabled());
    EXPECT_STREQ(pkFilter->GetShaderName(), "FxSepiaToneFilter");
    ASSERT_NO_FATAL_FAILURE(DrawFrame(200, 40, 40));
    // The input colour comes back nearly unchanged, so a disabled filter takes no part in the
    // frame even though it still holds a shader.
    EXPECT_NEAR(Pixel(64, 48)[0], 200, 2);
    EXPECT_NEAR(Pixel(64, 48)[1], 40, 2);
}

TEST_F(ScreenEffectGLTest, ChainRunsFromTheSceneThroughEveryEnabledEffectToTheBackBuffer)
{
    CAppScreenEffectManager* pkManager = CAppScreenEffectManager::GetInstance();
    // No switches: no effects, nothing redirected.
    Switch(false, false, false);
    EXPECT_EQ(pkManager->GetEffectCount(), 0u);
    EXPECT_EQ(pkManager->GetSceneTexture(), nullptr);
    // The frame is run step by step, not through DrawFrame, so that the current render target can
    // be checked between BeginScene and RenderEffects.
    ASSERT_TRUE(BeginFrame());
    pkManager->BeginScene();
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(), m_spRenderer->GetDefaultRenderTargetGroup());
    pkManager->RenderEffects();
    EXPECT_TRUE(pkManager->GetLastChainTargets().empty());
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    // This manager was set up without effects. It is destroyed before the switches change, and
    // pkManager is fetched again afterwards because the old pointer is dead.
    CAppScreenEffectManager::DestroyInstance();

    // Glow, outline and colour filter: the outline stays out of the chain while its list is empty.
    Switch(true, true, true);
    pkManager = CAppScreenEffectManager::GetInstance();
    ASSERT_EQ(pkManager->GetEffectCount(), 3u);
    // The index order is also the order of the chain, with the glow first and the colour filter
    // last.
    CPostProcessEffect* pkGlow = pkManager->GetEffect(0);
    auto* pkOutline = static_cast<COutlineEffect*>(pkManager->GetEffect(1));
    CPostProcessEffect* pkFilter = pkManager->GetEffect(2);
    EXPECT_EQ(pkGlow->GetID(), CPostProcessEffect::ID_GLOW);
    EXPECT_EQ(pkOutline->GetID(), CPostProcessEffect::ID_OUTLINE);
    SetInt("DID_OUTLINEON", 1);
    // The item alone does not enable the outline; it also needs at least one object in its list.
    EXPECT_FALSE(pkOutline->IsEnabled());
    SetInt(CAppScreenEffectManager::COLOR_FILTER, 2);
    ASSERT_TRUE(pkGlow->IsEnabled());
    ASSERT_TRUE(pkFilter->IsEnabled());
    // The scene is drawn into the first enabled effect's texture, which is the glow's here.
    EXPECT_EQ(pkManager->GetSceneTexture(), pkGlow->GetTexture());

    ASSERT_TRUE(BeginFrame());
    pkManager->BeginScene();
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(), pkGlow->GetRenderTarget());
    pkManager->RenderEffects();
    // Each enabled effect draws its own texture into the next one's target, and the last draws
    // into the back buffer. The scene goes into the glow's target, the glow into the filter's, the
    // filter into the default one: two entries for two effects, with the disabled outline skipped.
    const std::vector<NiRenderTargetGroup*> kExpected = {pkFilter->GetRenderTarget(),
                                                         m_spRenderer->GetDefaultRenderTargetGroup()};
    EXPECT_EQ(pkManager->GetLastChainTargets(), kExpected);
    // The default target must be current again after the effects, so later drawing lands on the
    // screen.
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(), m_spRenderer->GetDefaultRenderTargetGroup());
    ASSERT_NO_FATAL_FAILURE(EndFrame());

    // Glowing and sepia at once: the square stays warm-toned and bright in the middle.
    ASSERT_NO_FATAL_FAILURE(DrawFrame(128, 128, 128));
    const std::array<int, 3> kPixel = Pixel(64, 48);
    // Grey goes in, so red above blue shows that the sepia step still ran after the glow.
    EXPECT_GT(kPixel[0], kPixel[2]);
}
TEST_F(ScreenEffectGLTest, EveryScreenEffectShaderOfTheDemoCompiles)
{
    // Each name is checked with EXPECT, so one failing shader does not hide the state of the
    // others, and its name is printed.
    for (const char* pcName : {"FxGlowScreenEffect", "FxDownScale2x2Filter", "FxGlownessBlurringFilter",
                               "FxBlurringFilter", "FxMonoToneFilter", "FxSepiaToneFilter", "FxGenerateOutline",
                               "FxGenerateSkinningOutline", "FxColorOutlineFilter", "FxBlackOutlineFilter"})
        EXPECT_NE(NiShaderRegistry::GetInstance()->RetrieveShader(pcName, NiShader::ANY_IMPLEMENTATION, false), nullptr)
            << pcName;
}

TEST_F(ScreenEffectGLTest, OutlineDrawsTheEdgesOfItsGeometryOverTheNextStageThroughTheCurrentCamera)
{
    Switch(false, true, false);
    auto* pkOutline = static_cast<COutlineEffect*>(
        CAppScreenEffectManager::GetInstance()->FindEffect(CPostProcessEffect::ID_OUTLINE));
    ASSERT_NE(pkOutline, nullptr);
    SetInt("DID_OUTLINEON", 1);
    // A 16 x 16 square facing a camera on the -x side that sees 64 x 48 units over 128 x 96 pixels.
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(0.0f, 8.0f, -8.0f);
    pkVertices[1] = NiVector3(0.0f, -8.0f, -8.0f);
    pkVertices[2] = NiVector3(0.0f, 8.0f, 8.0f);
    pkVertices[3] = NiVector3(0.0f, -8.0f, 8.0f);
    auto* pusTriangles = static_cast<uint16_t*>(NiEngineAlloc(6 * sizeof(uint16_t)));
    // Two triangles share the edge between vertices 1 and 2 and together fill the square.
    const uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(pusTriangles, ausList, sizeof(ausList));
    NiRefPtr<NiTriShape> spShape = new NiTriShape(4, pkVertices, nullptr, nullptr, nullptr, 0, 0, 2, pusTriangles);
    // The shape hangs in no scene graph, so its world transform, bounds and property state must be
    // brought up to date by hand before it can be drawn.
    spShape->Update(0.0f);
    spShape->RebuildPropertyState();
    pkOutline->GetObjectList().push_back(spShape);
    // With the item already on, adding the first object is enough to enable the outline.
    ASSERT_TRUE(pkOutline->IsEnabled());

    // Each frame takes the camera manager's current camera: the second camera is a new one, 8 units higher (the
    // square 16 pixels lower), after the first one is gone.
    for (float fRaise : {0.0f, 8.0f})
    {
        SCOPED_TRACE(fRaise);
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->SetTranslate(NiVector3(-20.0f, fRaise, 0.0f));
        // The projection is parallel, so distance does not change the size: 64 units over 128
        // pixels make two pixels per unit, and the 16-unit square covers 32 pixels.
        spCamera->SetViewFrustum(NiViewFrustum(-32.0f, 32.0f, 24.0f, -24.0f, 1.0f, 200.0f, true));
        spCamera->Update(0.0f);
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(spCamera);
        // The test lets go of its own reference before drawing, so the frame depends on the camera
        // held by the manager. Clearing the manager's after the frame lets the first camera go
        // before the second is made.
        spCamera = nullptr;
        ASSERT_NO_FATAL_FAILURE(DrawFrame(0, 0, 0));
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(nullptr);
        // The square covers 32 x 32 pixels: red just outside its edges, nothing inside or far off.
        const uint32_t uiCentreY = 48 + uint32_t(fRaise * 2.0f);
        // With the centre at row 48 the square covers rows 32 to 63, so 48 - 17 = 31 and 48 + 16 =
        // 64 are the first rows outside it. The offsets differ because the covered range has an
        // even number of pixels.
        EXPECT_GT(Pixel(64, uiCentreY - 17)[0], 60);
        EXPECT_GT(Pixel(64, uiCentreY + 16)[0], 60);
        EXPECT_GT(Pixel(64 - 17, uiCentreY)[0], 60);
        EXPECT_LT(Pixel(64, uiCentreY)[0], 10);
        // The edge pixel that is bright in red must have almost no green, so the line is red and
        // not white.
        EXPECT_LT(Pixel(64, uiCentreY - 17)[1], 10);
        EXPECT_LT(Pixel(8, 8)[0], 10);
    }
    // As the only enabled effect, the outline draws straight into the back buffer, which leaves a
    // single entry.
    EXPECT_EQ(CAppScreenEffectManager::GetInstance()->GetLastChainTargets(),
              std::vector<NiRenderTargetGroup*>{m_spRenderer->GetDefaultRenderTargetGroup()});
    // The list holds a reference to the shape, so it is emptied here and the shape can go when the
    // test ends.
    pkOutline->GetObjectList().clear();
}
