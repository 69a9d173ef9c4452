// NiMaterialResource: one typed value that a node of a material node graph consumes or produces.
//
// Resources are the inputs and outputs of graph nodes: members of a program's input and output structures,
// uniforms, literal constants and fragment parameters. Strings are interned handles (empty when unset). Reference
// counted; nodes and links hold resources by NiRefPtr. Not thread-safe (shader generation runs on one thread).
#pragma once

#include "NiInternedString.h"
#include "NiRefCountedBase.h"

#include <cstdint>

class NiMaterialResource : public NiRefCountedBase
{
public:
    // How a uniform is bound.
    enum Source : std::uint32_t
    {
        SOURCE_NONE = 0,       // not a uniform (structure members, fragment parameters)
        SOURCE_OBJECT = 1,     // value of a dynamic effect picked by object kind and index
        SOURCE_PREDEFINED = 2, // predefined shader constant, or a texture sampler
        SOURCE_STATIC = 3,     // literal written into the program text
        SOURCE_GLOBAL = 4,     // global shader constant shared by name
        SOURCE_ATTRIBUTE = 5,  // per-object attribute constant
    };

    NiMaterialResource() = default;
    ~NiMaterialResource() override;

    // A new resource with the same nine fields.
    NiMaterialResource* Clone() const;

    // HLSL type text ("float3", "float4x4", "sampler" ...).
    const NiInternedString& GetType() const { return m_kType; }
    void SetType(const NiInternedString& kType) { m_kType = kType; }
    // What the value is ("Position", "TexCoord" ...); the constant name for uniforms.
    const NiInternedString& GetSemantic() const { return m_kSemantic; }
    void SetSemantic(const NiInternedString& kSemantic) { m_kSemantic = kSemantic; }
    // Space or qualifier ("Local", "World" ...).
    const NiInternedString& GetLabel() const { return m_kLabel; }
    void SetLabel(const NiInternedString& kLabel) { m_kLabel = kLabel; }
    // Identifier in the generated code.
    const NiInternedString& GetVariable() const { return m_kVariable; }
    void SetVariable(const NiInternedString& kVariable) { m_kVariable = kVariable; }
    // HLSL literal used when nothing is linked to an input ("(0.05)"); the value of a static output.
    const NiInternedString& GetDefaultValue() const { return m_kDefaultValue; }
    void SetDefaultValue(const NiInternedString& kDefaultValue) { m_kDefaultValue = kDefaultValue; }

    std::uint32_t GetCount() const { return m_uiCount; }
    void SetCount(std::uint32_t uiCount) { m_uiCount = uiCount; }
    Source GetSource() const { return m_eSource; }
    void SetSource(Source eSource) { m_eSource = eSource; }
    std::uint32_t GetExtra() const { return m_uiExtra; }
    void SetExtra(std::uint32_t uiExtra) { m_uiExtra = uiExtra; }
    std::uint32_t GetObjectKind() const { return m_uiObjectKind; }
    void SetObjectKind(std::uint32_t uiObjectKind) { m_uiObjectKind = uiObjectKind; }

private:
    NiInternedString m_kType;
    NiInternedString m_kSemantic;
    NiInternedString m_kLabel;
    NiInternedString m_kVariable;
    NiInternedString m_kDefaultValue;
    std::uint32_t m_uiCount = 1;
    Source m_eSource = SOURCE_NONE;
    std::uint32_t m_uiExtra = 0;
    std::uint32_t m_uiObjectKind = 0;
};
