// NiShaderLibraryBase: the base of every shader library.
//
// A library builds named shaders (by name and implementation) from the shader files it loaded and describes
// them in a library description. Libraries are created by the ClassCreate function the game installs in the
// shader factory and registered with it; the factory asks them in its library order. The name is an owned
// copy (null for a null or empty text). Reference counted; the factory calls GetShader under its own lock.
#pragma once

#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

#include <cstdint>

class NiRenderer;
class NiShader;
class NiShaderLibraryDescription;

class NiShaderLibraryBase : public NiRefCountedBase
{
public:
    explicit NiShaderLibraryBase(const char* pcName);
    ~NiShaderLibraryBase() override;

    NiShaderLibraryBase(const NiShaderLibraryBase&) = delete;
    NiShaderLibraryBase& operator=(const NiShaderLibraryBase&) = delete;

    const char* GetName() const { return m_pcName; }

    // The library's shader of that name and implementation, built on request; null when it has none.
    virtual NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName, std::uint32_t uiImplementation);
    virtual bool ReleaseShader(const char* pcName, std::uint32_t uiImplementation);
    virtual bool ReleaseShader(NiShader* pkShader);
    // The renderer the library builds shaders for, given by the shader factory whenever its renderer changes;
    // base: nothing kept.
    virtual void SetRenderer(NiRenderer* pkRenderer);
    virtual NiShaderLibraryDescription* GetLibraryDescription() = 0;
    virtual void SetLibraryDescription(NiShaderLibraryDescription* pkDescription) = 0;

private:
    char* m_pcName = nullptr;
};

typedef NiRefPtr<NiShaderLibraryBase> NiShaderLibraryBasePtr;
