/*
 * Keeps a shader library's description: setting the pointer already held changes nothing, and
 * destruction drops the reference.
 */
#include "NiD3DShaderLibraryBase.h"

NiD3DShaderLibraryBase::NiD3DShaderLibraryBase(const char* pcName) : NiShaderLibraryBase(pcName) {}

NiD3DShaderLibraryBase::~NiD3DShaderLibraryBase()
{
    m_spLibraryDesc = nullptr;
}

void NiD3DShaderLibraryBase::SetLibraryDescription(NiShaderLibraryDescription* pkDescription)
{
    if (m_spLibraryDesc == pkDescription)
        return;
    m_spLibraryDesc = pkDescription;
}
