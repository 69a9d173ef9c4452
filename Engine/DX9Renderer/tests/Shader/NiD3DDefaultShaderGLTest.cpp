// The default shader on the OpenGL device (offscreen): screen textures in the modulate mode the UI uses (texel times
// rectangle colour, alpha blending from the fixed property state).
#include <cstring>

#include <gtest/gtest.h>

#include "NiDX9GLRendererTest.h"

#include "NiActiveProperties.h"
#include "NiD3DDefaultShader.h"
#include "NiScreenTexture.h"
#include "NiTexturingProperty.h"

namespace
{
class NiD3DDefaultShaderGLTest : public NiDX9GLRendererTest
{
protected:
    NiD3DDefaultShaderGLTest() : NiDX9GLRendererTest(true) {}
};

TEST_F(NiD3DDefaultShaderGLTest, ScreenTexturesModulateTheirTexelsByTheRectangleColour)
{
    ASSERT_TRUE(NiCastTo<NiD3DDefaultShader>(m_spRenderer->GetDefaultShader()));
    NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture(RedBlueTexture());
    spScreen->GetTexturingProperty()->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    spScreen->AddScreenRect(4, 8, 8, 8, 0, 0);
    spScreen->AddScreenRect(4, 24, 8, 8, 0, 0, NiColorA(0.5f, 1.0f, 1.0f, 1.0f));
    spScreen->AddScreenRect(20, 8, 8, 8, 0, 0, NiColorA(1.0f, 1.0f, 1.0f, 0.5f));
    spScreen->AddScreenRect(20, 24, 8, 8, 0, 16);
    spScreen->SetChangeFlags(NiScreenTexture::RECTANGLE_COUNT_CHANGED);

    ASSERT_TRUE(BeginFrame());
    m_spRenderer->RenderScreenTexture(spScreen);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    ExpectPixel(10, 6, 255, 0, 0);
    ExpectPixel(26, 6, 128, 0, 0);
    ExpectPixel(10, 22, 128, 0, 32); // half alpha over dark blue
    ExpectPixel(26, 22, 0, 0, 0);    // black texels
    ExpectPixel(40, 40, 0, 0, 64);
    spScreen = nullptr;
}

} // namespace
