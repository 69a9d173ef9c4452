/*
 * Shaders are held by reference in the order they were added, and lookups scan that order, so the
 * earliest match wins.
 */
#include "NiFakeShaderLibrary.h"

NiFakeShaderLibrary::NiFakeShaderLibrary(const char* pcName) : NiShaderLibraryBase(pcName) {}

NiFakeShaderLibrary::~NiFakeShaderLibrary() = default;

void NiFakeShaderLibrary::AddShader(NiShader* pkShader)
{
    // The shader must not be null, since its name is read below.
    m_kShaders.emplace_back(pkShader);
    NiShaderDescriptionPtr spDescription = new NiShaderDescription;
    spDescription->SetName(pkShader->GetName());
    GetLibraryDescription()->AddShaderDescription(spDescription);
}

NiShader* NiFakeShaderLibrary::GetShader(NiRenderer* pkRenderer, const char* pcName, std::uint32_t uiImplementation)
{
    m_uiGetShaderCalls++;
    m_pkLastRenderer = pkRenderer;
    for (const NiShaderPtr& spShader : m_kShaders)
    {
        if (spShader->GetName() != pcName)
            continue;
        if (uiImplementation == NiShader::ANY_IMPLEMENTATION || spShader->GetImplementation() == uiImplementation)
            return spShader;
    }
    return nullptr;
}

NiShaderLibraryDescription* NiFakeShaderLibrary::GetLibraryDescription()
{
    if (!m_spDescription)
        m_spDescription = new NiShaderLibraryDescription;
    return m_spDescription;
}

void NiFakeShaderLibrary::SetLibraryDescription(NiShaderLibraryDescription* pkDescription)
{
    // Shaders added earlier are not described again in the new description. After a null, the next
    // GetLibraryDescription call creates an empty one.
    m_spDescription = pkDescription;
}
