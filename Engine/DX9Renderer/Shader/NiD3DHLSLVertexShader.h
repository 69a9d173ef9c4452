// NiD3DHLSLVertexShader: a vertex program compiled from HLSL. Keeps its entry point ("main" by default), its shader
// target (the device's highest vertex profile by default) and the constant table of its code (one reference), by
// which constant-map entries without a register find theirs through their variable name. Matrices are sent
// transposed. Made by the HLSL program creator; reference counted; render thread.
#pragma once

#include "NiD3DVertexShader.h"

struct ID3DXConstantTable;

class NiD3DHLSLVertexShader : public NiD3DVertexShader
{
    NiDeclareTypeRecord(NiD3DHLSLVertexShader, NiD3DVertexShader)

public:
    explicit NiD3DHLSLVertexShader(NiDX9Renderer* pkRenderer);
    ~NiD3DHLSLVertexShader() override;

    std::uint32_t GetVariableCount() override;
    const char* GetVariableName(std::uint32_t uiIndex) override;

    bool SetShaderConstant(NiD3DConstantMapEntry* pkEntry, const void* pvData = nullptr,
                           std::uint32_t uiRegisterCount = 0) override;
    bool SetShaderConstantArray(NiD3DConstantMapEntry* pkEntry, const void* pvData, std::uint32_t uiCount,
                                std::uint32_t uiRegistersPerElement, const std::uint16_t* pusIndices) override;
    // Gives up the constant table, then the device object.
    void DestroyRendererData() override;

    virtual const char* GetEntryPoint() const { return m_pcEntryPoint; }
    // Copies the text; null or empty clears.
    virtual void SetEntryPoint(const char* pcEntryPoint);
    virtual const char* GetShaderTarget() const { return m_pcShaderTarget; }
    virtual void SetShaderTarget(const char* pcShaderTarget);
    virtual ID3DXConstantTable* GetConstantTable() const { return m_pkConstantTable; }
    // Takes a reference to the new table and releases the old one.
    virtual void SetConstantTable(ID3DXConstantTable* pkTable);

private:
    char* m_pcEntryPoint = nullptr;
    std::uint32_t m_uiEntryPointSize = 0;
    char* m_pcShaderTarget = nullptr;
    std::uint32_t m_uiShaderTargetSize = 0;
    ID3DXConstantTable* m_pkConstantTable = nullptr;
};

typedef NiRefPtr<NiD3DHLSLVertexShader> NiD3DHLSLVertexShaderPtr;
