// Fuzzes D3DX's textures from image files in memory: each input goes through the engine's image decoders as the
// renderer registers them (DDS, PNG, BMP, TGA) into a texture, a cube texture and the image information of the
// recording device. A bad input must be refused with an error, never read or write outside its buffers; a
// texture that is made is locked level by level and every byte its pitch and rows claim is read, so that a level
// the layer sized wrongly shows. The Ex loaders also run with scaling, conversion, colour key and made levels. Seeds
// are the image readers' own seeds (fuzz/corpus/fuzz_<format>/).
#include "D3D9Backend.h"
#include "NiDX9D3DXImageDecoders.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "d3d9.h"
#include "d3dx9.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
IDirect3D9* s_pkD3D = nullptr;
IDirect3DDevice9* s_pkDevice = nullptr;

void Stop()
{
    if (s_pkDevice)
        s_pkDevice->Release();
    if (s_pkD3D)
        s_pkD3D->Release();
    NiEngineShutdown();
}

IDirect3DDevice9* StartOnce()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return s_pkDevice;
    s_bStarted = true;
    NiMainLibrary::Register();
    NiEngineStartup();
    if (!NiDX9RegisterD3DXImageDecoders())
        std::abort();
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    s_pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS kP{};
    kP.BackBufferWidth = 16;
    kP.BackBufferHeight = 16;
    kP.BackBufferFormat = D3DFMT_X8R8G8B8;
    kP.BackBufferCount = 1;
    kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
    kP.Windowed = TRUE;
    if (!s_pkD3D ||
        s_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &s_pkDevice) !=
            D3D_OK)
        std::abort();
    std::atexit(&Stop);
    return s_pkDevice;
}

volatile uint8_t s_ucSum = 0;

// Reads every byte of a locked level: its rows (block rows for DXT) of at least the row bytes the format needs.
void WalkRows(const D3DLOCKED_RECT& kLocked, UINT uiRows)
{
    if (!kLocked.pBits || kLocked.Pitch <= 0)
        std::abort();
    const auto* pucBits = static_cast<const uint8_t*>(kLocked.pBits);
    for (UINT uiRow = 0; uiRow < uiRows; ++uiRow)
        for (INT i = 0; i < kLocked.Pitch; ++i)
            s_ucSum = s_ucSum + pucBits[size_t(uiRow) * kLocked.Pitch + i];
}

UINT RowsOf(const D3DSURFACE_DESC& kDesc)
{
    const bool bBlocks = kDesc.Format == D3DFMT_DXT1 || kDesc.Format == D3DFMT_DXT2 || kDesc.Format == D3DFMT_DXT3 ||
                         kDesc.Format == D3DFMT_DXT4 || kDesc.Format == D3DFMT_DXT5;
    return bBlocks ? (kDesc.Height + 3) / 4 : kDesc.Height;
}

void WalkTexture(IDirect3DTexture9* pkTexture)
{
    for (UINT uiLevel = 0; uiLevel < pkTexture->GetLevelCount(); ++uiLevel)
    {
        D3DSURFACE_DESC kDesc{};
        D3DLOCKED_RECT kLocked{};
        if (pkTexture->GetLevelDesc(uiLevel, &kDesc) != D3D_OK ||
            pkTexture->LockRect(uiLevel, &kLocked, nullptr, D3DLOCK_READONLY) != D3D_OK)
            std::abort();
        WalkRows(kLocked, RowsOf(kDesc));
        pkTexture->UnlockRect(uiLevel);
    }
}

void WalkCubeTexture(IDirect3DCubeTexture9* pkTexture)
{
    for (UINT uiFace = 0; uiFace < 6; ++uiFace)
        for (UINT uiLevel = 0; uiLevel < pkTexture->GetLevelCount(); ++uiLevel)
        {
            D3DSURFACE_DESC kDesc{};
            D3DLOCKED_RECT kLocked{};
            const auto eFace = static_cast<D3DCUBEMAP_FACES>(uiFace);
            if (pkTexture->GetLevelDesc(uiLevel, &kDesc) != D3D_OK ||
                pkTexture->LockRect(eFace, uiLevel, &kLocked, nullptr, D3DLOCK_READONLY) != D3D_OK)
                std::abort();
            WalkRows(kLocked, RowsOf(kDesc));
            pkTexture->UnlockRect(eFace, uiLevel);
        }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    IDirect3DDevice9* pkDevice = StartOnce();
    if (uiSize > 0xFFFFFFFFu)
        return 0;
    const UINT uiBytes = static_cast<UINT>(uiSize);

    D3DXIMAGE_INFO kInfo{};
    const bool bInfo = D3DXGetImageInfoFromFileInMemory(pucData, uiBytes, &kInfo) == D3D_OK;
    if (bInfo && (kInfo.Width == 0 || kInfo.Height == 0 || kInfo.MipLevels == 0))
        std::abort(); // accepted information describes a real image

    IDirect3DTexture9* pkTexture = nullptr;
    if (D3DXCreateTextureFromFileInMemory(pkDevice, pucData, uiBytes, &pkTexture) == D3D_OK)
    {
        if (!bInfo || !pkTexture)
            std::abort(); // a texture comes only from bytes whose information is readable
        WalkTexture(pkTexture);
        pkTexture->Release();
    }

    // The options path: the file's size with only its first level.
    pkTexture = nullptr;
    if (D3DXCreateTextureFromFileInMemoryEx(pkDevice, pucData, uiBytes, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                            D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                            D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &pkTexture) == D3D_OK)
    {
        WalkTexture(pkTexture);
        pkTexture->Release();
    }

    // The processing options: scaled, keyed, converted and given made levels, as the Ex loaders are asked.
    struct Options
    {
        UINT uiWidth, uiHeight, uiLevels;
        D3DFORMAT eFormat;
        DWORD uiFilter, uiMipFilter;
        D3DCOLOR uiKey;
    };
    const Options akOptions[] = {
        {7, 5, D3DX_DEFAULT, D3DFMT_R5G6B5, D3DX_FILTER_LINEAR, D3DX_FILTER_BOX, 0xFF000000},
        {D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_A8L8, D3DX_FILTER_POINT, D3DX_FILTER_POINT, 0},
        {3, 9, 2, D3DFMT_UNKNOWN, D3DX_FILTER_NONE, D3DX_DEFAULT, 0xFFFFFFFF},
    };
    for (const Options& kOptions : akOptions)
    {
        pkTexture = nullptr;
        if (D3DXCreateTextureFromFileInMemoryEx(pkDevice, pucData, uiBytes, kOptions.uiWidth, kOptions.uiHeight,
                                                kOptions.uiLevels, 0, kOptions.eFormat, D3DPOOL_MANAGED,
                                                kOptions.uiFilter, kOptions.uiMipFilter, kOptions.uiKey, nullptr,
                                                nullptr, &pkTexture) == D3D_OK)
        {
            WalkTexture(pkTexture);
            pkTexture->Release();
        }
    }

    IDirect3DCubeTexture9* pkCube = nullptr;
    if (D3DXCreateCubeTextureFromFileInMemory(pkDevice, pucData, uiBytes, &pkCube) == D3D_OK)
    {
        WalkCubeTexture(pkCube);
        pkCube->Release();
    }
    pkCube = nullptr;
    if (D3DXCreateCubeTextureFromFileInMemoryEx(pkDevice, pucData, uiBytes, 8, D3DX_DEFAULT, 0, D3DFMT_X8R8G8B8,
                                                D3DPOOL_MANAGED, D3DX_FILTER_POINT, D3DX_DEFAULT, 0xFF000000, nullptr,
                                                nullptr, &pkCube) == D3D_OK)
    {
        WalkCubeTexture(pkCube);
        pkCube->Release();
    }
    return 0;
}
