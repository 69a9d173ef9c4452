// Direct3DDevice9GL: vertex input from system memory, draws, read-back and surface copies.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "D3D9Buffer.h"
#include "D3D9FormatInfo.h"
#include "D3D9ShaderCode.h"
#include "D3D9TextureData.h"
#include "D3D9VertexDeclaration.h"
#include "Direct3DDevice9GLImpl.h"
#include "GLFormat.h"

namespace detail
{
namespace
{
// Lays an FVF out over one stream; answers the vertex size in bytes.
UINT InputFromFVF(DWORD uiFVF, const uint8_t* pucBase, GLsizei iStride, GLInput& kIn)
{
    UINT uiOffset = 0;
    DWORD uiPosition = uiFVF & D3DFVF_POSITION_MASK;
    // XYZRHW and XYZW positions hold four floats, while XYZ and the XYZB forms hold three. Arrays
    // this function does not set keep what kIn already had, so callers pass a freshly made GLInput
    // in which every array starts disabled.
    kIn.kPosition = {true, uiPosition == D3DFVF_XYZRHW || uiPosition == D3DFVF_XYZW ? 4 : 3, GL_FLOAT, pucBase,
                     iStride};
    // XYZW also has four floats but stays a position to be transformed; XYZRHW alone marks the
    // vertices as already in screen space.
    kIn.bPretransformed = uiPosition == D3DFVF_XYZRHW;
    uiOffset = uiPosition == D3DFVF_XYZRHW || uiPosition == D3DFVF_XYZW ? 16 : 12;
    // The XYZB codes step by two, so XYZB3 gives (0x0A - 0x06) / 2 + 1 = 3 betas of four bytes
    // each. XYZW lies outside this range because its code has a high bit set.
    if (uiPosition >= D3DFVF_XYZB1 && uiPosition <= D3DFVF_XYZB5)
    {
        // Blend weights follow the position; with a LASTBETA flag the last one holds four packed matrix indices.
        UINT uiBetas = (uiPosition - D3DFVF_XYZB1) / 2 + 1;
        bool bPacked = (uiFVF & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
        // XYZB3 with a LASTBETA flag leaves two float weights at bytes 12 to 19, packed indices at
        // byte 20, and the next part at byte 24. XYZB1 with the flag has no weights at all, so the
        // weight array stays disabled and the indices start at byte 12.
        UINT uiWeights = bPacked ? uiBetas - 1 : uiBetas;
        if (uiWeights)
            kIn.kBlendWeight = {true, static_cast<GLint>(uiWeights), GL_FLOAT, pucBase + uiOffset, iStride};
        if (bPacked)
            kIn.kBlendIndices = {true, (uiFVF & D3DFVF_LASTBETA_D3DCOLOR) ? GL_BGRA : 4, GL_UNSIGNED_BYTE,
                                 pucBase + uiOffset + 4 * uiWeights, iStride};
        uiOffset += 4 * uiBetas;
    }
    if (uiFVF & D3DFVF_NORMAL)
    {
        kIn.kNormal = {true, 3, GL_FLOAT, pucBase + uiOffset, iStride};
        uiOffset += 12;
    }
    // A point size takes its four bytes in the layout but gets no array. Without this step the
    // colours and texture coordinates after it would be read four bytes too early.
    if (uiFVF & D3DFVF_PSIZE)
        uiOffset += 4;
    if (uiFVF & D3DFVF_DIFFUSE)
    {
        // A D3DCOLOR is 0xAARRGGBB, which lies in little-endian memory as the bytes B, G, R, A.
        // GL_BGRA as the size makes GL put them back into red, green, blue, alpha order.
        kIn.kColor = {true, GL_BGRA, GL_UNSIGNED_BYTE, pucBase + uiOffset, iStride};
        uiOffset += 4;
    }
    if (uiFVF & D3DFVF_SPECULAR)
    {
        kIn.kSpecular = {true, GL_BGRA, GL_UNSIGNED_BYTE, pucBase + uiOffset, iStride};
        uiOffset += 4;
    }
    // The count field is four bits wide and could name up to 15 sets, so it is capped at the eight
    // entries of akTexCoord.
    UINT uiCount = std::min<UINT>((uiFVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
    for (UINT ui = 0; ui < uiCount; ++ui)
    {
        // Each set has a two-bit size code starting at bit 16, and the codes are not in numeric
        // order: 0 means two floats, 1 three, 2 four and 3 one. Set 1 therefore reads bits 18 and
        // 19, and a code of 3 there makes it a single float.
        static const GLint s_aiSizes[] = {2, 3, 4, 1};
        GLint iSize = s_aiSizes[(uiFVF >> (ui * 2 + 16)) & 3];
        kIn.akTexCoord[ui] = {true, iSize, GL_FLOAT, pucBase + uiOffset, iStride};
        uiOffset += 4 * iSize;
    }
    return uiOffset;
}

// Adds up the vertex size without needing a stream address, for the range check in
// VertexRangeFits. It has to follow the same layout rules as InputFromFVF; if the two drift apart,
// the check measures a different vertex from the one GL reads. Example: XYZ, normal, diffuse and
// one two-float set give 12 + 12 + 4 + 8 = 36 bytes.
UINT FVFVertexBytes(DWORD uiFVF)
{
    DWORD uiPosition = uiFVF & D3DFVF_POSITION_MASK;
    UINT uiBytes = uiPosition == D3DFVF_XYZRHW || uiPosition == D3DFVF_XYZW ? 16 : 12;
    if (uiPosition >= D3DFVF_XYZB1 && uiPosition <= D3DFVF_XYZB5)
        uiBytes += 4 * ((uiPosition - D3DFVF_XYZB1) / 2 + 1);
    uiBytes += (uiFVF & D3DFVF_NORMAL) ? 12 : 0;
    uiBytes += (uiFVF & D3DFVF_PSIZE) ? 4 : 0;
    uiBytes += (uiFVF & D3DFVF_DIFFUSE) ? 4 : 0;
    uiBytes += (uiFVF & D3DFVF_SPECULAR) ? 4 : 0;
    UINT uiCount = std::min<UINT>((uiFVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
    for (UINT ui = 0; ui < uiCount; ++ui)
    {
        static const UINT s_auiSizes[] = {2, 3, 4, 1};
        uiBytes += 4 * s_auiSizes[(uiFVF >> (ui * 2 + 16)) & 3];
    }
    return uiBytes;
}

// Bytes one declaration element of a type the backend reads occupies; 0 for types it does not read.
UINT DeclTypeBytes(BYTE uiType)
{
    // The types listed here must be the ones ArrayOfDeclType accepts. A type added there but not
    // here would count as zero bytes, and VertexRangeFits would let a draw through without
    // covering that element.
    switch (uiType)
    {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_FLOAT16_2:
        return 4;
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4:
        return 8;
    case D3DDECLTYPE_FLOAT3:
        return 12;
    case D3DDECLTYPE_FLOAT4:
        return 16;
    default:
        return 0;
    }
}

// The address of vertex 0 of a stream moved by the base vertex. Computed on integers: with a negative base
// vertex it may lie before the memory, though every vertex the draw reads lies inside (checked before).
const uint8_t* ShiftedBase(const uint8_t* pucBase, INT iBaseVertex, UINT uiStride)
{
    // The product is formed in signed pointer width, then added as unsigned, so a negative base
    // moves the address backwards. With stride 32, base vertex -4 moves it back 128 bytes, and
    // index 4 lands on the first vertex of the memory.
    return reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(pucBase) +
                                            static_cast<uintptr_t>(static_cast<intptr_t>(iBaseVertex) * uiStride));
}

GLenum GLPrimitive(D3DPRIMITIVETYPE eType)
{
    switch (eType)
    {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    // Triangle lists take this branch, as does any value not listed above.
    default:
        return GL_TRIANGLES;
    }
}

// Translates a declaration type into the size, component type and normalisation that GL's pointer
// calls take. On false, iSize and eType are left unset, so a caller must test the result before
// using them.
bool ArrayOfDeclType(BYTE uiType, GLint& iSize, GLenum& eType, GLboolean& bNormalized)
{
    bNormalized = GL_FALSE;
    switch (uiType)
    {
    case D3DDECLTYPE_FLOAT1:
        iSize = 1, eType = GL_FLOAT;
        return true;
    case D3DDECLTYPE_FLOAT2:
        iSize = 2, eType = GL_FLOAT;
        return true;
    case D3DDECLTYPE_FLOAT3:
        iSize = 3, eType = GL_FLOAT;
        return true;
    case D3DDECLTYPE_FLOAT4:
        iSize = 4, eType = GL_FLOAT;
        return true;
    case D3DDECLTYPE_D3DCOLOR:
        // GL_BGRA stands in the size slot here and is not a component count. Code that needs the
        // number of components must treat it as four, as BlendInput does for packed weights.
        iSize = GL_BGRA, eType = GL_UNSIGNED_BYTE, bNormalized = GL_TRUE;
        return true;
    case D3DDECLTYPE_UBYTE4:
        // UBYTE4 stays unnormalised, so a byte of 3 reaches the shader as 3.0, which suits matrix
        // indices. UBYTE4N below maps the same byte to 3/255.
        iSize = 4, eType = GL_UNSIGNED_BYTE;
        return true;
    case D3DDECLTYPE_UBYTE4N:
        iSize = 4, eType = GL_UNSIGNED_BYTE, bNormalized = GL_TRUE;
        return true;
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_SHORT4N:
        iSize = uiType == D3DDECLTYPE_SHORT2N ? 2 : 4, eType = GL_SHORT, bNormalized = GL_TRUE;
        return true;
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_USHORT4N:
        iSize = uiType == D3DDECLTYPE_USHORT2N ? 2 : 4, eType = GL_UNSIGNED_SHORT, bNormalized = GL_TRUE;
        return true;
    case D3DDECLTYPE_SHORT2:
        iSize = 2, eType = GL_SHORT;
        return true;
    case D3DDECLTYPE_SHORT4:
        iSize = 4, eType = GL_SHORT;
        return true;
    case D3DDECLTYPE_FLOAT16_2:
        iSize = 2, eType = GL_HALF_FLOAT;
        return true;
    case D3DDECLTYPE_FLOAT16_4:
        iSize = 4, eType = GL_HALF_FLOAT;
        return true;
    default:
        return false;
    }
}

// Walks a vertex declaration up to its end marker and hands kVisit each element whose stream is bound and whose type
// has an array form, with that array and whether its integers are normalised.
template <class StreamBaseFn, class VisitFn>
void ForEachDeclArray(IDirect3DVertexDeclaration9* pkDecl, StreamBaseFn&& kStreamBase, VisitFn&& kVisit)
{
    for (const D3DVERTEXELEMENT9& kE : D3D9VertexDeclaration::From(pkDecl)->Elements())
    {
        if (kE.Stream == 0xFF)
            break;
        GLsizei iStride = 0;
        const uint8_t* pucBase = kStreamBase(kE.Stream, iStride);
        GLint iSize;
        GLenum eType;
        GLboolean bNormalized;
        // The test for a missing stream comes first, and both tests come before iSize, eType and
        // bNormalized are read, since a refused type leaves some of them unset. A skipped element
        // simply leaves its array disabled in the caller.
        if (!pucBase || !ArrayOfDeclType(kE.Type, iSize, eType, bNormalized))
            continue;
        kVisit(kE, GLArray{true, iSize, eType, pucBase + kE.Offset, iStride}, bNormalized);
    }
}
} // namespace

const uint8_t* Direct3DDevice9GL::StreamBase(const D3D9DrawCall& kDraw, UINT uiStream, GLsizei& iStride) const
{
    if (kDraw.pvUserVertices)
    {
        // User-pointer draws supply a single interleaved stream, so elements on other streams
        // count as unbound. The base vertex is not applied on this path; the indices count from
        // the pointer itself.
        if (uiStream != 0)
            return nullptr;
        iStride = static_cast<GLsizei>(kDraw.uiUserStride);
        return static_cast<const uint8_t*>(kDraw.pvUserVertices);
    }
    const D3D9Stream& kStream = m_kShadow.akStreams[uiStream];
    if (!kStream.pkBuffer)
        return nullptr;
    iStride = static_cast<GLsizei>(kStream.uiStride);
    // Folding the base vertex into the address lets BackendDraw use plain glDrawArrays and
    // glDrawElements. With base vertex 100 and stride 32 the pointer moves 3200 bytes, so index 5
    // reads vertex 105 of the buffer.
    return ShiftedBase(static_cast<D3D9VertexBuffer*>(kStream.pkBuffer)->Bits() + kStream.uiOffset, kDraw.iBaseVertex,
                       kStream.uiStride);
}

bool Direct3DDevice9GL::VertexRangeFits(const D3D9DrawCall& kDraw, const D3D9VertexRange& kRange) const
{
    // User-pointer vertices: the caller's memory covers the vertices it declared (MinVertexIndex, NumVertices).
    if (kDraw.pvUserVertices)
        return !kDraw.bIndexed ||
               (kRange.uiFirst >= kDraw.uiMinIndex &&
                static_cast<uint64_t>(kRange.uiLast) < static_cast<uint64_t>(kDraw.uiMinIndex) + kDraw.uiNumVertices);
    // Bytes each stream's vertex covers, over the elements that are read.
    UINT auiExtent[kD3D9MaxStreams] = {};
    if (m_kShadow.pkDecl)
    {
        for (const D3DVERTEXELEMENT9& kE : D3D9VertexDeclaration::From(m_kShadow.pkDecl)->Elements())
        {
            if (kE.Stream == 0xFF)
                break;
            // The extent is the end of the furthest element read, not the stride: a FLOAT3 at
            // offset 0 and a D3DCOLOR at offset 12 give 16, even when the stride is 32. Types
            // without an array form are left out because ForEachDeclArray skips them too.
            if (kE.Stream < kD3D9MaxStreams && DeclTypeBytes(kE.Type))
                auiExtent[kE.Stream] = std::max<UINT>(auiExtent[kE.Stream], kE.Offset + DeclTypeBytes(kE.Type));
        }
    }
    else
    {
        auiExtent[0] = FVFVertexBytes(m_kShadow.uiFVF);
    }
    // The base vertex is signed and the range unsigned, so both ends are computed in 64 bits. In
    // 32 bits, base -4 with first index 2 would wrap to a huge number instead of showing up as -2.
    const int64_t iFirst = static_cast<int64_t>(kDraw.iBaseVertex) + kRange.uiFirst;
    const int64_t iLast = static_cast<int64_t>(kDraw.iBaseVertex) + kRange.uiLast;
    for (UINT uiStream = 0; uiStream < kD3D9MaxStreams; ++uiStream)
    {
        const D3D9Stream& kStream = m_kShadow.akStreams[uiStream];
        // A stream that is not bound passes the check, because StreamBase answers null for it and
        // its elements are then not read.
        if (!auiExtent[uiStream] || !kStream.pkBuffer)
            continue;
        // With a stride of zero, every vertex reads the same bytes at the stream offset, so a
        // negative number does no harm there. With any other stride it would reach before the
        // stream's start.
        if (iFirst < 0 && kStream.uiStride)
            return false;
        // The last vertex needs its extent but no trailing padding. With offset 16, stride 32,
        // last vertex 9 and extent 24 the end is 16 + 288 + 24 = 328, so a buffer of 328 bytes is
        // enough. The product is 64-bit, so large strides and indices cannot wrap it back into
        // range.
        const uint64_t uiEnd = kStream.uiOffset +
                               static_cast<uint64_t>(std::max<int64_t>(iLast, 0)) * kStream.uiStride +
                               auiExtent[uiStream];
        if (uiEnd > static_cast<D3D9VertexBuffer*>(kStream.pkBuffer)->Length())
            return false;
    }
    return true;
}

// The arrays a fixed-function draw reads, from the declaration or the FVF; false when stream 0 is missing.
bool Direct3DDevice9GL::GatherInput(const D3D9DrawCall& kDraw, GLInput& kIn) const
{
    auto StreamBase = [&](UINT uiStream, GLsizei& iStride) { return this->StreamBase(kDraw, uiStream, iStride); };
    if (m_kShadow.pkDecl)
    {
        // Usages without a case are dropped, as are arrays whose type the fixed-function path
        // cannot take. An element that is dropped leaves the matching GLInput array disabled.
        auto TakeArray = [&](const D3DVERTEXELEMENT9& kE, const GLArray& kArray, GLboolean bNormalized)
        {
            switch (kE.Usage)
            {
            case D3DDECLUSAGE_POSITION:
                kIn.kPosition = kArray;
                break;
            case D3DDECLUSAGE_POSITIONT:
                kIn.kPosition = kArray;
                kIn.bPretransformed = true;
                break;
            case D3DDECLUSAGE_NORMAL:
                kIn.kNormal = kArray;
                break;
            case D3DDECLUSAGE_COLOR:
                (kE.UsageIndex == 0 ? kIn.kColor : kIn.kSpecular) = kArray;
                break;
            case D3DDECLUSAGE_TEXCOORD:
                if (kE.UsageIndex < 8)
                    kIn.akTexCoord[kE.UsageIndex] = kArray;
                break;
            case D3DDECLUSAGE_BLENDWEIGHT:
                // Weights are taken as floats or as normalised bytes, the two forms that
                // BlendInput can describe to the blender. Short or half-float weights are ignored.
                if (kE.UsageIndex == 0 &&
                    (kArray.eType == GL_FLOAT || (kArray.eType == GL_UNSIGNED_BYTE && bNormalized)))
                    kIn.kBlendWeight = kArray;
                break;
            case D3DDECLUSAGE_BLENDINDICES:
                if (kE.UsageIndex == 0 && kArray.eType == GL_UNSIGNED_BYTE)
                    kIn.kBlendIndices = kArray;
                break;
            default:
                break;
            }
        };
        // With a declaration, a missing stream does not fail here; its arrays just stay disabled.
        // BindInput then refuses the draw if no position was found.
        ForEachDeclArray(m_kShadow.pkDecl, StreamBase, TakeArray);
    }
    else
    {
        GLsizei iStride = 0;
        const uint8_t* pucBase = StreamBase(0, iStride);
        if (!pucBase)
            return false;
        InputFromFVF(m_kShadow.uiFVF, pucBase, iStride, kIn);
    }
    return true;
}

// Vertex blending: the blended world-space positions and normals replace the vertex data's; the world
// transform is then left out of the model-view matrix.
void Direct3DDevice9GL::BlendInput(const D3D9VertexRange& kRange, GLInput& kIn)
{
    const DWORD uiVertexBlend = m_kShadow.auiRender[D3DRS_VERTEXBLEND];
    // A negative result means there is nothing to blend with: either blending is off or the mode
    // is not supported, and just the second case is reported. Zero is a valid answer and still
    // blends, with no explicit weights read.
    int iWeights = D3D9VertexBlender::WeightsOf(uiVertexBlend);
    if (iWeights < 0 && uiVertexBlend != D3DVBF_DISABLE && !m_bLoggedVertexBlend)
    {
        // The flag is shared by both messages of this method, so at most one of them is printed
        // per device and a scene drawn every frame does not flood stderr.
        m_bLoggedVertexBlend = true;
        std::fprintf(stderr, "D3D9: vertex blend mode %u is not executed; drawing with world matrix 0\n",
                     static_cast<unsigned>(uiVertexBlend));
    }
    bool bBlended = iWeights >= 0 && !kIn.bPretransformed;
    // The addresses go to the blender without a component type, so positions and normals in
    // another format cannot be passed on. Such a draw goes ahead unblended, with the original
    // arrays.
    if (bBlended && (kIn.kPosition.eType != GL_FLOAT || (kIn.kNormal.bEnabled && kIn.kNormal.eType != GL_FLOAT)))
    {
        if (!m_bLoggedVertexBlend)
        {
            m_bLoggedVertexBlend = true;
            std::fprintf(stderr, "D3D9: vertex blending needs float positions and normals; drawing unblended\n");
        }
        bBlended = false;
    }
    if (bBlended)
    {
        D3D9BlendInput kBlend;
        kBlend.uiPosition = reinterpret_cast<uintptr_t>(kIn.kPosition.pucBase);
        kBlend.uiPositionStride = static_cast<UINT>(kIn.kPosition.iStride);
        if (kIn.kNormal.bEnabled)
        {
            kBlend.uiNormal = reinterpret_cast<uintptr_t>(kIn.kNormal.pucBase);
            kBlend.uiNormalStride = static_cast<UINT>(kIn.kNormal.iStride);
        }
        if (kIn.kBlendWeight.bEnabled)
        {
            kBlend.uiWeights = reinterpret_cast<uintptr_t>(kIn.kBlendWeight.pucBase);
            kBlend.uiWeightStride = static_cast<UINT>(kIn.kBlendWeight.iStride);
            kBlend.uiWeightCount = static_cast<UINT>(kIn.kBlendWeight.iSize);
            if (kIn.kBlendWeight.eType == GL_UNSIGNED_BYTE)
            {
                // For byte weights iSize may be GL_BGRA, so the count copied above is replaced by
                // four, and the packing tells the blender which byte order to expect.
                kBlend.uiWeightCount = 4;
                kBlend.eWeightPacking = kIn.kBlendWeight.iSize == GL_BGRA ? D3D9BlendInput::Packing::Color
                                                                          : D3D9BlendInput::Packing::UByte4N;
            }
        }
        if (kIn.kBlendIndices.bEnabled)
        {
            kBlend.uiIndices = reinterpret_cast<uintptr_t>(kIn.kBlendIndices.pucBase);
            kBlend.uiIndexStride = static_cast<UINT>(kIn.kBlendIndices.iStride);
            kBlend.bIndicesColorOrder = kIn.kBlendIndices.iSize == GL_BGRA;
        }
        m_kBlender.Blend(kBlend, m_kShadow.akWorld, iWeights, m_kShadow.auiRender[D3DRS_INDEXEDVERTEXBLENDENABLE] != 0,
                         kRange.uiFirst, kRange.uiLast);
        // The scratch holds vertex uiFirst first: address it as if it held vertex 0.
        const GLsizei iStride = static_cast<GLsizei>(m_kBlender.Stride());
        // Indices still carry the original vertex numbers, so the base is moved back by uiFirst
        // strides. With uiFirst 100 and a stride of 24 it lies 2400 bytes before the scratch, and
        // vertex 100 falls exactly on its start.
        const uint8_t* pucScratch = ShiftedBase(reinterpret_cast<const uint8_t*>(m_kBlender.Data()),
                                                -static_cast<INT>(kRange.uiFirst), m_kBlender.Stride());
        // The normal follows the three position floats in the scratch, hence the offset of 12
        // bytes. Weights and indices are used up at this point; SetFixedArrays does not pass them
        // to GL.
        kIn.kPosition = {true, 3, GL_FLOAT, pucScratch, iStride};
        if (kIn.kNormal.bEnabled)
            kIn.kNormal = {true, 3, GL_FLOAT, pucScratch + 12, iStride};
    }
    // Turning blending on or off changes whether the world matrix belongs in the model-view
    // matrix. Marking the group dirty works because BackendDraw flushes after BindInput; a flush
    // before it would leave this draw with the previous draw's choice.
    if (bBlended != m_bLastBlended)
    {
        m_bLastBlended = bBlended;
        MarkDirty(kDirtyTransform);
    }
}

// Points the fixed-function arrays at the input; each unit reads the coordinate set its stage names.
void Direct3DDevice9GL::SetFixedArrays(const GLInput& kIn)
{
    auto Enable = [&](GLenum eArray, bool bOn)
    {
        if (bOn)
            GL_CALL(m_kGL, glEnableClientState)(eArray);
        else
            GL_CALL(m_kGL, glDisableClientState)(eArray);
    };
    // These pointers are addresses in system memory, which GL reads when the draw call is made.
    // The buffers and the blender's scratch therefore have to stay unchanged from here until
    // BackendDraw has issued the draw.
    Enable(GL_VERTEX_ARRAY, true);
    GL_CALL(m_kGL, glVertexPointer)
    (kIn.kPosition.iSize, kIn.kPosition.eType, kIn.kPosition.iStride, kIn.kPosition.pucBase);
    Enable(GL_NORMAL_ARRAY, kIn.kNormal.bEnabled);
    if (kIn.kNormal.bEnabled)
        GL_CALL(m_kGL, glNormalPointer)(kIn.kNormal.eType, kIn.kNormal.iStride, kIn.kNormal.pucBase);
    // The constant white is set again for each draw without vertex colours, because GL leaves the
    // current colour undefined after a draw that used a colour array.
    Enable(GL_COLOR_ARRAY, kIn.kColor.bEnabled);
    if (kIn.kColor.bEnabled)
        GL_CALL(m_kGL, glColorPointer)(kIn.kColor.iSize, kIn.kColor.eType, kIn.kColor.iStride, kIn.kColor.pucBase);
    else
        GL_CALL(m_kGL, glColor4f)(1.0f, 1.0f, 1.0f, 1.0f); // no vertex colour: diffuse is white
    // The vertex specular colour (with the alpha that may carry the fog factor) feeds a generic attribute of the
    // vertex program.
    const uint32_t uiSpecularBit = 1u << kFixedSpecularAttribute;
    // Enabling is tracked in m_uiEnabledAttributes, which BindProgramInput also uses, so GL is
    // told only when the bit changes. The pointer itself is given each time, since the stream
    // address and stride can differ from draw to draw.
    if (kIn.kSpecular.bEnabled)
    {
        GL_CALL(m_kGL, glVertexAttribPointer)
        (kFixedSpecularAttribute, kIn.kSpecular.iSize, kIn.kSpecular.eType, GL_TRUE, kIn.kSpecular.iStride,
         kIn.kSpecular.pucBase);
        if (!(m_uiEnabledAttributes & uiSpecularBit))
            GL_CALL(m_kGL, glEnableVertexAttribArray)(kFixedSpecularAttribute);
        m_uiEnabledAttributes |= uiSpecularBit;
    }
    else if (m_uiEnabledAttributes & uiSpecularBit)
    {
        GL_CALL(m_kGL, glDisableVertexAttribArray)(kFixedSpecularAttribute);
        m_uiEnabledAttributes &= ~uiSpecularBit;
    }
    // Each unit of the stages this draw runs reads the coordinate set its stage's TEXCOORDINDEX names; units
    // left on by an earlier draw with more stages are turned off.
    const UINT uiActive = std::max<UINT>(ActiveStages(), 1);
    // The loop covers the larger of this draw's units and the last draw's. If the last draw set
    // three units and this one needs one, unit 0 gets its pointer while units 1 and 2 are switched
    // off.
    for (UINT uiUnit = 0; uiUnit < std::max(uiActive, m_uiArrayUnits); ++uiUnit)
    {
        GL_CALL(m_kGL, glClientActiveTexture)(GL_TEXTURE0 + uiUnit);
        // The low 16 bits hold the set number and the high bits select generated coordinates, so
        // 0x10001 still names set 1. A set number of 8 or more falls back to set 0 to stay inside
        // akTexCoord.
        UINT uiSet = m_kShadow.aauiStage[uiUnit][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        const GLArray& kArray = kIn.akTexCoord[uiSet < 8 ? uiSet : 0];
        if (uiUnit >= uiActive)
        {
            Enable(GL_TEXTURE_COORD_ARRAY, false);
            continue;
        }
        Enable(GL_TEXTURE_COORD_ARRAY, kArray.bEnabled);
        if (kArray.bEnabled)
            GL_CALL(m_kGL, glTexCoordPointer)(kArray.iSize, kArray.eType, kArray.iStride, kArray.pucBase);
    }
    m_uiArrayUnits = uiActive;
    SetFixedInput(kIn, uiActive);
}

// Prepares the fixed-function vertex input in a fixed order: gather the arrays, let BlendInput
// replace positions and normals, then hand the result to GL. Setting the arrays before blending
// would leave GL pointing at the unblended data. A false return comes before any array is given to
// GL.
bool Direct3DDevice9GL::BindInput(const D3D9DrawCall& kDraw, const D3D9VertexRange& kRange, bool& bPretransformed)
{
    GLInput kIn;
    if (!GatherInput(kDraw, kIn))
        return false;
    if (!kIn.kPosition.bEnabled)
        return false;
    if (kIn.bPretransformed && kIn.kPosition.iSize == 4)
        kIn.kPosition.iSize = 3; // screen x, y, z; the reciprocal w is not needed for an orthographic mapping
    bPretransformed = kIn.bPretransformed;

    BlendInput(kRange, kIn);
    SetFixedArrays(kIn);
    return true;
}

bool Direct3DDevice9GL::BindProgramInput(const D3D9DrawCall& kDraw)
{
    struct Attribute
    {
        GLint iSize;
        GLenum eType;
        GLboolean bNormalized;
        GLsizei iStride;
        const uint8_t* pucPointer;
    };
    // Inputs are collected by location first and given to GL at the end, so a draw refused for a
    // missing stream or position leaves GL's attributes and m_uiEnabledAttributes as they were.
    Attribute akAttributes[16] = {};
    uint32_t uiUsed = 0;
    auto StreamBase = [&](UINT uiStream, GLsizei& iStride) { return this->StreamBase(kDraw, uiStream, iStride); };
    auto Use = [&](int iLocation, const Attribute& kA)
    {
        // Semantics without a location among the 16 attributes are dropped. If two elements map to
        // the same location, the later one replaces the earlier.
        if (iLocation < 0 || iLocation >= 16)
            return;
        akAttributes[iLocation] = kA;
        uiUsed |= 1u << iLocation;
    };
    if (m_kShadow.pkDecl)
    {
        auto UseElement = [&](const D3DVERTEXELEMENT9& kE, const GLArray& kArray, GLboolean bNormalized)
        {
            Use(D3D9AttributeLocation(kE.Usage, kE.UsageIndex),
                {kArray.iSize, kArray.eType, bNormalized, kArray.iStride, kArray.pucBase});
        };
        ForEachDeclArray(m_kShadow.pkDecl, StreamBase, UseElement);
    }
    else
    {
        // An FVF feeds the program by the semantics its parts stand for.
        GLsizei iStride = 0;
        const uint8_t* pucBase = StreamBase(0, iStride);
        if (!pucBase)
            return false;
        GLInput kIn;
        InputFromFVF(m_kShadow.uiFVF, pucBase, iStride, kIn);
        auto UseArray = [&](int iLocation, const GLArray& kArray, GLboolean bNormalized)
        {
            if (kArray.bEnabled)
                Use(iLocation, {kArray.iSize, kArray.eType, bNormalized, kArray.iStride, kArray.pucBase});
        };
        UseArray(0, kIn.kPosition, GL_FALSE);
        UseArray(D3D9AttributeLocation(D3DDECLUSAGE_NORMAL, 0), kIn.kNormal, GL_FALSE);
        // Both colours must be normalised: GL accepts GL_BGRA as a size only for normalised
        // attributes, and the program then receives 0..1 instead of 0..255.
        UseArray(D3D9AttributeLocation(D3DDECLUSAGE_COLOR, 0), kIn.kColor, GL_TRUE);
        UseArray(D3D9AttributeLocation(D3DDECLUSAGE_COLOR, 1), kIn.kSpecular, GL_TRUE);
        for (UINT ui = 0; ui < 8; ++ui)
            UseArray(D3D9AttributeLocation(D3DDECLUSAGE_TEXCOORD, ui), kIn.akTexCoord[ui], GL_FALSE);
        UseArray(D3D9AttributeLocation(D3DDECLUSAGE_BLENDWEIGHT, 0), kIn.kBlendWeight, GL_FALSE);
        // Indices packed as a colour arrive as 0..1, as the platform gives them to programs.
        UseArray(D3D9AttributeLocation(D3DDECLUSAGE_BLENDINDICES, 0), kIn.kBlendIndices,
                 kIn.kBlendIndices.iSize == GL_BGRA ? GL_TRUE : GL_FALSE);
    }
    // Location 0 is the position, the same location the FVF branch fills directly.
    if (!(uiUsed & 1u))
        return false; // no position
    // Compares this draw's mask with the last one so that only differences are switched. If
    // locations 0, 1 and 3 were on and now 0 and 1 are used, both get new pointers and location 3
    // is turned off. Left on, it would keep a pointer to memory that may be gone by the time GL
    // reads it.
    for (UINT ui = 0; ui < 16; ++ui)
    {
        uint32_t uiBit = 1u << ui;
        if (uiUsed & uiBit)
        {
            const Attribute& kA = akAttributes[ui];
            GL_CALL(m_kGL, glVertexAttribPointer)(ui, kA.iSize, kA.eType, kA.bNormalized, kA.iStride, kA.pucPointer);
            if (!(m_uiEnabledAttributes & uiBit))
                GL_CALL(m_kGL, glEnableVertexAttribArray)(ui);
        }
        else if (m_uiEnabledAttributes & uiBit)
            GL_CALL(m_kGL, glDisableVertexAttribArray)(ui);
    }
    m_uiEnabledAttributes = uiUsed;
    return true;
}

HRESULT Direct3DDevice9GL::BackendDraw(const D3D9DrawCall& kDraw)
{
    if (!MakeCurrent())
        return D3DERR_DEVICELOST;
    // The vertices the draw reads: every index value is checked against the declared range and the vertex
    // memory of each stream read, so that no index from outside data makes GL read past a buffer.
    const uint8_t* pucIndices = nullptr;
    GLenum eIndexType = GL_UNSIGNED_SHORT;
    D3D9VertexRange kRange;
    if (!kDraw.bIndexed)
    {
        kRange.uiFirst = kDraw.uiStartVertex;
        // The sum is taken in 64 bits so that it cannot wrap: start 10 with 6 vertices ends at 15,
        // while start 0xFFFFFFFF with 3 vertices gives 0x100000001 and is refused.
        uint64_t uiLast = static_cast<uint64_t>(kDraw.uiStartVertex) + kDraw.uiVertexCount - 1;
        if (uiLast > 0xFFFFFFFFu)
            return D3DERR_INVALIDCALL;
        kRange.uiLast = static_cast<UINT>(uiLast);
    }
    else if (kDraw.pvUserIndices)
    {
        // User indices begin at the pointer itself, so no start index is added here. The scan goes
        // through the uiVertexCount indices to find the lowest and highest vertex number.
        pucIndices = static_cast<const uint8_t*>(kDraw.pvUserIndices);
        bool b32 = kDraw.eUserIndexFormat == D3DFMT_INDEX32;
        eIndexType = b32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        D3D9ScanIndices(pucIndices, b32, kDraw.uiVertexCount, kRange.uiFirst, kRange.uiLast);
    }
    else
    {
        auto* pkIndices = static_cast<D3D9IndexBuffer*>(m_kShadow.pkIndices);
        bool b32 = pkIndices->Format() == D3DFMT_INDEX32;
        eIndexType = b32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        // The start index counts indices, not bytes: start 6 is byte 12 for 16-bit indices and
        // byte 24 for 32-bit ones. IndexRange gets the same start and count, so the range it
        // reports belongs to the indices GL will read.
        pucIndices = pkIndices->Bits() + static_cast<size_t>(kDraw.uiStartIndex) * (b32 ? 4 : 2);
        pkIndices->IndexRange(kDraw.uiStartIndex, kDraw.uiVertexCount, kRange.uiFirst, kRange.uiLast);
    }
    // Index values are compared before the base vertex is added, as is the declared range. The
    // upper bound is exclusive and summed in 64 bits: minimum 4 with 10 vertices allows indices 4
    // to 13. Draws without indices have no declared range to meet.
    bool bDeclared = !kDraw.bIndexed || (kRange.uiFirst >= kDraw.uiMinIndex &&
                                         static_cast<uint64_t>(kRange.uiLast) <
                                             static_cast<uint64_t>(kDraw.uiMinIndex) + kDraw.uiNumVertices);
    if (!bDeclared || !VertexRangeFits(kDraw, kRange))
    {
        if (!m_bLoggedVertexRange)
        {
            m_bLoggedVertexRange = true;
            std::fprintf(stderr,
                         "D3D9: draw refused: vertices %u..%u (base %d) lie outside the declared range %u+%u or the "
                         "vertex memory\n",
                         kRange.uiFirst, kRange.uiLast, kDraw.iBaseVertex, kDraw.uiMinIndex, kDraw.uiNumVertices);
        }
        return D3DERR_INVALIDCALL;
    }

    bool bProgrammable = IsProgrammable();
    // The switch comes before any input is bound, because it undoes the GL state of the other
    // path; after binding, it could undo state this draw has just set.
    EnterProgrammable(bProgrammable);
    bool bPretransformed = false;
    if (bProgrammable)
    {
        if (!BindProgramInput(kDraw))
            return D3DERR_INVALIDCALL;
        // The fixed-function groups stay dirty for the next fixed-function draw.
        Flush(kDirtyAll & ~(kDirtyStages | kDirtySamplers | kDirtyTransform | kDirtyLighting | kDirtyFog));
        // The program and its constants come after the state groups, and the clip planes last. A
        // failure here ends the draw before anything is rendered, so the targets are not marked.
        if (!FlushProgram())
            return D3DERR_INVALIDCALL;
        FlushClipPlanes(true, false);
    }
    else
    {
        // Bound textures whose memory changed since their upload must be bound again.
        for (UINT uiStage = 0; uiStage < m_uiEnabledUnits; ++uiStage)
        {
            D3D9TextureData* pkData = D3D9TextureData::From(m_kShadow.apkTextures[uiStage]);
            if (pkData && pkData->pkGL->uiUploaded != *pkData->puiRevision)
                MarkDirty(kDirtyStages);
        }
        // Selecting the program comes before BindInput, whose last step, SetFixedInput, gives the
        // vertex program its per-draw inputs.
        UseFixedProgram();
        if (!BindInput(kDraw, kRange, bPretransformed))
            return D3DERR_INVALIDCALL;
        // Screen-space vertices need different transforms, lighting, raster, stage and fog state
        // from ordinary ones. The groups are marked when the kind changes, after BindInput has
        // found it out and before the flush that applies them.
        if (bPretransformed != m_bLastPretransformed)
        {
            m_bLastPretransformed = bPretransformed;
            MarkDirty(kDirtyTransform | kDirtyLighting | kDirtyRaster | kDirtyStages | kDirtyFog);
        }
        Flush(kDirtyAll);
        FlushClipPlanes(false, bPretransformed);
    }
    GLenum ePrimitive = GLPrimitive(kDraw.eType);
    GLsizei iCount = static_cast<GLsizei>(kDraw.uiVertexCount);
    // The base vertex is already part of the array pointers, so neither call receives it.
    // pucIndices is an address in system memory, not an offset into a GL buffer.
    if (!kDraw.bIndexed)
        GL_CALL(m_kGL, glDrawArrays)(ePrimitive, static_cast<GLint>(kDraw.uiStartVertex), iCount);
    else
        GL_CALL(m_kGL, glDrawElements)(ePrimitive, iCount, eIndexType, pucIndices);
    // Reached only when the draw was issued; the early returns above leave the targets unmarked.
    MarkTargetsRendered();
    return D3D_OK;
}

HRESULT Direct3DDevice9GL::ReadBack(D3D9Surface* pkSurface)
{
    GLFormat kFormat;
    if (!GLFormatOf(pkSurface->Format(), kFormat) || kFormat.bCompressed ||
        GetD3D9FormatInfo(pkSurface->Format()).bDepth)
        return D3DERR_INVALIDCALL; // no read layout: the memory keeps what it had, and the caller hears so
    if (!MakeCurrent())
        return D3DERR_DEVICELOST;
    Flush(kDirtyAll & ~kDirtyInput);
    GLuint uiFramebuffer = SurfaceFramebuffer(pkSurface);
    GL_CALL(m_kGL, glBindFramebuffer)(GL_READ_FRAMEBUFFER, uiFramebuffer);
    // Read back what is stored: no sRGB conversion on the way.
    PauseSRGBWrite(true);
    // BackendInitialize set the pack alignment to 1, so GL writes the rows without padding: three
    // 16-bit pixels take 6 bytes, not 8. Row 0 is the top row because of the upper-left clip
    // origin, so no flip is needed.
    GL_CALL(m_kGL, glReadPixels)
    (0, 0, pkSurface->Width(), pkSurface->Height(), kFormat.eFormat, kFormat.eType, pkSurface->Bits());
    PauseSRGBWrite(false);
    GL_CALL(m_kGL, glBindFramebuffer)(GL_FRAMEBUFFER, m_pkObjects->DrawFramebuffer());
    // Cleared after the read, when the memory holds the same pixels as GL. The earlier error
    // returns leave the flag alone, so a failed read-back does not make old memory look current.
    pkSurface->SetGLContentNewer(false);
    return D3D_OK;
}

HRESULT Direct3DDevice9GL::BackendStretchRect(D3D9Surface* pkSource, const RECT& kS, D3D9Surface* pkDest,
                                              const RECT& kD, D3DTEXTUREFILTERTYPE eFilter)
{
    if (!MakeCurrent())
        return D3DERR_DEVICELOST;
    Flush(kDirtyTargets);
    // When the source is not a render target and GL holds nothing newer, its system memory is
    // current and the base class does the copy. Otherwise the pixels may exist only in GL, and the
    // copy is done there.
    if (!(pkSource->Usage() & D3DUSAGE_RENDERTARGET) && !pkSource->IsGLContentNewer())
        return Direct3DDevice9Base::BackendStretchRect(pkSource, kS, pkDest, kD, eFilter);
    GLuint uiRead = SurfaceFramebuffer(pkSource);
    GLuint uiDraw = SurfaceFramebuffer(pkDest);
    PauseSRGBWrite(true); // copies keep the stored values
    GL_CALL(m_kGL, glBindFramebuffer)(GL_READ_FRAMEBUFFER, uiRead);
    GL_CALL(m_kGL, glBindFramebuffer)(GL_DRAW_FRAMEBUFFER, uiDraw);
    // GL applies the scissor test to blits, so a scissor left on by a draw would clip the copy.
    // The group is forgotten below so that the next draw sets it again.
    GL_CALL(m_kGL, glDisable)(GL_SCISSOR_TEST);
    // Source and destination both keep their top row first, so the corners pass straight through,
    // unlike the flipped copy to the window in BackendPresent. Filters other than linear,
    // including none, become nearest.
    GL_CALL(m_kGL, glBlitFramebuffer)
    (kS.left, kS.top, kS.right, kS.bottom, kD.left, kD.top, kD.right, kD.bottom, GL_COLOR_BUFFER_BIT,
     eFilter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    GL_CALL(m_kGL, glBindFramebuffer)(GL_FRAMEBUFFER, m_pkObjects->DrawFramebuffer());
    PauseSRGBWrite(false);
    ForgetState(kDirtyScissor);
    pkDest->SetGLContentNewer(true);
    return D3D_OK;
}

// Relies on the recorded blend state to know whether the encoding is on. The pausing and resuming
// calls must therefore see the same record: forgetting the blend group between them would make the
// second call return early and leave the encoding off.
void Direct3DDevice9GL::PauseSRGBWrite(bool bPause)
{
    if (!m_kApplied.kBlend || !m_kApplied.kBlend->bSRGBWrite)
        return;
    if (bPause)
        GL_CALL(m_kGL, glDisable)(GL_FRAMEBUFFER_SRGB);
    else
        GL_CALL(m_kGL, glEnable)(GL_FRAMEBUFFER_SRGB);
}

HRESULT Direct3DDevice9GL::BackendColorFill(D3D9Surface* pkSurface, const RECT& kRect, D3DCOLOR uiColor)
{
    if (!MakeCurrent())
        return D3DERR_DEVICELOST;
    Flush(kDirtyTargets);
    if (!(pkSurface->Usage() & D3DUSAGE_RENDERTARGET))
        return Direct3DDevice9Base::BackendColorFill(pkSurface, kRect, uiColor);
    // The surface may not be the current target, so it is bound for the clear and the draw
    // framebuffer is bound again afterwards.
    GL_CALL(m_kGL, glBindFramebuffer)(GL_FRAMEBUFFER, SurfaceFramebuffer(pkSurface));
    GL_CALL(m_kGL, glEnable)(GL_SCISSOR_TEST);
    // Right and bottom are exclusive, so {10, 20, 50, 40} clears 40 by 20 pixels from (10, 20).
    // The y needs no flip, as row 0 is the top row. glClear ignores the viewport but obeys the
    // scissor, which is what confines the fill.
    GL_CALL(m_kGL, glScissor)(kRect.left, kRect.top, kRect.right - kRect.left, kRect.bottom - kRect.top);
    GL_CALL(m_kGL, glColorMask)(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The colour is unpacked from 0xAARRGGBB: 0x80FF4000 gives red 1.0, green 64/255, blue 0 and
    // alpha 128/255.
    GL_CALL(m_kGL, glClearColor)
    (((uiColor >> 16) & 0xff) / 255.0f, ((uiColor >> 8) & 0xff) / 255.0f, (uiColor & 0xff) / 255.0f,
     (uiColor >> 24) / 255.0f);
    GL_CALL(m_kGL, glClear)(GL_COLOR_BUFFER_BIT);
    GL_CALL(m_kGL, glBindFramebuffer)(GL_FRAMEBUFFER, m_pkObjects->DrawFramebuffer());
    // The scissor and the colour mask, which belongs to the blend group, were changed without
    // updating the applied copies. Unless they are forgotten, the next draw could find its state
    // unchanged and run with this rectangle and a full mask.
    ForgetState(kDirtyScissor | kDirtyBlend);
    pkSurface->SetGLContentNewer(true);
    return D3D_OK;
}
} // namespace detail
