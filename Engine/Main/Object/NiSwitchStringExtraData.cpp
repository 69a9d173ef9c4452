/*
 * Holds an owned array of texts together with a signed index, which starts at -1. Storage,
 * streaming and comparison of the texts are left to the static helpers of NiStringsExtraData,
 * while this class keeps the count, the array and the index. SetArray replaces only the texts and
 * leaves the index as it was.
 */
#include "NiSwitchStringExtraData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiStringsExtraData.h"
#include "NiTArray.h"

NiSwitchStringExtraData::NiSwitchStringExtraData() : m_uiSize(0), m_ppcValue(nullptr), m_iIndex(-1) {}

NiSwitchStringExtraData::~NiSwitchStringExtraData()
{
    NiStringsExtraData::FreeTexts(m_uiSize, m_ppcValue);
}

bool NiSwitchStringExtraData::SetArray(std::uint32_t uiSize, const char* const* ppcValues)
{
    NiStringsExtraData::FreeTexts(m_uiSize, m_ppcValue);
    m_uiSize = 0;
    m_ppcValue = nullptr;
    // A null source gives true with the datum emptied; a failed copy gives false, also emptied.
    if (!ppcValues || !NiStringsExtraData::CopyTexts(uiSize, ppcValues, m_ppcValue))
        return !ppcValues;
    m_uiSize = m_ppcValue ? uiSize : 0;
    return true;
}

NiObject* NiSwitchStringExtraData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiSwitchStringExtraData;
    CopyMembers(pkClone, kCloning);
    pkClone->SetArray(m_uiSize, m_ppcValue);
    // The index is copied only when it falls inside the clone's own array. With three texts, 2 is
    // kept, while 3 stays at the constructor's -1; so does any index when copying the texts failed
    // and the clone's count is 0.
    if (m_iIndex >= 0 && std::uint32_t(m_iIndex) < pkClone->m_uiSize)
        pkClone->m_iIndex = m_iIndex;
    return pkClone;
}

void NiSwitchStringExtraData::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraData::ReadFromStream(kStream);
    NiStringsExtraData::FreeTexts(m_uiSize, m_ppcValue);
    NiStringsExtraData::ReadTexts(kStream, m_uiSize, m_ppcValue);
    // The index follows the texts, matching the order in WriteToStream.
    kStream.ReadValue(m_iIndex);
}

void NiSwitchStringExtraData::WriteToStream(NiObjectStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    NiStringsExtraData::WriteTexts(kStream, m_uiSize, m_ppcValue);
    kStream.WriteValue(m_iIndex);
}

bool NiSwitchStringExtraData::EqualsObject(const NiObject* pkObject) const
{
    const NiSwitchStringExtraData* pkOther = NiCastTo<NiSwitchStringExtraData>(pkObject);
    return pkOther && m_iIndex == pkOther->m_iIndex &&
           NiStringsExtraData::TextsEqual(m_uiSize, m_ppcValue, pkOther->m_uiSize, pkOther->m_ppcValue);
}

void NiSwitchStringExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiSwitchStringExtraData"));
    NiStringsExtraData::AddTextLines(pkStrings, m_uiSize, m_ppcValue);
    pkStrings->Add(NiDebugIntLine("m_iIndex", m_iIndex));
}
