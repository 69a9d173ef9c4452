// Direct3DDevice9GL: vertex input from system memory, draws, read-back and surface copies.
#include <algorithm>
#include <cstring>

#include "D3D9Buffer.h"
#include "D3D9DeviceChild.h"
#include "D3D9FormatInfo.h"
#include "D3D9ShaderCode.h"
#include "D3D9Texture.h"
#include "Direct3DDevice9GLImpl.h"

namespace detail
{
namespace
{
struct GLArray
{
    bool bEnabled = false;
    GLint iSize = 0;
    GLenum eType = GL_FLOAT;
    const uint8_t* pucBase = nullptr;
    GLsizei iStride = 0;
};

struct GLInput
{
    GLArray kPosition, kNormal, kColor, kSpecular;
    GLArray akTexCoord[8];
    bool bPretransformed = false;
};

// Lays an FVF out over one stream.
void InputFromFVF(DWORD uiFVF, const uint8_t* pucBase, GLsizei iStride, GLInput& kIn)
{
    UINT uiOffset = 0;
    DWORD uiPosition = uiFVF & D3DFVF_POSITION_MASK;
    kIn.kPosition = {true, uiPosition == D3DFVF_XYZRHW || uiPosition == D3DFVF_XYZW ? 4 : 3, GL_FLOAT, pucBase,
                     iStride};
    kIn.bPretransformed = uiPosition == D3DFVF_XYZRHW;
    uiOffset = uiPosition == D3DFVF_XYZRHW || uiPosition == D3DFVF_XYZW ? 16 : 12;
    if (uiPosition >= D3DFVF_XYZB1 && uiPosition <= D3DFVF_XYZB5)
        uiOffset += 4 * ((uiPosition - D3DFVF_XYZ) / 2); // blend weights (and packed indices) follow
    if (uiFVF & D3DFVF_NORMAL)
    {
        kIn.kNormal = {true, 3, GL_FLOAT, pucBase + uiOffset, iStride};
        uiOffset += 12;
    }
    if (uiFVF & D3DFVF_PSIZE)
        uiOffset += 4;
    if (uiFVF & D3DFVF_DIFFUSE)
    {
        kIn.kColor = {true, GL_BGRA, GL_UNSIGNED_BYTE, pucBase + uiOffset, iStride};
        uiOffset += 4;
    }
    if (uiFVF & D3DFVF_SPECULAR)
    {
        kIn.kSpecular = {true, GL_BGRA, GL_UNSIGNED_BYTE, pucBase + uiOffset, iStride};
        uiOffset += 4;
    }
    UINT uiCount = std::min<UINT>((uiFVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
    for (UINT ui = 0; ui < uiCount; ++ui)
    {
        static const GLint s_aiSizes[] = {2, 3, 4, 1};
        GLint iSize = s_aiSizes[(uiFVF >> (ui * 2 + 16)) & 3];
        kIn.akTexCoord[ui] = {true, iSize, GL_FLOAT, pucBase + uiOffset, iStride};
        uiOffset += 4 * iSize;
    }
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
    default:
        return GL_TRIANGLES;
    }
}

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
        iSize = GL_BGRA, eType = GL_UNSIGNED_BYTE, bNormalized = GL_TRUE;
        return true;
    case D3DDECLTYPE_UBYTE4:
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
} // namespace

bool Direct3DDevice9GL::BindInput(const D3D9DrawCall& kDraw, bool& bPretransformed)
{
    GLInput kIn;
    auto StreamBase = [&](UINT uiStream, GLsizei& iStride) -> const uint8_t*
    {
        if (kDraw.pvUserVertices)
        {
            if (uiStream != 0)
                return nullptr;
            iStride = static_cast<GLsizei>(kDraw.uiUserStride);
            return static_cast<const uint8_t*>(kDraw.pvUserVertices);
        }
        const D3D9Stream& kStream = m_kShadow.akStreams[uiStream];
        if (!kStream.pkBuffer)
            return nullptr;
        iStride = static_cast<GLsizei>(kStream.uiStride);
        auto* pkBuffer = static_cast<D3D9VertexBuffer*>(kStream.pkBuffer);
        return pkBuffer->Bits() + kStream.uiOffset;
    };
    if (m_kShadow.pkDecl)
    {
        for (const D3DVERTEXELEMENT9& kE : D3D9VertexDeclaration::From(m_kShadow.pkDecl)->Elements())
        {
            if (kE.Stream == 0xFF)
                break;
            GLsizei iStride = 0;
            const uint8_t* pucBase = StreamBase(kE.Stream, iStride);
            GLint iSize;
            GLenum eType;
            GLboolean bNormalized;
            if (!pucBase || !ArrayOfDeclType(kE.Type, iSize, eType, bNormalized))
                continue;
            GLArray kArray{true, iSize, eType, pucBase + kE.Offset, iStride};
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
            default:
                break;
            }
        }
    }
    else
    {
        GLsizei iStride = 0;
        const uint8_t* pucBase = StreamBase(0, iStride);
        if (!pucBase)
            return false;
        InputFromFVF(m_kShadow.uiFVF, pucBase, iStride, kIn);
    }
    if (!kIn.kPosition.bEnabled)
        return false;
    if (kIn.bPretransformed && kIn.kPosition.iSize == 4)
        kIn.kPosition.iSize = 3; // screen x, y, z; the reciprocal w is not needed for an orthographic mapping
    bPretransformed = kIn.bPretransformed;

    auto Enable = [&](GLenum eArray, bool bOn)
    {
        if (bOn)
            GL_CALL(m_kGL, glEnableClientState)(eArray);
        else
            GL_CALL(m_kGL, glDisableClientState)(eArray);
    };
    Enable(GL_VERTEX_ARRAY, true);
    GL_CALL(m_kGL, glVertexPointer)
    (kIn.kPosition.iSize, kIn.kPosition.eType, kIn.kPosition.iStride, kIn.kPosition.pucBase);
    Enable(GL_NORMAL_ARRAY, kIn.kNormal.bEnabled);
    if (kIn.kNormal.bEnabled)
        GL_CALL(m_kGL, glNormalPointer)(kIn.kNormal.eType, kIn.kNormal.iStride, kIn.kNormal.pucBase);
    Enable(GL_COLOR_ARRAY, kIn.kColor.bEnabled);
    if (kIn.kColor.bEnabled)
        GL_CALL(m_kGL, glColorPointer)(kIn.kColor.iSize, kIn.kColor.eType, kIn.kColor.iStride, kIn.kColor.pucBase);
    else
        GL_CALL(m_kGL, glColor4f)(1.0f, 1.0f, 1.0f, 1.0f); // no vertex colour: diffuse is white
    bool bSpecular = kIn.kSpecular.bEnabled && m_kShadow.auiRender[D3DRS_SPECULARENABLE] &&
                     (!m_kShadow.auiRender[D3DRS_LIGHTING] || kIn.bPretransformed);
    Enable(GL_SECONDARY_COLOR_ARRAY, bSpecular);
    if (bSpecular)
    {
        GL_CALL(m_kGL, glSecondaryColorPointer)
        (kIn.kSpecular.iSize, kIn.kSpecular.eType, kIn.kSpecular.iStride, kIn.kSpecular.pucBase);
        GL_CALL(m_kGL, glEnable)(GL_COLOR_SUM);
    }
    else
        GL_CALL(m_kGL, glDisable)(GL_COLOR_SUM);
    // Each unit reads the coordinate set its stage's TEXCOORDINDEX names.
    for (UINT uiUnit = 0; uiUnit < std::max<UINT>(m_uiEnabledUnits, 1); ++uiUnit)
    {
        GL_CALL(m_kGL, glClientActiveTexture)(GL_TEXTURE0 + uiUnit);
        UINT uiSet = m_kShadow.aauiStage[uiUnit][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        const GLArray& kArray = kIn.akTexCoord[uiSet < 8 ? uiSet : 0];
        Enable(GL_TEXTURE_COORD_ARRAY, kArray.bEnabled);
        if (kArray.bEnabled)
            GL_CALL(m_kGL, glTexCoordPointer)(kArray.iSize, kArray.eType, kArray.iStride, kArray.pucBase);
    }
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
    Attribute akAttributes[16] = {};
    uint32_t uiUsed = 0;
    auto StreamBase = [&](UINT uiStream, GLsizei& iStride) -> const uint8_t*
    {
        if (kDraw.pvUserVertices)
        {
            iStride = static_cast<GLsizei>(kDraw.uiUserStride);
            return uiStream == 0 ? static_cast<const uint8_t*>(kDraw.pvUserVertices) : nullptr;
        }
        const D3D9Stream& kStream = m_kShadow.akStreams[uiStream];
        if (!kStream.pkBuffer)
            return nullptr;
        iStride = static_cast<GLsizei>(kStream.uiStride);
        return static_cast<D3D9VertexBuffer*>(kStream.pkBuffer)->Bits() + kStream.uiOffset;
    };
    auto Use = [&](int iLocation, const Attribute& kA)
    {
        if (iLocation < 0 || iLocation >= 16)
            return;
        akAttributes[iLocation] = kA;
        uiUsed |= 1u << iLocation;
    };
    if (m_kShadow.pkDecl)
    {
        for (const D3DVERTEXELEMENT9& kE : D3D9VertexDeclaration::From(m_kShadow.pkDecl)->Elements())
        {
            if (kE.Stream == 0xFF)
                break;
            GLsizei iStride = 0;
            const uint8_t* pucBase = StreamBase(kE.Stream, iStride);
            GLint iSize;
            GLenum eType;
            GLboolean bNormalized;
            if (!pucBase || !ArrayOfDeclType(kE.Type, iSize, eType, bNormalized))
                continue;
            Use(D3D9AttributeLocation(kE.Usage, kE.UsageIndex),
                {iSize, eType, bNormalized, iStride, pucBase + kE.Offset});
        }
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
        UseArray(D3D9AttributeLocation(D3DDECLUSAGE_COLOR, 0), kIn.kColor, GL_TRUE);
        UseArray(D3D9AttributeLocation(D3DDECLUSAGE_COLOR, 1), kIn.kSpecular, GL_TRUE);
        for (UINT ui = 0; ui < 8; ++ui)
            UseArray(D3D9AttributeLocation(D3DDECLUSAGE_TEXCOORD, ui), kIn.akTexCoord[ui], GL_FALSE);
    }
    if (!(uiUsed & 1u))
        return false; // no position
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
    bool bProgrammable = IsProgrammable();
    EnterProgrammable(bProgrammable);
    bool bPretransformed = false;
    if (bProgrammable)
    {
        if (!BindProgramInput(kDraw))
            return D3DERR_INVALIDCALL;
        // The fixed-function groups stay dirty for the next fixed-function draw.
        Flush(kDirtyAll & ~(kDirtyStages | kDirtySamplers | kDirtyTransform | kDirtyLighting | kDirtyFog));
        if (!FlushProgram())
            return D3DERR_INVALIDCALL;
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
        if (!BindInput(kDraw, bPretransformed))
            return D3DERR_INVALIDCALL;
        if (bPretransformed != m_bLastPretransformed)
        {
            m_bLastPretransformed = bPretransformed;
            MarkDirty(kDirtyTransform | kDirtyLighting);
        }
        Flush(kDirtyAll);
    }
    GLenum ePrimitive = GLPrimitive(kDraw.eType);
    GLsizei iCount = static_cast<GLsizei>(kDraw.uiVertexCount);
    if (!kDraw.bIndexed)
    {
        if (kDraw.pvUserVertices)
            GL_CALL(m_kGL, glDrawArrays)(ePrimitive, 0, iCount);
        else
        {
            auto* pkBuffer = static_cast<D3D9VertexBuffer*>(m_kShadow.akStreams[0].pkBuffer);
            UINT uiStride = std::max<UINT>(1, m_kShadow.akStreams[0].uiStride);
            uint64_t uiEnd =
                (static_cast<uint64_t>(kDraw.uiStartVertex) + iCount) * uiStride + m_kShadow.akStreams[0].uiOffset;
            if (uiEnd > pkBuffer->Length())
                return D3DERR_INVALIDCALL; // would read past the buffer's memory
            GL_CALL(m_kGL, glDrawArrays)(ePrimitive, static_cast<GLint>(kDraw.uiStartVertex), iCount);
        }
    }
    else
    {
        const uint8_t* pucIndices;
        GLenum eIndexType;
        if (kDraw.pvUserIndices)
        {
            pucIndices = static_cast<const uint8_t*>(kDraw.pvUserIndices);
            eIndexType = kDraw.eUserIndexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        }
        else
        {
            auto* pkIndices = static_cast<D3D9IndexBuffer*>(m_kShadow.pkIndices);
            bool b32 = pkIndices->Format() == D3DFMT_INDEX32;
            eIndexType = b32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
            pucIndices = pkIndices->Bits() + kDraw.uiStartIndex * (b32 ? 4 : 2);
        }
        if (kDraw.iBaseVertex != 0)
        {
            // The base vertex moves every stream pointer: bind again from the offset vertex.
            D3D9DrawCall kShifted = kDraw;
            for (D3D9Stream& kStream : m_kShadow.akStreams)
                kStream.uiOffset += kDraw.iBaseVertex * kStream.uiStride;
            if (bProgrammable)
                BindProgramInput(kShifted);
            else
                BindInput(kShifted, bPretransformed);
            for (D3D9Stream& kStream : m_kShadow.akStreams)
                kStream.uiOffset -= kDraw.iBaseVertex * kStream.uiStride;
        }
        GL_CALL(m_kGL, glDrawElements)(ePrimitive, iCount, eIndexType, pucIndices);
    }
    MarkTargetsRendered();
    return D3D_OK;
}

void Direct3DDevice9GL::ReadBack(D3D9Surface* pkSurface)
{
    if (!MakeCurrent())
        return;
    Flush(kDirtyAll & ~kDirtyInput);
    GLuint uiFramebuffer = SurfaceFramebuffer(pkSurface);
    GL_CALL(m_kGL, glBindFramebuffer)(GL_READ_FRAMEBUFFER, uiFramebuffer);
    D3DFORMAT eFormat = pkSurface->Format();
    if (eFormat == D3DFMT_A8R8G8B8 || eFormat == D3DFMT_X8R8G8B8)
        GL_CALL(m_kGL, glReadPixels)
    (0, 0, pkSurface->Width(), pkSurface->Height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pkSurface->Bits());
    else if (eFormat == D3DFMT_R5G6B5) GL_CALL(m_kGL, glReadPixels)(0, 0, pkSurface->Width(), pkSurface->Height(),
                                                                    GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pkSurface->Bits());
    GL_CALL(m_kGL, glBindFramebuffer)(GL_FRAMEBUFFER, m_uiDrawFramebuffer);
    pkSurface->SetGLContentNewer(false);
}

HRESULT Direct3DDevice9GL::BackendStretchRect(D3D9Surface* pkSource, const RECT& kS, D3D9Surface* pkDest,
                                              const RECT& kD, D3DTEXTUREFILTERTYPE eFilter)
{
    if (!MakeCurrent())
        return D3DERR_DEVICELOST;
    Flush(kDirtyTargets);
    if (!(pkSource->Usage() & D3DUSAGE_RENDERTARGET) && !pkSource->IsGLContentNewer())
        return Direct3DDevice9Base::BackendStretchRect(pkSource, kS, pkDest, kD, eFilter);
    GLuint uiRead = SurfaceFramebuffer(pkSource);
    GLuint uiDraw = SurfaceFramebuffer(pkDest);
    GL_CALL(m_kGL, glBindFramebuffer)(GL_READ_FRAMEBUFFER, uiRead);
    GL_CALL(m_kGL, glBindFramebuffer)(GL_DRAW_FRAMEBUFFER, uiDraw);
    GL_CALL(m_kGL, glDisable)(GL_SCISSOR_TEST);
    GL_CALL(m_kGL, glBlitFramebuffer)
    (kS.left, kS.top, kS.right, kS.bottom, kD.left, kD.top, kD.right, kD.bottom, GL_COLOR_BUFFER_BIT,
     eFilter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    GL_CALL(m_kGL, glBindFramebuffer)(GL_FRAMEBUFFER, m_uiDrawFramebuffer);
    MarkDirty(kDirtyScissor);
    pkDest->SetGLContentNewer(true);
    return D3D_OK;
}

HRESULT Direct3DDevice9GL::BackendColorFill(D3D9Surface* pkSurface, const RECT& kRect, D3DCOLOR uiColor)
{
    if (!MakeCurrent())
        return D3DERR_DEVICELOST;
    Flush(kDirtyTargets);
    if (!(pkSurface->Usage() & D3DUSAGE_RENDERTARGET))
        return Direct3DDevice9Base::BackendColorFill(pkSurface, kRect, uiColor);
    GL_CALL(m_kGL, glBindFramebuffer)(GL_FRAMEBUFFER, SurfaceFramebuffer(pkSurface));
    GL_CALL(m_kGL, glEnable)(GL_SCISSOR_TEST);
    GL_CALL(m_kGL, glScissor)(kRect.left, kRect.top, kRect.right - kRect.left, kRect.bottom - kRect.top);
    GL_CALL(m_kGL, glColorMask)(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GL_CALL(m_kGL, glClearColor)
    (((uiColor >> 16) & 0xff) / 255.0f, ((uiColor >> 8) & 0xff) / 255.0f, (uiColor & 0xff) / 255.0f,
     (uiColor >> 24) / 255.0f);
    GL_CALL(m_kGL, glClear)(GL_COLOR_BUFFER_BIT);
    GL_CALL(m_kGL, glBindFramebuffer)(GL_FRAMEBUFFER, m_uiDrawFramebuffer);
    MarkDirty(kDirtyScissor | kDirtyBlend);
    pkSurface->SetGLContentNewer(true);
    return D3D_OK;
}
} // namespace detail
