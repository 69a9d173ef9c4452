// The GL backend's device: system-memory resources reach GL lazily at draw time; state reaches GL through one
// flush of the dirty groups per draw and clear.
#include "Direct3DDevice9GL.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "D3D9Backend.h"
#include "D3D9Buffer.h"
#include "D3D9FormatInfo.h"
#include "D3D9Shader.h"
#include "D3D9Surface.h"
#include "D3D9TextureData.h"
#include "Direct3DDevice9GLImpl.h"
#include "GLContextSDL.h"

namespace detail
{
namespace
{
thread_local const GLContext* t_pkCurrentContext = nullptr;
} // namespace

bool IsGLBackendAvailable()
{
    static const bool s_bAvailable = []
    {
        const GLContext* pkPrevious = t_pkCurrentContext;
        bool bOk = GLContextOSMesa::Create(4, 4) != nullptr;
        t_pkCurrentContext = nullptr;
        (void)pkPrevious;
        return bOk;
    }();
    return s_bAvailable;
}

Direct3DDevice9Base* CreateDirect3DDevice9GL(IDirect3D9* pkD3D, const D3DCAPS9& kCaps,
                                             const D3DDEVICE_CREATION_PARAMETERS& kCreation,
                                             const D3DPRESENT_PARAMETERS& kPresent)
{
    return new Direct3DDevice9GL(pkD3D, kCaps, kCreation, kPresent);
}

Direct3DDevice9GL::Direct3DDevice9GL(IDirect3D9* pkD3D, const D3DCAPS9& kCaps,
                                     const D3DDEVICE_CREATION_PARAMETERS& kCreation,
                                     const D3DPRESENT_PARAMETERS& kPresent)
    : Direct3DDevice9Base(pkD3D, kCaps, kCreation, kPresent, nullptr)
{
    // Tests script device loss through the process recording; its calls are not recorded for the GL device.
    m_spCooperativeLevels = GetD3D9Recording();
}

Direct3DDevice9GL::~Direct3DDevice9GL() = default;

bool Direct3DDevice9GL::MakeCurrent()
{
    if (!m_spContext)
        return false;
    if (t_pkCurrentContext == m_spContext.get())
        return true;
    if (!m_spContext->MakeCurrent())
        return false;
    t_pkCurrentContext = m_spContext.get();
    return true;
}

bool Direct3DDevice9GL::BackendInitialize()
{
    if (GetGLContextKind() == GLContextKind::SDL)
    {
        // The device window (hDeviceWindow, else the focus window) shows the frames.
        HWND hWindow = m_kPresent.hDeviceWindow ? m_kPresent.hDeviceWindow : m_kCreation.hFocusWindow;
        m_spContext = GLContextSDL::Create(hWindow, "", static_cast<int>(std::max<UINT>(m_kPresent.BackBufferWidth, 1)),
                                           static_cast<int>(std::max<UINT>(m_kPresent.BackBufferHeight, 1)));
        if (!m_spContext)
            std::fprintf(stderr, "D3D9: no window for the device; rendering offscreen\n");
    }
    if (!m_spContext)
        m_spContext = GLContextOSMesa::Create(16, 16);
    t_pkCurrentContext = m_spContext.get();
    if (!m_spContext)
        return false;
    m_spContext->SetPresentInterval(m_kPresent.PresentationInterval);
    const char* pcNull = std::getenv("TALUVESTA_D3D9_GL_NULL");
    const bool bNullGL = pcNull && pcNull[0] == '1';
    if (bNullGL)
        m_kGL.LoadNull();
    else if (!m_kGL.Load(
                 [](const char* pcName) {
                     return t_pkCurrentContext ? const_cast<GLContext*>(t_pkCurrentContext)->GetProcAddress(pcName)
                                               : nullptr;
                 }))
        return false;
    GL_CALL(m_kGL, glClipControl)(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    GL_CALL(m_kGL, glPixelStorei)(GL_UNPACK_ALIGNMENT, 1);
    GL_CALL(m_kGL, glPixelStorei)(GL_PACK_ALIGNMENT, 1);
    // Flat shading takes a triangle's first vertex, as Direct3D does (GL's default is the last).
    GL_CALL(m_kGL, glProvokingVertex)(GL_FIRST_VERTEX_CONVENTION);
    m_pkObjects = &m_spContext->CreateObjects(m_kGL);
    if (const char* pcCache = std::getenv("TALUVESTA_D3D9_STATE_CACHE"); pcCache && pcCache[0] == '0')
        m_bStateCache = false;
    GL_CALL(m_kGL, glLightModeli)(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    m_fDepthOffsetUnit = MeasureDepthOffsetUnit();
    // When it fails (said on stderr), fixed-function draws run unlit through GL's own vertex stage. The stubbed
    // entry points of the layer's benchmarks compile nothing.
    if (!bNullGL)
        CreateFixedProgram();
    GL_CALL(m_kGL, glEnable)(GL_VERTEX_PROGRAM_POINT_SIZE);
    return true;
}

float Direct3DDevice9GL::MeasureDepthOffsetUnit()
{
    // Every depth-stencil surface is D24S8 in GL: one step of 2^24 - 1 unless the driver says otherwise.
    constexpr float kFallback = 1.0f / 16777215.0f;
    constexpr float kUnits = 1024.0f;
    GLuint auiRenderbuffers[2] = {}, uiFramebuffer = 0;
    GL_CALL(m_kGL, glGenRenderbuffers)(2, auiRenderbuffers);
    GL_CALL(m_kGL, glGenFramebuffers)(1, &uiFramebuffer);
    GL_CALL(m_kGL, glBindFramebuffer)(GL_FRAMEBUFFER, uiFramebuffer);
    const GLenum aeFormats[2] = {GL_RGBA8, GL_DEPTH24_STENCIL8};
    const GLenum aeAttachments[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
    for (int i = 0; i < 2; ++i)
    {
        GL_CALL(m_kGL, glBindRenderbuffer)(GL_RENDERBUFFER, auiRenderbuffers[i]);
        GL_CALL(m_kGL, glRenderbufferStorage)(GL_RENDERBUFFER, aeFormats[i], 1, 1);
        GL_CALL(m_kGL, glFramebufferRenderbuffer)
        (GL_FRAMEBUFFER, aeAttachments[i], GL_RENDERBUFFER, auiRenderbuffers[i]);
    }
    float fDepth = 0.0f;
    if (GL_CALL(m_kGL, glCheckFramebufferStatus)(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    {
        // A flat triangle over the one pixel at depth 0.5, pushed back by kUnits.
        const GLfloat afTriangle[9] = {-1.0f, -1.0f, 0.5f, 3.0f, -1.0f, 0.5f, -1.0f, 3.0f, 0.5f};
        GL_CALL(m_kGL, glViewport)(0, 0, 1, 1);
        GL_CALL(m_kGL, glClearDepth)(1.0);
        GL_CALL(m_kGL, glDepthMask)(GL_TRUE);
        GL_CALL(m_kGL, glClear)(GL_DEPTH_BUFFER_BIT);
        GL_CALL(m_kGL, glEnable)(GL_DEPTH_TEST);
        GL_CALL(m_kGL, glDepthFunc)(GL_ALWAYS);
        GL_CALL(m_kGL, glEnable)(GL_POLYGON_OFFSET_FILL);
        GL_CALL(m_kGL, glPolygonOffset)(0.0f, kUnits);
        GL_CALL(m_kGL, glEnableClientState)(GL_VERTEX_ARRAY);
        GL_CALL(m_kGL, glVertexPointer)(3, GL_FLOAT, 0, afTriangle);
        GL_CALL(m_kGL, glDrawArrays)(GL_TRIANGLES, 0, 3);
        GL_CALL(m_kGL, glReadPixels)(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &fDepth);
        GL_CALL(m_kGL, glDisableClientState)(GL_VERTEX_ARRAY);
        GL_CALL(m_kGL, glDisable)(GL_POLYGON_OFFSET_FILL);
        GL_CALL(m_kGL, glPolygonOffset)(0.0f, 0.0f);
        GL_CALL(m_kGL, glDepthFunc)(GL_LESS);
        GL_CALL(m_kGL, glDisable)(GL_DEPTH_TEST);
    }
    GL_CALL(m_kGL, glBindFramebuffer)(GL_FRAMEBUFFER, 0);
    GL_CALL(m_kGL, glDeleteFramebuffers)(1, &uiFramebuffer);
    GL_CALL(m_kGL, glDeleteRenderbuffers)(2, auiRenderbuffers);
    ForgetState(kDirtyAll);
    const float fUnit = (fDepth - 0.5f) / kUnits;
    return std::isfinite(fUnit) && fUnit > 0.0f && fUnit < 1e-3f ? fUnit : kFallback;
}

void Direct3DDevice9GL::BackendShutdown()
{
    if (MakeCurrent())
        GL_CALL(m_kGL, glFinish)();
    if (t_pkCurrentContext == m_spContext.get())
        t_pkCurrentContext = nullptr;
    if (m_pkObjects)
        m_pkObjects->Abandon();
    m_pkObjects = nullptr;
    m_spContext.reset(); // every GL object goes with its context
}

HRESULT Direct3DDevice9GL::BackendReset()
{
    if (m_spContext && m_kPresent.BackBufferWidth && m_kPresent.BackBufferHeight)
        m_spContext->SetSize(static_cast<int>(m_kPresent.BackBufferWidth),
                             static_cast<int>(m_kPresent.BackBufferHeight));
    if (MakeCurrent())
        m_spContext->SetPresentInterval(m_kPresent.PresentationInterval);
    ForgetState(kDirtyAll);
    return D3D_OK;
}

void Direct3DDevice9GL::BackendReleaseGL(const D3D9GLSlot& kSlot)
{
    // Resources may be released on any thread; GL objects are deleted on the context's thread at the next flush.
    if (m_pkObjects)
        m_pkObjects->Release(kSlot);
}

int Direct3DDevice9GL::SwapInterval()
{
    return MakeCurrent() ? m_spContext->GetSwapInterval() : 0;
}

HRESULT Direct3DDevice9GL::BackendPresent()
{
    if (!MakeCurrent())
        return D3DERR_DEVICELOST;
    if (m_spContext->ShowsFrames() && m_pkBackBuffer)
    {
        // The back buffer's rows run top-down (upper-left clip origin); the window's bottom-up: copy flipped.
        int iWidth = 0, iHeight = 0;
        m_spContext->GetDrawableSize(iWidth, iHeight);
        Flush(kDirtyTargets);
        GL_CALL(m_kGL, glBindFramebuffer)(GL_READ_FRAMEBUFFER, SurfaceFramebuffer(m_pkBackBuffer));
        GL_CALL(m_kGL, glBindFramebuffer)(GL_DRAW_FRAMEBUFFER, 0);
        GL_CALL(m_kGL, glDisable)(GL_SCISSOR_TEST);
        GL_CALL(m_kGL, glBlitFramebuffer)
        (0, 0, static_cast<GLint>(m_pkBackBuffer->Width()), static_cast<GLint>(m_pkBackBuffer->Height()), 0, iHeight,
         iWidth, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        m_spContext->Present();
        GL_CALL(m_kGL, glBindFramebuffer)(GL_FRAMEBUFFER, m_pkObjects->DrawFramebuffer());
        ForgetState(kDirtyScissor);
        return D3D_OK;
    }
    // Offscreen, the frame still goes to the rasteriser now: a loop that never waits would otherwise pile up
    // frames of unexecuted commands (memory, and a shut-down that waits for all of them).
    GL_CALL(m_kGL, glFlush)();
    m_spContext->Present();
    return D3D_OK;
}

HRESULT Direct3DDevice9GL::BackendClear(DWORD uiCount, const D3DRECT* pkRects, DWORD uiFlags, D3DCOLOR uiColor,
                                        float fZ, DWORD uiStencil)
{
    if (!MakeCurrent())
        return D3DERR_DEVICELOST;
    Flush(kDirtyTargets | kDirtyViewport | kDirtyScissor);
    GLbitfield uiMask = 0;
    if (uiFlags & D3DCLEAR_TARGET)
    {
        GL_CALL(m_kGL, glClearColor)
        (((uiColor >> 16) & 0xff) / 255.0f, ((uiColor >> 8) & 0xff) / 255.0f, (uiColor & 0xff) / 255.0f,
         (uiColor >> 24) / 255.0f);
        GL_CALL(m_kGL, glColorMask)(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        uiMask |= GL_COLOR_BUFFER_BIT;
    }
    if (uiFlags & D3DCLEAR_ZBUFFER)
    {
        GL_CALL(m_kGL, glClearDepth)(fZ);
        GL_CALL(m_kGL, glDepthMask)(GL_TRUE);
        uiMask |= GL_DEPTH_BUFFER_BIT;
    }
    if (uiFlags & D3DCLEAR_STENCIL)
    {
        GL_CALL(m_kGL, glClearStencil)(static_cast<GLint>(uiStencil));
        GL_CALL(m_kGL, glStencilMaskSeparate)(GL_FRONT_AND_BACK, 0xFFFFFFFF);
        uiMask |= GL_STENCIL_BUFFER_BIT;
    }
    // A clear covers the viewport (and the given rectangles), and the scissor rectangle while the scissor test
    // is on, never more.
    const D3DVIEWPORT9& kVp = m_kShadow.kViewport;
    RECT kBounds = {static_cast<LONG>(kVp.X), static_cast<LONG>(kVp.Y), static_cast<LONG>(kVp.X + kVp.Width),
                    static_cast<LONG>(kVp.Y + kVp.Height)};
    if (m_kShadow.auiRender[D3DRS_SCISSORTESTENABLE])
    {
        const RECT& kS = m_kShadow.kScissor;
        kBounds = {std::max(kBounds.left, kS.left), std::max(kBounds.top, kS.top), std::min(kBounds.right, kS.right),
                   std::min(kBounds.bottom, kS.bottom)};
    }
    GL_CALL(m_kGL, glEnable)(GL_SCISSOR_TEST);
    auto ClearRect = [&](LONG lX1, LONG lY1, LONG lX2, LONG lY2)
    {
        lX1 = std::max(lX1, kBounds.left), lY1 = std::max(lY1, kBounds.top);
        lX2 = std::min(lX2, kBounds.right), lY2 = std::min(lY2, kBounds.bottom);
        if (lX2 <= lX1 || lY2 <= lY1)
            return;
        GL_CALL(m_kGL, glScissor)(lX1, lY1, lX2 - lX1, lY2 - lY1);
        GL_CALL(m_kGL, glClear)(uiMask);
    };
    if (uiCount == 0)
        ClearRect(kBounds.left, kBounds.top, kBounds.right, kBounds.bottom);
    for (DWORD ui = 0; ui < uiCount; ++ui)
        ClearRect(pkRects[ui].x1, pkRects[ui].y1, pkRects[ui].x2, pkRects[ui].y2);
    // The masks and scissor changed behind the shadow: flush them again before the next draw.
    ForgetState(kDirtyBlend | kDirtyDepth | kDirtyStencil | kDirtyScissor);
    MarkTargetsRendered();
    return D3D_OK;
}
} // namespace detail
