// NiD3DVertexShader: a vertex program on the device (see NiD3DShaderProgram): its Direct3D vertex shader, the
// usage value and vertex declaration its creator was given, and whether it runs under software vertex
// processing. Reference counted; render thread.
#pragma once

#include "NiD3DShaderProgram.h"

struct IDirect3DVertexDeclaration9;
struct IDirect3DVertexShader9;

class NiD3DVertexShader : public NiD3DShaderProgram
{
    NiDeclareTypeRecord(NiD3DVertexShader, NiD3DShaderProgram)

public:
    explicit NiD3DVertexShader(NiDX9Renderer* pkRenderer);
    // Releases the device object through the renderer while it is still bound.
    ~NiD3DVertexShader() override;

    bool SetShaderConstant(NiD3DConstantMapEntry* pkEntry, const void* pvData = nullptr,
                           std::uint32_t uiRegisterCount = 0) override;
    bool SetShaderConstantArray(NiD3DConstantMapEntry* pkEntry, const void* pvData, std::uint32_t uiCount,
                                std::uint32_t uiRegistersPerElement, const std::uint16_t* pusIndices) override;

    virtual std::uint32_t GetUsage() const { return m_uiUsage; }
    virtual void SetUsage(std::uint32_t uiUsage) { m_uiUsage = uiUsage; }
    // The device object; the program owns the reference it is given.
    virtual IDirect3DVertexShader9* GetShaderHandle() const { return m_pkHandle; }
    virtual void SetShaderHandle(IDirect3DVertexShader9* pkHandle) { m_pkHandle = pkHandle; }
    // Kept for the callers, not referenced.
    virtual IDirect3DVertexDeclaration9* GetVertexDeclaration() const { return m_pkDeclaration; }
    virtual void SetVertexDeclaration(IDirect3DVertexDeclaration9* pkDeclaration) { m_pkDeclaration = pkDeclaration; }
    virtual bool GetSoftwareVertexProcessing() const { return m_bSoftwareVertexProcessing; }
    virtual void SetSoftwareVertexProcessing(bool bSoftware) { m_bSoftwareVertexProcessing = bSoftware; }
    // Gives up the device object (the device-state cache forgets it first).
    virtual void DestroyRendererData();
    // True when the device object exists or the creator made it again from the kept code.
    virtual bool RecreateRendererData();

private:
    bool m_bSoftwareVertexProcessing = false;
    std::uint32_t m_uiUsage = 0;
    IDirect3DVertexShader9* m_pkHandle = nullptr;
    IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;
};

typedef NiRefPtr<NiD3DVertexShader> NiD3DVertexShaderPtr;
