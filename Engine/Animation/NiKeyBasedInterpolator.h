// NiKeyBasedInterpolator: an interpolator reading keyframe data objects, whose keys it exposes as numbered channels
// (content, kind, count, key size and array per channel). Abstract; main thread.
#pragma once

#include "NiAnimationKeys.h"
#include "NiInterpolator.h"

class NiKeyBasedInterpolator : public NiInterpolator
{
    NiDeclareTypeRecord(NiKeyBasedInterpolator, NiInterpolator)

public:
    virtual std::uint16_t CountKeyChannels() const = 0;
    virtual std::uint32_t CountChannelKeys(std::uint16_t usChannel) const = 0;
    virtual std::uint32_t GetChannelKeyKind(std::uint16_t usChannel) const = 0;
    virtual std::uint32_t GetChannelContent(std::uint16_t usChannel) const = 0;
    virtual NiTimedKey* GetChannelKeys(std::uint16_t usChannel) const = 0;
    virtual std::uint8_t GetChannelKeySize(std::uint16_t usChannel) const = 0;
    // True when the channel has no keys to read and its pose value is valid.
    virtual bool HoldsPoseOnly(std::uint16_t usChannel) const = 0;

    // Key uiIndex of the channel (no bounds check: callers stay below CountChannelKeys).
    NiTimedKey* GetChannelKeyAt(std::uint32_t uiIndex, std::uint16_t usChannel) const
    {
        return NiKeyAt(GetChannelKeys(usChannel), uiIndex, GetChannelKeySize(usChannel));
    }

    // Earliest first key and latest last key over the channels; 0 and 0 without keys.
    void ComputeTimeSpan(float& fBegin, float& fEnd) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    NiKeyBasedInterpolator() = default;
};
