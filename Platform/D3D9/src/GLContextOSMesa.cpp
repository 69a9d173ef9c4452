/*
 * Creates an OpenGL context that draws offscreen through OSMesa into a plain memory buffer owned
 * by the object. Create tries versions from newest to oldest, fills in the context, size and
 * buffer, and then calls MakeCurrent, which hands that buffer to OSMesa. A caller therefore
 * receives a context that is already current, or null.
 */
#include "GLContextOSMesa.h"

#include <GL/osmesa.h>

namespace detail
{
std::unique_ptr<GLContextOSMesa> GLContextOSMesa::Create(int iWidth, int iHeight)
{
    static const int s_aaiVersions[][2] = {{4, 5}, {4, 3}, {3, 3}, {3, 0}, {2, 1}};
    for (const auto& aiVersion : s_aaiVersions)
    {
        const int aiAttributes[] = {OSMESA_FORMAT,
                                    OSMESA_RGBA,
                                    OSMESA_DEPTH_BITS,
                                    0,
                                    OSMESA_STENCIL_BITS,
                                    0,
                                    OSMESA_PROFILE,
                                    OSMESA_COMPAT_PROFILE,
                                    OSMESA_CONTEXT_MAJOR_VERSION,
                                    aiVersion[0],
                                    OSMESA_CONTEXT_MINOR_VERSION,
                                    aiVersion[1],
                                    0};
        OSMesaContext pkContext = OSMesaCreateContextAttribs(aiAttributes, nullptr);
        // A refused version is no failure yet: the next lower pair is tried.
        if (!pkContext)
            continue;
        std::unique_ptr<GLContextOSMesa> spContext(new GLContextOSMesa());
        spContext->m_pvContext = pkContext;
        spContext->m_iWidth = iWidth;
        spContext->m_iHeight = iHeight;
        spContext->m_iVersion = aiVersion[0] * 10 + aiVersion[1];
        // Four bytes a pixel for OSMESA_RGBA with GL_UNSIGNED_BYTE: 640 by 480 needs 1,228,800.
        // This must come before MakeCurrent, because OSMesa keeps the pointer it is given.
        spContext->m_kBuffer.resize(static_cast<size_t>(iWidth) * iHeight * 4);
        // Unlike a refused version, a failure here ends the search, and the destructor frees the
        // context.
        if (!spContext->MakeCurrent())
            return nullptr;
        return spContext;
    }
    return nullptr;
}

GLContextOSMesa::~GLContextOSMesa()
{
    if (m_pvContext)
        OSMesaDestroyContext(static_cast<OSMesaContext>(m_pvContext));
}

bool GLContextOSMesa::MakeCurrent()
{
    return OSMesaMakeCurrent(static_cast<OSMesaContext>(m_pvContext), m_kBuffer.data(), GL_UNSIGNED_BYTE, m_iWidth,
                             m_iHeight) == GL_TRUE;
}

void GLContextOSMesa::GetDrawableSize(int& iWidth, int& iHeight) const
{
    iWidth = m_iWidth;
    iHeight = m_iHeight;
}

void* GLContextOSMesa::GetProcAddress(const char* pcName)
{
    return reinterpret_cast<void*>(OSMesaGetProcAddress(pcName));
}
} // namespace detail
