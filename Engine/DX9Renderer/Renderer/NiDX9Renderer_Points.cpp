// NiDX9Renderer: particle systems (each point a camera-facing quad) and line sets, expanded into the dynamic group
// on every draw and drawn with the fixed-function default material's shader.
#include "NiDX9Renderer.h"
#include "NiDX9RendererDrawState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include <d3d9.h>

#include "NiColorA.h"
#include "NiD3DShaderInterface.h"
#include "NiDX9ColorPacking.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9GeometryGroupBase.h"
#include "NiDX9GeometryGroupRegistry.h"
#include "NiDX9IndexBufferManager.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9ShaderConstantShadow.h"
#include "NiDX9VertexBufferPacker.h"
#include "NiDX9VertexBufferPool.h"
#include "NiLines.h"
#include "NiLinesData.h"
#include "NiParticles.h"
#include "NiParticlesData.h"
#include "NiVector2.h"

namespace
{
// Direct3D fixes the order of these elements in memory: position, normal, diffuse colour, then one
// texture coordinate pair. The copies in Do_RenderPoints have to follow it.
constexpr std::uint32_t POINT_FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// 12 bytes of position, 12 of normal, 4 of colour and 8 of texture coordinates make 36, with the
// elements at offsets 0, 12, 24 and 28.
constexpr std::uint32_t POINT_STRIDE = 36;

// The shader of the fixed-function default material for the geometry; the geometry's own material stays active.
NiShader* FixedFunctionShader(NiDX9Renderer& kRenderer, NiGeometry* pkGeometry, const char* pcText)
{
    NiShader* pkShader = nullptr;
    if (NiMaterial* pkMaterial = kRenderer.GetFixedFunctionMaterial())
    {
        // The shader is asked for while the default material is active, so the geometry's own
        // material is saved here and put back before the result is tested. The failure path below
        // therefore leaves the geometry with its own material too.
        NiMaterial* pkOwn = pkGeometry->GetActiveMaterial();
        pkGeometry->SetActiveMaterial(pkMaterial);
        pkShader = NiCastTo<NiD3DShaderInterface>(pkGeometry->GetActiveShader());
        pkGeometry->SetActiveMaterial(pkOwn);
    }
    // Reached both when there is no default material and when its shader is not a
    // NiD3DShaderInterface. The error shader can itself be null, so callers still test the result.
    if (!pkShader)
    {
        char acText[512];
        const char* pcName = pkGeometry->GetName();
        // pcText serves as the format string and must hold exactly one %s. A long object name is
        // cut to fit the 512 bytes.
        std::snprintf(acText, sizeof(acText), pcText, pcName ? pcName : "");
        NiDX9Renderer::DebugText(acText);
        pkShader = kRenderer.GetErrorShader();
    }
    return pkShader;
}

// Allocates stream 0 and locks its first uiBytes for writing, or returns null. No size goes to
// AllocateStream, so the caller sets stream count, stride and vertex count on kStreams beforehand.
// After a successful lock the caller must unlock the range's buffer before drawing.
std::uint8_t* LockStream(NiDX9VertexBufferPacker& kPacker, NiDX9MeshStreamData& kStreams, std::uint32_t uiBytes)
{
    if (!kPacker.AllocateStream(&kStreams, 0))
        return nullptr;
    NiDX9VertexBufferRange* pkRange = kStreams.GetRange(0);
    // A range smaller than the caller is about to write is refused here, before the lock, so the
    // fill loops need no bounds checks of their own.
    if (!pkRange || !pkRange->pkVertexBuffer || pkRange->uiSize < uiBytes)
        return nullptr;
    return static_cast<std::uint8_t*>(
        kPacker.LockVertexBuffer(pkRange->pkVertexBuffer, pkRange->uiOffset, uiBytes, pkRange->uiLockFlags));
}
} // namespace

void NiDX9Renderer::DrawExpanded(NiShader* pkShader, NiDX9MeshStreamData& kStreams, IDirect3DIndexBuffer9* pkIndices,
                                 std::uint32_t uiPrimitiveType, std::uint32_t uiPrimitives, bool bTransforms,
                                 NiGeometry* pkGeometry)
{
    // Holds a reference so that the shader outlives the whole pipeline sequence below.
    NiRefPtr<NiShader> spShader = pkShader;
    NiActiveProperties* pkState = GetPropertyState();
    NiEffectState* pkEffects = GetEffectState();
    const NiSpatialTransform& kWorld = pkGeometry->GetWorldTransform();
    const NiBoundSphere& kBound = pkGeometry->GetWorldBound();
    // A nonzero result means the shader declined the draw: nothing is bound, and EndPipeline is
    // not called.
    if (pkShader->BeginPipeline(nullptr, nullptr, &kStreams, pkState, pkEffects, kWorld, kBound))
        return;
    pkShader->RefreshPipeline(nullptr, nullptr, &kStreams, pkState, pkEffects, kWorld, kBound);
    std::uint32_t uiPasses = pkShader->FirstPass();
    NiDX9VertexBufferRange* pkRange = kStreams.GetRange(0);
    // The stream is bound from byte 0 of the buffer, not from the range's offset. The draw call
    // reaches the vertices through m_uiBaseVertexIndex, which Direct3D adds to each index: with a
    // base of 100, indices 0 to 3 read vertices 100 to 103.
    m_pkDevice->SetStreamSource(0, pkRange ? pkRange->pkVertexBuffer : nullptr, 0, kStreams.GetStride(0));
    m_pkDevice->SetIndices(pkIndices);
    // FirstPass and NextPass return zero when no pass is left. A shader with no passes draws
    // nothing but still reaches EndPipeline.
    while (uiPasses)
    {
        pkShader->SetupPass(nullptr, nullptr, &kStreams, pkState, pkEffects, kWorld, kBound);
        // Points pass false because Do_RenderPoints has already set the world transform; lines
        // pass true and have it set up here in each pass.
        if (bTransforms)
            pkShader->SetupTransforms(nullptr, nullptr, nullptr, &kStreams, pkState, pkEffects, kWorld, kBound);
        pkShader->SetupPrograms(nullptr, nullptr, nullptr, &kStreams, pkState, pkEffects, kWorld, kBound);
        // Constants are committed after the setup calls and before the draw, so that values those
        // calls leave in the shadow are on the device when it draws.
        if (m_spDeviceState && m_spDeviceState->GetShaderConstantShadow())
            m_spDeviceState->GetShaderConstantShadow()->CommitConstants();
        m_pkDevice->DrawIndexedPrimitive(static_cast<D3DPRIMITIVETYPE>(uiPrimitiveType),
                                         static_cast<INT>(kStreams.m_uiBaseVertexIndex), 0, kStreams.m_uiVertexCount, 0,
                                         uiPrimitives);
        pkShader->FinishPass(nullptr, nullptr, nullptr, &kStreams, pkState, pkEffects, kWorld, kBound);
        uiPasses = pkShader->NextPass();
    }
    pkShader->EndPipeline(nullptr, nullptr, &kStreams, pkState, pkEffects, kWorld, kBound);
}

// Writes four corners per particle into the dynamic group's stream and draws them as indexed
// triangles, batch by batch. A failed allocation, lock or unlock ends the call, and batches
// already drawn stay drawn.
void NiDX9Renderer::Do_RenderPoints(NiParticles* pkParticles)
{
    auto* pkData = pkParticles ? NiCastTo<NiParticlesData>(pkParticles->GetModelData()) : nullptr;
    if (m_bDeviceLost || !pkData || pkData->GetActiveVertexCount() == 0 || !pkData->GetVertices() || !m_pkDevice ||
        !m_pkGroupRegistry || !m_spPacker || !m_spIndexManager)
        return;
    NiShader* pkShader = FixedFunctionShader(*this, pkParticles,
                                             "Do_RenderPoints> No shader found for object %s!\nUsing Error Shader!\n");
    if (!pkShader)
        return;
    // Adding the data to the dynamic group comes before the renderer data is fetched, and the null
    // test after it covers an add that produced none.
    m_pkGroupRegistry->AddGeometry(m_pkDynamicGroup, pkData, nullptr, false);
    auto* pkStreams = static_cast<NiDX9MeshStreamData*>(pkData->GetRendererData());
    if (!pkStreams)
        return;
    Draw().kObjectBound = pkParticles->GetWorldBound();

    if (m_spDeviceState)
        m_spDeviceState->SetVertexBlend(0);
    // The world transform goes on now (points do not set up transformations per pass); it also brings the camera's
    // right and up into model space.
    SetModelTransform(pkParticles->GetWorldTransform(), true);
    const NiVector3 kRight = m_kModelRight;
    const NiVector3 kUp = m_kModelUp;
    // One normal, perpendicular to the plane of the quads, serves every corner of every particle.
    const NiVector3 kNormal = NiVector3::Cross(kRight, kUp);

    const NiVector3* pkPositions = pkData->GetVertices();
    const NiColorA* pkColors = pkData->GetColors();
    const float* pfRadii = pkData->GetRadii();
    const float* pfSizes = pkData->GetSizes();
    const float* pfAngles = pkData->GetRotationAngles();
    // The active count is capped at the vertex count, so the loops never read past the
    // per-particle arrays.
    const std::uint32_t uiActive = std::min<std::uint32_t>(pkData->GetActiveVertexCount(), pkData->GetVertexCount());
    // 16-bit indices reach 16,384 quads: larger systems draw in batches of that many.
    for (std::uint32_t uiFirst = 0; uiFirst < uiActive; uiFirst += NiDX9IndexBufferManager::MAX_POINT_QUADS)
    {
        // For 20,000 particles the first batch has 16,384 quads and the second 3,616. A full batch
        // uses 65,536 vertices, exactly what 16-bit indices can address.
        const std::uint32_t uiQuads = std::min(uiActive - uiFirst, NiDX9IndexBufferManager::MAX_POINT_QUADS);
        pkStreams->m_uiVertexFlags = NiDX9MeshStreamData::VF_COLORS | NiDX9MeshStreamData::VF_NORMALS |
                                     (1u << NiDX9MeshStreamData::VF_TEXTURE_SET_SHIFT);
        pkStreams->SetStreamCount(1);
        pkStreams->SetFVF(POINT_FVF);
        pkStreams->SetStride(0, POINT_STRIDE);
        // Each quad takes four vertices and two triangles. The counts are set again for each batch
        // because the last one is usually smaller, and they must be in place before LockStream
        // allocates.
        pkStreams->m_uiVertexCount = 4 * uiQuads;
        pkStreams->m_uiActiveVertexCount = 4 * uiQuads;
        pkStreams->m_uiTriangleCount = 2 * uiQuads;
        pkStreams->m_uiActiveTriangleCount = 2 * uiQuads;
        pkStreams->m_uiStripCount = 1;
        pkStreams->m_pusStripLengths = nullptr;
        pkStreams->m_uiPrimitiveType = NiDX9MeshStreamData::PRIMITIVE_TRIANGLE_LIST;
        IDirect3DIndexBuffer9* pkIndices =
            m_spIndexManager->ResizeTempPointConnectivity(uiQuads, false, 0, D3DPOOL_MANAGED);
        if (!pkIndices)
            return;

        const std::uint32_t uiBytes = 4 * uiQuads * POINT_STRIDE;
        std::uint8_t* pcVertex = LockStream(*m_spPacker, *pkStreams, uiBytes);
        if (!pcVertex)
            return;
        for (std::uint32_t ui = uiFirst; ui < uiFirst + uiQuads; ++ui)
        {
            const NiVector3& kP = pkPositions[ui];
            // Particles without a colour array are drawn opaque white.
            const std::uint32_t uiColor =
                pkColors ? NiDX9PackColor(pkColors[ui].r, pkColors[ui].g, pkColors[ui].b, pkColors[ui].a) : 0xFFFFFFFFu;
            // Size and radius multiply, and a missing array counts as 1. The product is half the
            // quad's edge, since the corners lie that far from the centre along both axes.
            const float fSize = (pfSizes ? pfSizes[ui] : 1.0f) * (pfRadii ? pfRadii[ui] : 1.0f);
            const float fAngle = pfAngles ? pfAngles[ui] : 0.0f;
            const float fSin = std::sin(fAngle);
            const float fCos = std::cos(fAngle);
            // Sine and cosine are folded into the two half-diagonals, so each quad turns in its
            // own plane. At angle 0 and size 2, fA and fB are both 2, and the corners run lower
            // left, lower right, upper right, upper left, four units on a side. A positive angle
            // turns the quad from up towards right.
            const float fA = (fSin + fCos) * fSize;
            const float fB = (fCos - fSin) * fSize;
            const NiVector3 kV1 = kRight * fA + kUp * fB;
            const NiVector3 kV2 = kUp * fA - kRight * fB;
            const NiVector3 akCorners[4] = {kP - kV1, kP - kV2, kP + kV1, kP + kV2};
            // Listed in the same order as the corners, with v running downwards: the lower left
            // corner gets (0, 1) and the upper right (1, 0).
            const float afUV[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
            for (int iCorner = 0; iCorner < 4; ++iCorner)
            {
                std::memcpy(pcVertex, &akCorners[iCorner], 12);
                std::memcpy(pcVertex + 12, &kNormal, 12);
                std::memcpy(pcVertex + 24, &uiColor, 4);
                std::memcpy(pcVertex + 28, afUV[iCorner], 8);
                pcVertex += POINT_STRIDE;
            }
        }
        // The buffer has to be unlocked before the draw reads it, and the next batch locks again
        // through a new allocation.
        if (!m_spPacker->UnlockVertexBuffer(pkStreams->GetRange(0)->pkVertexBuffer))
            return;
        DrawExpanded(pkShader, *pkStreams, pkIndices, D3DPT_TRIANGLELIST, 2 * uiQuads, false, pkParticles);
    }
}

// Draws the line set as an indexed line list. Vertices are copied once each and shared between
// segments through the index buffer, which is built from the connect flags.
void NiDX9Renderer::Do_RenderLines(NiLines* pkLines)
{
    auto* pkData = pkLines ? NiCastTo<NiLinesData>(pkLines->GetModelData()) : nullptr;
    if (m_bDeviceLost || !pkData || pkData->GetVertexCount() == 0 || !pkData->GetVertices() || !m_pkDevice ||
        !m_pkGroupRegistry || !m_spPacker || !m_spIndexManager)
        return;
    Draw().kObjectBound = pkLines->GetWorldBound();
    m_pkGroupRegistry->AddGeometry(m_pkDynamicGroup, pkData, nullptr, false);
    auto* pkStreams = static_cast<NiDX9MeshStreamData*>(pkData->GetRendererData());
    if (!pkStreams)
        return;

    const std::uint32_t uiVertices = pkData->GetVertexCount();
    // The connect flags as booleans: a flag byte is any value from the file.
    std::unique_ptr<bool[]> spFlags(new bool[uiVertices]);
    const std::uint8_t* pucFlags = pkData->GetFlags();
    // With no flag array, every entry becomes false.
    for (std::uint32_t ui = 0; ui < uiVertices; ++ui)
        spFlags[ui] = pucFlags && pucFlags[ui] != 0;
    std::uint32_t uiIndexCount = 0;
    IDirect3DIndexBuffer9* pkIndices =
        m_spIndexManager->ResizeTempLineConnectivity(uiVertices, spFlags.get(), uiIndexCount, 0, D3DPOOL_MANAGED);
    // When the flags yield no segments, the call ends before any vertex memory is allocated.
    if (!pkIndices || uiIndexCount == 0)
        return;

    const NiColorA* pkColors = pkData->GetColors();
    const NiVector2* pkTextures = pkData->GetTextureSets() ? pkData->GetTextureSet(0) : nullptr;
    // The layout grows with the arrays present: 12 bytes for positions alone, 16 with colours, 20
    // with texture coordinates, 24 with both. Format and stride must change together, and the copy
    // loop below tests the same two pointers.
    std::uint32_t uiFVF = D3DFVF_XYZ;
    std::uint32_t uiStride = 12;
    if (pkColors)
    {
        uiFVF |= D3DFVF_DIFFUSE;
        uiStride += 4;
    }
    if (pkTextures)
    {
        uiFVF |= D3DFVF_TEX1;
        uiStride += 8;
    }
    NiShader* pkShader =
        FixedFunctionShader(*this, pkLines, "Do_RenderLines> No shader found for object %s!\nUsing Error Shader!\n");
    if (!pkShader)
        return;

    pkStreams->SetStreamCount(1);
    pkStreams->SetFVF(uiFVF);
    pkStreams->SetStride(0, uiStride);
    pkStreams->m_uiVertexCount = uiVertices;
    pkStreams->m_uiActiveVertexCount = uiVertices;
    std::uint8_t* pcVertex = LockStream(*m_spPacker, *pkStreams, uiVertices * uiStride);
    if (!pcVertex)
        return;
    const NiVector3* pkPositions = pkData->GetVertices();
    for (std::uint32_t ui = 0; ui < uiVertices; ++ui)
    {
        std::memcpy(pcVertex, &pkPositions[ui], 12);
        std::uint32_t uiOffset = 12;
        if (pkColors)
        {
            const std::uint32_t uiColor =
                NiDX9PackColor(pkColors[ui].r, pkColors[ui].g, pkColors[ui].b, pkColors[ui].a);
            std::memcpy(pcVertex + uiOffset, &uiColor, 4);
            uiOffset += 4;
        }
        // The texture coordinates land at offset 16 after a colour and at 12 without one.
        if (pkTextures)
            std::memcpy(pcVertex + uiOffset, &pkTextures[ui], 8);
        pcVertex += uiStride;
    }
    if (!m_spPacker->UnlockVertexBuffer(pkStreams->GetRange(0)->pkVertexBuffer))
        return;
    // Two indices make one line, so six indices draw three segments.
    DrawExpanded(pkShader, *pkStreams, pkIndices, D3DPT_LINELIST, uiIndexCount / 2, true, pkLines);
}
