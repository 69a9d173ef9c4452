// NiD3DXEffectFactory: the process-wide owner of compiled effects by path. Compiles effect files through D3DX
// (".fx" and ".fxo", and ".fxl" fallback files while fallbacks are on) with the macros "_DX9" and
// "KORVINTH_USE_D3DX_FALLBACKS", keeps the renderer and the device the effects are created on, releases every
// effect when either changes, and forwards device loss and reset to the effects once per renderer reset count.
//
// One instance, created on first use (LoadEffectFile creates it); the file objects it maps are owned by the
// libraries that loaded them. Every error goes through the shader registry's report (code 1, not recoverable).
// Main thread only.
#pragma once

#include <d3dx9effect.h>

#include <cstdint>
#include <string>
#include <unordered_map>

class NiD3DXEffectFile;
class NiDX9Renderer;

class NiD3DXEffectFactory
{
public:
    // With bCreate false, null while there is none.
    static NiD3DXEffectFactory* GetInstance(bool bCreate = true);
    // The one way the rest of the system obtains an effect file: the mapped one (compiled again when it has no
    // live effect and a renderer is set), or a newly compiled one; null on failure.
    static NiD3DXEffectFile* LoadEffectFile(const char* pcPath);
    // Compiles the file for the current device (or parse-only without one) into ppkFile: a new file when it is
    // null, else the given one. False with an error report; then ppkFile is null.
    static bool CompileEffect(const char* pcPath, NiD3DXEffectFile*& pkFile);
    // Copies the path into the buffer (cut to size - 1) when the file layer finds it.
    static bool FindEffectFile(const char* pcPath, char* pcBuffer, std::uint32_t uiSize);
    static void SetRenderer(NiDX9Renderer* pkRenderer);
    static void SetDevice(IDirect3DDevice9* pkDevice);
    static NiDX9Renderer* GetRenderer() { return ms_pkRenderer; }
    static IDirect3DDevice9* GetDevice() { return ms_pkDevice; }
    static void ReleaseAllEffects();
    // Forwards the loss or reset to every live effect once per notification number.
    static void HandleLostDevice(std::uint32_t uiNumber);
    static void HandleResetDevice(std::uint32_t uiNumber);
    // Library shut-down: the factory goes (every file's effect released), then the device and the renderer.
    static void Shutdown();
    static bool FallbacksEnabled() { return true; }

    virtual NiD3DXEffectFile* FindFile(const char* pcPath) const;
    virtual void InsertFile(NiD3DXEffectFile* pkFile);
    // Removes the entry of the path when it maps that file (any file for null).
    virtual void RemoveFile(const char* pcPath, const NiD3DXEffectFile* pkFile = nullptr);
    virtual ~NiD3DXEffectFactory();

    const D3DXMACRO* GetMacros() const { return m_akMacros; }

private:
    NiD3DXEffectFactory();

    std::unordered_map<std::string, NiD3DXEffectFile*> m_kFiles;
    D3DXMACRO m_akMacros[3] = {};
    std::int64_t m_iLastLost = -1;
    std::int64_t m_iLastReset = -1;

    static NiD3DXEffectFactory* ms_pkInstance;
    static NiDX9Renderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkDevice;
};
