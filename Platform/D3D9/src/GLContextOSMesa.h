// GLContextOSMesa.h: the GL backend's offscreen context through OSMesa. The device renders into framebuffer
// objects; the context's own drawable is a small buffer that only satisfies MakeCurrent.
#pragma once

#include <memory>
#include <vector>

#include "GLContext.h"

namespace detail
{
class GLContextOSMesa : public GLContext
{
public:
    // The highest compatibility context OSMesa gives, from 4.5 down; null when none.
    static std::unique_ptr<GLContextOSMesa> Create(int iWidth, int iHeight);
    ~GLContextOSMesa() override;

    bool MakeCurrent() override;
    void Present() override {}
    void GetDrawableSize(int& iWidth, int& iHeight) const override;
    void* GetProcAddress(const char* pcName) override;
    int GetVersion() const override { return m_iVersion; }

private:
    GLContextOSMesa() = default;
    void* m_pvContext = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iVersion = 0;
    std::vector<unsigned char> m_kBuffer;
};
} // namespace detail
