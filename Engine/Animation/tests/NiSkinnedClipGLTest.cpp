// A skinned strip over a two-bone chain drawn on the OpenGL device while its controller manager plays a looping
// bend and cross-fades into a second pose: the drawn strip covers the positions the engine's CPU skinning gives
// for the bone transforms the clips sampled, and the mid-fade frame matches its golden picture.
#include "AnimationFixtures.h"
#include "AnimationGLTest.h"
#include "NiCamera.h"
#include "NiControllerManager.h"
#include "NiDX9GLRendererTest.h"
#include "NiEngineAlloc.h"
#include "NiMaterial.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"
#include "NiStencilProperty.h"
#include "NiTransformController.h"
#include "NiTransformInterpolator.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
constexpr float PI = 3.1415927f;

// A clip that turns the bone "tip" about x from fFrom to fTo over key times 0 to 1, looping.
NiRefPtr<NiControllerSequence> TurnClip(const char* pcName, float fFrom, float fTo)
{
    NiRefPtr<NiControllerSequence> spClip = new NiControllerSequence(pcName, 1, 1);
    spClip->SetCycleType(NiTimeController::LOOP);
    spClip->SetKeyTimes(0.0f, 1.0f);
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_ROTATION, LINKEY);
    NiTimedKey* pkKeys = pkRow->AllocKeys(2);
    const float afAngles[2] = {fFrom, fTo};
    for (std::uint32_t k = 0; k < 2; k++)
    {
        auto* pkKey = reinterpret_cast<NiTimedQuat*>(NiKeyAt(pkKeys, k, pkRow->KeyStride));
        pkKey->m_fKeyTime = float(k);
        pkKey->m_kQuat = NiQuat(std::cos(0.5f * afAngles[k]), std::sin(0.5f * afAngles[k]), 0.0f, 0.0f);
    }
    NiRefPtr<NiTransformData> spData = new NiTransformData;
    spData->ReplaceRotKeys(pkKeys, 2, LINKEY);
    NiRefPtr<NiTransformController> spController = new NiTransformController;
    spController->SetInterpolator(new NiTransformInterpolator(spData));
    spClip->AddController("tip", spController);
    return spClip;
}

} // namespace

class NiSkinnedClipGLTest : public AnimationGLTest
{
protected:
    NiSkinnedClipGLTest() : AnimationGLTest("skinclip_gl_") {}
    void ReleaseScene() override
    {
        m_spManager = nullptr;
        m_spRoot = nullptr;
        m_spStrip = nullptr;
    }

    // Root "root" with the bone "base" at the origin and its child "tip"; a strip of three columns of two
    // vertices in the plane x = 0 (z -20, 0, 20; y -4 and 4): the left column on "base", the middle half and half,
    // the right on "tip", which turns about x through the origin. The manager holds the clips "bend" (0 to 60
    // degrees) and "lift" (-45 degrees held).
    void BuildCharacter()
    {
        m_pkVertices = static_cast<NiVector3*>(NiEngineAlloc(6 * sizeof(NiVector3)));
        auto* pkNormals = static_cast<NiVector3*>(NiEngineAlloc(6 * sizeof(NiVector3)));
        for (std::uint32_t ui = 0; ui < 6; ++ui)
        {
            m_pkVertices[ui] = NiVector3(0.0f, (ui & 1) ? 4.0f : -4.0f, -20.0f + 20.0f * float(ui / 2));
            pkNormals[ui] = NiVector3(-1.0f, 0.0f, 0.0f);
        }
        auto* pusTriangles = static_cast<std::uint16_t*>(NiEngineAlloc(12 * sizeof(std::uint16_t)));
        const std::uint16_t ausList[12] = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
        std::memcpy(pusTriangles, ausList, sizeof(ausList));
        auto* pkData = new NiTriShapeData(6, m_pkVertices, pkNormals, nullptr, nullptr, 0, 0, 4, pusTriangles);
        m_spStrip = new NiTriShape(pkData);

        NiRefPtr<NiSkinData> spSkin = new NiSkinData;
        spSkin->SetBoneCount(2);
        const NiSkinData::BoneVertData akBase[4] = {{0, 1.0f}, {1, 1.0f}, {2, 0.5f}, {3, 0.5f}};
        const NiSkinData::BoneVertData akTip[4] = {{2, 0.5f}, {3, 0.5f}, {4, 1.0f}, {5, 1.0f}};
        spSkin->SetBoneVertData(0, akBase, 4);
        spSkin->SetBoneVertData(1, akTip, 4);
        NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
        ASSERT_TRUE(spPartition->MakePartitions(pkData, spSkin, 4, 2, true));

        m_spRoot = new NiNode;
        m_spRoot->SetName("root");
        auto* pkBase = new NiNode;
        pkBase->SetName("base");
        m_pkTip = new NiNode;
        m_pkTip->SetName("tip");
        m_pkTip->SetSelectiveUpdate(true);
        m_spRoot->AddChildNode(pkBase);
        pkBase->AddChildNode(m_pkTip);
        NiAVObject* apkBones[2] = {pkBase, m_pkTip};
        m_pkSkin = new NiSkinInstance(spSkin, m_spRoot, apkBones, 2);
        m_pkSkin->SetSkinPartition(spPartition);
        m_spStrip->SetSkinInstance(m_pkSkin);
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
        m_spStrip->AddRenderProperty(spMaterial);
        NiRefPtr<NiStencilProperty> spTwoSided = new NiStencilProperty;
        spTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
        m_spStrip->AddRenderProperty(spTwoSided);
        m_spRoot->AddChildNode(m_spStrip);

        m_spManager = new NiControllerManager(m_spRoot, false);
        m_spBend = TurnClip("bend", 0.0f, PI / 3.0f);
        m_spLift = TurnClip("lift", -PI / 4.0f, -PI / 4.0f);
        ASSERT_TRUE(m_spManager->AddSequence(m_spBend));
        ASSERT_TRUE(m_spManager->AddSequence(m_spLift));
        bool bSelective = false, bRigid = false;
        m_spRoot->SetUpdateSelectionFlags(bSelective, false, bRigid);
        m_spRoot->Update(0.0f);
        m_spRoot->RebuildPropertyState();
        m_spRoot->RebuildEffectState();
    }

    // Draws the strip through a camera at x = -10 looking along +x, one unit per pixel.
    void DrawFrame()
    {
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->SetTranslate(NiVector3(-10.0f, 0.0f, 0.0f));
        spCamera->SetViewFrustum(NiViewFrustum(-32.0f, 32.0f, 24.0f, -24.0f, 1.0f, 21.0f, true));
        spCamera->Update(0.0f);
        ASSERT_TRUE(BeginFrame());
        m_spRenderer->SetCameraData(spCamera);
        m_spStrip->DrawNow(m_spRenderer);
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }

    std::uint32_t Pixel(std::uint32_t uiX, std::uint32_t uiY) const
    {
        std::uint32_t uiValue = 0;
        std::memcpy(&uiValue, m_spCapture->GetPixels() + (uiY * m_spCapture->LevelWidth() + uiX) * 4, 4);
        return uiValue & 0xFFFFFF;
    }

    // Every pixel more than one pixel away from the CPU-skinned strip's edges is white inside it and background
    // outside. Pixel (px, py) is world (z, y) = (px + 0.5 - 32, 24 - (py + 0.5)).
    void ExpectStripWhereCpuSkinningPutsIt(const char* pcWhen)
    {
        SCOPED_TRACE(pcWhen);
        NiVector3 akSkinned[6];
        m_pkSkin->DeformVertices(m_pkVertices, nullptr, 6, akSkinned, nullptr, nullptr, nullptr, sizeof(NiVector3));
        const std::uint16_t ausList[12] = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
        std::uint32_t uiInside = 0;
        for (std::uint32_t uiY = 0; uiY < 48; ++uiY)
        {
            for (std::uint32_t uiX = 0; uiX < 64; ++uiX)
            {
                const float fZ = float(uiX) + 0.5f - 32.0f, fY = 24.0f - (float(uiY) + 0.5f);
                bool bInside = false;
                float fNearest = 1e9f;
                for (std::uint32_t t = 0; t < 4; ++t)
                {
                    float afSide[3];
                    for (std::uint32_t e = 0; e < 3; ++e)
                    {
                        const NiVector3& kA = akSkinned[ausList[3 * t + e]];
                        const NiVector3& kB = akSkinned[ausList[3 * t + (e + 1) % 3]];
                        const float fDz = kB.z - kA.z, fDy = kB.y - kA.y;
                        const float fLength = std::sqrt(fDz * fDz + fDy * fDy);
                        afSide[e] = (fDz * (fY - kA.y) - fDy * (fZ - kA.z)) / fLength;
                    }
                    const bool bAllPositive = afSide[0] > 0 && afSide[1] > 0 && afSide[2] > 0;
                    const bool bAllNegative = afSide[0] < 0 && afSide[1] < 0 && afSide[2] < 0;
                    if (bAllPositive || bAllNegative)
                        bInside = true;
                    for (float fSide : afSide)
                        fNearest = std::min(fNearest, std::fabs(fSide));
                }
                if (fNearest < 1.0f)
                    continue;
                if (bInside)
                {
                    ++uiInside;
                    EXPECT_EQ(Pixel(uiX, uiY) & 0xF0F0F0u, 0xF0F0F0u) << uiX << ", " << uiY;
                }
                else
                {
                    EXPECT_NEAR(int(Pixel(uiX, uiY)), 0x40, 1) << uiX << ", " << uiY;
                }
            }
        }
        EXPECT_GT(uiInside, 80u);
    }

    // The tip bone's angle about x.
    float TipAngle() const
    {
        const NiVector3 kZ = m_pkTip->GetRotate() * NiVector3(0.0f, 0.0f, 1.0f);
        return std::atan2(-kZ.y, kZ.z);
    }

    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiTriShape> m_spStrip;
    NiVector3* m_pkVertices = nullptr;
    NiNode* m_pkTip = nullptr;
    NiSkinInstance* m_pkSkin = nullptr;
    NiRefPtr<NiControllerManager> m_spManager;
    NiRefPtr<NiControllerSequence> m_spBend;
    NiRefPtr<NiControllerSequence> m_spLift;
};

TEST_F(NiSkinnedClipGLTest, StripFollowsTheClipsAndTheCrossFade)
{
    ASSERT_NO_FATAL_FAILURE(BuildCharacter());
    ASSERT_TRUE(m_spBend->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false));

    m_spRoot->Update(10.0f); // the clip's time 0
    EXPECT_NEAR(TipAngle(), 0.0f, 1e-4f);
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    ExpectStripWhereCpuSkinningPutsIt("bend at 0");

    m_spRoot->Update(10.5f); // half way: 30 degrees
    EXPECT_NEAR(std::fabs(TipAngle()), PI / 6.0f, 2e-3f);
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    ExpectStripWhereCpuSkinningPutsIt("bend at 0.5");

    // A one-second cross-fade into the held lift, drawn half way: the tip is the normalised mean of 30 + 30 = 60
    // degrees (the bend's frame at 11.0) and -45 degrees.
    ASSERT_TRUE(m_spManager->FadeBetween(m_spBend, m_spLift, 1.0f, 0, true, 1.0f, nullptr));
    m_spRoot->Update(10.75f);
    m_spRoot->Update(11.25f);
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    ExpectStripWhereCpuSkinningPutsIt("half way through the cross-fade");
    EXPECT_TRUE(MatchesGolden(Picture(), TestPath("TALUVESTA_GOLDEN_DIR") + "/anim_skinned_crossfade.png", 8));
}
