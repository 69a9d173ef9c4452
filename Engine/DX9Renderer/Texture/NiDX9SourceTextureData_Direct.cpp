// NiDX9SourceTextureData: loading ".bmp", ".tga" and ".dds" files straight into Direct3D textures through D3DX.
#include "NiDX9SourceTextureData.h"

#include <algorithm>
#include <cstring>
#include <win32crt.h>
#include <vector>

#include <d3d9.h>
#include <d3dx9tex.h>

#include "NiDX9PixelFormatMapping.h"
#include "NiDX9Renderer.h"
#include "NiEngineFile.h"
#include "NiPathParts.h"
#include "NiPathUtil.h"
#include "NiSourceTexture.h"

namespace
{
// The comparison ignores case and includes the dot, so ".DDS" matches and "dds" does not.
bool IsDirectExtension(const char* pcExtension)
{
    for (const char* pcKnown : {".bmp", ".tga", ".dds"})
        if (_stricmp(pcExtension, pcKnown) == 0)
            return true;
    return false;
}

// Lists the signed and mixed bump formats; LoadDirect uses it to turn away ordinary colour images,
// such as D3DFMT_A8R8G8B8, when the texture asks for a bump map.
bool IsBumpFormat(D3DFORMAT eFormat)
{
    switch (eFormat)
    {
    case D3DFMT_V8U8:
    case D3DFMT_L6V5U5:
    case D3DFMT_X8L8V8U8:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16:
    case D3DFMT_A2W10V10U10:
    case D3DFMT_Q16W16V16U16:
    case D3DFMT_CxV8U8:
        return true;
    default:
        return false;
    }
}

// The whole file through the engine's file layer; empty when it does not open or holds nothing.
std::vector<std::uint8_t> ReadWholeFile(const char* pcPath)
{
    std::vector<std::uint8_t> kBytes;
    NiEngineFile* pkFile = NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY, NiEngineFile::DEFAULT_BUFFER_SIZE);
    if (!pkFile)
        return kBytes;
    // Create can hand back an object whose file did not open, so the size is only asked for after
    // IsOpen; otherwise it counts as 0 and the read is skipped.
    const std::uint32_t uiSize = pkFile->IsOpen() ? pkFile->GetFileSize() : 0;
    if (uiSize != 0)
    {
        kBytes.resize(uiSize);
        // A short read drops everything, so the caller sees either the complete file or an empty
        // vector, never a partly filled buffer.
        if (pkFile->Read(kBytes.data(), uiSize) != uiSize)
            kBytes.clear();
    }
    delete pkFile;
    return kBytes;
}
} // namespace

// Works from cheap checks to costly ones: the extension, then the file's bytes, then the image
// header, and only then a Direct3D texture. The file is read into memory once, and both the header
// query and the texture creation use that buffer.
bool NiDX9SourceTextureData::LoadDirect(const char* pcFileName, NiDX9Renderer* pkRenderer,
                                        const NiTexture::FormatPrefs& kPrefs)
{
    if (!pcFileName || !pkRenderer || !pkRenderer->GetD3DDevice())
        return false;
    char acPath[NiSourceTexture::MAX_PATH_LENGTH];
    // At most one character less than the buffer is copied, which leaves room for the terminator
    // written below.
    const std::size_t uiLength = std::min(std::strlen(pcFileName), sizeof(acPath) - 1);
    std::memcpy(acPath, pcFileName, uiLength);
    acPath[uiLength] = '\0';
    NiPathUtil::NormalizeSeparators(acPath);
    const NiPathParts kParts(acPath);
    if (!IsDirectExtension(kParts.GetExtension()))
        return false;

    const std::vector<std::uint8_t> kBytes = ReadWholeFile(acPath);
    if (kBytes.empty())
        return false;
    D3DXIMAGE_INFO kInfo{};
    if (FAILED(D3DXGetImageInfoFromFileInMemory(kBytes.data(), UINT(kBytes.size()), &kInfo)))
        return false;
    // The format comes from the image header, so an unsuitable image is refused before a texture
    // is created.
    if (kPrefs.m_ePixelLayout == NiTexture::PL_BUMP && !IsBumpFormat(kInfo.Format))
        return false;

    IDirect3DDevice9* pkDevice = pkRenderer->GetD3DDevice();
    IDirect3DBaseTexture9* pkTexture = nullptr;
    // Starts as a failure so that a resource type matching neither branch below ends in the common
    // failure test.
    HRESULT hr = E_FAIL;
    if (kInfo.ResourceType == D3DRTYPE_TEXTURE)
    {
        IDirect3DTexture9* pk2D = nullptr;
        hr = D3DXCreateTextureFromFileInMemory(pkDevice, kBytes.data(), UINT(kBytes.size()), &pk2D);
        pkTexture = pk2D;
    }
    else if (kInfo.ResourceType == D3DRTYPE_CUBETEXTURE)
    {
        IDirect3DCubeTexture9* pkCube = nullptr;
        hr = D3DXCreateCubeTextureFromFileInMemory(pkDevice, kBytes.data(), UINT(kBytes.size()), &pkCube);
        pkTexture = pkCube;
    }
    // Volume textures have no interface on this device layer: like any other type they count as a failure.
    if (FAILED(hr) || !pkTexture)
        return false;
    // InitializeFromD3DTexture takes over the reference only when it succeeds. After a refusal,
    // for example of a palettized format, the reference still belongs to this method and has to be
    // released here.
    if (!InitializeFromD3DTexture(pkTexture))
    {
        pkTexture->Release();
        return false;
    }
    return true;
}

// Reads every level's description before it replaces the held texture, so a false result leaves
// the previous Direct3D texture in place and the new reference with the caller.
bool NiDX9SourceTextureData::InitializeFromD3DTexture(IDirect3DBaseTexture9* pkD3DTexture)
{
    if (!pkD3DTexture)
        return false;
    const D3DRESOURCETYPE eType = pkD3DTexture->GetType();
    if (eType != D3DRTYPE_TEXTURE && eType != D3DRTYPE_CUBETEXTURE)
        return false;
    const std::uint32_t uiLevels = pkD3DTexture->GetLevelCount();
    std::uint64_t uiSize = 0;
    for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; ++uiLevel)
    {
        D3DSURFACE_DESC kDesc{};
        const HRESULT hr = eType == D3DRTYPE_TEXTURE
                               ? static_cast<IDirect3DTexture9*>(pkD3DTexture)->GetLevelDesc(uiLevel, &kDesc)
                               : static_cast<IDirect3DCubeTexture9*>(pkD3DTexture)->GetLevelDesc(uiLevel, &kDesc);
        if (FAILED(hr))
            return false;
        // Level 0 supplies the size and pixel format for the whole texture. The palettized check
        // comes before the first member is written.
        if (uiLevel == 0)
        {
            if (kDesc.Format == D3DFMT_P8 || kDesc.Format == D3DFMT_A8P8)
                return false;
            m_uiWidth = kDesc.Width;
            m_uiHeight = kDesc.Height;
            NiDX9PixelFormatFromFormat(kDesc.Format, m_kPixelFormat);
            // The format's slot number travels with the pixel format;
            // NiDX9TextureBinder::GetTextureFormatSlot reads it back from there.
            m_kPixelFormat.SetRendererExtra(NiDX9Renderer::GetFormatSlot(kDesc.Format));
        }
        // Adds up in 64 bits. At 32 bits per pixel, a 4x4 texture with three levels gives 64 + 16
        // + 4 = 84 bytes.
        uiSize += std::uint64_t(m_kPixelFormat.GetBitsPerPixel()) * kDesc.Width * kDesc.Height / 8;
    }
    // GetLevelDesc describes a single face, so a cube texture counts six times: the 84 bytes above
    // become 504.
    if (eType == D3DRTYPE_CUBETEXTURE)
        uiSize *= 6;
    // The old texture is released only when it is a different object, since the same pointer is
    // stored again just below.
    if (m_pkD3DTexture && m_pkD3DTexture != pkD3DTexture)
        m_pkD3DTexture->Release();
    m_pkD3DTexture = pkD3DTexture;
    m_uiLevels = uiLevels;
    m_bMipmap = uiLevels != 1;
    // A total beyond 32 bits is held at 0xFFFFFFFF instead of wrapping to a small number.
    m_uiSourceSize = std::uint32_t(std::min<std::uint64_t>(uiSize, 0xFFFFFFFFu));
    return true;
}
