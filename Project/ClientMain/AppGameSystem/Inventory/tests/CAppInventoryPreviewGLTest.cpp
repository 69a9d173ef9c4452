// The owned-ship preview drawn into its control's own render target on the offscreen OpenGL device.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "CAppDataRegistry.h"
#include "CAppInventorySystem.h"
#include "CAppItemFactory.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppUserShip.h"
#include "ItemTableTree.h"
#include "NiDX92DBufferData.h"
#include "NiDX9GLRendererTest.h"
#include "NiEngineAlloc.h"
#include "NiMaterial.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiPixelData.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"
#include "NiStencilProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVertexColorProperty.h"
#include "TestFolder.h"
#include "UIDynamicImage.h"
#include "UIForm.h"

namespace
{
// Three crossed squares of the colour through the origin, 400 units wide: whichever way the preview camera
// looks at the ship's root, the middle of its view shows one of them and its corners show none.
NiRefPtr<NiNode> ColouredCross(const NiColor& kColour)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    for (int32_t iPlane = 0; iPlane < 3; ++iPlane)
    {
        // NiTriShapeData takes ownership of the arrays passed to it, so they come from the
        // engine's allocator and are not freed here.
        auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
        auto* pusList = static_cast<uint16_t*>(NiEngineAlloc(6 * sizeof(uint16_t)));
        auto* pkColours = static_cast<NiColorA*>(NiEngineAlloc(4 * sizeof(NiColorA)));
        // Two triangles with the same winding share the edge between corners 1 and 2, which
        // together cover the square.
        const uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
        std::memcpy(pusList, ausList, sizeof ausList);
        static const float s_afCorner[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int32_t i = 0; i < 4; ++i)
        {
            const float fA = 200.0f * s_afCorner[i][0];
            const float fB = 200.0f * s_afCorner[i][1];
            pkColours[i] = NiColorA(kColour.r, kColour.g, kColour.b, 1.0f);
            // Plane 0 lies at z = 0, plane 1 at y = 0 and plane 2 at x = 0, so any view direction
            // through the origin meets at least one of them face on or at a slant.
            pkVertices[i] = iPlane == 0   ? NiVector3(fA, fB, 0.0f)
                            : iPlane == 1 ? NiVector3(fA, 0.0f, fB)
                                          : NiVector3(0.0f, fA, fB);
        }
        NiRefPtr<NiTriShape> spQuad =
            new NiTriShape(new NiTriShapeData(4, pkVertices, nullptr, pkColours, nullptr, 0, 0, 2, pusList));
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        spMaterial->SetEmittance(kColour);
        spMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
        spMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
        spQuad->AddRenderProperty(spMaterial);
        // Lit by nothing but its own colour: the test needs no lights.
        NiRefPtr<NiVertexColorProperty> spColours = new NiVertexColorProperty;
        spColours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
        spColours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
        spQuad->AddRenderProperty(spColours);
        // Both sides are drawn because the camera may look at the back of a square, which would
        // otherwise be culled.
        NiRefPtr<NiStencilProperty> spTwoSided = new NiStencilProperty;
        spTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
        spQuad->AddRenderProperty(spTwoSided);
        spRoot->AddChildNode(spQuad);
    }
    // World transforms and bounds are computed first, then the properties and effects are passed
    // down to the shapes. A change to the tree needs these calls again before drawing.
    spRoot->Update(0.0f);
    spRoot->RebuildPropertyState();
    spRoot->RebuildEffectState();
    return spRoot;
}
} // namespace

// Sets up a real renderer, a fleet with one ship and a small form holding the preview control, so
// that a test can compare pixels of the control's own target with pixels of the captured screen.
class InventoryPreviewGLTest : public ::testing::Test, protected NiDX9GLTestRenderer
{
protected:
    InventoryPreviewGLTest() : NiDX9GLTestRenderer(true, 64, 48) { m_bLibraryStartup = true; }
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        // The old program directory is copied into a string because the setting is replaced just
        // below; it stays empty when none was set. TearDown puts it back for later tests.
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            m_kPreviousPrograms = pcFolder;
        NiMaterial::SetDefaultProgramDirectory(m_kFolder.Path("Programs").c_str());
        ASSERT_NO_FATAL_FAILURE(StartRenderer());
        CreateDataRegistries();
        // Only slot 0 gets a ship. Slot 1 stays empty so that a preview without a ship can be
        // tried as well.
        CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
        pkFleet->ResetSlots(2);
        pkFleet->GetOrCreateShip(0)->SetPartItem(0, 1);
        pkFleet->ShowShip(0);
        m_pkInven = CAppInventorySystem::GetInstance();
        m_spForm = new UIForm;
        m_spForm->SetRect(UIRect(0, 0, 64, 48));
        m_spImage = new UIDynamicImage;
        // The control covers the top left 32 by 32 of a 64 by 48 screen, so screen pixel 48,24
        // lies outside it.
        m_spImage->SetRect(UIRect(0, 0, 32, 32));
        m_spForm->AddChildNode(m_spImage);
        m_spForm->SetShow(true);
        m_spImage->SetShow(true);
        m_pkInven->SetPreviewControl(m_spImage);
    }
    void TearDown() override
    {
        // The inventory lets go of the control before the control is released. The form, the image
        // and the singletons then go before the renderer stops, because what they drew with
        // belongs to its device.
        m_pkInven->SetPreviewControl(nullptr);
        CAppInventorySystem::DestroyInstance();
        m_spImage = nullptr;
        m_spForm = nullptr;
        CAppItemFactory::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        DestroyDataRegistries();
        StopRenderer();
        NiMaterial::SetDefaultProgramDirectory(m_kPreviousPrograms.c_str());
    }
    // One frame: the preview drawn into its target, then the form with the preview control on the screen.
    void DrawFrame()
    {
        ASSERT_TRUE(BeginFrame());
        // The preview goes first because it draws into a target of its own, and the form then
        // shows the result on the screen.
        m_pkInven->RenderShipPreview(m_spRenderer);
        // The form needs a target group in use. The default one is begun only when the preview
        // step has left none, since beginning a second group while one is in use would fail.
        if (!m_spRenderer->IsRenderTargetGroupInUse())
        {
            ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        }
        m_spRenderer->SetScreenSpaceCameraData();
        m_spForm->Draw(m_spRenderer);
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }
    // A pixel (A8R8G8B8) of the preview's own render target, read back through the device.
    uint32_t TargetPixel(uint32_t uiX, uint32_t uiY)
    {
        // Each step may be null while the control has no target yet, and the chain then ends in
        // the failure value instead of a crash.
        NiRenderTargetGroup* pkGroup = m_spImage->GetRenderTarget();
        Ni2DBuffer* pkBuffer = pkGroup ? pkGroup->GetBuffer(0) : nullptr;
        auto* pkData = pkBuffer ? static_cast<NiDX92DBufferData*>(pkBuffer->GetRendererData()) : nullptr;
        IDirect3DSurface9* pkSurface = pkData ? pkData->GetSurface() : nullptr;
        IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
        // A render target cannot be locked directly as a rule, so its content is copied to a
        // system memory surface. GetRenderTargetData needs that surface to match the target in
        // size and format.
        IDirect3DSurface9* pkCopy = nullptr;
        if (!pkSurface ||
            FAILED(pkDevice->CreateOffscreenPlainSurface(pkBuffer->GetWidth(), pkBuffer->GetHeight(), D3DFMT_A8R8G8B8,
                                                         D3DPOOL_SYSTEMMEM, &pkCopy, nullptr)))
            return 0xDEADBEEFu;
        // The failure value also fails the colour checks: its red byte is 0xAD, or 173, which is
        // not above 200, and its alpha byte is not 0.
        uint32_t uiValue = 0xDEADBEEFu;
        D3DLOCKED_RECT kLocked{};
        if (SUCCEEDED(pkDevice->GetRenderTargetData(pkSurface, pkCopy)) &&
            SUCCEEDED(pkCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY)))
        {
            // Rows are Pitch bytes apart, which may be more than width times 4, so the pitch has
            // to be used for the row step.
            std::memcpy(&uiValue, static_cast<const uint8_t*>(kLocked.pBits) + uiY * kLocked.Pitch + uiX * 4, 4);
            pkCopy->UnlockRect();
        }
        pkCopy->Release();
        return uiValue;
    }
    static uint32_t Pixel(const NiPixelData& kPixels, uint32_t uiX, uint32_t uiY)
    {
        uint32_t uiValue = 0;
        // Captured rows follow each other without padding, at 4 bytes a pixel. In a capture 64
        // wide, pixel 16,16 starts at byte (16 * 64 + 16) * 4 = 4160.
        std::memcpy(&uiValue, kPixels.GetPixels() + (uiY * kPixels.LevelWidth() + uiX) * 4, 4);
        return uiValue;
    }

    // Declared before m_kTables because members are built in this order and the tables need the
    // folder's path.
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    std::string m_kPreviousPrograms;
    CAppInventorySystem* m_pkInven = nullptr;
    NiRefPtr<UIForm> m_spForm;
    NiRefPtr<UIDynamicImage> m_spImage;
};

TEST_F(InventoryPreviewGLTest, TheSelectedShipIsDrawnIntoThePreviewsOwnTarget)
{
    // Nothing is shown yet: no target is made; the screen keeps its background (dark blue).
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    EXPECT_EQ(m_spImage->GetRenderTarget(), nullptr);
    // Taken inside the control's area while it shows nothing, and compared later with a pixel
    // outside it, which works because the background is one even colour.
    const uint32_t uiBackground = Pixel(*m_spCapture, 16, 16);

    m_pkInven->ShowShipPreview(0);
    CAppUserShip* pkShip = m_pkInven->GetPreviewShip(0);
    ASSERT_NE(pkShip, nullptr);
    ASSERT_NE(pkShip->GetNode(), nullptr);
    // The cross gives the ship a known colour at its root, so the result does not depend on any
    // ship model. The whole node is then updated to include the new child.
    pkShip->GetNode()->AddChildNode(ColouredCross(NiColor(1.0f, 0.0f, 0.0f)));
    pkShip->GetNode()->Update(0.0f);
    pkShip->GetNode()->RebuildPropertyState();
    pkShip->GetNode()->RebuildEffectState();
    ASSERT_NE(m_spImage->GetModel(), nullptr);

    ASSERT_NE(m_spImage->GetTargetCamera(), nullptr);
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    ASSERT_NE(m_spImage->GetRenderTarget(), nullptr);
    ASSERT_NE(m_spImage->GetRenderedTexture(), nullptr);
    EXPECT_EQ(m_spImage->GetRenderedTexture()->GetWidth(), 32u) << "the control's own size";
    // The ship's red in the middle of the control's target, transparent where the ship is not; the screen beside
    // the control keeps its background.
    const uint32_t uiShip = TargetPixel(16, 16);
    // In A8R8G8B8 red is bits 16 to 23, green 8 to 15 and blue 0 to 7, so pure opaque red is
    // 0xFFFF0000. The limits of 200 and 60 leave room for small differences in rendering.
    EXPECT_GT((uiShip >> 16) & 0xFF, 200u) << std::hex << uiShip;
    EXPECT_LT((uiShip >> 8) & 0xFF, 60u) << std::hex << uiShip;
    EXPECT_LT(uiShip & 0xFF, 60u) << std::hex << uiShip;
    EXPECT_EQ(Pixel(*m_spCapture, 48, 24), uiBackground);
    // The top byte is alpha, and 0 means the target was cleared to transparent and nothing was
    // drawn at this corner.
    EXPECT_EQ(TargetPixel(0, 0) >> 24, 0u) << "a corner past the crossed squares";

    // An empty slot previews no ship.
    m_pkInven->ShowShipPreview(1);
    EXPECT_EQ(m_spImage->GetModel(), nullptr);
    EXPECT_EQ(m_pkInven->GetPreviewShip(1), nullptr);
}
