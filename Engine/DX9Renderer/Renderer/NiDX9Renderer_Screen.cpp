// NiDX9Renderer: screen textures, rectangles in pixels drawn with the default shader and a fixed property state
// (vertex colours as emissive, alpha blending, no depth test or write).
#include "NiDX9Renderer.h"
#include "NiDX9RendererDrawState.h"

#include <algorithm>

#include <d3d9.h>

#include "NiActiveProperties.h"
#include "NiAlphaProperty.h"
#include "NiBoundSphere.h"
#include "NiColorA.h"
#include "NiDX9GeometryGroupRegistry.h"
#include "NiDX9IndexBufferManager.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9VertexBufferPacker.h"
#include "NiDX9VertexBufferPool.h"
#include "NiScreenTexture.h"
#include "NiSpatialTransform.h"
#include "NiTexture.h"
#include "NiTexturingProperty.h"
#include "NiVector2.h"
#include "NiVertexColorProperty.h"
#include "NiZBufferProperty.h"

namespace
{
// Four corners of a rectangle share 16-bit indices: at most this many rectangles per screen texture.
constexpr std::uint32_t MAX_SCREEN_RECTS = 16384;
// Sets the four lowest bits, so one value asks for a full rebuild. The same mask is tested below
// against NiScreenTexture flags and NiDX9VertexBufferPacker flags.
constexpr std::uint16_t ALL_SCREEN_CHANGES = 15;

// Wraps a pixel coordinate into 0..uiSize-1.
float WrapCoordinate(std::int32_t iValue, std::uint32_t uiSize)
{
    // uiSize must be above zero for the remainder; BuildScreenTexture turns an empty target away
    // before it calls this. The size is made signed because an unsigned operand would turn a
    // negative coordinate into a huge one.
    const std::int32_t iSize = static_cast<std::int32_t>(uiSize);
    std::int32_t iWrapped = iValue % iSize;
    // The remainder keeps the sign of the value: -810 on 800 gives -10, and adding the size once
    // makes it 790.
    if (iWrapped < 0)
        iWrapped += iSize;
    return static_cast<float>(iWrapped);
}
} // namespace

// Does nothing for a texture without renderer data. The data is removed through the same registry
// that Do_RenderScreenTexture adds the texture to.
void NiDX9Renderer::PurgeScreenTextureRendererData(NiScreenTexture* pkScreenTexture)
{
    if (pkScreenTexture && pkScreenTexture->GetRendererData() && m_pkGroupRegistry)
        m_pkGroupRegistry->RemoveScreenTexture(pkScreenTexture);
}

// Swaps in the screen property state, lets BuildScreenTexture bring the buffers up to date, draws
// them and puts the caller's states back. Without a base map texture it returns before any state
// is touched.
void NiDX9Renderer::Do_RenderScreenTexture(NiScreenTexture* pkScreenTexture)
{
    if (m_bDeviceLost || !pkScreenTexture || !pkScreenTexture->GetTexturingProperty())
        return;
    NiTexturingProperty::Map* pkBase = pkScreenTexture->GetTexturingProperty()->GetBaseMap();
    if (!pkBase || !pkBase->GetTexture() || !m_pkGroupRegistry)
        return;

    DrawState& kDraw = Draw();
    // The fixed state is made on first use and kept for later screen textures; only its texturing
    // property changes from one draw to the next.
    if (!kDraw.spScreenState)
    {
        kDraw.spScreenState = new NiActiveProperties;
        NiVertexColorProperty* pkVertexColors = new NiVertexColorProperty;
        pkVertexColors->SetFlags(0x10);
        NiAlphaProperty* pkAlpha = new NiAlphaProperty;
        pkAlpha->SetFlags(0xED);
        NiZBufferProperty* pkDepth = new NiZBufferProperty;
        pkDepth->SetZBufferTest(false);
        pkDepth->SetZBufferWrite(false);
        kDraw.spScreenState->SetProperty(pkVertexColors);
        kDraw.spScreenState->SetProperty(pkAlpha);
        kDraw.spScreenState->SetProperty(pkDepth);
    }
    // Both states have to be read before they are replaced, as they are restored at the end
    // whether or not anything was drawn.
    NiActiveProperties* pkSavedState = GetPropertyState();
    NiEffectState* pkSavedEffects = GetEffectState();
    kDraw.spScreenState->SetProperty(pkScreenTexture->GetTexturingProperty());
    SetPropertyState(kDraw.spScreenState);
    // With no effect state, the lights and texture effects of the scene drawn before do not reach
    // the rectangles.
    SetEffectState(nullptr);

    m_pkGroupRegistry->AddScreenTexture(m_pkStaticGroup, pkScreenTexture);
    // The data is read only after the registry call, and tested, since the registry is what is
    // expected to supply it for a new texture.
    auto* pkStreams = static_cast<NiDX9MeshStreamData*>(pkScreenTexture->GetRendererData());
    if (pkStreams && BuildScreenTexture(pkScreenTexture, pkStreams))
        DrawPrimitive(nullptr, nullptr, nullptr, NiSpatialTransform(), NiBoundSphere(), pkStreams);

    // The state outlives this call, so the default property takes the place of the screen
    // texture's own, which may be gone by the next draw.
    if (NiTexturingProperty* pkDefault = NiTexturingProperty::GetDefault())
        kDraw.spScreenState->SetProperty(pkDefault);
    SetPropertyState(pkSavedState);
    SetEffectState(pkSavedEffects);
}

// Updates only what the change flags ask for and returns true when the streams can be drawn. The
// caller must already have checked the texturing property, the base map and its texture, which are
// used here without a test.
bool NiDX9Renderer::BuildScreenTexture(NiScreenTexture* pkScreenTexture, NiDX9MeshStreamData* pkStreams)
{
    DrawState& kDraw = Draw();
    // The vertex layout is colours plus one texture set. It is set before the stride is asked for
    // further down.
    pkStreams->m_uiVertexFlags = NiDX9MeshStreamData::VF_COLORS | (1u << NiDX9MeshStreamData::VF_TEXTURE_SET_SHIFT);
    if (pkStreams->GetStreamCount() != 1)
        pkStreams->SetStreamCount(1);

    NiDX9VertexBufferRange* pkRange = pkStreams->GetRange(0);
    std::uint16_t usChanges = pkScreenTexture->GetChangeFlags();
    if (!pkRange || !pkRange->pkVertexBuffer)
    {
        // Nothing built yet (or the buffer went away): build everything.
        usChanges = ALL_SCREEN_CHANGES;
    }
    // The flags were copied above, so from here on usChanges alone says what is left to do.
    pkScreenTexture->ClearChangeFlags();

    const std::uint32_t uiRects = std::min(pkScreenTexture->GetRectCount(), MAX_SCREEN_RECTS);
    const std::uint32_t uiVertices = 4 * uiRects;
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    GetTargetSize(uiWidth, uiHeight);
    NiTexture* pkTexture = pkScreenTexture->GetTexturingProperty()->GetBaseMap()->GetTexture();
    const std::uint32_t uiTexWidth = pkTexture->GetWidth();
    const std::uint32_t uiTexHeight = pkTexture->GetHeight();
    // No rectangle, no target or no texture extent: nothing to draw, and no division by a zero size.
    if (uiRects == 0 || uiWidth == 0 || uiHeight == 0 || uiTexWidth == 0 || uiTexHeight == 0 || !m_spPacker ||
        !m_spIndexManager)
        return false;

    // Each rectangle has four vertices of its own and two triangles: 3 rectangles give 12
    // vertices, 6 triangles and, further down, 18 indices.
    pkStreams->m_uiVertexCount = uiVertices;
    pkStreams->m_uiActiveVertexCount = uiVertices;
    pkStreams->m_uiTriangleCount = 2 * uiRects;
    pkStreams->m_uiActiveTriangleCount = 2 * uiRects;
    pkStreams->m_uiStripCount = 1;
    pkStreams->m_pusStripLengths = nullptr;
    pkStreams->m_pusIndices = nullptr;
    pkStreams->m_uiPrimitiveType = NiDX9MeshStreamData::PRIMITIVE_TRIANGLE_LIST;

    // Nothing changed and the indices exist, so the buffers from an earlier call are drawn again
    // as they are.
    if (usChanges == 0 && pkStreams->GetIndexBuffer())
        return true;
    // Rectangles added or removed move every later rectangle's vertices: a count change repacks them all, and the
    // indices.
    if ((usChanges & NiScreenTexture::RECTANGLE_COUNT_CHANGED) || !pkStreams->GetIndexBuffer())
        usChanges = ALL_SCREEN_CHANGES;
    // A buffer too small for the rectangles is replaced, and a new buffer is written whole.
    const std::uint32_t uiStride = pkStreams->GetStride(0);
    // The product is taken in 64 bits so that it cannot wrap before it is compared with the buffer
    // size.
    if (!pkRange || uiStride == 0 || pkRange->uiSize < std::uint64_t(uiVertices) * uiStride)
        usChanges = ALL_SCREEN_CHANGES;
    // The scratch arrays are shared by all screen textures and only grow, so they can be longer
    // than uiVertices. Parts not rebuilt may still hold another texture's values, which is why the
    // packer is given the count and usChanges.
    if (kDraw.kScreenPositions.size() < uiVertices)
    {
        kDraw.kScreenPositions.resize(uiVertices);
        kDraw.kScreenColors.resize(uiVertices);
        kDraw.kScreenTextures.resize(uiVertices);
    }

    const float fTexWidth = static_cast<float>(uiTexWidth);
    const float fTexHeight = static_cast<float>(uiTexHeight);
    for (std::uint32_t ui = 0; ui < uiRects; ++ui)
    {
        const NiScreenTexture::ScreenRect& kRect = pkScreenTexture->GetScreenRect(ui);
        // Rectangles off one edge come back in at the other: a left of -10 on 800 pixels is column 790.
        const float fX = WrapCoordinate(kRect.m_sPixLeft, uiWidth) - 0.5f;
        // Direct3D 9 puts pixel centres on whole coordinates, so half a pixel is taken off to line
        // texels up with pixels. Only the top left corner wraps: a rectangle 20 wide at column 790
        // runs from 789.5 to 809.5.
        const float fY = WrapCoordinate(kRect.m_sPixTop, uiHeight) - 0.5f;
        const float fW = static_cast<float>(kRect.m_sPixWidth);
        const float fH = static_cast<float>(kRect.m_sPixHeight);
        // The cast to unsigned keeps texel offsets of 32768 and more positive. A left of 64 and a
        // width of 32 on a texture 256 wide give U from 0.25 to 0.375.
        const float fU0 = static_cast<float>(static_cast<std::uint16_t>(kRect.m_sTexLeft)) / fTexWidth;
        const float fV0 = static_cast<float>(static_cast<std::uint16_t>(kRect.m_sTexTop)) / fTexHeight;
        const float fU1 = (static_cast<float>(static_cast<std::uint16_t>(kRect.m_sTexLeft)) + fW) / fTexWidth;
        const float fV1 = (static_cast<float>(static_cast<std::uint16_t>(kRect.m_sTexTop)) + fH) / fTexHeight;
        // Only the parts that changed are packed, so only those are worked out.
        const std::size_t uiFirst = 4 * std::size_t(ui);
        if (usChanges & NiDX9VertexBufferPacker::PACK_POSITIONS)
        {
            // The corners go top left, bottom left, top right, bottom right. Texture coordinates
            // and indices below count on this order.
            kDraw.kScreenPositions[uiFirst] = NiVector2(fX, fY);
            kDraw.kScreenPositions[uiFirst + 1] = NiVector2(fX, fY + fH);
            kDraw.kScreenPositions[uiFirst + 2] = NiVector2(fX + fW, fY);
            kDraw.kScreenPositions[uiFirst + 3] = NiVector2(fX + fW, fY + fH);
        }
        // In this path the PACK_NORMALS bit governs the texture coordinates, as a screen rectangle
        // has no normals.
        if (usChanges & NiDX9VertexBufferPacker::PACK_NORMALS)
        {
            kDraw.kScreenTextures[uiFirst] = NiVector2(fU0, fV0);
            kDraw.kScreenTextures[uiFirst + 1] = NiVector2(fU0, fV1);
            kDraw.kScreenTextures[uiFirst + 2] = NiVector2(fU1, fV0);
            kDraw.kScreenTextures[uiFirst + 3] = NiVector2(fU1, fV1);
        }
        if (usChanges & NiDX9VertexBufferPacker::PACK_COLORS)
        {
            for (std::size_t uiCorner = 0; uiCorner < 4; ++uiCorner)
                kDraw.kScreenColors[uiFirst + uiCorner] = kRect.m_kColor;
        }
    }

    NiDX9VertexBufferRange* pkPacked =
        m_spPacker->PackScreenSpace(pkStreams, uiVertices, kDraw.kScreenPositions.data(), kDraw.kScreenColors.data(),
                                    kDraw.kScreenTextures.data(), usChanges, pkRange);
    if (!pkPacked)
        return false;
    // Indices depend on the number of rectangles alone, so moved or recoloured rectangles keep the
    // old ones.
    if (!(usChanges & NiScreenTexture::RECTANGLE_COUNT_CHANGED))
        return true;

    const std::uint32_t uiIndices = 6 * uiRects;
    if (kDraw.kScreenIndices.size() < uiIndices)
        kDraw.kScreenIndices.resize(uiIndices);
    for (std::uint32_t ui = 0; ui < uiRects; ++ui)
    {
        // The largest index fits 16 bits exactly: the last of 16384 rectangles starts at 65532 and
        // ends at 65535.
        const auto usCorner = static_cast<std::uint16_t>(4 * ui);
        std::uint16_t* pusQuad = kDraw.kScreenIndices.data() + 6 * std::size_t(ui);
        // The triangles 0, 1, 2 and 2, 1, 3 share the diagonal from bottom left to top right and
        // wind the same way, so culling treats both alike.
        pusQuad[0] = usCorner;
        pusQuad[1] = static_cast<std::uint16_t>(usCorner + 1);
        pusQuad[2] = static_cast<std::uint16_t>(usCorner + 2);
        pusQuad[3] = static_cast<std::uint16_t>(usCorner + 2);
        pusQuad[4] = static_cast<std::uint16_t>(usCorner + 1);
        pusQuad[5] = static_cast<std::uint16_t>(usCorner + 3);
    }
    IDirect3DIndexBuffer9* pkOld = pkStreams->GetIndexBuffer();
    std::uint32_t uiSize = pkStreams->GetIndexBufferSize();
    // Direct3D wants buffers used with software vertex processing to be created with this flag.
    const DWORD uiUsage = pkStreams->m_bSoftwareVP ? D3DUSAGE_SOFTWAREPROCESSING : 0;
    IDirect3DIndexBuffer9* pkIndices = m_spIndexManager->PackBuffer(kDraw.kScreenIndices.data(), uiIndices, uiIndices,
                                                                    pkOld, uiSize, D3DPOOL_MANAGED, uiUsage);
    if (!pkIndices)
    {
        // With the index buffer gone, the next call takes the full rebuild instead of drawing with
        // indices for another count.
        pkStreams->ReleaseIndexBuffer();
        return false;
    }
    // The manager may give back the buffer it was passed, which the stream data already holds.
    if (pkIndices != pkOld)
        pkStreams->SetIndexBuffer(pkIndices, uiSize);
    pkStreams->m_uiIndexCount = uiIndices;
    return true;
}
