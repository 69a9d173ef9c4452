/*
 * Keeps two optional texts as heap copies owned by the object. Both setters go through
 * ReplaceText, so a getter returns null or a non-empty string, and that pointer is valid only
 * until the same text is set again.
 */
#include "NiShaderDescriptionBase.h"

#include "NiEngineAlloc.h"

#include <cstring>

NiShaderDescriptionBase::~NiShaderDescriptionBase()
{
    NiEngineFree(m_pcName);
    NiEngineFree(m_pcDescription);
}

const char* NiShaderDescriptionBase::GetName() const
{
    return m_pcName;
}

const char* NiShaderDescriptionBase::GetDescription() const
{
    return m_pcDescription;
}

void NiShaderDescriptionBase::SetName(const char* pcName)
{
    ReplaceText(m_pcName, pcName);
}

void NiShaderDescriptionBase::SetDescription(const char* pcDescription)
{
    ReplaceText(m_pcDescription, pcDescription);
}

void NiShaderDescriptionBase::ReplaceText(char*& pcOwned, const char* pcText)
{
    char* pcCopy = nullptr;
    if (pcText && pcText[0] != '\0')
    {
        const size_t stLength = std::strlen(pcText);
        pcCopy = static_cast<char*>(NiEngineAlloc(stLength + 1));
        // A failed allocation leaves pcCopy null, and the old text is still dropped.
        if (pcCopy)
            std::memcpy(pcCopy, pcText, stLength + 1);
    }
    // Copy first: pcText may be the owned text itself.
    NiEngineFree(pcOwned);
    pcOwned = pcCopy;
}
