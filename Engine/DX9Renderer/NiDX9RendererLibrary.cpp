#include "NiDX9RendererLibrary.h"

#include <d3d9types.h>

#include "NiDX9AdapterCatalog.h"
#include "NiDX9Renderer.h"
#include "NiLibraryRegistry.h"

std::uint32_t NiDX9RendererLibrary::ms_uiRegistrations = 0;

void NiDX9RendererLibrary::Register()
{
    NiLibraryRegistry::RegisterOnce(ms_uiRegistrations, &Init, &Shutdown);
}

void NiDX9RendererLibrary::Init()
{
    for (D3DFORMAT eFormat : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
        NiDX9AdapterCatalog::AddDisplayFormat(eFormat);
}

void NiDX9RendererLibrary::Shutdown()
{
    NiDX9Renderer::ReleaseDirect3D9();
}
