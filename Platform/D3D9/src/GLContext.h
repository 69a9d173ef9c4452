// GLContext.h: the GL backend's narrow window/context interface (make current, present, drawable size). One
// implementation renders offscreen through OSMesa (GLContextOSMesa), one into an SDL2 window (GLContextSDL); the
// kind is chosen once at start-up (D3D9Backend.h). A context is used on the device's thread only. It owns the
// GL object set of the device that draws with it (GLObjectSet.h); its names go with the context.
#pragma once

#include <memory>

namespace detail
{
class GLObjectSet;
struct GLEntryPoints;

class GLContext
{
public:
    GLContext();
    virtual ~GLContext();
    // Makes the object set of this context over an entry-point table; call once, with the context current.
    GLObjectSet& CreateObjects(GLEntryPoints& kGL);
    GLObjectSet* Objects() const { return m_spObjects.get(); }
    virtual bool MakeCurrent() = 0;
    // Shows a finished frame: the device has drawn it into the default framebuffer when ShowsFrames() is true;
    // offscreen this does nothing.
    virtual void Present() = 0;
    // True when the default framebuffer is a window on screen, so that Present must copy the back buffer there.
    virtual bool ShowsFrames() const { return false; }
    virtual void GetDrawableSize(int& iWidth, int& iHeight) const = 0;
    // Follows a new back-buffer size (device reset); offscreen nothing changes.
    virtual void SetSize(int iWidth, int iHeight) {}
    // Follows the device's presentation interval (a D3DPRESENT_INTERVAL_* value); offscreen presents never wait.
    virtual void SetPresentInterval(unsigned int uiInterval) {}
    // The swap interval in effect: 0 presents at once, n waits for the n-th refresh, -1 waits adaptively.
    virtual int GetSwapInterval() const { return 0; }
    // Entry-point look-up of this context.
    virtual void* GetProcAddress(const char* pcName) = 0;
    // The context version actually obtained, e.g. 45 for 4.5.
    virtual int GetVersion() const = 0;

private:
    std::unique_ptr<GLObjectSet> m_spObjects;
};
} // namespace detail
