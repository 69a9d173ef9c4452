/*
 * Keeps the colours, shine and alpha of a material and ties its lifetime to the renderer.
 * Construction draws a fresh index from a shared atomic counter, and destruction tells the
 * renderer. Streaming, cloning and comparing cover the same six values, so a new material value
 * has to be added to each of those methods.
 */
#include "NiMaterialProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiTArray.h"

std::atomic<std::uint32_t> NiMaterialProperty::ms_uiIndexCounter{1};
NiRefPtr<NiMaterialProperty> NiMaterialProperty::ms_spDefault;

namespace
{
// Assigns kColor whether or not the read succeeds. The array starts at zero, so a channel the read
// does not fill comes out as 0 instead of an undefined value.
bool ReadMaterialColor(NiObjectStream& kStream, NiColor& kColor)
{
    float afColor[3] = {0.0f, 0.0f, 0.0f};
    const bool bRead = kStream.ReadArray(afColor, 3);
    kColor = NiColor(afColor[0], afColor[1], afColor[2]);
    return bRead;
}

void WriteMaterialColor(NiObjectStream& kStream, const NiColor& kColor)
{
    const float afColor[3] = {kColor.r, kColor.g, kColor.b};
    kStream.WriteArray(afColor, 3);
}
} // namespace

// fetch_add returns the value before the increment, so adding 1 gives the counter's new value. Two
// threads constructing at once get different indices because the increment is a single atomic
// step.
NiMaterialProperty::NiMaterialProperty()
    : m_uiIndex(ms_uiIndexCounter.fetch_add(1) + 1), m_kAmb(0.5f, 0.5f, 0.5f), m_kDiff(0.5f, 0.5f, 0.5f),
      m_kSpec(0.0f, 0.0f, 0.0f), m_kEmit(0.0f, 0.0f, 0.0f), m_fShine(4.0f), m_fAlpha(1.0f), m_uiChanged(1),
      m_pvRendererData(nullptr)
{
}

NiMaterialProperty::~NiMaterialProperty()
{
    // Runs in the destructor body, while the material's members still exist, so the hook receives
    // a pointer whose index and renderer data are still readable. The data is not freed here
    // because the renderer owns it.
    NiRenderer::PurgeMaterialHook(this);
}

void NiMaterialProperty::CreateDefault()
{
    ms_spDefault = new NiMaterialProperty;
}

void NiMaterialProperty::ReleaseDefault()
{
    // Drops only this reference. The default material is destroyed here if nobody else holds it,
    // otherwise when its last holder lets go.
    ms_spDefault = nullptr;
}

NiObject* NiMaterialProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // The clone keeps its own index, a changed marker of 1 and no renderer data.
    auto* pkClone = new NiMaterialProperty;
    CopyMembers(pkClone, kCloning);
    pkClone->m_kAmb = m_kAmb;
    pkClone->m_kDiff = m_kDiff;
    pkClone->m_kSpec = m_kSpec;
    pkClone->m_kEmit = m_kEmit;
    pkClone->m_fShine = m_fShine;
    pkClone->m_fAlpha = m_fAlpha;
    return pkClone;
}

void NiMaterialProperty::ReadFromStream(NiObjectStream& kStream)
{
    NiProperty::ReadFromStream(kStream);
    // The order is the stream layout and must match WriteToStream: ambient, diffuse, specular,
    // emissive, then shine and alpha. The values carry no tags, so swapping two colours would load
    // without an error but exchange them.
    ReadMaterialColor(kStream, m_kAmb);
    ReadMaterialColor(kStream, m_kDiff);
    ReadMaterialColor(kStream, m_kSpec);
    ReadMaterialColor(kStream, m_kEmit);
    kStream.ReadValue(m_fShine);
    kStream.ReadValue(m_fAlpha);
}

void NiMaterialProperty::WriteToStream(NiObjectStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    WriteMaterialColor(kStream, m_kAmb);
    WriteMaterialColor(kStream, m_kDiff);
    WriteMaterialColor(kStream, m_kSpec);
    WriteMaterialColor(kStream, m_kEmit);
    kStream.WriteValue(m_fShine);
    kStream.WriteValue(m_fAlpha);
}

bool NiMaterialProperty::EqualsObject(const NiObject* pkObject) const
{
    if (!NiProperty::EqualsObject(pkObject))
        return false;
    const NiMaterialProperty* pkOther = NiCastTo<NiMaterialProperty>(pkObject);
    return pkOther && m_kAmb == pkOther->m_kAmb && m_kDiff == pkOther->m_kDiff && m_kSpec == pkOther->m_kSpec &&
           m_kEmit == pkOther->m_kEmit && m_fShine == pkOther->m_fShine && m_fAlpha == pkOther->m_fAlpha;
}

void NiMaterialProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiMaterialProperty"));
    pkStrings->Add(m_kAmb.GetViewerString("m_amb"));
    pkStrings->Add(m_kDiff.GetViewerString("m_diff"));
    pkStrings->Add(m_kSpec.GetViewerString("m_spec"));
    pkStrings->Add(m_kEmit.GetViewerString("m_emit"));
    pkStrings->Add(NiDebugFloatLine("m_fShine", m_fShine));
    pkStrings->Add(NiDebugFloatLine("m_fAlpha", m_fAlpha));
}
