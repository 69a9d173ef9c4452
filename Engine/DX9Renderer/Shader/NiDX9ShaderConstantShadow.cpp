/*
 * Sizes the shader-constant register files from the device caps and sends their changed ranges to
 * a Direct3D 9 device. Create picks the six register counts and allocates the files;
 * CommitConstants turns the dirty range of a file into one device call and then marks it clean.
 * The software-constants flag set by Create and the attached device-state cache decide together,
 * at commit time, whether vertex floats are uploaded or dropped.
 */
#include "NiDX9ShaderConstantShadow.h"

#include <d3d9.h>

#include "NiDX9DeviceStateCache.h"

NiDX9ShaderConstantShadow::NiDX9ShaderConstantShadow(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice)
    : NiD3DShaderConstantShadow(pkRenderer, pkDevice)
{
}

NiDX9ShaderConstantShadow::~NiDX9ShaderConstantShadow() = default;

NiDX9ShaderConstantShadow* NiDX9ShaderConstantShadow::Create(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice,
                                                             const D3DCAPS9& kCaps)
{
    if (!pkDevice)
        return nullptr;
    auto* pkShadow = new NiDX9ShaderConstantShadow(pkRenderer, pkDevice);

    std::uint32_t uiVertexFloat = kCaps.MaxVertexShaderConst;
    // A count from the caps wins: with 256 reported, 256 registers are allocated and the flag
    // stays false. The flag matters later, because CommitConstants drops vertex floats only for a
    // shadow sized here.
    if (uiVertexFloat == 0 && NiDX9DeviceStateCache::UsesSoftwareVertexProcessing(pkDevice))
    {
        uiVertexFloat = 8192;
        pkShadow->m_bSoftwareVertexConstants = true;
    }

    std::uint32_t uiVertexBool = 0, uiVertexInt = 0;
    switch (D3DSHADER_VERSION_MAJOR(kCaps.VertexShaderVersion))
    {
    case 2:
        uiVertexBool = kCaps.VS20Caps.DynamicFlowControlDepth != 0 ? 16 : 0;
        uiVertexInt = 16;
        break;
    case 3:
        uiVertexBool = 16;
        uiVertexInt = 16;
        break;
    default:
        break;
    }

    std::uint32_t uiPixelFloat = 0, uiPixelBool = 0, uiPixelInt = 0;
    // A device without pixel shaders reports major version 0, falls to the default case and keeps
    // all three counts at 0.
    switch (D3DSHADER_VERSION_MAJOR(kCaps.PixelShaderVersion))
    {
    case 1:
        uiPixelFloat = 8;
        break;
    case 2:
        uiPixelFloat = 32;
        uiPixelBool = kCaps.PS20Caps.DynamicFlowControlDepth != 0 ? 16 : 0;
        uiPixelInt = 16;
        break;
    case 3:
        uiPixelFloat = 224;
        uiPixelBool = 16;
        uiPixelInt = 16;
        break;
    default:
        break;
    }

    // The chain stops at the first allocation that fails and leaves the later files unallocated.
    // Such an object is deleted whole, before a pointer to it can leave this method.
    bool bAllocated =
        pkShadow->AllocateFile(VERTEX_FLOAT, uiVertexFloat) && pkShadow->AllocateFile(PIXEL_FLOAT, uiPixelFloat) &&
        pkShadow->AllocateFile(VERTEX_INT, uiVertexInt) && pkShadow->AllocateFile(PIXEL_INT, uiPixelInt) &&
        pkShadow->AllocateFile(VERTEX_BOOL, uiVertexBool) && pkShadow->AllocateFile(PIXEL_BOOL, uiPixelBool);
    if (!bAllocated)
    {
        delete pkShadow;
        return nullptr;
    }
    return pkShadow;
}

void NiDX9ShaderConstantShadow::CommitConstants()
{
    // A missing cache counts as hardware processing. The range is forgotten, not put off, so these
    // registers must become dirty again before a later commit uploads them. This has to run before
    // the dirty tests below.
    if (m_bSoftwareVertexConstants && !(m_pkCache && m_pkCache->GetSoftwareVertexProcessing()))
        MarkClean(VERTEX_FLOAT);

    // The range is half-open: start 4 and end 7 cover registers 4, 5 and 6, and a start equal to
    // the end means there is nothing to send.
    auto Dirty = [this](RegisterFile eFile) -> const File*
    {
        const File& kFile = m_akFiles[eFile];
        return kFile.uiDirtyStart < kFile.uiDirtyEnd ? &kFile : nullptr;
    };
    // The start is a register number, so it is scaled by the register size to find the data:
    // register 4 lies four register sizes into the current values.
    auto At = [](const File* pkFile)
    { return pkFile->pcCurrent + std::size_t(pkFile->uiDirtyStart) * pkFile->uiRegisterSize; };
    auto Count = [](const File* pkFile) { return pkFile->uiDirtyEnd - pkFile->uiDirtyStart; };

    if (const File* pkFile = Dirty(VERTEX_FLOAT))
        m_pkDevice->SetVertexShaderConstantF(pkFile->uiDirtyStart, reinterpret_cast<const float*>(At(pkFile)),
                                             Count(pkFile));
    if (const File* pkFile = Dirty(PIXEL_FLOAT))
        m_pkDevice->SetPixelShaderConstantF(pkFile->uiDirtyStart, reinterpret_cast<const float*>(At(pkFile)),
                                            Count(pkFile));
    if (const File* pkFile = Dirty(VERTEX_BOOL))
        m_pkDevice->SetVertexShaderConstantB(pkFile->uiDirtyStart, reinterpret_cast<const BOOL*>(At(pkFile)),
                                             Count(pkFile));
    if (const File* pkFile = Dirty(PIXEL_BOOL))
        m_pkDevice->SetPixelShaderConstantB(pkFile->uiDirtyStart, reinterpret_cast<const BOOL*>(At(pkFile)),
                                            Count(pkFile));
    if (const File* pkFile = Dirty(VERTEX_INT))
        m_pkDevice->SetVertexShaderConstantI(pkFile->uiDirtyStart, reinterpret_cast<const int*>(At(pkFile)),
                                             Count(pkFile));
    if (const File* pkFile = Dirty(PIXEL_INT))
        m_pkDevice->SetPixelShaderConstantI(pkFile->uiDirtyStart, reinterpret_cast<const int*>(At(pkFile)),
                                            Count(pkFile));
    for (std::uint32_t ui = 0; ui < FILE_COUNT; ++ui)
        MarkClean(static_cast<RegisterFile>(ui));
}
