// NiD3DShaderLibraryBase: the common base of the Direct3D 9 shader libraries.
//
// Keeps the renderer the library builds shaders for (a plain pointer, set by the shader factory whenever its
// renderer changes) and the library's description, of which it holds one reference. Shaders are built by the
// derived libraries; this base answers none. Main thread; the factory calls GetShader under its own lock.
#pragma once

#include "NiShaderLibraryBase.h"
#include "NiShaderLibraryDescription.h"

class NiDX9Renderer;

class NiD3DShaderLibraryBase : public NiShaderLibraryBase
{
public:
    explicit NiD3DShaderLibraryBase(const char* pcName);
    ~NiD3DShaderLibraryBase() override;

    // The description, no reference added.
    NiShaderLibraryDescription* GetLibraryDescription() override { return m_spLibraryDesc; }
    // Holds a reference to the new description and lets go of the old one (the same one again changes nothing).
    void SetLibraryDescription(NiShaderLibraryDescription* pkDescription) override;
    NiShaderLibraryDescription* GetShaderLibraryDesc() { return GetLibraryDescription(); }
    void SetShaderLibraryDesc(NiShaderLibraryDescription* pkDescription) { SetLibraryDescription(pkDescription); }

    // Keeps the renderer when it is a Direct3D 9 renderer, else none.
    void SetRenderer(NiRenderer* pkRenderer) override;
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

protected:
    NiDX9Renderer* m_pkRenderer = nullptr;
    NiShaderLibraryDescriptionPtr m_spLibraryDesc;
};

typedef NiRefPtr<NiD3DShaderLibraryBase> NiD3DShaderLibraryBasePtr;
