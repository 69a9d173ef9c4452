// NiKeyChannel: one owned key array of a keyframe data object, with its count, kind and key size.
//
// The channel frees its array (an axis-key array with its axis arrays) when replaced or destroyed. Reading takes
// a count and, for a non-empty channel, the kind and the keys; a kind whose row has no reader fails the load,
// since the reader could not know how many bytes the keys take. Main thread, like its owner.
#pragma once

#include "NiAnimationKeys.h"

#include <cstdint>

class NiKeyChannel
{
public:
    explicit NiKeyChannel(std::uint32_t uiPayload = PAYLOAD_FLOAT) : m_uiPayload(uiPayload) {}
    ~NiKeyChannel() { Free(); }
    NiKeyChannel(const NiKeyChannel&) = delete;
    NiKeyChannel& operator=(const NiKeyChannel&) = delete;

    void SetPayload(std::uint32_t uiPayload) { m_uiPayload = uiPayload; }
    std::uint32_t GetPayload() const { return m_uiPayload; }
    NiTimedKey* GetKeys(std::uint32_t& uiCount, std::uint32_t& uiKind, std::uint8_t& ucSize) const
    {
        uiCount = m_uiCount;
        uiKind = m_uiKind;
        ucSize = m_ucSize;
        return m_pkKeys;
    }
    NiTimedKey* GetKeys() const { return m_pkKeys; }
    std::uint32_t GetCount() const { return m_uiCount; }
    std::uint32_t GetKind() const { return m_uiKind; }
    std::uint8_t GetSize() const { return m_ucSize; }

    // Frees the current array, then takes the given one (owned from now on); a null array or a count of 0 leaves
    // the channel empty (the given array, if any, is freed).
    void Replace(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind);
    // As Replace, without freeing the current array (its ownership went elsewhere).
    void Attach(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind);
    void Free();

    // The stream form: count; when not 0 the kind (bool channels of files before 10.1.0.104: none, HOLDKEY) and the
    // keys, after which the derived fields are computed. False (the stream marked malformed) on a bad channel.
    bool Read(NiObjectStream& kStream);
    void Write(NiObjectStream& kStream) const;
    bool Equals(const NiKeyChannel& kOther) const;
    // Counts, kinds and sizes equal (without the keys).
    bool SameShape(const NiKeyChannel& kOther) const
    {
        return m_uiCount == kOther.m_uiCount && m_uiKind == kOther.m_uiKind && m_ucSize == kOther.m_ucSize;
    }
    // Copies the keys of [fStart, fEnd], shifted by -fStart, into kDest (emptied first).
    void CopyRange(float fStart, float fEnd, NiKeyChannel& kDest) const;
    // Pins keys at fStart and fEnd when the channel has keys.
    void Cover(float fStart, float fEnd);
    // Earliest and latest key time, false without keys (axis keys: over their axes).
    bool GetTimeSpan(float& fBegin, float& fEnd) const;

private:
    std::uint32_t m_uiPayload;
    std::uint32_t m_uiCount = 0;
    NiTimedKey* m_pkKeys = nullptr;
    std::uint32_t m_uiKind = 0;
    std::uint8_t m_ucSize = 0;
};
