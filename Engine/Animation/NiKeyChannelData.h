// NiKeyChannelData: the common part of the keyframe data objects, which hold one to four key channels.
//
// The concrete classes (NiFloatData, NiPosData, NiRotData, NiColorData, NiBoolData, NiTransformData, NiUVData) fix
// the channels' contents and debug names; streaming, equality, range copies and span cover are the same for all.
// Data objects are shared by interpolators and clones (no clone copy of their own). Main thread.
#pragma once

#include "NiKeyChannel.h"
#include "NiObject.h"

#include <cstdint>

class NiKeyChannelData : public NiObject
{
public:
    static constexpr std::uint32_t MAX_CHANNELS = 4;

    // The object as keyframe data when it is of one of the data classes, else null (this class has no type record
    // of its own: the data classes derive from NiObject).
    static NiKeyChannelData* FromObject(NiObject* pkObject);

    std::uint32_t GetChannelCount() const { return m_uiChannels; }
    NiKeyChannel& GetChannel(std::uint32_t uiChannel) { return m_akChannels[uiChannel]; }
    const NiKeyChannel& GetChannel(std::uint32_t uiChannel) const { return m_akChannels[uiChannel]; }

    // A new object of the same class (by class name through the stream's factories) holding the keys of every
    // non-empty channel from fStart to fEnd, times shifted by -fStart; null when the class cannot be created.
    NiRefPtr<NiKeyChannelData> CopyKeyRange(float fStart, float fEnd) const;
    // Pins keys at fStart and fEnd in every non-empty channel.
    void CoverTimeSpan(float fStart, float fEnd);

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    // The contents of the channels in stream order, and their debug names in debug order (as channel indices).
    NiKeyChannelData(std::uint32_t uiChannels, const std::uint32_t* puiPayloads, const char* const* ppcDebugNames,
                     const std::uint8_t* pucDebugOrder);

private:
    // Hides NiObject's record, so that a kind-of test against this class does not compile (use FromObject).
    static void ms_kTypeRecord();

    NiKeyChannel m_akChannels[MAX_CHANNELS];
    std::uint32_t m_uiChannels;
    const char* const* m_ppcDebugNames;
    const std::uint8_t* m_pucDebugOrder;
};

// The single-channel data classes' accessors, shared through this template.
template <std::uint32_t PAYLOAD> class NiSingleKeyData : public NiKeyChannelData
{
public:
    NiTimedKey* GetKeys(std::uint32_t& uiCount, std::uint32_t& uiKind, std::uint8_t& ucSize) const
    {
        return GetChannel(0).GetKeys(uiCount, uiKind, ucSize);
    }
    // Frees the current array and takes the given one; a null array or a count of 0 (for float keys also the kind
    // PLAINKEY, whose keys nothing can evaluate) leaves the channel empty.
    void ReplaceKeyArray(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
    {
        if (PAYLOAD == PAYLOAD_FLOAT && uiKind == PLAINKEY)
        {
            NiFreeKeyBlock(pkKeys);
            pkKeys = nullptr;
        }
        GetChannel(0).Replace(pkKeys, uiCount, uiKind);
    }

protected:
    NiSingleKeyData() : NiKeyChannelData(1, &ms_uiPayload, ms_apcNames, ms_aucOrder) {}

private:
    static constexpr std::uint32_t ms_uiPayload = PAYLOAD;
    static constexpr const char* ms_apcNames[1] = {"m_uiNumKeys"};
    static constexpr std::uint8_t ms_aucOrder[1] = {0};
};
