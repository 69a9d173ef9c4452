/*
 * Resets a pass's flags and blend factors, and searches its object offsets by linear scan.
 * FindObjectOffset stops at the first match on both keys, while GetLargestFirstIndex goes through
 * the whole set and ignores the program type. Both answer 0 when nothing matches, which looks the
 * same as a recorded first index of 0.
 */
#include "NiRenderPassDescriptor.h"

void NiRenderPassDescriptor::ResetFlags()
{
    // These values must stay equal to the member initialisers in the class, so that a reset record
    // has the flags of a new one.
    m_bShaderFlag = false;
    m_bBlendOverride = false;
    m_bAlphaBlend = false;
    m_bFirstPassOfGroup = false;
    m_bKeepSrcBlend = false;
    m_bKeepDestBlend = false;
    m_eSrcBlend = NiAlphaProperty::ALPHA_SRCALPHA;
    m_eDestBlend = NiAlphaProperty::ALPHA_INVSRCALPHA;
}

std::uint32_t NiRenderPassDescriptor::FindObjectOffset(const ObjectOffsets& kOffsets, std::uint32_t uiProgramType,
                                                       std::uint32_t uiObjectKind)
{
    for (std::uint32_t ui = 0; ui < kOffsets.GetSize(); ++ui)
    {
        const ObjectOffset& kOffset = kOffsets.GetAt(ui);
        if (kOffset.uiProgramType == uiProgramType && kOffset.uiObjectKind == uiObjectKind)
            return kOffset.uiFirstIndex;
    }
    return 0;
}

std::uint32_t NiRenderPassDescriptor::GetLargestFirstIndex(std::uint32_t uiObjectKind) const
{
    std::uint32_t uiLargest = 0;
    for (std::uint32_t ui = 0; ui < m_kObjectOffsets.GetSize(); ++ui)
    {
        const ObjectOffset& kOffset = m_kObjectOffsets.GetAt(ui);
        if (kOffset.uiObjectKind == uiObjectKind && kOffset.uiFirstIndex > uiLargest)
            uiLargest = kOffset.uiFirstIndex;
    }
    return uiLargest;
}
