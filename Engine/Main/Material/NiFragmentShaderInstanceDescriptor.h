// NiFragmentShaderInstanceDescriptor: what a shader built by a fragment material keeps to tell which material
// descriptor it was built for. Fragment shaders embed one and hand it out as their instance descriptor; the
// material compares it with a freshly built descriptor to decide whether the shader is still current.
#pragma once

#include "NiMaterialDescriptor.h"
#include "NiShader.h"

class NiFragmentShaderInstanceDescriptor : public NiShader::NiShaderInstanceDescriptor
{
    NiDeclareTypeRecord(NiFragmentShaderInstanceDescriptor, NiShader::NiShaderInstanceDescriptor)

public:
    NiFragmentShaderInstanceDescriptor() = default;
    ~NiFragmentShaderInstanceDescriptor() override;

    NiMaterialDescriptor m_kDescriptor;
};
