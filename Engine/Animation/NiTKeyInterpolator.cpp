/*
 * Evaluates, folds, copies, streams and compares an interpolator that holds one value and, when
 * animated, a reference to one key data object. The overloads in the unnamed namespace choose the
 * key evaluator, component order and debug line from the value type, so the template methods are
 * written once for five types. An evaluation with keys stores its result in the held value;
 * without keys the held value itself is the answer. The key hint is an index into the current key
 * array, so SetData, ResolveLinks and a non-empty SetKeyArray put it back to 0. Loading takes two
 * passes: ReadFromStream reads the value and a link id, and ResolveLinks later turns the link into
 * the data reference.
 */
#include "NiTKeyInterpolator.h"

#include "NiBoolData.h"
#include "NiColorData.h"
#include "NiDebugLines.h"
#include "NiFloatData.h"
#include "NiKeyRowRoutines.h"
#include "NiObjectStream.h"
#include "NiPosData.h"
#include "NiRotData.h"
#include "NiSafeFormat.h"
#include "NiTArray.h"

namespace
{
// Per value type: a key's value, the key evaluation, the pose's stream form and its debug line.
float KeyValueOf(const NiTimedKey* pkKey, float*)
{
    // The unnamed pointer is never read. Its type selects the overload, because C++ cannot
    // overload on the return type alone, so FoldConstantKeys passes a null TValue*.
    return NiKeyRows::FloatValue(pkKey);
}
NiVector3 KeyValueOf(const NiTimedKey* pkKey, NiVector3*)
{
    return NiKeyRows::Point3Value(pkKey);
}
NiColorA KeyValueOf(const NiTimedKey* pkKey, NiColorA*)
{
    return NiKeyRows::ColorValue(pkKey);
}
NiQuat KeyValueOf(const NiTimedKey* pkKey, NiQuat*)
{
    return NiKeyRows::QuatValue(pkKey);
}
std::uint8_t KeyValueOf(const NiTimedKey* pkKey, std::uint8_t*)
{
    // The result is exactly 0 or 1, so comparing two keys with == compares their truth values.
    return NiKeyRows::BoolValue(pkKey) ? 1 : 0;
}

void EvalKeys(float& fOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
              std::uint32_t& uiHint, std::uint8_t ucSize)
{
    // The float and bool evaluators return their result while the others write through their first
    // argument. These overloads hide the difference, which lets EvaluateNewTime use one call form.
    fOut = NiEvalFloatKeys(fTime, pkKeys, uiKind, uiCount, uiHint, ucSize);
}
void EvalKeys(NiVector3& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
              std::uint32_t& uiHint, std::uint8_t ucSize)
{
    NiEvalPoint3Keys(kOut, fTime, pkKeys, uiKind, uiCount, uiHint, ucSize);
}
void EvalKeys(NiColorA& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
              std::uint32_t& uiHint, std::uint8_t ucSize)
{
    NiEvalColorKeys(kOut, fTime, pkKeys, uiKind, uiCount, uiHint, ucSize);
}
void EvalKeys(NiQuat& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
              std::uint32_t& uiHint, std::uint8_t ucSize)
{
    NiEvalQuatKeys(kOut, fTime, pkKeys, uiKind, uiCount, uiHint, ucSize);
}
void EvalKeys(std::uint8_t& ucOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
              std::uint32_t& uiHint, std::uint8_t ucSize)
{
    ucOut = NiEvalBoolKeys(fTime, pkKeys, uiKind, uiCount, uiHint, ucSize) ? 1 : 0;
}

void ReadPose(NiObjectStream& kStream, float& fValue)
{
    kStream.ReadValue(fValue);
}
void ReadPose(NiObjectStream& kStream, NiVector3& kValue)
{
    // The comma operator runs left to right, so x, y and z are read in that order. Reads placed in
    // a function's argument list would have no fixed order.
    kStream.ReadValue(kValue.x), kStream.ReadValue(kValue.y), kStream.ReadValue(kValue.z);
}
void ReadPose(NiObjectStream& kStream, NiColorA& kValue)
{
    kStream.ReadValue(kValue.r), kStream.ReadValue(kValue.g), kStream.ReadValue(kValue.b), kStream.ReadValue(kValue.a);
}
void ReadPose(NiObjectStream& kStream, NiQuat& kValue)
{
    // Quaternions are streamed with w first. The NiQuat overload of WritePose uses the same order,
    // and the two must change together or rotations load with their components mixed up.
    kStream.ReadValue(kValue.w), kStream.ReadValue(kValue.x), kStream.ReadValue(kValue.y), kStream.ReadValue(kValue.z);
}
void ReadPose(NiObjectStream& kStream, std::uint8_t& ucValue)
{
    kStream.ReadValue(ucValue);
}
void WritePose(NiObjectStream& kStream, float fValue)
{
    kStream.WriteValue(fValue);
}
void WritePose(NiObjectStream& kStream, const NiVector3& kValue)
{
    kStream.WriteValue(kValue.x), kStream.WriteValue(kValue.y), kStream.WriteValue(kValue.z);
}
void WritePose(NiObjectStream& kStream, const NiColorA& kValue)
{
    kStream.WriteValue(kValue.r), kStream.WriteValue(kValue.g), kStream.WriteValue(kValue.b),
        kStream.WriteValue(kValue.a);
}
void WritePose(NiObjectStream& kStream, const NiQuat& kValue)
{
    kStream.WriteValue(kValue.w), kStream.WriteValue(kValue.x), kStream.WriteValue(kValue.y),
        kStream.WriteValue(kValue.z);
}
void WritePose(NiObjectStream& kStream, std::uint8_t ucValue)
{
    kStream.WriteValue(ucValue);
}

char* PoseLine(const char* pcLabel, float fValue)
{
    return NiDebugFloatLine(pcLabel, fValue);
}
char* PoseLine(const char* pcLabel, const NiVector3& kValue)
{
    return kValue.GetViewerString(pcLabel);
}
char* PoseLine(const char* pcLabel, const NiColorA& kValue)
{
    return kValue.GetViewerString(pcLabel);
}
char* PoseLine(const char* pcLabel, const NiQuat& kValue)
{
    return kValue.GetViewerString(pcLabel);
}
char* PoseLine(const char* pcLabel, std::uint8_t ucValue)
{
    return NiDebugByteLine(pcLabel, ucValue);
}

bool SameValue(const NiColorA& kA, const NiColorA& kB)
{
    // Colours are compared through a negated !=. For NiColorA this plain function is preferred
    // over the template below, which uses ==.
    return !(kA != kB);
}
template <class T> bool SameValue(const T& kA, const T& kB)
{
    return kA == kB;
}
} // namespace

template <class TValue, class TData, std::uint32_t PAYLOAD>
NiTKeyInterpolator<TValue, TData, PAYLOAD>::NiTKeyInterpolator(const TValue& kPose, TData* pkData)
    : m_kValue(kPose), m_spData(pkData)
{
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
void NiTKeyInterpolator<TValue, TData, PAYLOAD>::SetPoseValue(const TValue& kValue)
{
    // With keys still attached, the next evaluation at a new time would overwrite the value set
    // here.
    m_spData = nullptr;
    m_kValue = kValue;
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
void NiTKeyInterpolator<TValue, TData, PAYLOAD>::SetData(TData* pkData)
{
    m_spData = pkData;
    // The old hint may lie beyond the end of the new key array, so the search starts again from
    // the first key.
    m_uiLastIdx = 0;
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
std::uint32_t NiTKeyInterpolator<TValue, TData, PAYLOAD>::CountChannelKeys(std::uint16_t) const
{
    // The channel number is ignored because there is one channel. Without data the four channel
    // queries answer 0 or null.
    return m_spData ? m_spData->GetChannel(0).GetCount() : 0;
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
std::uint32_t NiTKeyInterpolator<TValue, TData, PAYLOAD>::GetChannelKeyKind(std::uint16_t) const
{
    return m_spData ? m_spData->GetChannel(0).GetKind() : 0;
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
NiTimedKey* NiTKeyInterpolator<TValue, TData, PAYLOAD>::GetChannelKeys(std::uint16_t) const
{
    return m_spData ? m_spData->GetChannel(0).GetKeys() : nullptr;
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
std::uint8_t NiTKeyInterpolator<TValue, TData, PAYLOAD>::GetChannelKeySize(std::uint16_t) const
{
    return m_spData ? m_spData->GetChannel(0).GetSize() : 0;
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
bool NiTKeyInterpolator<TValue, TData, PAYLOAD>::HoldsPoseOnly(std::uint16_t) const
{
    // An attached data object gives false even when it has no keys, and so does an invalid value.
    return !m_spData && IsValid(m_kValue);
}

// Computes the value for a time other than the cached one, stores it in m_kValue and copies it
// out. With no data, or data without keys, the stored value is handed out as it is. On failure
// kOut is left untouched.
template <class TValue, class TData, std::uint32_t PAYLOAD>
bool NiTKeyInterpolator<TValue, TData, PAYLOAD>::EvaluateNewTime(float fTime, TValue& kOut)
{
    if (m_spData)
    {
        const NiKeyChannel& kChannel = m_spData->GetChannel(0);
        if (kChannel.GetCount() > 0)
            EvalKeys(m_kValue, fTime, kChannel.GetKeys(), kChannel.GetKind(), kChannel.GetCount(), m_uiLastIdx,
                     kChannel.GetSize());
    }
    // The test follows the evaluation because the evaluator may just have replaced the value. A
    // failure leaves m_fCachedTime alone: if the cached time is 1.0 and time 2.0 fails, a second
    // request for 2.0 evaluates again instead of taking the shortcut in EvaluateValue.
    if (!IsValid(m_kValue))
        return false;
    kOut = m_kValue;
    m_fCachedTime = fTime;
    return true;
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
void NiTKeyInterpolator<TValue, TData, PAYLOAD>::SetKeyArray(NiTimedKey* pkKeys, std::uint32_t uiCount,
                                                             std::uint32_t uiKind, bool bFreeOld)
{
    // bFreeOld is not consulted for a count of 0, and no data object is created just to be empty.
    if (uiCount == 0)
    {
        if (m_spData)
            m_spData->GetChannel(0).Replace(nullptr, 0, 0);
        return;
    }
    if (!m_spData)
        m_spData = new TData;
    // The array is changed inside the data object, which CopyMembersTo shares between clones, so
    // other interpolators holding the same object see the new keys too.
    if (bFreeOld)
        m_spData->GetChannel(0).Replace(pkKeys, uiCount, uiKind);
    else
        m_spData->GetChannel(0).Attach(pkKeys, uiCount, uiKind);
    m_uiLastIdx = 0;
}

// Replaces key data by a plain value where the keys cannot move the result. Linear float keys of
// 2.0 at times 0, 1 and 3 leave the value 2.0 and no data, while 2.0, 2.0, 2.5 stay as they are.
// This drops one reference, so other holders of the data keep their keys.
template <class TValue, class TData, std::uint32_t PAYLOAD>
void NiTKeyInterpolator<TValue, TData, PAYLOAD>::FoldConstantKeys()
{
    if (!m_spData)
        return;
    const NiKeyChannel& kChannel = m_spData->GetChannel(0);
    const std::uint32_t uiCount = kChannel.GetCount();
    const std::uint32_t uiKind = kChannel.GetKind();
    // Euler-angle rotations are never folded, not even a single key.
    if (PAYLOAD == PAYLOAD_ROTATION && uiCount > 0 && uiKind == AXISKEY)
        return;
    if (uiCount == 0)
    {
        // kChannel refers into the data object, which may be destroyed here, so this branch must
        // not use it afterwards.
        m_spData = nullptr;
        m_kValue = TValue();
        // The untaken branches are discarded at compile time, so constants of the other types need
        // not convert to TValue. The final else serves the byte type, the one left of the five
        // instantiated.
        if constexpr (std::is_same_v<TValue, float>)
            m_kValue = INVALID_FLOAT;
        else if constexpr (std::is_same_v<TValue, NiVector3>)
            m_kValue = INVALID_POINT3;
        else if constexpr (std::is_same_v<TValue, NiColorA>)
            m_kValue = INVALID_COLOR;
        else if constexpr (std::is_same_v<TValue, NiQuat>)
            m_kValue = NiQuat(-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX);
        else
            m_kValue = INVALID_BOOL;
        return;
    }
    const TValue kFirst = KeyValueOf(kChannel.GetKeys(), static_cast<TValue*>(nullptr));
    // One key is constant whatever its kind, apart from the Euler case above, so the kind matters
    // from two keys on.
    if (uiCount > 1)
    {
        // Curve kinds keep their keys: their tangents shape the curve between equal values.
        if (uiKind != LINKEY && uiKind != HOLDKEY)
            return;
        for (std::uint32_t i = 1; i < uiCount; i++)
        {
            // NiKeyAt is given the channel's key size as its step, since indexing a NiTimedKey
            // pointer directly would step by the size of that type. The first differing value ends
            // the method with nothing changed.
            if (!SameValue(
                    KeyValueOf(NiKeyAt(kChannel.GetKeys(), i, kChannel.GetSize()), static_cast<TValue*>(nullptr)),
                    kFirst))
                return;
        }
    }
    // kFirst is a copy made while the data was alive. The reference is released last because the
    // loop above still reads the keys through kChannel.
    m_kValue = kFirst;
    m_spData = nullptr;
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
void NiTKeyInterpolator<TValue, TData, PAYLOAD>::CoverTimeSpan(float fStart, float fEnd)
{
    if (m_spData)
        m_spData->CoverTimeSpan(fStart, fEnd);
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
NiRefPtr<NiInterpolator> NiTKeyInterpolator<TValue, TData, PAYLOAD>::MakeSubrangeCopy(float fStart, float fEnd)
{
    NiRefPtr<NiInterpolator> spCopy = NiKeyBasedInterpolator::MakeSubrangeCopy(fStart, fEnd);
    // The cast is unchecked and needs the base method to return this same instantiation or null.
    auto* pkCopy = static_cast<NiTKeyInterpolator*>(spCopy.Get());
    if (pkCopy && m_spData)
    {
        // The copy gets a key array of its own for the range. SetData also clears its hint, as an
        // index such as 12 from a 20-key array means nothing in a range of 5 keys.
        NiRefPtr<NiKeyChannelData> spRange = m_spData->CopyKeyRange(fStart, fEnd);
        pkCopy->SetData(static_cast<TData*>(spRange.Get()));
    }
    return spCopy;
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
void NiTKeyInterpolator<TValue, TData, PAYLOAD>::CopyMembersTo(NiTKeyInterpolator* pkClone, NiCloningProcess& kCloning)
{
    CopyMembers(pkClone, kCloning);
    pkClone->m_kValue = m_kValue;
    // The clone takes another reference to the same data and does not duplicate the keys. The
    // copied hint stays meaningful because both use the same array.
    pkClone->m_spData = m_spData;
    pkClone->m_uiLastIdx = m_uiLastIdx;
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
void NiTKeyInterpolator<TValue, TData, PAYLOAD>::ReadFromStream(NiObjectStream& kStream)
{
    NiKeyBasedInterpolator::ReadFromStream(kStream);
    ReadPose(kStream, m_kValue);
    // Just the id is read here, since the object it names may not have been loaded yet.
    kStream.ReadLinkId();
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
void NiTKeyInterpolator<TValue, TData, PAYLOAD>::ResolveLinks(NiObjectStream& kStream)
{
    NiKeyBasedInterpolator::ResolveLinks(kStream);
    // Links are handed out one after another, so the base class must take its own first, in the
    // order ReadFromStream read them.
    m_spData = kStream.GetNextLinkedObjectAs<TData>();
    m_uiLastIdx = 0;
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
bool NiTKeyInterpolator<TValue, TData, PAYLOAD>::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiKeyBasedInterpolator::RegisterWithStream(kStream))
        return false;
    if (m_spData)
        m_spData->RegisterWithStream(kStream);
    return true;
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
void NiTKeyInterpolator<TValue, TData, PAYLOAD>::WriteToStream(NiObjectStream& kStream)
{
    NiKeyBasedInterpolator::WriteToStream(kStream);
    // The order of base part, value and link id must match ReadFromStream.
    WritePose(kStream, m_kValue);
    kStream.WriteLinkId(m_spData);
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
bool NiTKeyInterpolator<TValue, TData, PAYLOAD>::EqualsObject(const NiObject* pkObject) const
{
    if (!NiKeyBasedInterpolator::EqualsObject(pkObject))
        return false;
    // The cast relies on the base comparison having rejected objects of another type, so that call
    // must stay first.
    const auto* pkOther = static_cast<const NiTKeyInterpolator*>(pkObject);
    if (!SameValue(m_kValue, pkOther->m_kValue))
        return false;
    // Two interpolators without data are equal at this point, and one with data never equals one
    // without. Past this test both references are set and can be followed.
    if (!m_spData || !pkOther->m_spData)
        return !m_spData && !pkOther->m_spData;
    return m_spData->EqualsObject(pkOther->m_spData);
}

template <class TValue, class TData, std::uint32_t PAYLOAD>
void NiTKeyInterpolator<TValue, TData, PAYLOAD>::AddValueDebugStrings(NiTArray<char*>* pkStrings, const char* pcClass,
                                                                      const char* pcValue, const char* pcData) const
{
    NiKeyBasedInterpolator::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine(pcClass));
    pkStrings->Add(PoseLine(pcValue, m_kValue));
    pkStrings->Add(NiDebugPointerLine(pcData, m_spData.Get()));
}

// The template bodies live in this source file, so a value type links only if it is instantiated
// here. A new type also needs its own KeyValueOf, EvalKeys, ReadPose, WritePose and PoseLine
// overloads and an invalid value in FoldConstantKeys.
template class NiTKeyInterpolator<float, NiFloatData, PAYLOAD_FLOAT>;
template class NiTKeyInterpolator<NiVector3, NiPosData, PAYLOAD_POINT3>;
template class NiTKeyInterpolator<NiColorA, NiColorData, PAYLOAD_COLOR>;
template class NiTKeyInterpolator<NiQuat, NiRotData, PAYLOAD_ROTATION>;
template class NiTKeyInterpolator<std::uint8_t, NiBoolData, PAYLOAD_BOOL>;
