// NiTransformData: the keys of a transform, three channels in stream order: rotation, position and uniform scale.
//
// Also created for the older class name "NiKeyframeData". Shared by transform interpolators and their clones; owns
// and frees its arrays. Main thread.
#pragma once

#include "NiKeyChannelData.h"

class NiTransformData : public NiKeyChannelData
{
    NiDeclareTypeRecord(NiTransformData, NiObject)

public:
    enum : std::uint32_t
    {
        ROTATION = 0,
        POSITION = 1,
        SCALE = 2
    };

    NiTransformData();

    NiTimedKey* GetRotKeys(std::uint32_t& uiCount, std::uint32_t& uiKind, std::uint8_t& ucSize) const
    {
        return GetChannel(ROTATION).GetKeys(uiCount, uiKind, ucSize);
    }
    NiTimedKey* GetPosKeys(std::uint32_t& uiCount, std::uint32_t& uiKind, std::uint8_t& ucSize) const
    {
        return GetChannel(POSITION).GetKeys(uiCount, uiKind, ucSize);
    }
    NiTimedKey* GetScaleKeys(std::uint32_t& uiCount, std::uint32_t& uiKind, std::uint8_t& ucSize) const
    {
        return GetChannel(SCALE).GetKeys(uiCount, uiKind, ucSize);
    }
    void ReplaceRotKeys(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
    {
        GetChannel(ROTATION).Replace(pkKeys, uiCount, uiKind);
    }
    void ReplacePosKeys(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
    {
        GetChannel(POSITION).Replace(pkKeys, uiCount, uiKind);
    }
    void ReplaceScaleKeys(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
    {
        GetChannel(SCALE).Replace(pkKeys, uiCount, uiKind);
    }
    // As the Replace forms, without freeing the current array.
    void AttachPosKeys(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
    {
        GetChannel(POSITION).Attach(pkKeys, uiCount, uiKind);
    }
    void AttachScaleKeys(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
    {
        GetChannel(SCALE).Attach(pkKeys, uiCount, uiKind);
    }
};
