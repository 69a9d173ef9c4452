/*
 * Holds the state common to the light classes and carries it through loading, saving, cloning,
 * comparison and the debug listing. The stream order is dimmer, ambient, diffuse, specular, and
 * the reader and writer must keep it in step. The streaming, comparison and listing methods each
 * run the NiDynamicEffect part first.
 */
#include "NiLight.h"

#include "NiDebugLines.h"
#include "NiMath.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiTArray.h"

NiLight::NiLight(std::uint8_t ucEffectType)
    : NiDynamicEffect(ucEffectType), m_fDimmer(1.0f), m_kAmb(1.0f, 1.0f, 1.0f), m_kDiff(1.0f, 1.0f, 1.0f),
      m_kSpec(1.0f, 1.0f, 1.0f), m_pvRendererData(nullptr)
{
}

NiLight::~NiLight()
{
    // The renderer frees what it keeps for this light before the light leaves the scene graph.
    NiRenderer::PurgeEffectHook(this);
}

void NiLight::ReadColor(NiObjectStream& kStream, NiColor& kColor)
{
    float afColor[3] = {0.0f, 0.0f, 0.0f};
    // Clearing all three again drops any component that arrived before the read failed, so a
    // colour is not half read.
    if (!kStream.ReadArray(afColor, 3))
        afColor[0] = afColor[1] = afColor[2] = 0.0f;
    kColor = NiColor(afColor[0], afColor[1], afColor[2]);
}

void NiLight::WriteColor(NiObjectStream& kStream, const NiColor& kColor)
{
    // The snapping works on a copy, so saving does not change the light itself.
    float afColor[3] = {kColor.r, kColor.g, kColor.b};
    for (float& fValue : afColor)
        NiSnapToZero(fValue);
    kStream.WriteArray(afColor, 3);
}

void NiLight::ReadFromStream(NiObjectStream& kStream)
{
    NiDynamicEffect::ReadFromStream(kStream);
    kStream.ReadValue(m_fDimmer);
    ReadColor(kStream, m_kAmb);
    ReadColor(kStream, m_kDiff);
    ReadColor(kStream, m_kSpec);
}

void NiLight::WriteToStream(NiObjectStream& kStream)
{
    NiDynamicEffect::WriteToStream(kStream);
    float fDimmer = m_fDimmer;
    NiSnapToZero(fDimmer);
    kStream.WriteValue(fDimmer);
    WriteColor(kStream, m_kAmb);
    WriteColor(kStream, m_kDiff);
    WriteColor(kStream, m_kSpec);
}

void NiLight::CopyMembers(NiLight* pkClone, NiCloningProcess& kCloning)
{
    // The renderer pointer is left out because two lights sharing it would both refer to data that
    // is freed when the first of them is purged.
    NiDynamicEffect::CopyMembers(pkClone, kCloning);
    pkClone->m_fDimmer = m_fDimmer;
    pkClone->m_kAmb = m_kAmb;
    pkClone->m_kDiff = m_kDiff;
    pkClone->m_kSpec = m_kSpec;
}

bool NiLight::EqualsObject(const NiObject* pkObject) const
{
    if (!NiDynamicEffect::EqualsObject(pkObject))
        return false;
    const NiLight* pkOther = NiCastTo<NiLight>(pkObject);
    // Floats are compared exactly, so a value that NiSnapToZero changed on saving no longer equals
    // the original after loading.
    return pkOther && m_fDimmer == pkOther->m_fDimmer && m_kAmb == pkOther->m_kAmb && m_kDiff == pkOther->m_kDiff &&
           m_kSpec == pkOther->m_kSpec;
}

void NiLight::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiDynamicEffect::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiLight"));
    pkStrings->Add(NiDebugFloatLine("m_fDimmer", m_fDimmer));
    pkStrings->Add(m_kAmb.GetViewerString("m_kAmb"));
    pkStrings->Add(m_kDiff.GetViewerString("m_kDiff"));
    pkStrings->Add(m_kSpec.GetViewerString("m_kSpec"));
}
