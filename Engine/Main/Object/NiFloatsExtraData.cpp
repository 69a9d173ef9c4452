/*
 * Manages an owned float array whose count is 0 whenever the pointer is null. Replacing or loading
 * the array first frees the old one, and the count is set only after an allocation succeeds, so
 * loops and index checks can rely on the count alone. Cloning goes through SetArray to get a
 * separate array. Files hold the base part, the count, then the elements.
 */
#include "NiFloatsExtraData.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiSafeFormat.h"
#include "NiTArray.h"

#include <cstring>

NiFloatsExtraData::NiFloatsExtraData() : m_uiSize(0), m_pfValue(nullptr) {}

NiFloatsExtraData::~NiFloatsExtraData()
{
    FreeArray();
}

void NiFloatsExtraData::FreeArray()
{
    NiEngineFree(m_pfValue);
    m_pfValue = nullptr;
    m_uiSize = 0;
}

bool NiFloatsExtraData::SetArray(std::uint32_t uiSize, const float* pValues)
{
    FreeArray();
    if (uiSize == 0 || !pValues)
        return true;
    m_pfValue = static_cast<float*>(NiEngineAlloc(std::size_t(uiSize) * sizeof(float)));
    if (!m_pfValue)
        return false;
    std::memcpy(m_pfValue, pValues, std::size_t(uiSize) * sizeof(float));
    m_uiSize = uiSize;
    return true;
}

bool NiFloatsExtraData::SetValue(std::uint32_t uiIndex, float fValue)
{
    // Also covers the empty datum, whose count of 0 refuses every index before the null array is
    // touched. With 3 elements, index 2 is stored and index 3 is refused.
    if (uiIndex >= m_uiSize)
        return false;
    m_pfValue[uiIndex] = fValue;
    return true;
}

float NiFloatsExtraData::GetValue(std::uint32_t uiIndex) const
{
    return uiIndex < m_uiSize ? m_pfValue[uiIndex] : 0.0f;
}

NiObject* NiFloatsExtraData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiFloatsExtraData;
    CopyMembers(pkClone, kCloning);
    pkClone->SetArray(m_uiSize, m_pfValue);
    return pkClone;
}

void NiFloatsExtraData::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraData::ReadFromStream(kStream);
    // Done before the count is read, so each early return below leaves an empty datum instead of
    // the previous values.
    FreeArray();
    std::uint32_t uiSize = 0;
    kStream.ReadValue(uiSize);
    // The byte count is formed in 64 bits: 0x40000000 elements of 4 bytes make 0x100000000, which
    // would wrap to 0 in 32 bits and pass as an empty request.
    if (uiSize == 0 || !kStream.CheckInputHolds(std::uint64_t(uiSize) * sizeof(float)))
        return;
    m_pfValue = static_cast<float*>(NiEngineAlloc(std::size_t(uiSize) * sizeof(float)));
    if (!m_pfValue)
    {
        kStream.SetMalformed();
        return;
    }
    m_uiSize = uiSize;
    if (!kStream.ReadArray(m_pfValue, uiSize))
        FreeArray();
}

void NiFloatsExtraData::WriteToStream(NiObjectStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    kStream.WriteValue(m_uiSize);
    kStream.WriteArray(m_pfValue, m_uiSize);
}

bool NiFloatsExtraData::EqualsObject(const NiObject* pkObject) const
{
    const NiFloatsExtraData* pkOther = NiCastTo<NiFloatsExtraData>(pkObject);
    if (!pkOther || m_uiSize != pkOther->m_uiSize)
        return false;
    for (std::uint32_t i = 0; i < m_uiSize; i++)
    {
        // Compares as floats, not as bytes, so 0.0 matches -0.0 and a NaN element makes the arrays
        // unequal.
        if (m_pfValue[i] != pkOther->m_pfValue[i])
            return false;
    }
    return true;
}

void NiFloatsExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiFloatsExtraData"));
    pkStrings->Add(NiDebugUIntLine("m_uiSize", m_uiSize));
    for (std::uint32_t i = 0; i < m_uiSize; i++)
    {
        char acLabel[32];
        NiSafeFormat(acLabel, sizeof(acLabel), "m_pfValue[%u]", i);
        pkStrings->Add(NiDebugFloatLine(acLabel, m_pfValue[i]));
    }
}
