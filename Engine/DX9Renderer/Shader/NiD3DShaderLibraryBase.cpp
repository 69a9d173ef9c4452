/*
 * Setters for the state that derived libraries build on: the renderer is a plain uncounted
 * pointer, while the description is swapped through a smart pointer that moves the reference.
 */
#include "NiD3DShaderLibraryBase.h"

#include "NiDX9Renderer.h"

NiD3DShaderLibraryBase::NiD3DShaderLibraryBase(const char* pcName) : NiShaderLibraryBase(pcName) {}

NiD3DShaderLibraryBase::~NiD3DShaderLibraryBase()
{
    m_spLibraryDesc = nullptr;
}

void NiD3DShaderLibraryBase::SetLibraryDescription(NiShaderLibraryDescription* pkDescription)
{
    if (m_spLibraryDesc == pkDescription)
        return;
    m_spLibraryDesc = pkDescription;
}

void NiD3DShaderLibraryBase::SetRenderer(NiRenderer* pkRenderer)
{
    m_pkRenderer = NiCastTo<NiDX9Renderer>(pkRenderer);
}
