// NiMaterialNode: a node of a material node graph, with typed input and output resources.
//
// Three kinds derive from it: producers (the program's input structure, uniforms, literal constants), fragment
// nodes (one HLSL function each) and consumers (the program's output structure). Inputs and outputs keep their
// declaration order, which is the parameter order of a fragment's function. The node holds its resources by
// reference. Reference counted, not streamed; used by one thread at a time. Lookups answer null when nothing
// matches.
#pragma once

#include "NiInternedString.h"
#include "NiMaterialResource.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiTArray.h"
#include "NiTypeRecord.h"

#include <cstdint>

class NiMaterialNode : public NiRefCountedBase
{
    NiDeclareRootTypeRecord(NiMaterialNode)

public:
    NiMaterialNode();
    ~NiMaterialNode() override;

    // True when one of the inputs or outputs is that very resource object.
    virtual bool ContainsResource(const NiMaterialResource* pkResource) const;
    virtual bool HasOutput(const NiMaterialResource* pkResource) const;
    virtual bool HasInput(const NiMaterialResource* pkResource) const;
    // A new node of the same content with cloned resources (a plain NiMaterialNode here).
    virtual NiMaterialNode* Clone() const;
    // Copies type and name and appends a clone of every input and output resource of the source, in order.
    virtual void CopyMembers(const NiMaterialNode* pkSource);

    // Fragments: "Vertex/Pixel", "Pixel/Vertex" or "Pixel"; empty for the other kinds.
    const NiInternedString& GetType() const { return m_kType; }
    void SetType(const NiInternedString& kType) { m_kType = kType; }
    const NiInternedString& GetName() const { return m_kName; }
    void SetName(const NiInternedString& kName) { m_kName = kName; }

    std::uint32_t GetInputCount() const { return m_kInputs.GetSize(); }
    NiMaterialResource* GetInput(std::uint32_t uiIndex) const;
    std::uint32_t GetOutputCount() const { return m_kOutputs.GetSize(); }
    NiMaterialResource* GetOutput(std::uint32_t uiIndex) const;

    // The first resource in order whose variable handle is that handle; null when none.
    NiMaterialResource* FindInput(const NiInternedString& kVariable) const;
    NiMaterialResource* FindOutput(const NiInternedString& kVariable) const;

    void AddInput(NiMaterialResource* pkResource);
    void AddOutput(NiMaterialResource* pkResource);

    // Create a resource with these fields, append it and return it (the node holds the only reference).
    NiMaterialResource* AddInputResource(const NiInternedString& kType, const NiInternedString& kSemantic,
                                         const NiInternedString& kLabel, const NiInternedString& kVariable,
                                         std::uint32_t uiCount = 1,
                                         NiMaterialResource::Source eSource = NiMaterialResource::SOURCE_NONE,
                                         std::uint32_t uiObjectKind = 0, std::uint32_t uiExtra = 0);
    NiMaterialResource* AddOutputResource(const NiInternedString& kType, const NiInternedString& kSemantic,
                                          const NiInternedString& kLabel, const NiInternedString& kVariable,
                                          std::uint32_t uiCount = 1,
                                          NiMaterialResource::Source eSource = NiMaterialResource::SOURCE_NONE,
                                          std::uint32_t uiObjectKind = 0, std::uint32_t uiExtra = 0);
    // A new static output: that type, the value as its default value text, no variable.
    NiMaterialResource* AddStaticOutput(const NiInternedString& kType, const NiInternedString& kValue);

protected:
    NiInternedString m_kType;
    NiInternedString m_kName;
    NiTArray<NiRefPtr<NiMaterialResource>> m_kInputs;
    NiTArray<NiRefPtr<NiMaterialResource>> m_kOutputs;
};
