// The offscreen GL view of the battle-display tests: a 64 x 64 picture of the sea (a grey of 0.4) seen straight
// down on the 4000-unit square around the origin, +y up.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "NiCamera.h"
#include "NiDX9GLRendererTest.h"
#include "NiFrustumCuller.h"
#include "NiMaterial.h"
#include "NiNode.h"
#include "NiVisibleArray.h"

// Renders a scene offscreen over a flat grey and lets a test read single pixels by world position.
// StartSeaView must run before DrawSea, since it starts the renderer and makes the camera that
// culling and drawing share; StopSeaView takes both down and restores the earlier shader program
// folder. PixelAt relies on the same half view as the camera's frustum, so the two must change
// together.
class SeaGLView : protected NiDX9GLTestRenderer
{
protected:
    static constexpr uint32_t SEA_SIZE = 64;
    static constexpr float SEA_HALF_VIEW = 2000.0f;

    SeaGLView() : NiDX9GLTestRenderer(true, SEA_SIZE, SEA_SIZE) { m_bLibraryStartup = true; }
    void StartSeaView(const std::string& kProgramFolder)
    {
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            m_kPreviousPrograms = pcFolder;
        NiMaterial::SetDefaultProgramDirectory(kProgramFolder.c_str());
        StartRenderer();
        m_kBackground = NiColor(0.4f, 0.4f, 0.4f);
        m_spSeaCamera = new NiCamera;
        m_spSeaCamera->SetTranslate(NiVector3(0.0f, 0.0f, 1000.0f));
        // The rotation's columns are view direction, up and right, as the engine's cameras look
        // along their own x axis. Looking down -z with +y up, the cross product gives right = (1,
        // 0, 0), so +x runs to the right of the picture.
        const NiVector3 kDir(0.0f, 0.0f, -1.0f), kUp(0.0f, 1.0f, 0.0f), kRight = NiVector3::Cross(kDir, kUp);
        m_spSeaCamera->SetRotate(
            NiMatrix3x3(kDir.x, kUp.x, kRight.x, kDir.y, kUp.y, kRight.y, kDir.z, kUp.z, kRight.z));
        m_spSeaCamera->SetViewFrustum(
            NiViewFrustum(-SEA_HALF_VIEW, SEA_HALF_VIEW, SEA_HALF_VIEW, -SEA_HALF_VIEW, 1.0f, 3000.0f, true));
        m_spSeaCamera->Update(0.0f);
    }
    void StopSeaView()
    {
        m_spSeaCamera = nullptr;
        StopRenderer();
        NiMaterial::SetDefaultProgramDirectory(m_kPreviousPrograms.c_str());
    }
    // One frame of the scene under the root over the sea.
    NiTestPicture DrawSea(NiNode* pkRoot)
    {
        // World transforms must be current before culling, and property and effect state before
        // the draws.
        pkRoot->Update(0.0f);
        pkRoot->RebuildPropertyState();
        pkRoot->RebuildEffectState();
        NiVisibleArray kVisible(16, 16);
        NiFrustumCuller kCuller(&kVisible);
        kCuller.CullScene(m_spSeaCamera, pkRoot, nullptr);
        EXPECT_TRUE(BeginFrame());
        m_spRenderer->SetCameraData(m_spSeaCamera);
        for (uint32_t i = 0; i < kVisible.GetCount(); ++i)
            kVisible.GetAt(i)->DrawNow(m_spRenderer);
        EndFrame();
        return Picture();
    }
    // 0xRRGGBB of the pixel over a sea point.
    static uint32_t PixelAt(const NiTestPicture& kPicture, const NiVector3& kAt)
    {
        // The point (1000, 1000) gives column 3000 / 4000 * 64 = 48 and row 1000 / 4000 * 64 = 16,
        // row 0 being the +y edge. Nothing is clamped: x must be at least -2000 and below 2000, y
        // above -2000 and at most 2000.
        const auto uiX = uint32_t((kAt.x + SEA_HALF_VIEW) / (2.0f * SEA_HALF_VIEW) * float(SEA_SIZE));
        const auto uiY = uint32_t((SEA_HALF_VIEW - kAt.y) / (2.0f * SEA_HALF_VIEW) * float(SEA_SIZE));
        return kPicture.At(uiX, uiY);
    }

    NiRefPtr<NiCamera> m_spSeaCamera;
    std::string m_kPreviousPrograms;
};
