#include "NiBinaryShader.h"

#include "NiD3DRenderPass.h"

void NiBinaryShader::SetPassUserData(std::uint32_t uiPass, NSBUserDefinedDataSet* pkSet)
{
    if (uiPass >= 0xFFFF)
        return;
    if (m_kPassUserData.size() <= uiPass)
        m_kPassUserData.resize(std::size_t(uiPass) + 1);
    m_kPassUserData[uiPass] = pkSet;
}

NSBUserDefinedDataSet* NiBinaryShader::GetPassUserData(std::uint32_t uiPass) const
{
    return uiPass < m_kPassUserData.size() ? m_kPassUserData[uiPass] : nullptr;
}

void NiBinaryShader::InsertPass(NiD3DRenderPass* pkPass)
{
    AppendPass(pkPass);
    if (m_kPassUserData.size() < GetPassCount())
        m_kPassUserData.resize(GetPassCount());
}

bool NiBinaryShader::Initialize()
{
    m_bInitialized = true;
    return true;
}
