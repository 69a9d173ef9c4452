/*
 * Keeps one owned block of bytes and its count in step while the datum is set, cloned, loaded,
 * saved and compared. FreeData brings back the empty state (null and 0), and the setter and loader
 * start from it before they allocate. Cloning goes through SetValue, so the clone owns separate
 * bytes. In a file the NiExtraData part comes first, then the count, then the bytes.
 */
#include "NiBinaryExtraData.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <cstring>

NiBinaryExtraData::NiBinaryExtraData() : m_pucBinaryData(nullptr), m_uiSize(0) {}

// A null pointer forces the size to 0: (16, nullptr) makes an empty datum, not one that claims 16
// bytes.
NiBinaryExtraData::NiBinaryExtraData(std::uint32_t uiSize, std::uint8_t* pucData)
    : m_pucBinaryData(pucData), m_uiSize(pucData ? uiSize : 0)
{
}

NiBinaryExtraData::~NiBinaryExtraData()
{
    FreeData();
}

void NiBinaryExtraData::FreeData()
{
    NiEngineFree(m_pucBinaryData);
    m_pucBinaryData = nullptr;
    m_uiSize = 0;
}

bool NiBinaryExtraData::SetValue(std::uint32_t uiSize, const std::uint8_t* pucData)
{
    // A value of the size held is copied over the held bytes (no new block for the frequent rewrite).
    if (uiSize != 0 && pucData && m_pucBinaryData && uiSize == m_uiSize)
    {
        // memmove allows the source to be the held block itself, as when a caller passes back the
        // pointer from GetWritableValue.
        std::memmove(m_pucBinaryData, pucData, uiSize);
        return true;
    }
    FreeData();
    if (uiSize == 0 || !pucData)
        return true;
    m_pucBinaryData = static_cast<std::uint8_t*>(NiEngineAlloc(uiSize));
    if (!m_pucBinaryData)
        return false;
    std::memcpy(m_pucBinaryData, pucData, uiSize);
    // Set only once the block exists, so a failed allocation leaves the null and 0 from FreeData.
    m_uiSize = uiSize;
    return true;
}

NiObject* NiBinaryExtraData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBinaryExtraData;
    CopyMembers(pkClone, kCloning);
    pkClone->SetValue(m_uiSize, m_pucBinaryData);
    return pkClone;
}

void NiBinaryExtraData::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraData::ReadFromStream(kStream);
    FreeData();
    std::uint32_t uiSize = 0;
    kStream.ReadValue(uiSize);
    if (uiSize == 0 || !kStream.CheckInputHolds(uiSize))
        return;
    m_pucBinaryData = static_cast<std::uint8_t*>(NiEngineAlloc(uiSize));
    if (!m_pucBinaryData)
    {
        // The payload is still unread here, so later reads would start at the wrong position.
        kStream.SetMalformed();
        return;
    }
    m_uiSize = uiSize;
    if (!kStream.ReadArray(m_pucBinaryData, uiSize))
        FreeData();
}

void NiBinaryExtraData::WriteToStream(NiObjectStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    kStream.WriteValue(m_uiSize);
    kStream.WriteArray(m_pucBinaryData, m_uiSize);
}

bool NiBinaryExtraData::EqualsObject(const NiObject* pkObject) const
{
    const NiBinaryExtraData* pkOther = NiCastTo<NiBinaryExtraData>(pkObject);
    if (!pkOther || m_uiSize != pkOther->m_uiSize)
        return false;
    // Size 0 answers first, because memcmp must not be given null pointers even for zero bytes.
    return m_uiSize == 0 || std::memcmp(m_pucBinaryData, pkOther->m_pucBinaryData, m_uiSize) == 0;
}

void NiBinaryExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBinaryExtraData"));
    pkStrings->Add(NiDebugUIntLine("m_uiSize", m_uiSize));
}
