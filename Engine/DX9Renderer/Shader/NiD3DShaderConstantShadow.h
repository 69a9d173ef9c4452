// NiD3DShaderConstantShadow: the renderer's copy of every vertex- and pixel-shader constant register.
//
// Shader programs and constant maps write constants here, never to the device. For each of the six register
// files (vertex and pixel; float, integer and boolean) the shadow keeps the registers and the smallest range
// written since the last upload; CommitConstants (NiDX9ShaderConstantShadow) sends each such range with one
// device call right before a draw. Float and integer registers are 16 bytes, boolean registers 4.
// A write is refused (false, nothing changes) unless start <= capacity and count <= capacity - start, so a
// register number from a shader file cannot reach outside the buffer. Main thread only; no lock.
#pragma once

#include <cstdint>

#include "NiRefCountedBase.h"

struct IDirect3DDevice9;
class NiDX9Renderer;

class NiD3DShaderConstantShadow : public NiRefCountedBase
{
public:
    enum RegisterFile : std::uint32_t
    {
        VERTEX_FLOAT,
        PIXEL_FLOAT,
        VERTEX_INT,
        PIXEL_INT,
        VERTEX_BOOL,
        PIXEL_BOOL,
        FILE_COUNT
    };

    ~NiD3DShaderConstantShadow() override;

    // (start register, values, register count, save): when save is set the registers' current values are
    // copied to the saved buffer first. False when the range does not fit the file or the values are null.
    bool SetVertexShaderConstantF(std::uint32_t uiStart, const float* pfData, std::uint32_t uiCount, bool bSave);
    bool SetVertexShaderConstantI(std::uint32_t uiStart, const int* piData, std::uint32_t uiCount, bool bSave);
    bool SetVertexShaderConstantB(std::uint32_t uiStart, const int* piData, std::uint32_t uiCount, bool bSave);
    bool SetPixelShaderConstantF(std::uint32_t uiStart, const float* pfData, std::uint32_t uiCount, bool bSave);
    bool SetPixelShaderConstantI(std::uint32_t uiStart, const int* piData, std::uint32_t uiCount, bool bSave);
    bool SetPixelShaderConstantB(std::uint32_t uiStart, const int* piData, std::uint32_t uiCount, bool bSave);

    // Direct writing (see NiD3DDirectRegisters): a file's registers, written in place by the caller, who then
    // names the registers it wrote with MarkDirty (clamped to the file) so that the next commit uploads them.
    void* GetRegisters(RegisterFile eFile) { return m_akFiles[eFile].pcCurrent; }
    void MarkDirty(RegisterFile eFile, std::uint32_t uiStart, std::uint32_t uiEnd)
    {
        File& kFile = m_akFiles[eFile];
        if (uiEnd > kFile.uiCapacity)
            uiEnd = kFile.uiCapacity;
        if (uiStart >= uiEnd)
            return;
        if (uiStart < kFile.uiDirtyStart)
            kFile.uiDirtyStart = uiStart;
        if (uiEnd > kFile.uiDirtyEnd)
            kFile.uiDirtyEnd = uiEnd;
    }

    // Uploads what changed since the last commit and marks every file clean.
    virtual void CommitConstants() = 0;

    // Debug read-back: capacity in registers, dirty range [start, end) (start = capacity and end = 0 when clean)
    // and the current and saved registers (null for a file of capacity 0).
    std::uint32_t GetCapacity(RegisterFile eFile) const { return m_akFiles[eFile].uiCapacity; }
    std::uint32_t GetDirtyStart(RegisterFile eFile) const { return m_akFiles[eFile].uiDirtyStart; }
    std::uint32_t GetDirtyEnd(RegisterFile eFile) const { return m_akFiles[eFile].uiDirtyEnd; }
    const void* GetCurrent(RegisterFile eFile) const { return m_akFiles[eFile].pcCurrent; }
    const void* GetSaved(RegisterFile eFile) const { return m_akFiles[eFile].pcSaved; }

protected:
    struct File
    {
        std::uint8_t* pcCurrent = nullptr;
        std::uint8_t* pcSaved = nullptr;
        std::uint32_t uiDirtyStart = 0;
        std::uint32_t uiDirtyEnd = 0;
        std::uint32_t uiCapacity = 0;
        std::uint32_t uiRegisterSize = 0;
    };

    // Keeps the renderer (plain pointer) and one reference to the device; every file empty.
    NiD3DShaderConstantShadow(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice);

    // Sizes a file and gives it zero-filled buffers; false when an allocation fails.
    bool AllocateFile(RegisterFile eFile, std::uint32_t uiCapacity);
    bool Write(RegisterFile eFile, std::uint32_t uiStart, const void* pvData, std::uint32_t uiCount, bool bSave);
    void MarkClean(RegisterFile eFile)
    {
        m_akFiles[eFile].uiDirtyStart = m_akFiles[eFile].uiCapacity;
        m_akFiles[eFile].uiDirtyEnd = 0;
    }

    File m_akFiles[FILE_COUNT];
    IDirect3DDevice9* m_pkDevice = nullptr;
    NiDX9Renderer* m_pkRenderer = nullptr;
};
