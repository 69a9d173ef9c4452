/*
 * Evaluates a transform from up to three key channels into one stored value, which serves both as
 * the pose and as the result of the last evaluation. A channel with keys overwrites its part of
 * that value; a channel without keys leaves its part standing. The key lookups by channel number
 * go through DataChannel, which translates to the data's own order. Folding moves constant
 * channels into the pose and drops the data once no keys remain. Streaming, cloning and comparing
 * cover the value and the data reference together.
 */
#include "NiTransformInterpolator.h"

#include "NiDebugLines.h"
#include "NiKeyRowRoutines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiTransformInterpolator::NiTransformInterpolator() = default;

NiTransformInterpolator::NiTransformInterpolator(NiTransformData* pkData) : m_spData(pkData) {}

NiTransformInterpolator::NiTransformInterpolator(const NiQuatTransform& kPose) : m_kValue(kPose) {}

void NiTransformInterpolator::SetPoseValue(const NiQuatTransform& kPose)
{
    // Without data no channel has keys, so a later evaluation cannot overwrite a part of the pose.
    m_spData = nullptr;
    m_kValue = kPose;
}

void NiTransformInterpolator::SetTransformKeys(NiTransformData* pkData)
{
    m_spData = pkData;
    // The hints are positions in the old key arrays, so they start again at 0 for the new ones.
    m_uiLastTransIdx = m_uiLastRotIdx = m_uiLastScaleIdx = 0;
}

bool NiTransformInterpolator::EvaluateTransform(float fTime, NiObjectNET*, NiQuatTransform& kOut)
{
    // A repeated time returns the stored value without searching the keys again, and still reports
    // false when that value is wholly invalid.
    if (fTime == m_fCachedTime)
    {
        kOut = m_kValue;
        return !m_kValue.IsTransformInvalid();
    }
    if (m_spData)
    {
        const NiKeyChannel& kPos = m_spData->GetChannel(NiTransformData::POSITION);
        const NiKeyChannel& kRot = m_spData->GetChannel(NiTransformData::ROTATION);
        const NiKeyChannel& kScale = m_spData->GetChannel(NiTransformData::SCALE);
        // The keys are evaluated straight into m_kValue. With position keys only, the translation
        // follows the keys while rotation and scale stay as the pose gave them, valid or not.
        if (kPos.GetCount())
            NiEvalPoint3Keys(m_kValue.m_kTranslate, fTime, kPos.GetKeys(), kPos.GetKind(), kPos.GetCount(),
                             m_uiLastTransIdx, kPos.GetSize());
        if (kRot.GetCount())
            NiEvalQuatKeys(m_kValue.m_kRotate, fTime, kRot.GetKeys(), kRot.GetKind(), kRot.GetCount(), m_uiLastRotIdx,
                           kRot.GetSize());
        if (kScale.GetCount())
            m_kValue.m_fScale = NiEvalFloatKeys(fTime, kScale.GetKeys(), kScale.GetKind(), kScale.GetCount(),
                                                m_uiLastScaleIdx, kScale.GetSize());
    }
    kOut = m_kValue;
    // The time is recorded only for a value with some valid part; a wholly invalid one is worked
    // out again on the next call.
    if (m_kValue.IsTransformInvalid())
        return false;
    m_fCachedTime = fTime;
    return true;
}

const NiKeyChannel* NiTransformInterpolator::DataChannel(std::uint16_t usChannel) const
{
    // Key channels run translation, rotation, scale, but the data stores rotation first: key
    // channel 0 maps to data channel 1, 1 to 0, and 2 to 2.
    static constexpr std::uint32_t DATA_CHANNEL[3] = {NiTransformData::POSITION, NiTransformData::ROTATION,
                                                      NiTransformData::SCALE};
    if (usChannel > 2 || !m_spData)
        return nullptr;
    return &m_spData->GetChannel(DATA_CHANNEL[usChannel]);
}

std::uint32_t NiTransformInterpolator::CountChannelKeys(std::uint16_t usChannel) const
{
    const NiKeyChannel* pkChannel = DataChannel(usChannel);
    return pkChannel ? pkChannel->GetCount() : 0;
}

std::uint32_t NiTransformInterpolator::GetChannelKeyKind(std::uint16_t usChannel) const
{
    const NiKeyChannel* pkChannel = DataChannel(usChannel);
    return pkChannel ? pkChannel->GetKind() : 0;
}

std::uint32_t NiTransformInterpolator::GetChannelContent(std::uint16_t usChannel) const
{
    // Listed in key channel order, not data order. No data is needed, so an interpolator with only
    // a pose still reports its contents.
    static constexpr std::uint32_t CONTENT[3] = {PAYLOAD_POINT3, PAYLOAD_ROTATION, PAYLOAD_FLOAT};
    return usChannel <= 2 ? CONTENT[usChannel] : PAYLOAD_COUNT;
}

NiTimedKey* NiTransformInterpolator::GetChannelKeys(std::uint16_t usChannel) const
{
    const NiKeyChannel* pkChannel = DataChannel(usChannel);
    return pkChannel ? pkChannel->GetKeys() : nullptr;
}

std::uint8_t NiTransformInterpolator::GetChannelKeySize(std::uint16_t usChannel) const
{
    const NiKeyChannel* pkChannel = DataChannel(usChannel);
    return pkChannel ? pkChannel->GetSize() : 0;
}

bool NiTransformInterpolator::HoldsPoseOnly(std::uint16_t usChannel) const
{
    // Keys take precedence over the pose. Without keys the answer is whether the matching pose
    // part is valid, so a channel with neither gives false.
    const NiKeyChannel* pkChannel = DataChannel(usChannel);
    if (pkChannel && pkChannel->GetCount() > 0)
        return false;
    switch (usChannel)
    {
    case 0:
        return m_kValue.IsTranslateValid();
    case 1:
        return m_kValue.IsRotateValid();
    case 2:
        return m_kValue.IsScaleValid();
    default:
        return false;
    }
}

void NiTransformInterpolator::FoldConstantKeys()
{
    if (!m_spData)
        return;
    // The new pose is gathered apart from m_kValue: each part comes from a folded channel or,
    // failing that, from the current part if it is valid.
    NiQuatTransform kPose;
    // A channel folds when it has one key (rotation: not Euler axes) or several linear or step keys of one value.
    const auto Folds = [](const NiKeyChannel& kChannel, auto pfnEqual)
    {
        const std::uint32_t uiCount = kChannel.GetCount();
        const std::uint32_t uiKind = kChannel.GetKind();
        // Euler rotations stay as keys, because the fold below reads a key's value as one
        // quaternion.
        if (uiCount == 0 || (kChannel.GetPayload() == PAYLOAD_ROTATION && uiKind == AXISKEY))
            return false;
        if (uiCount == 1)
            return true;
        // Keys of other kinds may carry tangents that move the value between two equal keys, so
        // equal key values do not prove the channel constant.
        if (uiKind != LINKEY && uiKind != HOLDKEY)
            return false;
        // Comparing with the first key is enough: values 2, 2, 2 fold, while 2, 2, 3 fail at i =
        // 2.
        for (std::uint32_t i = 1; i < uiCount; i++)
        {
            if (!pfnEqual(kChannel.GetKeys(), NiKeyAt(kChannel.GetKeys(), i, kChannel.GetSize())))
                return false;
        }
        return true;
    };
    NiKeyChannel& kPos = m_spData->GetChannel(NiTransformData::POSITION);
    NiKeyChannel& kRot = m_spData->GetChannel(NiTransformData::ROTATION);
    NiKeyChannel& kScale = m_spData->GetChannel(NiTransformData::SCALE);
    if (Folds(kPos, [](const NiTimedKey* a, const NiTimedKey* b)
              { return NiKeyRows::Point3Value(a) == NiKeyRows::Point3Value(b); }))
    {
        // The value must be copied out before Free gives up the array it is read from.
        kPose.m_kTranslate = NiKeyRows::Point3Value(kPos.GetKeys());
        kPos.Free();
    }
    else if (m_kValue.IsTranslateValid())
    {
        kPose.m_kTranslate = m_kValue.m_kTranslate;
    }
    if (Folds(kRot, [](const NiTimedKey* a, const NiTimedKey* b)
              { return NiKeyRows::QuatValue(a) == NiKeyRows::QuatValue(b); }))
    {
        kPose.m_kRotate = NiKeyRows::QuatValue(kRot.GetKeys());
        kRot.Free();
    }
    else if (m_kValue.IsRotateValid())
    {
        kPose.m_kRotate = m_kValue.m_kRotate;
    }
    if (Folds(kScale, [](const NiTimedKey* a, const NiTimedKey* b)
              { return NiKeyRows::FloatValue(a) == NiKeyRows::FloatValue(b); }))
    {
        kPose.m_fScale = NiKeyRows::FloatValue(kScale.GetKeys());
        kScale.Free();
    }
    else if (m_kValue.IsScaleValid())
    {
        kPose.m_fScale = m_kValue.m_fScale;
    }
    // Folded channels count 0 here, so the data goes only when no channel still has keys. This may
    // release the last reference, so the channel references above must not be used afterwards.
    if (kPos.GetCount() == 0 && kRot.GetCount() == 0 && kScale.GetCount() == 0)
        m_spData = nullptr;
    m_kValue = kPose;
}

void NiTransformInterpolator::CoverTimeSpan(float fStart, float fEnd)
{
    if (m_spData)
        m_spData->CoverTimeSpan(fStart, fEnd);
}

NiRefPtr<NiInterpolator> NiTransformInterpolator::MakeSubrangeCopy(float fStart, float fEnd)
{
    NiRefPtr<NiInterpolator> spCopy = NiKeyBasedInterpolator::MakeSubrangeCopy(fStart, fEnd);
    auto* pkCopy = NiCastTo<NiTransformInterpolator>(spCopy.Get());
    if (pkCopy && m_spData)
    {
        // The range goes into a data object of its own, so this interpolator keeps its full
        // arrays. SetTransformKeys also clears hints that would index the longer arrays.
        NiRefPtr<NiKeyChannelData> spRange = m_spData->CopyKeyRange(fStart, fEnd);
        pkCopy->SetTransformKeys(NiCastTo<NiTransformData>(spRange.Get()));
    }
    return spCopy;
}

NiObject* NiTransformInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiTransformInterpolator;
    CopyMembers(pkClone, kCloning);
    pkClone->m_kValue = m_kValue;
    // The clone refers to the same data object, so the hints copied with it index the same arrays.
    pkClone->m_spData = m_spData;
    pkClone->m_uiLastTransIdx = m_uiLastTransIdx;
    pkClone->m_uiLastRotIdx = m_uiLastRotIdx;
    pkClone->m_uiLastScaleIdx = m_uiLastScaleIdx;
    return pkClone;
}

void NiTransformInterpolator::ReadFromStream(NiObjectStream& kStream)
{
    NiKeyBasedInterpolator::ReadFromStream(kStream);
    // The value comes before the data link; WriteToStream uses the same order, and the two must
    // change together.
    m_kValue.ReadFromStream(kStream);
    kStream.ReadLinkId();
}

void NiTransformInterpolator::ResolveLinks(NiObjectStream& kStream)
{
    // Linked objects are handed out in sequence, so the base class must take its own before the
    // data is fetched.
    NiKeyBasedInterpolator::ResolveLinks(kStream);
    SetTransformKeys(kStream.GetNextLinkedObjectAs<NiTransformData>());
}

bool NiTransformInterpolator::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiKeyBasedInterpolator::RegisterWithStream(kStream))
        return false;
    if (m_spData)
        m_spData->RegisterWithStream(kStream);
    return true;
}

void NiTransformInterpolator::WriteToStream(NiObjectStream& kStream)
{
    NiKeyBasedInterpolator::WriteToStream(kStream);
    m_kValue.WriteToStream(kStream);
    kStream.WriteLinkId(m_spData);
}

bool NiTransformInterpolator::EqualsObject(const NiObject* pkObject) const
{
    if (!NiKeyBasedInterpolator::EqualsObject(pkObject))
        return false;
    // The cast relies on the base comparison having turned away objects of another type.
    const auto* pkOther = static_cast<const NiTransformInterpolator*>(pkObject);
    if (m_kValue != pkOther->m_kValue)
        return false;
    // Missing data matches only missing data; two present data objects are compared by content, so
    // separate copies can be equal.
    if (!m_spData || !pkOther->m_spData)
        return !m_spData && !pkOther->m_spData;
    return m_spData->EqualsObject(pkOther->m_spData);
}

void NiTransformInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiKeyBasedInterpolator::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTransformInterpolator"));
    m_kValue.AddDebugStrings(pkStrings);
    if (m_spData)
        m_spData->AddDebugStrings(pkStrings);
}
