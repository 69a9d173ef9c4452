/*
 * Stores, copies, streams and compares an array of timed texts that the object owns. SetKeys and
 * ReadFromStream both release the old array before building a new one, and the destructor releases
 * the last. The count and the pointer change together, so loops bounded by the count never touch a
 * null array.
 */
#include "NiTextKeyExtraData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiSafeFormat.h"
#include "NiTArray.h"

#include <string>

NiTextKeyExtraData::~NiTextKeyExtraData()
{
    FreeKeys();
}

void NiTextKeyExtraData::FreeKeys()
{
    delete[] m_pkKeys;
    m_pkKeys = nullptr;
    m_uiNumKeys = 0;
}

void NiTextKeyExtraData::SetKeys(const NiTextKey* pkKeys, std::uint32_t uiCount)
{
    // pkKeys must not point into this object's own array, which is gone after this call.
    FreeKeys();
    if (uiCount == 0 || !pkKeys)
        return;
    m_pkKeys = new NiTextKey[uiCount];
    for (std::uint32_t i = 0; i < uiCount; i++)
        m_pkKeys[i] = pkKeys[i];
    m_uiNumKeys = uiCount;
}

NiObject* NiTextKeyExtraData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiTextKeyExtraData;
    CopyMembers(pkClone, kCloning);
    pkClone->SetKeys(m_pkKeys, m_uiNumKeys);
    return pkClone;
}

void NiTextKeyExtraData::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraData::ReadFromStream(kStream);
    FreeKeys();
    std::uint32_t uiCount = 0;
    // The count is checked before memory is allocated: 1000 keys need at least 8000 bytes of
    // input. The 64-bit product matters because 0x20000000 times 8 would wrap to 0 in 32 bits. If
    // the check fails the object stays empty.
    kStream.ReadValue(uiCount);
    // A key takes at least a time and a text length or index.
    if (uiCount == 0 || !kStream.CheckInputHolds(std::uint64_t(uiCount) * 8))
        return;
    m_pkKeys = new NiTextKey[uiCount];
    m_uiNumKeys = uiCount;
    // Reading stops once the stream is malformed. The array already has its full length, so the
    // remaining entries keep time 0 and a default text.
    for (std::uint32_t i = 0; i < uiCount && !kStream.IsMalformed(); i++)
    {
        kStream.ReadValue(m_pkKeys[i].m_fTime);
        kStream.ReadFixedString(m_pkKeys[i].m_kText);
    }
}

bool NiTextKeyExtraData::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiExtraData::RegisterWithStream(kStream))
        return false;
    for (std::uint32_t i = 0; i < m_uiNumKeys; i++)
        kStream.RegisterFixedString(m_pkKeys[i].m_kText);
    return true;
}

void NiTextKeyExtraData::WriteToStream(NiObjectStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    kStream.WriteValue(m_uiNumKeys);
    for (std::uint32_t i = 0; i < m_uiNumKeys; i++)
    {
        kStream.WriteValue(m_pkKeys[i].m_fTime);
        kStream.WriteFixedString(m_pkKeys[i].m_kText);
    }
}

bool NiTextKeyExtraData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiExtraData::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiTextKeyExtraData*>(pkObject);
    if (m_uiNumKeys != pkOther->m_uiNumKeys)
        return false;
    for (std::uint32_t i = 0; i < m_uiNumKeys; i++)
    {
        // Keys are compared position by position, so the same marks in another order are not
        // equal.
        if (m_pkKeys[i].m_fTime != pkOther->m_pkKeys[i].m_fTime ||
            !(m_pkKeys[i].m_kText == pkOther->m_pkKeys[i].m_kText))
            return false;
    }
    return true;
}

void NiTextKeyExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTextKeyExtraData"));
    pkStrings->Add(NiDebugUIntLine("m_uiNumKeys", m_uiNumKeys));
    for (std::uint32_t i = 0; i < m_uiNumKeys; i++)
    {
        char acTime[48];
        NiSafeFormat(acTime, sizeof(acTime), "Time = %g", static_cast<double>(m_pkKeys[i].m_fTime));
        const char* pcText = m_pkKeys[i].m_kText.GetString();
        // A null text is replaced by a word, because appending a null pointer to a std::string is
        // undefined. Time 1.5 with the text start gives "Time = 1.5 : Text = start".
        const std::string kJoined = std::string(acTime) + " : Text = " + (pcText ? pcText : "NULL");
        pkStrings->Add(NiDebugTextLine("TextKey", kJoined.c_str()));
    }
}
