// NiTKeyInterpolator: the shared part of the key-based interpolators of one value (float, position, colour,
// rotation, bool): a pose value, one keyframe data object (shared, reference-counted) and one key hint.
//
// The pose value is what the interpolator produces without keys; an evaluation stores the key value it computed in
// it. Instantiated in NiTKeyInterpolator.cpp for the five value types only. Main thread.
#pragma once

#include "NiKeyBasedInterpolator.h"

#include <cstdint>

class NiCloningProcess;

template <class TValue, class TData, std::uint32_t PAYLOAD> class NiTKeyInterpolator : public NiKeyBasedInterpolator
{
public:
    const TValue& GetPoseValue() const { return m_kValue; }
    // Releases the data object, then keeps the value.
    void SetPoseValue(const TValue& kValue);
    TData* GetData() const { return m_spData; }
    // Replaces the data reference and resets the key hint.
    void SetData(TData* pkData);
    std::uint32_t GetKeyHint() const { return m_uiLastIdx; }

    std::uint16_t CountKeyChannels() const override { return 1; }
    std::uint32_t CountChannelKeys(std::uint16_t usChannel) const override;
    std::uint32_t GetChannelKeyKind(std::uint16_t usChannel) const override;
    std::uint32_t GetChannelContent(std::uint16_t) const override { return PAYLOAD; }
    NiTimedKey* GetChannelKeys(std::uint16_t usChannel) const override;
    std::uint8_t GetChannelKeySize(std::uint16_t usChannel) const override;
    bool HoldsPoseOnly(std::uint16_t usChannel) const override;

    void FoldConstantKeys() override;
    void CoverTimeSpan(float fStart, float fEnd) override;
    NiRefPtr<NiInterpolator> MakeSubrangeCopy(float fStart, float fEnd) override;

    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;

protected:
    NiTKeyInterpolator(const TValue& kPose, TData* pkData);

    // The evaluation of the float, position, colour and rotation kinds; a repeated time (several controllers
    // sharing the interpolator in one frame) takes the stored value inline.
    bool EvaluateValue(float fTime, TValue& kOut)
    {
        if (fTime != m_fCachedTime)
            return EvaluateNewTime(fTime, kOut);
        kOut = m_kValue;
        return IsValid(m_kValue);
    }
    bool EvaluateNewTime(float fTime, TValue& kOut);
    // Keys handed over: with a count of 0 the existing data's keys are emptied; else the data object (made when
    // missing) takes the array, freeing its previous one (bFreeOld) or not.
    void SetKeyArray(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind, bool bFreeOld);
    void CopyMembersTo(NiTKeyInterpolator* pkClone, NiCloningProcess& kCloning);
    void AddValueDebugStrings(NiTArray<char*>* pkStrings, const char* pcClass, const char* pcValue,
                              const char* pcData) const;

    TValue m_kValue;
    NiRefPtr<TData> m_spData;
    std::uint32_t m_uiLastIdx = 0;
};
