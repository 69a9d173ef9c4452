/*
 * Owns one key array and leaves whatever depends on the key layout to the routine row picked by
 * payload and kind. Array, count, kind and size change together: Free clears the four fields and
 * Attach sets them, so a count of 0 goes with a null array. Read and Replace free the old keys
 * first and hand new ones to Attach, and CopyRange fills its target through Replace.
 */
#include "NiKeyChannel.h"

#include "NiObjectStream.h"

void NiKeyChannel::Free()
{
    // Kind and count must still be the old ones here, since they tell NiFreeKeyArray what the
    // array holds.
    NiFreeKeyArray(m_uiPayload, m_uiKind, m_pkKeys, m_uiCount);
    m_pkKeys = nullptr;
    m_uiCount = 0;
    m_uiKind = 0;
    m_ucSize = 0;
}

void NiKeyChannel::Replace(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
{
    Free();
    if (!pkKeys || uiCount == 0)
    {
        NiFreeKeyArray(m_uiPayload, uiKind, pkKeys, uiCount);
        return;
    }
    Attach(pkKeys, uiCount, uiKind);
}

void NiKeyChannel::Attach(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
{
    if (!pkKeys || uiCount == 0)
    {
        m_pkKeys = nullptr;
        m_uiCount = 0;
        m_uiKind = 0;
        m_ucSize = 0;
        return;
    }
    m_pkKeys = pkKeys;
    m_uiCount = uiCount;
    m_uiKind = uiKind;
    // The stride comes from the routine table rather than the caller, so it cannot disagree with
    // the kind.
    m_ucSize = NiKeyStride(m_uiPayload, uiKind);
}

bool NiKeyChannel::Read(NiObjectStream& kStream)
{
    Free();
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    if (uiCount == 0)
        return !kStream.IsMalformed();
    std::uint32_t uiKind = HOLDKEY;
    // Older bool channels store no kind, so reading one would swallow the first bytes of the keys;
    // HOLDKEY stands instead.
    if (m_uiPayload != PAYLOAD_BOOL || kStream.GetFileVersion() >= 0x0A010068)
        kStream.ReadValue(uiKind);
    const NiKeyRoutines* pkRow = NiKeyRow(m_uiPayload, uiKind);
    if (kStream.IsMalformed() || uiKind == PLAINKEY || !pkRow || !pkRow->ReadKeys || pkRow->KeyStride == 0)
    {
        kStream.SetMalformed();
        return false;
    }
    NiTimedKey* pkKeys = pkRow->ReadKeys(kStream, uiCount);
    if (!pkKeys)
    {
        kStream.SetMalformed();
        return false;
    }
    // Attached before the malformed test, so that keys from a broken stream have an owner that
    // frees them.
    Attach(pkKeys, uiCount, uiKind);
    if (kStream.IsMalformed())
        return false;
    if (pkRow->PrepareDerived)
        pkRow->PrepareDerived(m_pkKeys, m_uiCount, m_ucSize);
    return true;
}

void NiKeyChannel::Write(NiObjectStream& kStream) const
{
    kStream.WriteValue(m_uiCount);
    if (m_uiCount == 0)
        return;
    kStream.WriteValue(m_uiKind);
    NiKeyRow(m_uiPayload, m_uiKind)->WriteKeys(kStream, m_pkKeys, m_uiCount);
}

bool NiKeyChannel::Equals(const NiKeyChannel& kOther) const
{
    if (!SameShape(kOther))
        return false;
    if (m_uiCount == 0)
        return true;
    // Equal shapes let one row and one stride serve both arrays.
    const NiKeyRoutines* pkRow = NiKeyRow(m_uiPayload, m_uiKind);
    for (std::uint32_t i = 0; i < m_uiCount; i++)
    {
        if (!pkRow->KeysMatch(NiKeyAt(m_pkKeys, i, m_ucSize), NiKeyAt(kOther.m_pkKeys, i, m_ucSize)))
            return false;
    }
    return true;
}

void NiKeyChannel::CopyRange(float fStart, float fEnd, NiKeyChannel& kDest) const
{
    kDest.Free();
    if (m_uiCount == 0)
        return;
    NiTimedKey* pkNew = nullptr;
    std::uint32_t uiNew = 0;
    NiCopyKeySpan(m_uiPayload, m_uiKind, m_pkKeys, m_uiCount, fStart, fEnd, pkNew, uiNew);
    kDest.Replace(pkNew, uiNew, m_uiKind);
}

void NiKeyChannel::Cover(float fStart, float fEnd)
{
    if (m_uiCount == 0)
        return;
    // The array pointer and the count go in by reference: a pinned key means a new, longer array.
    NiPinKeyTimes(m_uiPayload, m_uiKind, m_pkKeys, m_uiCount, fStart, fEnd);
    m_ucSize = NiKeyStride(m_uiPayload, m_uiKind);
}

bool NiKeyChannel::GetTimeSpan(float& fBegin, float& fEnd) const
{
    return NiKeyTimeSpan(m_uiPayload, m_uiKind, m_pkKeys, m_uiCount, m_ucSize, fBegin, fEnd);
}
