/*
 * Keeps OpenGL objects in step with Direct3D 9 textures, surfaces, shaders and queries. A
 * resource's slot holds its GL names and the revision last uploaded, which TextureName compares to
 * decide whether texels must go up again. BindDrawTargets first runs SurfaceFramebuffer, which
 * makes or refreshes the objects, and then Attach, which just reads their names. ProgramFor
 * compiles through ShaderObjectFor and caches results by shader serial, failures included.
 * Released slots wait in m_kPending until Collect reads the mark in uiUploaded to pick the
 * matching delete call. Initialize has to run first, because TextureName falls back on the white
 * texture.
 */
#include "GLObjectSet.h"

#include <algorithm>
#include <cstdio>

#include "D3D9FormatInfo.h"
#include "D3D9Query.h"
#include "D3D9Shader.h"
#include "D3D9TextureData.h"
#include "D3D9Volume.h"
#include "GLFormat.h"

namespace detail
{
namespace
{
// The GL target of one level of a texture surface, and the level's number.
void LevelOf(const D3D9TextureData& kData, const D3D9Surface* pkSurface, GLenum& eTarget, GLint& iLevel)
{
    // The surfaces are stored face by face, each face with all its levels, so one linear index
    // gives both numbers. With 4 levels, index 9 is face 9 / 4 = 2 and level 9 % 4 = 1. The
    // surface must belong to this texture: the search ends at the list's size when it is not
    // found, which maps past the last face.
    UINT uiIndex = 0;
    while (uiIndex < kData.kSurfaces.size() && kData.kSurfaces[uiIndex] != pkSurface)
        ++uiIndex;
    UINT uiFace = uiIndex / kData.uiLevels;
    iLevel = static_cast<GLint>(uiIndex % kData.uiLevels);
    // Direct3D and GL number cube faces in the same order (+X, -X, +Y, -Y, +Z, -Z), so the face is
    // simply added to the first target; face 2 gives positive Y.
    eTarget = kData.uiFaces == 6 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + uiFace : GL_TEXTURE_2D;
}
} // namespace

GLenum GLTextureTarget(const D3D9TextureData& kData)
{
    return kData.IsVolume() ? GL_TEXTURE_3D : kData.uiFaces == 6 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

void GLObjectSet::Initialize()
{
    GL_CALL(m_kGL, glGenTextures)(1, &m_uiWhiteTexture);
    GL_CALL(m_kGL, glBindTexture)(GL_TEXTURE_2D, m_uiWhiteTexture);
    // All four bytes are 0xFF, so the texel reads as opaque white whatever the byte order.
    const uint32_t uiWhite = 0xFFFFFFFF;
    GL_CALL(m_kGL, glTexImage2D)(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &uiWhite);
    // GL's default minification filter expects mipmaps, and with level 0 alone the texture would
    // be incomplete and not sample as white.
    GL_CALL(m_kGL, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GL_CALL(m_kGL, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GL_CALL(m_kGL, glBindTexture)(GL_TEXTURE_2D, 0);
}

GLuint GLObjectSet::TextureName(D3D9TextureData* pkData)
{
    D3D9GLSlot& kSlot = *pkData->pkGL;
    bool bCube = pkData->uiFaces == 6;
    GLenum eTarget = GLTextureTarget(*pkData);
    // An unchanged revision means the GL copy is current, and the call ends without touching any
    // GL state. The name is tested as well because a fresh slot has none.
    if (kSlot.uiName && kSlot.uiUploaded == *pkData->puiRevision)
        return kSlot.uiName;
    GLFormat kFormat;
    // This returns before a name is generated, so the slot stays empty and the white texture is
    // never recorded as belonging to this resource.
    if (!GLFormatOf(pkData->eFormat, kFormat))
        return m_uiWhiteTexture;
    if (!kSlot.uiName)
        GL_CALL(m_kGL, glGenTextures)(1, &kSlot.uiName);
    // The upload has to bind the texture, so the active unit's present binding for the same target
    // is saved here and put back at the end.
    GLint iPrevious = 0;
    GL_CALL(m_kGL, glGetIntegerv)
    (pkData->IsVolume() ? GL_TEXTURE_BINDING_3D
     : bCube            ? GL_TEXTURE_BINDING_CUBE_MAP
                        : GL_TEXTURE_BINDING_2D,
     &iPrevious);
    GL_CALL(m_kGL, glBindTexture)(eTarget, kSlot.uiName);
    bool bRenderTarget = (pkData->uiUsage & D3DUSAGE_RENDERTARGET) != 0;
    // The LOD is clamped so that at least the smallest level goes up: with 4 levels and a LOD of
    // 9, the upload starts at level 3.
    UINT uiFirst = std::min<UINT>(pkData->uiLOD, pkData->uiLevels - 1);
    // Texels GL has no layout for go up converted.
    std::vector<int16_t> kConverted;
    // The converted texels live in kConverted, which the next call overwrites. That is enough
    // because GL copies the data before the glTexImage call returns.
    auto Texels = [&](const void* pvBits, size_t stTexels) -> const void*
    {
        if (!kFormat.uiConvertedFrom)
            return pvBits;
        GLConvertTexels(pkData->eFormat, static_cast<const uint8_t*>(pvBits), stTexels, kConverted);
        return kConverted.data();
    };
    // Volume levels: slices one after another, rows packed (the pitch is the row size).
    for (UINT uiLevel = uiFirst; pkData->IsVolume() && uiLevel < pkData->uiLevels; ++uiLevel)
    {
        D3D9Volume* pkVolume = pkData->kVolumes[uiLevel];
        // Widened to size_t before multiplying, so the product is not limited to 32 bits on a
        // 64-bit build.
        const size_t stTexels = size_t(pkVolume->Width()) * pkVolume->Height() * pkVolume->Depth();
        GL_CALL(m_kGL, glTexImage3D)
        (GL_TEXTURE_3D, static_cast<GLint>(uiLevel - uiFirst), kFormat.iInternal, pkVolume->Width(), pkVolume->Height(),
         pkVolume->Depth(), 0, kFormat.eFormat, kFormat.eType, Texels(pkVolume->Bits(), stTexels));
    }
    // Plain textures have one face and cube maps six; volumes skip this loop just as the others
    // skip the one above.
    for (UINT uiFace = 0; !pkData->IsVolume() && uiFace < pkData->uiFaces; ++uiFace)
    {
        GLenum eFaceTarget = bCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + uiFace : GL_TEXTURE_2D;
        for (UINT uiLevel = uiFirst; uiLevel < pkData->uiLevels; ++uiLevel)
        {
            // The slot's uiUploaded keeps its old value throughout this loop. While it is 0 no
            // level is skipped, so each one gets GL storage on the first upload even if it is a
            // render target.
            D3D9Surface* pkSurface = pkData->Surface(uiFace, uiLevel);
            // A rendered level's newest texels live in GL already; its memory is stale.
            if (bRenderTarget && kSlot.uiUploaded != 0 && pkSurface->IsGLContentNewer())
                continue;
            // GL levels count from the first uploaded one: with 5 levels and a LOD of 2, levels 2,
            // 3 and 4 become GL levels 0, 1 and 2.
            GLint iLevel = static_cast<GLint>(uiLevel - uiFirst);
            if (kFormat.bCompressed)
                GL_CALL(m_kGL, glCompressedTexImage2D)
            (eFaceTarget, iLevel, kFormat.iInternal, pkSurface->Width(), pkSurface->Height(), 0,
             static_cast<GLsizei>(pkSurface->ByteSize()), pkSurface->Bits());
            else GL_CALL(m_kGL, glTexImage2D)(
                eFaceTarget, iLevel, kFormat.iInternal, pkSurface->Width(), pkSurface->Height(), 0, kFormat.eFormat,
                kFormat.eType, Texels(pkSurface->Bits(), size_t(pkSurface->Width()) * pkSurface->Height()));
        }
    }
    // GL otherwise expects a mipmap chain down to 1x1 and treats a shorter one as incomplete. For
    // 5 levels starting at 2 the last GL level is 5 - 1 - 2 = 2.
    GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_MAX_LEVEL, pkData->uiLevels - 1 - uiFirst);
    // sRGB-encoded storage reads as stored until a sampler asks for decoding.
    if (kFormat.iSRGBInternal)
        GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_SRGB_DECODE_EXT, GL_SKIP_DECODE_EXT);
    // GL fills missing green and blue with 0. A two-channel format keeps its green and gets blue
    // as 1, while a red-only one gets both as 1. Alpha needs no swizzle, as GL already reads a
    // missing alpha as 1.
    if (kFormat.bOneFill)
    {
        GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_SWIZZLE_G, kFormat.eFormat == GL_RG ? GL_GREEN : GL_ONE);
        GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    }
    GL_CALL(m_kGL, glBindTexture)(eTarget, static_cast<GLuint>(iPrevious));
    // Recorded after the loops, since they still need the previous value to tell a first upload
    // from a later one.
    kSlot.uiUploaded = *pkData->puiRevision;
    return kSlot.uiName;
}

GLuint GLObjectSet::SurfaceFramebuffer(D3D9Surface* pkSurface)
{
    // Texture levels attach their texture; other surfaces own a renderbuffer.
    D3D9GLSlot& kSlot = pkSurface->GLSlot();
    // In a surface's slot uiAux is the framebuffer, and uiName is the renderbuffer, used just by
    // surfaces outside a texture. A texture level's GL name is in the texture's own slot.
    if (!kSlot.uiAux)
        GL_CALL(m_kGL, glGenFramebuffers)(1, &kSlot.uiAux);
    GL_CALL(m_kGL, glBindFramebuffer)(GL_FRAMEBUFFER, kSlot.uiAux);
    bool bDepth = GetD3D9FormatInfo(pkSurface->Format()).bDepth;
    GLenum eAttachment = bDepth ? GL_DEPTH_STENCIL_ATTACHMENT : GL_COLOR_ATTACHMENT0;
    if (D3D9TextureData* pkData = D3D9TextureData::From(pkSurface->Container()))
    {
        // This may create or refresh the texture, so it comes before the attachment, which needs a
        // valid name.
        GLuint uiTexture = TextureName(pkData);
        GLenum eTarget;
        GLint iLevel;
        LevelOf(*pkData, pkSurface, eTarget, iLevel);
        GL_CALL(m_kGL, glFramebufferTexture2D)(GL_FRAMEBUFFER, eAttachment, eTarget, uiTexture, iLevel);
    }
    else
    {
        if (!kSlot.uiName)
        {
            GL_CALL(m_kGL, glGenRenderbuffers)(1, &kSlot.uiName);
            // Tells Collect that uiName is a renderbuffer; without the mark it would be passed to
            // glDeleteTextures.
            kSlot.uiUploaded = kRenderbufferMark;
            GL_CALL(m_kGL, glBindRenderbuffer)(GL_RENDERBUFFER, kSlot.uiName);
            GLFormat kFormat{};
            // Depth surfaces get a packed depth-stencil store whatever their Direct3D format, D16
            // included, to suit the combined attachment point. Colour formats without a GL layout
            // fall back to RGBA8.
            GLenum eInternal = bDepth ? GL_DEPTH24_STENCIL8
                                      : (GLFormatOf(pkSurface->Format(), kFormat) ? kFormat.iInternal : GL_RGBA8);
            GL_CALL(m_kGL, glRenderbufferStorage)(GL_RENDERBUFFER, eInternal, pkSurface->Width(), pkSurface->Height());
        }
        GL_CALL(m_kGL, glFramebufferRenderbuffer)(GL_FRAMEBUFFER, eAttachment, GL_RENDERBUFFER, kSlot.uiName);
    }
    return kSlot.uiAux;
}

void GLObjectSet::Attach(D3D9Surface* pkSurface, GLenum eAttachment)
{
    if (!pkSurface)
    {
        // Renderbuffer 0 detaches whatever was there, texture or renderbuffer. The draw
        // framebuffer is reused, so the previous target would otherwise stay attached.
        GL_CALL(m_kGL, glFramebufferRenderbuffer)(GL_FRAMEBUFFER, eAttachment, GL_RENDERBUFFER, 0);
        return;
    }
    if (D3D9TextureData* pkData = D3D9TextureData::From(pkSurface->Container()))
    {
        GLenum eTarget;
        GLint iLevel;
        LevelOf(*pkData, pkSurface, eTarget, iLevel);
        // The name is read straight from the slot with no upload, which relies on
        // SurfaceFramebuffer having run for this surface first.
        GL_CALL(m_kGL, glFramebufferTexture2D)(GL_FRAMEBUFFER, eAttachment, eTarget, pkData->pkGL->uiName, iLevel);
    }
    else
    {
        GL_CALL(m_kGL, glFramebufferRenderbuffer)
        (GL_FRAMEBUFFER, eAttachment, GL_RENDERBUFFER, pkSurface->GLSlot().uiName);
    }
}

void GLObjectSet::BindDrawTargets(D3D9Surface* pkColor, D3D9Surface* pkDepth)
{
    // Make sure the GL objects behind both surfaces exist, then attach them to the one draw framebuffer.
    if (pkColor)
        SurfaceFramebuffer(pkColor);
    if (pkDepth)
        SurfaceFramebuffer(pkDepth);
    if (!m_uiDrawFramebuffer)
        GL_CALL(m_kGL, glGenFramebuffers)(1, &m_uiDrawFramebuffer);
    // Bound after both SurfaceFramebuffer calls, since each leaves its own framebuffer bound and
    // Attach works on the current one.
    GL_CALL(m_kGL, glBindFramebuffer)(GL_FRAMEBUFFER, m_uiDrawFramebuffer);
    Attach(pkColor, GL_COLOR_ATTACHMENT0);
    Attach(pkDepth, GL_DEPTH_STENCIL_ATTACHMENT);
}

GLObjectSet::ShaderObject& GLObjectSet::ShaderObjectFor(uint32_t uiSerial, const D3D9ShaderCode& kCode)
{
    auto it = m_kShaderObjects.find(uiSerial);
    if (it != m_kShaderObjects.end())
        return it->second;
    // The entry is stored before compiling, so a shader that fails is remembered and is neither
    // compiled nor reported again.
    ShaderObject& kObject = m_kShaderObjects[uiSerial];
    kObject.uiShader = GL_CALL(m_kGL, glCreateShader)(kCode.IsPixel() ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
    const GLchar* pcText = kCode.kGLSL.c_str();
    GL_CALL(m_kGL, glShaderSource)(kObject.uiShader, 1, &pcText, nullptr);
    GL_CALL(m_kGL, glCompileShader)(kObject.uiShader);
    GLint iStatus = GL_TRUE; // the null entry points answer nothing: count them as compiled
    GL_CALL(m_kGL, glGetShaderiv)(kObject.uiShader, GL_COMPILE_STATUS, &iStatus);
    kObject.bCompiled = iStatus == GL_TRUE;
    if (!kObject.bCompiled)
    {
        char acLog[2048] = {};
        GL_CALL(m_kGL, glGetShaderInfoLog)(kObject.uiShader, sizeof(acLog) - 1, nullptr, acLog);
        std::fprintf(stderr, "D3D9: %s program does not compile in GL: %s\n", kCode.kProfile.c_str(), acLog);
    }
    return kObject;
}

GLObjectSet::Program* GLObjectSet::ProgramFor(uint32_t uiVertexSerial, const D3D9ShaderCode& kVertex,
                                              uint32_t uiPixelSerial, const D3D9ShaderCode& kPixel)
{
    uint64_t uiKey = ProgramKey(uiVertexSerial, uiPixelSerial);
    auto it = m_kPrograms.find(uiKey);
    if (it != m_kPrograms.end())
        return it->second.bLinked ? &it->second : nullptr;
    // Entered while still unlinked: if compiling or linking fails, later calls find bLinked false
    // and return null at once. References into an unordered_map survive later insertions, so
    // kProgram, kVS and kPS all stay valid here.
    Program& kProgram = m_kPrograms[uiKey];
    ShaderObject& kVS = ShaderObjectFor(uiVertexSerial, kVertex);
    ShaderObject& kPS = ShaderObjectFor(uiPixelSerial, kPixel);
    if (!kVS.bCompiled || !kPS.bCompiled)
        return nullptr;
    kProgram.uiProgram = GL_CALL(m_kGL, glCreateProgram)();
    GL_CALL(m_kGL, glAttachShader)(kProgram.uiProgram, kVS.uiShader);
    GL_CALL(m_kGL, glAttachShader)(kProgram.uiProgram, kPS.uiShader);
    GL_CALL(m_kGL, glLinkProgram)(kProgram.uiProgram);
    GLint iStatus = GL_TRUE;
    GL_CALL(m_kGL, glGetProgramiv)(kProgram.uiProgram, GL_LINK_STATUS, &iStatus);
    if (iStatus != GL_TRUE)
    {
        char acLog[2048] = {};
        GL_CALL(m_kGL, glGetProgramInfoLog)(kProgram.uiProgram, sizeof(acLog) - 1, nullptr, acLog);
        std::fprintf(stderr, "D3D9: %s and %s programs do not link in GL: %s\n", kVertex.kProfile.c_str(),
                     kPixel.kProfile.c_str(), acLog);
        return nullptr;
    }
    kProgram.bLinked = true;
    // A uniform the linked program does not use yields -1, a location that glUniform calls
    // silently ignore.
    kProgram.iPositionFix = GL_CALL(m_kGL, glGetUniformLocation)(kProgram.uiProgram, "d3d_PositionFix");
    kProgram.iFogColor = GL_CALL(m_kGL, glGetUniformLocation)(kProgram.uiProgram, "d3d_FogColor");
    kProgram.iFogParams = GL_CALL(m_kGL, glGetUniformLocation)(kProgram.uiProgram, "d3d_FogParams");
    kProgram.iClipPlanes = GL_CALL(m_kGL, glGetUniformLocation)(kProgram.uiProgram, "d3d_ClipPlanes");
    kProgram.iBumpMatrix = GL_CALL(m_kGL, glGetUniformLocation)(kProgram.uiProgram, "d3d_BumpMatrix");
    kProgram.iBumpLuminance = GL_CALL(m_kGL, glGetUniformLocation)(kProgram.uiProgram, "d3d_BumpLuminance");
    // The pointer stays good until DeleteShader erases the entry or Abandon clears the map.
    return &kProgram;
}

void GLObjectSet::DeleteShader(uint32_t uiSerial)
{
    for (auto it = m_kPrograms.begin(); it != m_kPrograms.end();)
    {
        // The key holds the vertex serial in its high half and the pixel serial in its low half.
        // Vertex 3 with pixel 7 is 0x0000000300000007, and deleting either serial removes that
        // program.
        if (static_cast<uint32_t>(it->first >> 32) == uiSerial || static_cast<uint32_t>(it->first) == uiSerial)
        {
            if (it->second.uiProgram)
                GL_CALL(m_kGL, glDeleteProgram)(it->second.uiProgram);
            it = m_kPrograms.erase(it);
        }
        else
            ++it;
    }
    auto it = m_kShaderObjects.find(uiSerial);
    if (it != m_kShaderObjects.end())
    {
        if (it->second.uiShader)
            GL_CALL(m_kGL, glDeleteShader)(it->second.uiShader);
        m_kShaderObjects.erase(it);
    }
}

bool GLObjectSet::Collect()
{
    bool bProgramsWent = false;
    for (const D3D9GLSlot& kSlot : m_kPending)
    {
        // For a shader uiAux is a serial, not a framebuffer name, so this case must leave the loop
        // body before the framebuffer deletion below. The flag is set for any released shader,
        // even one no program used.
        if (kSlot.uiUploaded == D3D9VertexShader::kGLSlotMark)
        {
            DeleteShader(kSlot.uiAux);
            bProgramsWent = true;
            continue;
        }
        if (kSlot.uiUploaded == D3D9Query::kOcclusionMark)
        {
            GL_CALL(m_kGL, glDeleteQueries)(1, &kSlot.uiName);
            continue;
        }
        if (kSlot.uiUploaded == D3D9Query::kFenceMark)
        {
            // Here uiName is a number from AddFence, not a GL name, so it goes through the fence
            // map.
            DeleteFence(kSlot.uiName);
            continue;
        }
        if (kSlot.uiAux)
            GL_CALL(m_kGL, glDeleteFramebuffers)(1, &kSlot.uiAux);
        if (kSlot.uiName)
        {
            // Surfaces that are not texture levels hold renderbuffers; everything else holds textures.
            if (kSlot.uiUploaded == kRenderbufferMark)
                GL_CALL(m_kGL, glDeleteRenderbuffers)(1, &kSlot.uiName);
            else
                GL_CALL(m_kGL, glDeleteTextures)(1, &kSlot.uiName);
        }
    }
    m_kPending.clear();
    return bProgramsWent;
}

uint32_t GLObjectSet::AddFence(GLsync pkSync)
{
    // Number 0 is skipped when the counter wraps: after 0xFFFFFFFF is handed out the next number
    // is 1.
    uint32_t uiNumber = m_uiNextFence++;
    if (m_uiNextFence == 0)
        m_uiNextFence = 1;
    m_kFences[uiNumber] = pkSync;
    return uiNumber;
}

GLsync GLObjectSet::Fence(uint32_t uiNumber) const
{
    auto it = m_kFences.find(uiNumber);
    return it == m_kFences.end() ? nullptr : it->second;
}

void GLObjectSet::DeleteFence(uint32_t uiNumber)
{
    auto it = m_kFences.find(uiNumber);
    if (it == m_kFences.end())
        return;
    if (it->second)
        GL_CALL(m_kGL, glDeleteSync)(it->second);
    m_kFences.erase(it);
}

void GLObjectSet::Abandon()
{
    // Only the records kept here are dropped; slots held by resources are not touched. The fence
    // counter keeps running, so a number handed out earlier does not soon match a new fence.
    // Initialize must run again before the white texture is usable.
    m_kPending.clear();
    m_kFences.clear();
    m_kPrograms.clear();
    m_kShaderObjects.clear();
    m_uiWhiteTexture = 0;
    m_uiDrawFramebuffer = 0;
}
} // namespace detail
