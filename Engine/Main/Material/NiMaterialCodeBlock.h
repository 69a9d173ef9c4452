// NiMaterialCodeBlock: one alternative body of a fragment's HLSL function, with the languages, platforms and
// shader targets it is written for (slash-separated list texts such as "hlsl/Cg", "DX9/Xenon/PS3",
// "vs_1_1/ps_2_0"). Reference counted and shared between a library fragment and its clones; never changed once
// its library is built.
#pragma once

#include "NiInternedString.h"
#include "NiRefCountedBase.h"
#include "NiRefString.h"

class NiMaterialCodeBlock : public NiRefCountedBase
{
public:
    NiMaterialCodeBlock();
    ~NiMaterialCodeBlock() override;

    const NiInternedString& GetLanguages() const { return m_kLanguages; }
    void SetLanguages(const NiInternedString& kLanguages) { m_kLanguages = kLanguages; }
    const NiInternedString& GetPlatforms() const { return m_kPlatforms; }
    void SetPlatforms(const NiInternedString& kPlatforms) { m_kPlatforms = kPlatforms; }
    const NiInternedString& GetTargets() const { return m_kTargets; }
    void SetTargets(const NiInternedString& kTargets) { m_kTargets = kTargets; }
    const NiRefString& GetCode() const { return m_kCode; }
    void SetCode(const char* pcCode) { m_kCode = pcCode; }

private:
    NiInternedString m_kLanguages;
    NiInternedString m_kPlatforms;
    NiInternedString m_kTargets;
    NiRefString m_kCode;
};
