// GLObjectSet.h: the GL objects behind the device's resources, owned by the GL context that holds them:
// textures (uploaded lazily from the system-memory levels), renderbuffers and framebuffers of surfaces, the one
// draw framebuffer, and the linked programs of shader pairs. Used on the context's thread only; resources
// released on other threads queue their GL names, deleted at the next Collect().
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "D3D9Resource.h"
#include "GLEntryPoints.h"

namespace detail
{
class D3D9Surface;
struct D3D9ShaderCode;
struct D3D9TextureData;

// The GL target a texture binds to: 2D, cube map or 3D.
GLenum GLTextureTarget(const D3D9TextureData& kData);

class GLObjectSet
{
public:
    explicit GLObjectSet(GLEntryPoints& kGL) : m_kGL(kGL) {}
    GLObjectSet(const GLObjectSet&) = delete;
    GLObjectSet& operator=(const GLObjectSet&) = delete;

    // Makes the white texture that stands for a missing one. Call once the context is current.
    void Initialize();
    GLuint WhiteTexture() const { return m_uiWhiteTexture; }

    // The texture object of a texture, uploaded when its revision moved (the white texture for a format GL
    // cannot hold). The binding of the active unit is left as it was.
    GLuint TextureName(D3D9TextureData* pkData);
    // A framebuffer holding just this surface (made on first use), bound to GL_FRAMEBUFFER.
    GLuint SurfaceFramebuffer(D3D9Surface* pkSurface);
    // Attaches a colour and a depth-stencil surface (either may be null) to the draw framebuffer and binds it.
    void BindDrawTargets(D3D9Surface* pkColor, D3D9Surface* pkDepth);
    GLuint DrawFramebuffer() const { return m_uiDrawFramebuffer; }

    struct Program
    {
        GLuint uiProgram = 0;
        bool bLinked = false;
        GLint iPositionFix = -1, iFogColor = -1, iFogParams = -1;
        GLint iBumpMatrix = -1, iBumpLuminance = -1; // of byte-code pixel programs that use texbem
        GLint iClipPlanes = -1;
    };
    // The linked program of a vertex and pixel shader pair (by serial); null when it does not compile or link.
    Program* ProgramFor(uint32_t uiVertexSerial, const D3D9ShaderCode& kVertex, uint32_t uiPixelSerial,
                        const D3D9ShaderCode& kPixel);
    static uint64_t ProgramKey(uint32_t uiVertexSerial, uint32_t uiPixelSerial)
    {
        return (static_cast<uint64_t>(uiVertexSerial) << 32) | uiPixelSerial;
    }

    // Fences of event queries, numbered for the queries' GL slots (a GL fence does not fit in one).
    uint32_t AddFence(GLsync pkSync);
    GLsync Fence(uint32_t uiNumber) const;
    void DeleteFence(uint32_t uiNumber);

    // Queues the GL objects of a released resource or shader (any thread, under the device lock).
    void Release(const D3D9GLSlot& kSlot) { m_kPending.push_back(kSlot); }
    // Deletes what was queued; true when a program went.
    bool Collect();
    bool HasPending() const { return !m_kPending.empty(); }
    // Forgets every name without GL calls: the context that held them is going.
    void Abandon();

    // Marks renderbuffer names in a slot's uiUploaded field.
    static constexpr uint32_t kRenderbufferMark = 0xFFFFFFFFu;

private:
    struct ShaderObject
    {
        GLuint uiShader = 0;
        bool bCompiled = false;
    };
    ShaderObject& ShaderObjectFor(uint32_t uiSerial, const D3D9ShaderCode& kCode);
    void DeleteShader(uint32_t uiSerial);
    void Attach(D3D9Surface* pkSurface, GLenum eAttachment);

    GLEntryPoints& m_kGL;
    GLuint m_uiWhiteTexture = 0;
    GLuint m_uiDrawFramebuffer = 0;
    std::vector<D3D9GLSlot> m_kPending;
    std::unordered_map<uint32_t, ShaderObject> m_kShaderObjects; // by shader serial
    std::unordered_map<uint64_t, Program> m_kPrograms;           // by ProgramKey
    std::unordered_map<uint32_t, GLsync> m_kFences;
    uint32_t m_uiNextFence = 1;
};
} // namespace detail
