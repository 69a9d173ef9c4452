// A two-pass shader on the OpenGL device (offscreen): programs compiled from HLSL and made by the compiled-object
// creator, a pixel constant per pass from its constant map, the second pass blending additively with saved
// blend states. The quad reads back as the sum of both passes and the blend states are back afterwards.
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "NiBoundSphere.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShader.h"
#include "NiD3DShaderProgramCreatorObj.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9Renderer.h"
#include "NiDX9ShaderConstantShadow.h"
#include "NiPixelData.h"
#include "NiSpatialTransform.h"
#include "d3d9.h"
#include "d3dx9shader.h"

namespace
{
// Draws real pixels into a 32 by 32 target through the OpenGL backend. The backend, the factories
// and the display formats are static settings shared by the whole test process, so SetUp replaces
// what earlier tests left and TearDown puts the recording backend back.
class NiD3DShaderGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend is chosen first and the shared Direct3D object released next, so that the
        // renderer made below starts on the OpenGL backend and not on an object left from an
        // earlier test.
        detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
        NiDX9Renderer::ReleaseDirect3D9();
        // Empty factories drop callbacks that another fixture in the same process may have
        // installed, such as packers that only count their calls.
        NiDX9Renderer::SetFactories({});
        // Clearing the static list first leaves exactly the five formats added below, however many
        // tests ran before.
        NiDX9AdapterCatalog::RemoveAllDisplayFormats();
        for (D3DFORMAT e : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
            NiDX9AdapterCatalog::AddDisplayFormat(e);
        NiDX9Renderer::CreationParams kParams;
        kParams.uiWidth = 32;
        kParams.uiHeight = 32;
        kParams.uiFramebufferMode = 1;
        m_spRenderer = NiDX9Renderer::Create(kParams);
    }
    void TearDown() override
    {
        // The renderer goes before the Direct3D object it works with, and the backend is switched
        // once both have been let go.
        m_spRenderer = nullptr;
        NiDX9Renderer::ReleaseDirect3D9();
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    }

    // Byte code of an HLSL program (null after a failure, with the compiler's text in the trace).
    static std::string Compile(const char* pcSource, const char* pcProfile)
    {
        // Both buffers start as null because a compile may fill one, both or neither; the releases
        // below test each on its own.
        ID3DXBuffer* pkCode = nullptr;
        ID3DXBuffer* pkErrors = nullptr;
        const HRESULT hr = D3DXCompileShader(pcSource, UINT(std::strlen(pcSource)), nullptr, nullptr, "main", pcProfile,
                                             0, &pkCode, &pkErrors, nullptr);
        // The code is copied with its explicit size before the buffer is released, since byte code
        // may contain zero bytes. ADD_FAILURE marks the test as failed but does not stop it, so
        // the caller has to check for an empty string.
        std::string kCode;
        if (SUCCEEDED(hr) && pkCode)
            kCode.assign(static_cast<const char*>(pkCode->GetBufferPointer()), pkCode->GetBufferSize());
        else if (pkErrors)
            ADD_FAILURE() << static_cast<const char*>(pkErrors->GetBufferPointer());
        if (pkCode)
            pkCode->Release();
        if (pkErrors)
            pkErrors->Release();
        return kCode;
    }

    // Cuts one 8-bit channel out of a pixel: 0xFFBF4080 gives 191 for shift 16 (red), 64 for shift
    // 8 (green) and 128 for shift 0 (blue).
    static std::uint32_t Channel(std::uint32_t uiPixel, int iShift) { return (uiPixel >> iShift) & 0xFF; }

    NiRefPtr<NiDX9Renderer> m_spRenderer;
};

TEST_F(NiD3DShaderGLTest, SecondPassAddsToTheFirstAndStatesAreRestored)
{
    // SetUp does not check the renderer, so a failed creation is caught here together with its
    // error text.
    ASSERT_TRUE(m_spRenderer) << NiDX9Renderer::GetLastErrorString();
    // The position passes through with w = 1, so the quad's corners are already clip coordinates
    // and no matrix is needed.
    const std::string kVertexCode =
        Compile("float4 main(float3 p : POSITION) : POSITION { return float4(p, 1.0); }", "vs_2_0");
    // The colour is pinned to c0, the register that the constant map entries below write to.
    const std::string kPixelCode =
        Compile("float4 g_Colour : register(c0);\nfloat4 main() : COLOR { return g_Colour; }", "ps_2_0");
    ASSERT_FALSE(kVertexCode.empty());
    ASSERT_FALSE(kPixelCode.empty());

    NiD3DShaderProgramCreatorObj kCreator;
    NiD3DVertexShaderPtr spVertex = kCreator.CreateVertexShaderFromBuffer(
        kVertexCode.data(), std::uint32_t(kVertexCode.size()), "PassThrough", nullptr, nullptr, nullptr, 0, false, 0);
    NiD3DPixelShaderPtr spPixel = kCreator.CreatePixelShaderFromBuffer(
        kPixelCode.data(), std::uint32_t(kPixelCode.size()), "Colour", nullptr, nullptr, 0);
    ASSERT_TRUE(spVertex && spVertex->GetShaderHandle());
    ASSERT_TRUE(spPixel && spPixel->GetShaderHandle());

    // The shader must be initialised before it is drawn; BeginPipeline refuses one that is not.
    NiRefPtr<NiD3DShader> spShader = new NiD3DShader;
    ASSERT_TRUE(spShader->Initialize());
    // The colours are chosen so that the sums stay below 1 and no channel saturates: 0.75, 0.25
    // and 0.5. A lost pass or a plain overwrite would show in at least one channel.
    const float aafColours[2][4] = {{0.25f, 0.0f, 0.5f, 1.0f}, {0.5f, 0.25f, 0.0f, 0.0f}};
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        NiD3DRenderPass* pkPass = NiD3DRenderPass::AcquirePass();
        pkPass->SetVertexShader(spVertex);
        pkPass->SetPixelShader(spPixel);
        // Both passes share the two programs, so the map is what tells them apart: each pass sends
        // its own colour to the same register. The 1 makes it a pixel map; vertex maps are made
        // with 0.
        NiRefPtr<NiD3DShaderConstantMap> spMap = new NiD3DShaderConstantMap(1, m_spRenderer);
        ASSERT_EQ(spMap->AddEntry("Colour", NiD3DConstantMapEntry::MakeFlags(NiD3DConstantMapEntry::KIND_CONSTANT, 0),
                                  0, 0, 1, nullptr, 16, 4, aafColours[iPass], true),
                  0u);
        pkPass->SetPixelConstantMap(spMap);
        NiD3DRenderStateSet* pkStates = NiD3DRenderStateSet::AcquireRenderStateSet();
        if (iPass == 1)
        {
            // ONE and ONE make the result source plus destination. The last argument asks for the
            // old value to be saved, so these three states return to what they were when the pass
            // is finished.
            pkStates->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE, true);
            pkStates->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE, true);
            pkStates->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE, true);
        }
        // Saving is off here, so the cull mode outlives the pipeline. With culling off the winding
        // of the strip does not matter.
        pkStates->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, false);
        pkPass->SetRenderStateSet(pkStates);
        // The shader takes its own reference to the pass, which keeps it alive after the raw
        // pointer goes out of scope.
        spShader->AppendPass(pkPass);
    }

    NiDX9DeviceStateCache* pkCache = m_spRenderer->GetDeviceState();
    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    // These starting values differ from those of the second pass, so the checks after the pipeline
    // can tell a restored state from one that was left behind. Depth testing is off so that depth
    // has no say in what the two passes draw.
    pkCache->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, false);
    pkCache->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, false);
    pkCache->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, false);
    pkCache->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE, false);

    // Corners in strip order, spanning -1 to 1 on both axes, so the quad covers the whole target
    // and any pixel may be sampled.
    const float afQuad[4][3] = {{-1, -1, 0.5f}, {-1, 1, 0.5f}, {1, -1, 0.5f}, {1, 1, 0.5f}};
    const NiSpatialTransform kWorld;
    const NiBoundSphere kBound;
    NiShader* pkShader = spShader;
    ASSERT_EQ(pkShader->BeginPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound), 0u);
    // FirstPass answers the number of passes still to draw, the current one included. NextPass
    // then gives 1 and finally 0, which ends the loop after two rounds.
    ASSERT_EQ(pkShader->FirstPass(), 2u);
    std::uint32_t uiPasses = 0;
    do
    {
        ++uiPasses;
        pkShader->SetupPass(nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound);
        pkShader->SetupTransforms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound);
        pkShader->PrepareGeometryData(nullptr, nullptr, nullptr, nullptr);
        pkShader->SetupPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound);
        // The vertices hold a bare position, so the format has to say so before the draw; it
        // matches the stride of three floats passed below.
        pkCache->SetFVF(D3DFVF_XYZ, false);
        // Constants wait in the shadow until they are committed. Without this call the draw would
        // not see the colour of the current pass.
        pkCache->GetShaderConstantShadow()->CommitConstants();
        EXPECT_TRUE(SUCCEEDED(
            m_spRenderer->GetD3DDevice()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, afQuad, sizeof(afQuad[0]))));
        // Finishing the pass restores its saved states, so it has to come after the draw and
        // before the next pass is set up.
        pkShader->FinishPass(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound);
    } while (pkShader->NextPass());
    pkShader->EndPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound);
    EXPECT_EQ(uiPasses, 2u);

    // The saved blend states are back; the unsaved cull mode stays.
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_ALPHABLENDENABLE), std::uint32_t(FALSE));
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_SRCBLEND), std::uint32_t(D3DBLEND_SRCALPHA));
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_DESTBLEND), std::uint32_t(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_CULLMODE), std::uint32_t(D3DCULL_NONE));
    // The target group is closed before the frame, in the reverse order of their opening.
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());

    // The picture is taken before DisplayFrame, because Direct3D does not promise the back
    // buffer's contents after a present that discards it.
    NiRefPtr<NiPixelData> spPixels = m_spRenderer->TakeScreenShot(nullptr, nullptr);
    ASSERT_TRUE(spPixels);
    // Steps of 7 visit 0, 7, 14, 21 and 28 on each axis, 25 pixels spread over the target.
    for (std::uint32_t uiY = 0; uiY < 32; uiY += 7)
    {
        for (std::uint32_t uiX = 0; uiX < 32; uiX += 7)
        {
            std::uint32_t uiPixel = 0;
            // Pixels are four bytes each in rows of LevelWidth: at (7, 7) and width 32 the offset
            // is (7 * 32 + 7) * 4 = 924. The tolerance of 2 below covers rounding, as 0.75 * 255
            // is 191.25 and 0.5 * 255 is 127.5.
            std::memcpy(&uiPixel, spPixels->GetPixels() + (uiY * spPixels->LevelWidth() + uiX) * 4, 4);
            // Red 0.25 + 0.5, green 0 + 0.25, blue 0.5 + 0.
            EXPECT_NEAR(int(Channel(uiPixel, 16)), 191, 2) << uiX << ", " << uiY;
            EXPECT_NEAR(int(Channel(uiPixel, 8)), 64, 2) << uiX << ", " << uiY;
            EXPECT_NEAR(int(Channel(uiPixel, 0)), 128, 2) << uiX << ", " << uiY;
        }
    }
    spShader = nullptr;
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
}
} // namespace
