// A quad drawn on the OpenGL device while a morpher grows it and a flip controller switches its texture: the drawn
// corners follow the evaluated weight, the colour the evaluated texture index, and the morph runs once per frame.
#include "AnimationGLTest.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiFlipController.h"
#include "NiFloatInterpolator.h"
#include "NiGeomMorpherController.h"
#include "NiMaterialProperty.h"
#include "NiPixelData.h"
#include "NiSourceTexture.h"
#include "NiStencilProperty.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector2.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
NiSourceTexture* SolidTexture(std::uint8_t ucR, std::uint8_t ucG, std::uint8_t ucB)
{
    NiPixelData* pkPixels = new NiPixelData(8, 8, NiTexelFormat::RGBA32);
    for (std::uint32_t i = 0; i < 64; ++i)
    {
        std::uint8_t* pucTexel = pkPixels->GetPixels() + i * 4;
        pucTexel[0] = ucR, pucTexel[1] = ucG, pucTexel[2] = ucB, pucTexel[3] = 255;
    }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    return NiSourceTexture::CreateFromPixelData(pkPixels, kPrefs);
}

NiFloatInterpolator* Ramp()
{
    NiTimedKey* pkKeys = NiKeyRow(PAYLOAD_FLOAT, LINKEY)->AllocKeys(2);
    reinterpret_cast<NiTimedFloat*>(pkKeys)[0] = {0.0f, 0.0f};
    reinterpret_cast<NiTimedFloat*>(pkKeys)[1] = {1.0f, 1.0f};
    auto* pkInterp = new NiFloatInterpolator;
    pkInterp->SetKeys(pkKeys, 2, LINKEY);
    return pkInterp;
}

template <class T> T* EngineBlock(std::uint32_t uiCount)
{
    return static_cast<T*>(NiEngineAlloc(uiCount * sizeof(T)));
}
} // namespace

class NiMorphFlipGLTest : public AnimationGLTest
{
protected:
    NiMorphFlipGLTest() : AnimationGLTest("morphflip_gl_") {}
    void ReleaseScene() override
    {
        m_spQuad = nullptr;
        m_spTexturing = nullptr;
        m_spMorph = nullptr;
        m_spFlip = nullptr;
    }

    // A quad in the plane x = 0 whose relative targets are a 16-unit square and an offset that doubles it ("Grow").
    void BuildQuad()
    {
        static const float s_afCorner[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        auto* pkVertices = EngineBlock<NiVector3>(4);
        auto* pkCoords = EngineBlock<NiVector2>(4);
        auto* pusList = EngineBlock<std::uint16_t>(6);
        const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
        std::memcpy(pusList, ausList, sizeof(ausList));
        NiRefPtr<NiMorphData> spTargets = new NiMorphData;
        ASSERT_TRUE(spTargets->SetTargets(2, 4));
        spTargets->SetRelativeTargets(true);
        spTargets->GetTarget(1)->m_pcName = "Grow";
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            pkVertices[i] = NiVector3(0.0f, 0.0f, 0.0f);
            pkCoords[i] = NiVector2(0.5f * (s_afCorner[i][0] + 1.0f), 0.5f * (s_afCorner[i][1] + 1.0f));
            spTargets->GetTarget(0)->m_pkVertices[i] =
                NiVector3(0.0f, 8.0f * s_afCorner[i][1], 8.0f * s_afCorner[i][0]);
            spTargets->GetTarget(1)->m_pkVertices[i] =
                NiVector3(0.0f, 8.0f * s_afCorner[i][1], 8.0f * s_afCorner[i][0]);
        }
        m_spQuad = new NiTriShape(new NiTriShapeData(4, pkVertices, nullptr, nullptr, pkCoords, 1, 0, 2, pusList));

        m_spMorph = new NiGeomMorpherController;
        m_spMorph->SetMorphData(spTargets, false);
        m_spMorph->PutInterpolatorAt(Ramp(), m_spMorph->IndexOfInterpolatorId("grow"));
        m_spMorph->SetBeginKeyTime(0.0f);
        m_spMorph->SetEndKeyTime(1.0f);
        m_spMorph->SetTarget(m_spQuad);

        m_spTexturing = new NiTexturingProperty;
        m_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
        m_spTexturing->SetBaseMap(new NiTexturingProperty::Map(nullptr, 0));
        m_spFlip = new NiFlipController;
        m_spFlip->SetTextureAt(0, SolidTexture(255, 0, 0));
        m_spFlip->SetTextureAt(1, SolidTexture(0, 255, 0));
        m_spFlip->SetInterpolator(Ramp());
        m_spFlip->SetBeginKeyTime(0.0f);
        m_spFlip->SetEndKeyTime(1.0f);
        m_spFlip->SetTarget(m_spTexturing);
        m_spQuad->AddRenderProperty(m_spTexturing);
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
        m_spQuad->AddRenderProperty(spMaterial);
        NiRefPtr<NiStencilProperty> spTwoSided = new NiStencilProperty;
        spTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
        m_spQuad->AddRenderProperty(spTwoSided);
        m_spQuad->Update(0.0f);
        m_spQuad->RebuildPropertyState();
        m_spQuad->RebuildEffectState();
    }

    // The controllers advance to fTime; the quad is drawn through a camera at x = -10 looking along +x, one unit
    // per pixel: pixel (px, py) shows world (z, y) = (px + 0.5 - 32, 24 - (py + 0.5)).
    void DrawAt(float fTime, bool bUpdate = true)
    {
        if (bUpdate)
        {
            m_spMorph->Update(fTime);
            m_spFlip->Update(fTime);
            m_spQuad->Update(fTime, false);
        }
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->SetTranslate(NiVector3(-10.0f, 0.0f, 0.0f));
        spCamera->SetViewFrustum(NiViewFrustum(-32.0f, 32.0f, 24.0f, -24.0f, 1.0f, 21.0f, true));
        spCamera->Update(0.0f);
        ASSERT_TRUE(BeginFrame());
        m_spRenderer->SetCameraData(spCamera);
        m_spQuad->DrawNow(m_spRenderer);
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }

    NiRefPtr<NiTriShape> m_spQuad;
    NiRefPtr<NiTexturingProperty> m_spTexturing;
    NiRefPtr<NiGeomMorpherController> m_spMorph;
    NiRefPtr<NiFlipController> m_spFlip;
};

TEST_F(NiMorphFlipGLTest, CornersAndTextureFollowTheControllers)
{
    ASSERT_NO_FATAL_FAILURE(BuildQuad());
    const int iBack = 0x40; // the background's blue, as the other GL tests see it

    // Time 0: weight 0 (the base square, 16 units) and texture 0 (red).
    ASSERT_NO_FATAL_FAILURE(DrawAt(0.0f));
    EXPECT_FALSE(m_spMorph->IsPending());
    ExpectPixel(32, 24, 255, 0, 0);      // (z, y) = (0.5, -0.5)
    ExpectPixel(38, 18, 255, 0, 0);      // (6.5, 5.5): inside the base square
    ExpectPixel(44, 12, 0, 0, iBack, 8); // (12.5, 11.5): outside it
    EXPECT_EQ(m_spFlip->GetCurrentTexture(), 0u);

    // Time 1: weight 1 doubles the square and index 1 shows green.
    ASSERT_NO_FATAL_FAILURE(DrawAt(1.0f));
    EXPECT_FLOAT_EQ(m_spMorph->GetWeight(1), 1.0f);
    ExpectPixel(32, 24, 0, 255, 0);
    ExpectPixel(44, 12, 0, 255, 0);
    ExpectPixel(20, 36, 0, 255, 0);     // (-11.5, -12.5)
    ExpectPixel(50, 6, 0, 0, iBack, 8); // (18.5, 17.5): outside even the grown square

    // Another frame without an update draws the same shape without morphing again.
    NiVector3* pkVertices = m_spQuad->GetModelData()->GetVertices();
    const NiVector3 kCorner = pkVertices[3];
    pkVertices[3] = NiVector3(0.0f, 20.0f, 20.0f);
    ASSERT_NO_FATAL_FAILURE(DrawAt(1.0f, false));
    EXPECT_EQ(pkVertices[3], NiVector3(0.0f, 20.0f, 20.0f)) << "no second morph in one frame";
    pkVertices[3] = kCorner;
}
