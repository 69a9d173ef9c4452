/*
 * Owns the library's name and gives neutral answers for the optional operations: no shader found,
 * nothing released, renderer ignored. Derived libraries override the ones they support.
 */
#include "NiShaderLibraryBase.h"

#include "NiShaderDescriptionBase.h"

#include "NiEngineAlloc.h"

NiShaderLibraryBase::NiShaderLibraryBase(const char* pcName)
{
    NiShaderDescriptionBase::ReplaceText(m_pcName, pcName);
}

NiShaderLibraryBase::~NiShaderLibraryBase()
{
    NiEngineFree(m_pcName);
}

NiShader* NiShaderLibraryBase::GetShader(NiRenderer*, const char*, std::uint32_t)
{
    return nullptr;
}

bool NiShaderLibraryBase::ReleaseShader(const char*, std::uint32_t)
{
    return false;
}

bool NiShaderLibraryBase::ReleaseShader(NiShader*)
{
    return false;
}

void NiShaderLibraryBase::SetRenderer(NiRenderer*) {}
