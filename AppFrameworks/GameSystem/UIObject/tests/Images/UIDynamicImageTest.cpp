/*
 * Renders a UIDynamicImage through a recording renderer and checks the order of the calls as well
 * as the resulting picture. Fake camera and model classes write down what the image passes to
 * them, so its forwarding can be compared as text and numbers. The main test runs as one sequence:
 * later steps depend on the camera, model and texture set up earlier, until ReleaseRenderTexture
 * lets go of them.
 */
#include <string>
#include <vector>

#include "NiCamera.h"
#include "NiNode.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"
#include "UIDynamicImage.h"
#include "UITestSupport.h"

namespace
{
// Logs each call as text in the order received, so one vector comparison checks both values and
// sequence. Of the offset only the last part is logged, and of the orbit only the zoom and the
// apply number.
class FakeCamera : public UIDynamicImageCamera
{
public:
    FakeCamera() : m_spCamera(new NiCamera) {}
    void SetYaw(float fRadians) override { m_kCalls.push_back("yaw " + std::to_string(fRadians)); }
    void SetPitch(float fRadians) override { m_kCalls.push_back("pitch " + std::to_string(fRadians)); }
    void SetTargetOffset(float, float, float fZ) override { m_kCalls.push_back("offset " + std::to_string(fZ)); }
    void UpdateOrbit(float, float, float fZoom, std::int32_t iApply, float, float) override
    {
        m_kCalls.push_back("orbit " + std::to_string(fZoom) + " " + std::to_string(iApply));
    }
    bool OnMouseWheel(HWND, UINT, WPARAM wParam, LPARAM) override
    {
        m_kCalls.push_back("wheel " + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam)));
        return true;
    }
    NiCamera* GetNiCamera() override { return m_spCamera; }

    std::vector<std::string> m_kCalls;
    NiRefPtr<NiCamera> m_spCamera;
};

class FakeModel : public UIDynamicImageModel
{
public:
    FakeModel() : m_spRoot(new NiNode) {}
    // Keeps the absolute times, so a skipped update shows up as a missing entry.
    void Update(float fTime) override { m_kTimes.push_back(fTime); }
    NiAVObject* GetSceneRoot() override { return m_spRoot; }

    std::vector<float> m_kTimes;
    NiRefPtr<NiNode> m_spRoot;
};
} // namespace

using UIDynamicImageTest = UITest;

TEST_F(UIDynamicImageTest, RendersIntoItsOwnTargetAndRestoresTheBackground)
{
    NiRecordingRenderer kRenderer;
    NiRefPtr<UIForm> spForm = Form(0, 0, 200, 200);
    NiRefPtr<UIDynamicImage> spImage = new UIDynamicImage;
    UIRect kRect;
    kRect.Set(10, 10, 64, 64);
    spImage->SetRect(kRect);
    spForm->AddChildNode(spImage);
    // The values are stored until a camera arrives and are then sent to it at once. The first is
    // the pitch and the second the yaw, though yaw is sent first.
    spImage->SetCameraInfo(0.5f, 0.25f, 3.0f, 2.0f);
    FakeCamera kCamera;
    spImage->SetTargetCamera(&kCamera);
    EXPECT_EQ(kCamera.m_kCalls,
              (std::vector<std::string>{"yaw 0.250000", "pitch 0.500000", "offset 3.000000", "orbit 1.000000 1"}));
    // Null is ignored here and the camera stays; only ReleaseRenderTexture below clears it.
    spImage->SetTargetCamera(nullptr);
    EXPECT_EQ(spImage->GetTargetCamera(), &kCamera);
    NiRefPtr<FakeModel> spModel = new FakeModel;
    spImage->SetModel(spModel);

    // An opaque colour unlike the transparent one the image clears with, so a missing restore
    // would be noticed.
    const NiColorA kBackground(0.2f, 0.3f, 0.4f, 1.0f);
    kRenderer.SetBackgroundColor(kBackground);
    kRenderer.SetDefaultRenderTargetGroup(NiRenderTargetGroup::Create(1, &kRenderer));
    ASSERT_TRUE(kRenderer.BeginFrame());
    // The frame's group has to be in use before Render, since the image must end it before
    // beginning its own. That accounts for two ends against one begin once the log is cleared.
    ASSERT_TRUE(kRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    kRenderer.ClearLog();
    spImage->Render(&kRenderer);

    // The texture was made at the layout size on first use and is the picture.
    ASSERT_NE(spImage->GetRenderedTexture(), nullptr);
    EXPECT_STREQ(static_cast<const char*>(spImage->GetRenderedTexture()->GetName()), "DynamicImage");
    EXPECT_EQ(spImage->GetRenderedTexture()->GetWidth(), 64u);
    ASSERT_NE(spImage->GetScreenImage(), nullptr);
    // The frame's group ended, the image's own began with a full clear and ended; no group is in use after.
    const std::vector<NiRecordingRenderer::Call> kBegins = kRenderer.GetCalls("Do_BeginUsingRenderTargetGroup");
    ASSERT_EQ(kBegins.size(), 1u);
    EXPECT_EQ(kBegins[0].m_kArgs[0], NiRecordingRenderer::FormatPointer(spImage->GetRenderTarget()));
    EXPECT_EQ(kBegins[0].m_kArgs[1], "7");
    EXPECT_EQ(kRenderer.CountCalls("Do_EndUsingRenderTargetGroup"), 2u);
    EXPECT_FALSE(kRenderer.IsRenderTargetGroupInUse());
    NiColorA kAfter;
    kRenderer.GetBackgroundColor(kAfter);
    EXPECT_EQ(kAfter, kBackground);
    const std::vector<NiRecordingRenderer::Call> kColors = kRenderer.GetCalls("SetBackgroundColor");
    ASSERT_FALSE(kColors.empty());
    EXPECT_EQ(kColors.front().m_kArgs, std::vector<std::string>{"(0,0,0,0)"});
    kRenderer.EndFrame();

    // Updates reach the model only while the image and its parent are shown; the wheel reaches the camera.
    spImage->Update(1.5f, 0.1f);
    spForm->SetShow(false);
    // The model receives the first argument, the time, not the frame length, and nothing while the
    // parent form is hidden. The wheel call below still reaches the camera in that state.
    spImage->Update(2.5f, 0.1f);
    EXPECT_EQ(spModel->m_kTimes, std::vector<float>{1.5f});
    EXPECT_TRUE(spImage->OnMouseWheel(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0));
    EXPECT_EQ(kCamera.m_kCalls.back(), "wheel 120");
    // Taken by the mouse without links.
    spForm->SetShow(true);
    EXPECT_EQ(spImage->HitTest(20, 20), spImage.Get());

    // A clone is a plain static image with a copy of the picture.
    NiRefPtr<UIObjectBase> spCopy;
    spImage->Clone(spCopy);
    ASSERT_TRUE(spCopy);
    // The exact type matters: a cloned UIDynamicImage would also pass a check that accepts derived
    // classes.
    EXPECT_TRUE(NiIsExactKindOf(UIStaticImage::ms_kTypeRecord, spCopy.Get()));
    EXPECT_NE(static_cast<UIStaticImage*>(spCopy.Get())->GetScreenImage(), spImage->GetScreenImage());

    // The camera is a local declared after the image and so is destroyed before it; this call
    // drops the image's pointer to it first.
    spImage->ReleaseRenderTexture();
    EXPECT_EQ(spImage->GetScreenImage(), nullptr);
    EXPECT_EQ(spImage->GetTargetCamera(), nullptr);

    // A renderer that makes no texture: no picture, nothing drawn into.
    kRenderer.SetAnswer("CreateRenderedTextureRendererData", false);
    NiRefPtr<UIDynamicImage> spFailing = new UIDynamicImage;
    EXPECT_FALSE(spFailing->CreateRenderTexture(64, 64));
    EXPECT_EQ(spFailing->GetScreenImage(), nullptr);
}
