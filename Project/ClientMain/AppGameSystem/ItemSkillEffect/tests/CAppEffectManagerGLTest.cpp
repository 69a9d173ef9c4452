// What the effect roots draw on the offscreen GL device: an effect quad until its animation is over, and the
// glyph row of a damage number.
#include <vector>

#include "CAppEffectObject.h"
#include "EffectGLTestFixture.h"
#include "NiGeometry.h"

namespace
{
constexpr uint32_t WIDTH = 128;
constexpr uint32_t HEIGHT = 64;

class EffectGLTest : public EffectGLFixture
{
protected:
    EffectGLTest() : EffectGLFixture(WIDTH, HEIGHT) {}
    void SetUp() override
    {
        EffectGLFixture::SetUp();
        // At the origin looking along +x: 1.0 wide and 0.5 high at distance 1.
        m_spCamera = new NiCamera;
        m_spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.25f, -0.25f, 1.0f, 1000.0f, false));
        m_spCamera->Update(0.0f);
        m_spScene = new NiNode;
        Manager().AttachToScene(m_spScene);
    }
    static bool IsLit(uint32_t uiPixel, int iMinRed, int iMaxBlue)
    {
        return int(uiPixel >> 16 & 0xFF) >= iMinRed && int(uiPixel & 0xFF) <= iMaxBlue;
    }
};

TEST_F(EffectGLTest, EffectQuadShowsUntilItsAnimationIsOver)
{
    PlaceAvatar(NiVector3(0, 0, 0));
    // fire.nif: an orange quad 4 units wide (scale 1.5 by its effect data), animation 2 seconds.
    ASSERT_NE(Manager().CreateEffectAtAlways("fire.nif", NiVector3(20, 0, 0), false), nullptr);
    Manager().Update(1.0f, 0.1f);
    NiTestPicture kShown = Draw();
    // 6 units at distance 20 cover 0.3 of the 1.0 wide view: about 38 pixels around the centre.
    EXPECT_TRUE(IsLit(kShown.At(WIDTH / 2, HEIGHT / 2), 200, 40));
    EXPECT_TRUE(IsLit(kShown.At(WIDTH / 2 + 16, HEIGHT / 2), 200, 40));
    EXPECT_FALSE(IsLit(kShown.At(WIDTH / 2 + 24, HEIGHT / 2), 100, 255));
    Manager().Update(2.9f, 0.1f);
    EXPECT_TRUE(IsLit(Draw().At(WIDTH / 2, HEIGHT / 2), 200, 40));
    Manager().Update(3.1f, 0.1f);
    EXPECT_EQ(Manager().GetEffectCount(), 0u);
    EXPECT_FALSE(IsLit(Draw().At(WIDTH / 2, HEIGHT / 2), 100, 255));
}

TEST_F(EffectGLTest, DamageNumberShowsOneGlyphPerCharacterInARow)
{
    PlaceAvatar(NiVector3(0, 0, 0));
    NiRefPtr<NiNode> spActor = new NiNode;
    spActor->SetTranslate(NiVector3(200, 0, 0));
    spActor->Update(0.0f);
    m_spScene->AddChildNode(spActor);
    ASSERT_TRUE(Manager().ShowDamageNumber(1, "+125", spActor, 5, true, 1.0f, false));
    Manager().GetEffectRoot()->Update(1.0f);
    NiTestPicture kPicture = Draw();
    // The view is 200 units wide at the actor: glyph centres at x = -40, -20, 0, 20 relative to it fall on columns
    // 38.4, 51.2, 64 and 76.8; each glyph is 12 units (7.7 pixels) wide.
    std::vector<uint32_t> kStarts, kEnds;
    bool bInside = false;
    for (uint32_t uiX = 0; uiX < WIDTH; uiX++)
    {
        const bool bLit = IsLit(kPicture.At(uiX, HEIGHT / 2), 200, 255);
        if (bLit && !bInside)
            kStarts.push_back(uiX);
        if (!bLit && bInside)
            kEnds.push_back(uiX);
        bInside = bLit;
    }
    ASSERT_EQ(kStarts.size(), 4u);
    ASSERT_EQ(kEnds.size(), 4u);
    const float afCentres[4] = {38.4f, 51.2f, 64.0f, 76.8f};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_NEAR((kStarts[i] + kEnds[i]) * 0.5f, afCentres[i], 1.5f) << i;
        EXPECT_NEAR(float(kEnds[i] - kStarts[i]), 7.7f, 1.5f) << i;
    }
}
} // namespace
