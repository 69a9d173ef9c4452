#include "NiExtraData.h"

#include "NiBinaryExtraData.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

namespace
{
// Files before this version chain extra data by links and carry no name.
constexpr std::uint32_t EXTRA_DATA_NAMED_VERSION = 0x0500000B;
} // namespace

NiExtraData::NiExtraData() : m_pkLegacyNext(nullptr) {}

NiExtraData::NiExtraData(const NiInternedString& kName) : m_kName(kName), m_pkLegacyNext(nullptr) {}

NiExtraData::~NiExtraData() = default;

bool NiExtraData::IsStreamable() const
{
    return true;
}

bool NiExtraData::IsCloneable() const
{
    return true;
}

NiObject* NiExtraData::MakeCloneCopy(NiCloningProcess&)
{
    return this;
}

void NiExtraData::CopyMembers(NiExtraData* pkClone, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkClone, kCloning);
    pkClone->m_kName = m_kName;
}

void NiExtraData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    if (kStream.GetFileVersion() >= EXTRA_DATA_NAMED_VERSION)
    {
        kStream.ReadFixedString(m_kName);
        return;
    }

    // Old form: the link to the next datum of the chain and a byte count. A plain NiExtraData carries the
    // bytes itself and is replaced by an NiBinaryExtraData holding them.
    kStream.ReadLinkId();
    std::uint32_t uiSize = 0;
    kStream.ReadValue(uiSize);
    if (uiSize == 0 || GetTypeRecord() != &NiExtraData::ms_kTypeRecord)
        return;
    if (!kStream.CheckInputHolds(uiSize))
        return;
    auto* pucData = static_cast<std::uint8_t*>(NiEngineAlloc(uiSize));
    if (!pucData)
    {
        kStream.SetMalformed();
        return;
    }
    if (!kStream.ReadArray(pucData, uiSize))
    {
        NiEngineFree(pucData);
        return;
    }
    kStream.ReplaceCurrentObject(new NiBinaryExtraData(uiSize, pucData));
}

void NiExtraData::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    if (kStream.GetFileVersion() < EXTRA_DATA_NAMED_VERSION)
        m_pkLegacyNext = NiCastTo<NiExtraData>(kStream.GetNextLinkedObject());
}

NiExtraData* NiExtraData::TakeLegacyNext()
{
    NiExtraData* pkNext = m_pkLegacyNext;
    m_pkLegacyNext = nullptr;
    return pkNext;
}

bool NiExtraData::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    kStream.RegisterFixedString(m_kName);
    return true;
}

void NiExtraData::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteFixedString(m_kName);
}

bool NiExtraData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    // Same class name, but only an NiExtraData has a name to compare.
    const NiExtraData* pkOther = NiCastTo<NiExtraData>(pkObject);
    return pkOther && m_kName == pkOther->m_kName;
}

void NiExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    pkStrings->Add(NiDebugHeaderLine("NiExtraData"));
    pkStrings->Add(NiDebugTextLine("m_pcName", m_kName));
}
