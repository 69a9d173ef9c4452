// NiTransformInterpolator: a transform (translation, rotation, scale) from the three channels of an
// NiTransformData object; a channel without keys gives its pose part, which may be invalid.
//
// Key channels: 0 translation, 1 rotation, 2 scale; a channel above 2 has no keys and the content 6. An evaluation
// returns false only for a wholly invalid transform; the caller skips invalid parts. Clones share the data object.
// Main thread.
#pragma once

#include "NiKeyBasedInterpolator.h"
#include "NiQuatTransform.h"
#include "NiTransformData.h"

class NiTransformInterpolator : public NiKeyBasedInterpolator
{
    NiDeclareTypeRecord(NiTransformInterpolator, NiKeyBasedInterpolator)

public:
    NiTransformInterpolator();
    explicit NiTransformInterpolator(NiTransformData* pkData);
    explicit NiTransformInterpolator(const NiQuatTransform& kPose);

    const NiQuatTransform& GetPoseValue() const { return m_kValue; }
    void SetPoseValue(const NiQuatTransform& kPose);
    NiTransformData* GetTransformData() const { return m_spData; }
    // Replaces the data reference and resets the three key hints.
    void SetTransformKeys(NiTransformData* pkData);

    bool EvaluateTransform(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kOut) override;
    bool ProducesTransform() const override { return true; }

    std::uint16_t CountKeyChannels() const override { return 3; }
    std::uint32_t CountChannelKeys(std::uint16_t usChannel) const override;
    std::uint32_t GetChannelKeyKind(std::uint16_t usChannel) const override;
    std::uint32_t GetChannelContent(std::uint16_t usChannel) const override;
    NiTimedKey* GetChannelKeys(std::uint16_t usChannel) const override;
    std::uint8_t GetChannelKeySize(std::uint16_t usChannel) const override;
    bool HoldsPoseOnly(std::uint16_t usChannel) const override;

    void FoldConstantKeys() override;
    void CoverTimeSpan(float fStart, float fEnd) override;
    NiRefPtr<NiInterpolator> MakeSubrangeCopy(float fStart, float fEnd) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    // The data channel of a key channel (translation, rotation, scale), or null above 2 or without data.
    const NiKeyChannel* DataChannel(std::uint16_t usChannel) const;

    NiQuatTransform m_kValue;
    NiRefPtr<NiTransformData> m_spData;
    std::uint32_t m_uiLastTransIdx = 0;
    std::uint32_t m_uiLastRotIdx = 0;
    std::uint32_t m_uiLastScaleIdx = 0;
};
