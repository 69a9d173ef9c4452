// NiMaterialFragmentNode: a graph node that runs one code fragment, an HLSL function whose parameters are the
// node's inputs followed by its outputs.
//
// A fragment carries alternative bodies (code blocks) for different languages, platforms and shader targets and
// a description placed as a comment before the function. Clones get fresh resources but share the code blocks.
// Reference counted, not streamed. SelectCodeBlock answers null when no block fits.
#pragma once

#include "NiMaterialCodeBlock.h"
#include "NiMaterialNode.h"
#include "NiRefString.h"

class NiMaterialFragmentNode : public NiMaterialNode
{
    NiDeclareTypeRecord(NiMaterialFragmentNode, NiMaterialNode)

public:
    NiMaterialFragmentNode();
    ~NiMaterialFragmentNode() override;

    // A new fragment node: cloned resources, the same code blocks (one more reference each), the description.
    NiMaterialNode* Clone() const override;
    void CopyMembers(const NiMaterialNode* pkSource) override;

    const NiRefString& GetDescription() const { return m_kDescription; }
    void SetDescription(const char* pcDescription) { m_kDescription = pcDescription; }

    void AddCodeBlock(NiMaterialCodeBlock* pkBlock);
    std::uint32_t GetCodeBlockCount() const { return m_kCodeBlocks.GetSize(); }
    NiMaterialCodeBlock* GetCodeBlock(std::uint32_t uiIndex) const;

    // For each target in list order, the first block whose lists name the platform, the language and the target
    // (texts found anywhere in the list, without regard to case); null when no pair qualifies.
    NiMaterialCodeBlock* SelectCodeBlock(const NiInternedString& kLanguage, const NiInternedString& kPlatform,
                                         const NiInternedString* pkTargets, std::uint32_t uiTargetCount) const;

    // The list test of SelectCodeBlock: true for the same non-null handle; false when either is null or the
    // wanted text is empty; else whether the wanted text occurs anywhere in the list, ignoring case.
    static bool ListContains(const NiInternedString& kList, const NiInternedString& kWanted);

private:
    NiTArray<NiRefPtr<NiMaterialCodeBlock>> m_kCodeBlocks;
    NiRefString m_kDescription;
};
