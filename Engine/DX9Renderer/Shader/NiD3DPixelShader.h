// NiD3DPixelShader: a pixel program on the device (see NiD3DShaderProgram) with its Direct3D pixel shader.
// Reference counted; render thread.
#pragma once

#include "NiD3DShaderProgram.h"

struct IDirect3DPixelShader9;

class NiD3DPixelShader : public NiD3DShaderProgram
{
    NiDeclareTypeRecord(NiD3DPixelShader, NiD3DShaderProgram)

public:
    explicit NiD3DPixelShader(NiDX9Renderer* pkRenderer);
    // Releases the device object through the renderer while it is still bound.
    ~NiD3DPixelShader() override;

    bool SetShaderConstant(NiD3DConstantMapEntry* pkEntry, const void* pvData = nullptr,
                           std::uint32_t uiRegisterCount = 0) override;
    bool SetShaderConstantArray(NiD3DConstantMapEntry* pkEntry, const void* pvData, std::uint32_t uiCount,
                                std::uint32_t uiRegistersPerElement, const std::uint16_t* pusIndices) override;

    // The device object; the program owns the reference it is given.
    virtual IDirect3DPixelShader9* GetShaderHandle() const { return m_pkHandle; }
    virtual void SetShaderHandle(IDirect3DPixelShader9* pkHandle) { m_pkHandle = pkHandle; }
    // Gives up the device object (the device-state cache forgets it first).
    virtual void DestroyRendererData();
    // True when the device object exists or the creator made it again from the kept code.
    virtual bool RecreateRendererData();

private:
    IDirect3DPixelShader9* m_pkHandle = nullptr;
};

typedef NiRefPtr<NiD3DPixelShader> NiD3DPixelShaderPtr;
