/*
 * Clones fragment nodes and picks the code block that suits a language, a platform and a list of
 * targets. Clone creates an empty node and lets CopyMembers fill it, base part first.
 * SelectCodeBlock runs each block's three list texts through ListContains and returns the node's
 * own block, not a copy.
 */
#include "NiMaterialFragmentNode.h"

#include <cctype>
#include <cstring>

NiMaterialFragmentNode::NiMaterialFragmentNode() : m_kCodeBlocks(0, 1), m_kDescription(256u) {}

NiMaterialFragmentNode::~NiMaterialFragmentNode() = default;

NiMaterialNode* NiMaterialFragmentNode::Clone() const
{
    NiMaterialFragmentNode* pkClone = new NiMaterialFragmentNode;
    pkClone->CopyMembers(this);
    return pkClone;
}

void NiMaterialFragmentNode::CopyMembers(const NiMaterialNode* pkSource)
{
    NiMaterialNode::CopyMembers(pkSource);
    // A source of another node type still has its base members copied; only the code blocks and
    // the description are left out.
    const NiMaterialFragmentNode* pkFragment = NiCastTo<NiMaterialFragmentNode>(pkSource);
    if (!pkFragment)
        return;
    for (std::uint16_t i = 0; i < pkFragment->m_kCodeBlocks.GetSize(); i++)
    {
        NiMaterialCodeBlock* pkBlock = pkFragment->m_kCodeBlocks.GetAt(i);
        // Blocks are appended to those already here, so a target that is not fresh keeps its old
        // blocks in front.
        if (pkBlock)
            m_kCodeBlocks.Add(pkBlock);
    }
    m_kDescription = pkFragment->m_kDescription.GetText();
}

void NiMaterialFragmentNode::AddCodeBlock(NiMaterialCodeBlock* pkBlock)
{
    m_kCodeBlocks.Add(pkBlock);
}

NiMaterialCodeBlock* NiMaterialFragmentNode::GetCodeBlock(std::uint32_t uiIndex) const
{
    return uiIndex < m_kCodeBlocks.GetSize() ? m_kCodeBlocks.GetAt(static_cast<std::uint16_t>(uiIndex)).Get() : nullptr;
}

bool NiMaterialFragmentNode::ListContains(const NiInternedString& kList, const NiInternedString& kWanted)
{
    // Equal handles settle the test without reading any text. This also lets an empty text match
    // itself, which the length test below would refuse.
    if (kList == kWanted && kList.Exists())
        return true;
    if (!kList.Exists() || !kWanted.Exists())
        return false;
    const char* pcList = kList.GetString();
    const char* pcWanted = kWanted.GetString();
    const std::size_t uiWanted = std::strlen(pcWanted);
    if (uiWanted == 0)
        return false;
    const std::size_t uiList = std::strlen(pcList);
    // Adding the lengths instead of subtracting them avoids unsigned underflow when the wanted
    // text is longer than the list. Searching "hlsl/Cg" for "cg" tries starts 0 to 5 and matches
    // at 5. Matches need not end at a slash, so "ps_2" is found in "ps_2_0".
    for (std::size_t uiStart = 0; uiStart + uiWanted <= uiList; uiStart++)
    {
        std::size_t i = 0;
        // The casts to unsigned char are required because tolower is undefined for negative values
        // other than EOF.
        while (i < uiWanted && std::tolower(static_cast<unsigned char>(pcList[uiStart + i])) ==
                                   std::tolower(static_cast<unsigned char>(pcWanted[i])))
            i++;
        if (i == uiWanted)
            return true;
    }
    return false;
}

NiMaterialCodeBlock* NiMaterialFragmentNode::SelectCodeBlock(const NiInternedString& kLanguage,
                                                             const NiInternedString& kPlatform,
                                                             const NiInternedString* pkTargets,
                                                             std::uint32_t uiTargetCount) const
{
    if (!pkTargets)
        return nullptr;
    // Targets form the outer loop, so their order outranks block order: for ps_3_0 then ps_2_0, a
    // second block listing ps_3_0 beats a first block listing only ps_2_0.
    for (std::uint32_t t = 0; t < uiTargetCount; t++)
    {
        for (std::uint16_t i = 0; i < m_kCodeBlocks.GetSize(); i++)
        {
            NiMaterialCodeBlock* pkBlock = m_kCodeBlocks.GetAt(i);
            if (pkBlock && ListContains(pkBlock->GetPlatforms(), kPlatform) &&
                ListContains(pkBlock->GetLanguages(), kLanguage) && ListContains(pkBlock->GetTargets(), pkTargets[t]))
                return pkBlock;
        }
    }
    return nullptr;
}
