// NiD3DShaderProgram: one vertex or pixel program on the Direct3D device: its name, the file it came from, the
// byte code it was created from (kept so the device object can be made again after a reset) and the creator
// that made it.
//
// A program is built for the renderer the shader core is bound to (see NiD3DShaderTools) and holds one reference
// to that renderer's device. Constants do not go to the device: SetShaderConstant writes them into the
// renderer's constant shadow, which uploads them before the draw. Reference counted; render thread.
#pragma once

#include <cstdint>

#include "NiGPUProgram.h"
#include "NiRefPtr.h"
#include "NiTypeRecord.h"

struct IDirect3DDevice9;
class NiD3DConstantMapEntry;
struct NiD3DDirectRegisters;
class NiD3DShaderProgramCreator;
class NiDX9DeviceStateCache;
class NiDX9Renderer;

class NiD3DShaderProgram : public NiGPUProgram
{
    NiDeclareRootTypeRecord(NiD3DShaderProgram)

public:
    ~NiD3DShaderProgram() override;

    // Uniform variables of HLSL programs; none here.
    virtual std::uint32_t GetVariableCount() { return 0; }
    virtual const char* GetVariableName(std::uint32_t uiIndex) { return nullptr; }

    virtual const char* GetName() const { return m_pcName; }
    // Copies the text (null or empty clears the name).
    virtual void SetName(const char* pcName);
    virtual const char* GetProgramFileName() const { return m_pcProgramFileName; }
    virtual void SetProgramFileName(const char* pcFileName);
    virtual std::uint32_t GetCodeSize() const { return m_uiCodeSize; }
    virtual const void* GetCode() const { return m_pvCode; }
    // Takes ownership of an NiEngineAlloc buffer, freeing the code held before.
    virtual void SetCode(std::uint32_t uiSize, void* pvCode);
    virtual NiD3DShaderProgramCreator* GetCreator() const { return m_pkCreator; }
    virtual void SetCreator(NiD3DShaderProgramCreator* pkCreator) { m_pkCreator = pkCreator; }

    // Writes the entry's value into the constant shadow from the entry's first register: boolean constants for
    // bool data, integer constants for unsigned data, float constants otherwise. Null data means the entry's own
    // data (never more registers than it holds); a count of 0 means the entry's register count, or 1. False when
    // the entry has no register or the shadow refuses the range; always false in this base.
    virtual bool SetShaderConstant(NiD3DConstantMapEntry* pkEntry, const void* pvData = nullptr,
                                   std::uint32_t uiRegisterCount = 0);
    // Matrix entries only: element i of the index list, registers-per-element float registers read at
    // index x registers x 16 bytes, goes to register start + i x registers. Always false in this base.
    virtual bool SetShaderConstantArray(NiD3DConstantMapEntry* pkEntry, const void* pvData, std::uint32_t uiCount,
                                        std::uint32_t uiRegistersPerElement, const std::uint16_t* pusIndices);

    // Points kDirect at this program's float registers in the constant shadow, for register images written
    // straight into them: only programs whose SetShaderConstant takes images as they are (the plain vertex and
    // pixel programs, not the HLSL ones, which resolve and transpose). False, kDirect unchanged, otherwise.
    bool PrepareDirectRegisters(NiD3DDirectRegisters& kDirect) const;

    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

protected:
    NiD3DShaderProgram(ProgramType eType, NiDX9Renderer* pkRenderer);

    // The two constant writers shared by the vertex and pixel programs.
    bool WriteConstant(NiD3DConstantMapEntry* pkEntry, const void* pvData, std::uint32_t uiRegisterCount);
    bool WriteConstantArray(NiD3DConstantMapEntry* pkEntry, const void* pvData, std::uint32_t uiCount,
                            std::uint32_t uiRegistersPerElement, const std::uint16_t* pusIndices);
    // The renderer that should release the device object: the one the shader core is bound to, when it is this
    // program's; null once that renderer has gone (the object is then released directly).
    NiDX9Renderer* GetLiveRenderer() const;

    char* m_pcName = nullptr;
    std::uint32_t m_uiNameSize = 0;
    char* m_pcProgramFileName = nullptr;
    std::uint32_t m_uiProgramFileNameSize = 0;
    std::uint32_t m_uiCodeSize = 0;
    void* m_pvCode = nullptr;
    NiD3DShaderProgramCreator* m_pkCreator = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
    NiDX9Renderer* m_pkRenderer = nullptr;
    NiDX9DeviceStateCache* m_pkDeviceState = nullptr;
    // Set by programs whose SetShaderConstant writes register images unchanged (see PrepareDirectRegisters).
    bool m_bTakesRegisterImages = false;
};

typedef NiRefPtr<NiD3DShaderProgram> NiD3DShaderProgramPtr;
