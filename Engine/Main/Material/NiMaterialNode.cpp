/*
 * Stores a node's input and output resources in two ordered arrays and answers lookups on them.
 * Searches go either by object identity, which the graph uses to find a resource's owner, or by
 * variable name, which it uses to connect nodes. The two arrays share the same file-local helpers,
 * so inputs and outputs follow the same matching rules. Copying duplicates the resources, so a
 * clone can be edited without touching its source.
 */
#include "NiMaterialNode.h"

namespace
{
// Compares addresses, not content: a cloned resource with equal fields does not count as held.
bool NiMaterialNodeHolds(const NiTArray<NiRefPtr<NiMaterialResource>>& kArray, const NiMaterialResource* pkResource)
{
    for (std::uint16_t i = 0; i < kArray.GetSize(); i++)
    {
        if (kArray.GetAt(i) == pkResource)
            return true;
    }
    return false;
}

// The first match wins, so when two resources share a variable name the later one can be reached
// only by index. Empty slots are skipped.
NiMaterialResource* NiMaterialNodeFind(const NiTArray<NiRefPtr<NiMaterialResource>>& kArray,
                                       const NiInternedString& kVariable)
{
    for (std::uint16_t i = 0; i < kArray.GetSize(); i++)
    {
        NiMaterialResource* pkResource = kArray.GetAt(i);
        if (pkResource && pkResource->GetVariable() == kVariable)
            return pkResource;
    }
    return nullptr;
}

// Returns a fresh object that no reference holds yet; the caller must store it in a counted
// pointer, as the Add functions do by appending it to an array.
NiMaterialResource* NiMaterialNodeMakeResource(const NiInternedString& kType, const NiInternedString& kSemantic,
                                               const NiInternedString& kLabel, const NiInternedString& kVariable,
                                               std::uint32_t uiCount, NiMaterialResource::Source eSource,
                                               std::uint32_t uiObjectKind, std::uint32_t uiExtra)
{
    NiMaterialResource* pkResource = new NiMaterialResource;
    pkResource->SetType(kType);
    pkResource->SetSemantic(kSemantic);
    pkResource->SetLabel(kLabel);
    pkResource->SetVariable(kVariable);
    pkResource->SetCount(uiCount);
    pkResource->SetSource(eSource);
    pkResource->SetObjectKind(uiObjectKind);
    pkResource->SetExtra(uiExtra);
    return pkResource;
}
} // namespace

NiMaterialNode::NiMaterialNode() : m_kInputs(0, 1), m_kOutputs(0, 1) {}

NiMaterialNode::~NiMaterialNode() = default;

bool NiMaterialNode::ContainsResource(const NiMaterialResource* pkResource) const
{
    // Goes through the two virtual tests, so an override of either one also changes this answer.
    return HasOutput(pkResource) || HasInput(pkResource);
}

bool NiMaterialNode::HasOutput(const NiMaterialResource* pkResource) const
{
    return NiMaterialNodeHolds(m_kOutputs, pkResource);
}

bool NiMaterialNode::HasInput(const NiMaterialResource* pkResource) const
{
    return NiMaterialNodeHolds(m_kInputs, pkResource);
}

// Creates the base type whatever the source is. A derived kind has to override this to keep its
// own type, and can still use CopyMembers for the shared part.
NiMaterialNode* NiMaterialNode::Clone() const
{
    NiMaterialNode* pkClone = new NiMaterialNode;
    pkClone->CopyMembers(this);
    return pkClone;
}

// Type and name are overwritten, but resources are appended: copying a source with two inputs into
// a node that has one leaves three. The target should be empty if an exact copy is wanted. A null
// source changes nothing.
void NiMaterialNode::CopyMembers(const NiMaterialNode* pkSource)
{
    if (!pkSource)
        return;
    m_kType = pkSource->m_kType;
    m_kName = pkSource->m_kName;
    for (std::uint16_t i = 0; i < pkSource->m_kInputs.GetSize(); i++)
    {
        const NiMaterialResource* pkResource = pkSource->m_kInputs.GetAt(i);
        // Cloning gives each node its own resource objects. Sharing them would make the graph's
        // search by resource identity ambiguous between source and copy.
        if (pkResource)
            m_kInputs.Add(pkResource->Clone());
    }
    for (std::uint16_t i = 0; i < pkSource->m_kOutputs.GetSize(); i++)
    {
        const NiMaterialResource* pkResource = pkSource->m_kOutputs.GetAt(i);
        if (pkResource)
            m_kOutputs.Add(pkResource->Clone());
    }
}

NiMaterialResource* NiMaterialNode::GetInput(std::uint32_t uiIndex) const
{
    // The range test runs on the full 32-bit index before the narrowing cast; otherwise 65536
    // would become 0 and return the first input.
    return uiIndex < m_kInputs.GetSize() ? m_kInputs.GetAt(static_cast<std::uint16_t>(uiIndex)).Get() : nullptr;
}

NiMaterialResource* NiMaterialNode::GetOutput(std::uint32_t uiIndex) const
{
    return uiIndex < m_kOutputs.GetSize() ? m_kOutputs.GetAt(static_cast<std::uint16_t>(uiIndex)).Get() : nullptr;
}

NiMaterialResource* NiMaterialNode::FindInput(const NiInternedString& kVariable) const
{
    return NiMaterialNodeFind(m_kInputs, kVariable);
}

NiMaterialResource* NiMaterialNode::FindOutput(const NiInternedString& kVariable) const
{
    return NiMaterialNodeFind(m_kOutputs, kVariable);
}

// Appends at the end, so the call order becomes the declaration order. The array entry takes a
// reference, and the same object may be used by the caller afterwards.
void NiMaterialNode::AddInput(NiMaterialResource* pkResource)
{
    m_kInputs.Add(pkResource);
}

void NiMaterialNode::AddOutput(NiMaterialResource* pkResource)
{
    m_kOutputs.Add(pkResource);
}

NiMaterialResource* NiMaterialNode::AddInputResource(const NiInternedString& kType, const NiInternedString& kSemantic,
                                                     const NiInternedString& kLabel, const NiInternedString& kVariable,
                                                     std::uint32_t uiCount, NiMaterialResource::Source eSource,
                                                     std::uint32_t uiObjectKind, std::uint32_t uiExtra)
{
    NiMaterialResource* pkResource =
        NiMaterialNodeMakeResource(kType, kSemantic, kLabel, kVariable, uiCount, eSource, uiObjectKind, uiExtra);
    // The array entry becomes the owner, so the returned pointer stays valid only while the node,
    // or someone else, holds the resource.
    m_kInputs.Add(pkResource);
    return pkResource;
}

NiMaterialResource* NiMaterialNode::AddOutputResource(const NiInternedString& kType, const NiInternedString& kSemantic,
                                                      const NiInternedString& kLabel, const NiInternedString& kVariable,
                                                      std::uint32_t uiCount, NiMaterialResource::Source eSource,
                                                      std::uint32_t uiObjectKind, std::uint32_t uiExtra)
{
    NiMaterialResource* pkResource =
        NiMaterialNodeMakeResource(kType, kSemantic, kLabel, kVariable, uiCount, eSource, uiObjectKind, uiExtra);
    m_kOutputs.Add(pkResource);
    return pkResource;
}

// Sets only type, default value and source; the other fields keep what the resource's constructor
// gave them. With no variable name to search for, callers should keep the returned pointer to
// connect it.
NiMaterialResource* NiMaterialNode::AddStaticOutput(const NiInternedString& kType, const NiInternedString& kValue)
{
    NiMaterialResource* pkResource = new NiMaterialResource;
    pkResource->SetType(kType);
    pkResource->SetDefaultValue(kValue);
    pkResource->SetSource(NiMaterialResource::SOURCE_STATIC);
    m_kOutputs.Add(pkResource);
    return pkResource;
}
