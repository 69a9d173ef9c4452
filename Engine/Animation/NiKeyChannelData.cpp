/*
 * Runs streaming, equality, range copies and span pinning over an object's channels in index
 * order, which is also their order in the stream. The constructor gives the channels their
 * payloads, and from then on each channel handles its own keys. CopyKeyRange has an empty object
 * of the same class made by name, takes it through FromObject and fills it channel by channel.
 */
#include "NiKeyChannelData.h"

#include "NiBoolData.h"
#include "NiColorData.h"
#include "NiDebugLines.h"
#include "NiFloatData.h"
#include "NiObjectStream.h"
#include "NiPosData.h"
#include "NiRotData.h"
#include "NiTArray.h"
#include "NiTransformData.h"
#include "NiUVData.h"

// puiPayloads needs uiChannels entries, and uiChannels may not exceed MAX_CHANNELS. The debug
// tables are kept by pointer, so they must outlive the object.
NiKeyChannelData::NiKeyChannelData(std::uint32_t uiChannels, const std::uint32_t* puiPayloads,
                                   const char* const* ppcDebugNames, const std::uint8_t* pucDebugOrder)
    : m_uiChannels(uiChannels), m_ppcDebugNames(ppcDebugNames), m_pucDebugOrder(pucDebugOrder)
{
    for (std::uint32_t i = 0; i < uiChannels; i++)
        m_akChannels[i].SetPayload(puiPayloads[i]);
}

NiKeyChannelData* NiKeyChannelData::FromObject(NiObject* pkObject)
{
    if (!pkObject)
        return nullptr;
    const NiTypeRecord* pkRecord = pkObject->GetTypeRecord();
    for (const NiTypeRecord* pkData :
         {&NiFloatData::ms_kTypeRecord, &NiPosData::ms_kTypeRecord, &NiRotData::ms_kTypeRecord,
          &NiColorData::ms_kTypeRecord, &NiBoolData::ms_kTypeRecord, &NiTransformData::ms_kTypeRecord,
          &NiUVData::ms_kTypeRecord})
    {
        // The cast below checks nothing itself, so this test has to come first. A data class
        // absent from the list gives null, and CopyKeyRange then fails for it too.
        if (pkRecord->IsKindOf(pkData))
            return static_cast<NiKeyChannelData*>(pkObject);
    }
    return nullptr;
}

NiRefPtr<NiKeyChannelData> NiKeyChannelData::CopyKeyRange(float fStart, float fEnd) const
{
    NiRefPtr<NiObject> spObject = NiObjectStream::CreateObjectByName(GetTypeRecord()->GetName());
    NiRefPtr<NiKeyChannelData> spCopy = FromObject(spObject);
    // The channel counts must agree because the loop indexes both objects with one i.
    if (!spCopy || spCopy->m_uiChannels != m_uiChannels)
        return nullptr;
    for (std::uint32_t i = 0; i < m_uiChannels; i++)
        m_akChannels[i].CopyRange(fStart, fEnd, spCopy->m_akChannels[i]);
    return spCopy;
}

void NiKeyChannelData::CoverTimeSpan(float fStart, float fEnd)
{
    for (std::uint32_t i = 0; i < m_uiChannels; i++)
        m_akChannels[i].Cover(fStart, fEnd);
}

void NiKeyChannelData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    for (std::uint32_t i = 0; i < m_uiChannels; i++)
    {
        // After a bad channel the stream position means nothing, so the later channels are not
        // read.
        if (!m_akChannels[i].Read(kStream))
            return;
    }
}

void NiKeyChannelData::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    for (std::uint32_t i = 0; i < m_uiChannels; i++)
        m_akChannels[i].Write(kStream);
}

bool NiKeyChannelData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiKeyChannelData*>(pkObject);
    if (pkOther->m_uiChannels != m_uiChannels)
        return false;
    for (std::uint32_t i = 0; i < m_uiChannels; i++)
    {
        // Shapes of the whole object go first: a differing count or kind ends the comparison
        // before any key is looked at.
        if (!m_akChannels[i].SameShape(pkOther->m_akChannels[i]))
            return false;
    }
    for (std::uint32_t i = 0; i < m_uiChannels; i++)
    {
        if (!m_akChannels[i].Equals(pkOther->m_akChannels[i]))
            return false;
    }
    return true;
}

void NiKeyChannelData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine(GetTypeRecord()->GetName()));
    // Names and channels are paired through the order table: with an order of 1, 0 the first name
    // gets the count of channel 1.
    for (std::uint32_t i = 0; i < m_uiChannels; i++)
        pkStrings->Add(NiDebugUIntLine(m_ppcDebugNames[i], m_akChannels[m_pucDebugOrder[i]].GetCount()));
}
