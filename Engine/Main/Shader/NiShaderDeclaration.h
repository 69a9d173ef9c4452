// NiShaderDeclaration: the vertex layout of a shader: which vertex-data kinds it reads, in which data types, in
// which entry and stream. A renderer derives its own and builds the device declaration from the entries; the
// shader that asked for it (NiShader::CreateShaderDeclaration) keeps it. Reference counted, not streamed.
#pragma once

#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiTypeRecord.h"

#include <cstdint>

class NiShaderDeclaration : public NiRefCountedBase
{
    NiDeclareRootTypeRecord(NiShaderDeclaration)

public:
    // Data types of an entry: the device's vertex-declaration types.
    enum DataType : std::uint32_t
    {
        TYPE_FLOAT2 = 1,
        TYPE_FLOAT3 = 2,
        TYPE_FLOAT4 = 3,
        TYPE_COLOR = 4,
        TYPE_UBYTE4 = 5,
    };

    ~NiShaderDeclaration() override;

    // Records one element of the layout: vertex-data kind (0 position, 1 blend weights, 2 blend indices,
    // 3 normal, 4 colour, 5-12 texture-coordinate sets 0-7, 13 tangent, 14 binormal), data type and method.
    // False for an unknown kind or an entry or stream outside the declaration.
    virtual bool SetEntry(std::uint32_t uiEntry, std::uint32_t uiStream, std::uint32_t uiKind, std::uint32_t uiType,
                          std::uint32_t uiMethod) = 0;
};

typedef NiRefPtr<NiShaderDeclaration> NiShaderDeclarationPtr;
