/*
 * Manages an owned array of 32-bit integers together with its count. FreeArray resets both, and
 * SetArray and ReadFromStream call it before allocating a replacement. The destructor releases the
 * array the same way. Saving writes the count ahead of the elements, because loading needs it to
 * size the allocation.
 */
#include "NiIntegersExtraData.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiSafeFormat.h"
#include "NiTArray.h"

#include <cstring>

NiIntegersExtraData::NiIntegersExtraData() : m_uiSize(0), m_piValue(nullptr) {}

NiIntegersExtraData::~NiIntegersExtraData()
{
    FreeArray();
}

void NiIntegersExtraData::FreeArray()
{
    NiEngineFree(m_piValue);
    m_piValue = nullptr;
    m_uiSize = 0;
}

bool NiIntegersExtraData::SetArray(std::uint32_t uiSize, const std::int32_t* pValues)
{
    FreeArray();
    // A null source counts as a request for the empty state and succeeds, whatever uiSize says;
    // false is kept for a failed allocation.
    if (uiSize == 0 || !pValues)
        return true;
    m_piValue = static_cast<std::int32_t*>(NiEngineAlloc(std::size_t(uiSize) * sizeof(std::int32_t)));
    if (!m_piValue)
        return false;
    std::memcpy(m_piValue, pValues, std::size_t(uiSize) * sizeof(std::int32_t));
    m_uiSize = uiSize;
    return true;
}

NiObject* NiIntegersExtraData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiIntegersExtraData;
    CopyMembers(pkClone, kCloning);
    // Passing the raw pointer is enough, since SetArray copies the elements; an empty source gives
    // an empty clone. The result is not tested, so without memory the clone is returned with no
    // elements.
    pkClone->SetArray(m_uiSize, m_piValue);
    return pkClone;
}

void NiIntegersExtraData::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraData::ReadFromStream(kStream);
    FreeArray();
    std::uint32_t uiSize = 0;
    kStream.ReadValue(uiSize);
    if (uiSize == 0 || !kStream.CheckInputHolds(std::uint64_t(uiSize) * sizeof(std::int32_t)))
        return;
    m_piValue = static_cast<std::int32_t*>(NiEngineAlloc(std::size_t(uiSize) * sizeof(std::int32_t)));
    if (!m_piValue)
    {
        kStream.SetMalformed();
        return;
    }
    m_uiSize = uiSize;
    // A failed read drops the whole array, so partly filled elements are not kept.
    if (!kStream.ReadArray(m_piValue, uiSize))
        FreeArray();
}

void NiIntegersExtraData::WriteToStream(NiObjectStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    kStream.WriteValue(m_uiSize);
    kStream.WriteArray(m_piValue, m_uiSize);
}

bool NiIntegersExtraData::EqualsObject(const NiObject* pkObject) const
{
    const NiIntegersExtraData* pkOther = NiCastTo<NiIntegersExtraData>(pkObject);
    if (!pkOther || m_uiSize != pkOther->m_uiSize)
        return false;
    for (std::uint32_t i = 0; i < m_uiSize; i++)
    {
        // Both arrays have m_uiSize elements here, as the counts were compared first.
        if (m_piValue[i] != pkOther->m_piValue[i])
            return false;
    }
    return true;
}

void NiIntegersExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiIntegersExtraData"));
    pkStrings->Add(NiDebugUIntLine("m_uiSize", m_uiSize));
    for (std::uint32_t i = 0; i < m_uiSize; i++)
    {
        // Large enough for the longest label: m_piValue[4294967295] takes 21 characters and the
        // terminator.
        char acLabel[32];
        NiSafeFormat(acLabel, sizeof(acLabel), "m_piValue[%u]", i);
        pkStrings->Add(NiDebugIntLine(acLabel, m_piValue[i]));
    }
}
