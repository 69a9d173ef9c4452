/*
 * Blends transform sources by accumulating their motion, so a looping source travels on and does
 * not jump back. With one source, m_kAccumPose is an offset that EvaluateSingle composes with the
 * source's current pose. With several, it is the full pose: UpdateRecord measures each source's
 * step since its last sample, and EvaluateTransform adds the weighted blend of the steps.
 * InsertEntry and ExtractEntry switch between the two meanings when the count passes between one
 * and two. m_pkAccumRecords runs parallel to m_pkEntries and has to keep the same size.
 */
#include "NiBlendAccumTransformInterpolator.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

namespace
{
NiQuatTransform Sample(NiInterpolator* pkSource, float fTime, NiObjectNET* pkTarget)
{
    NiQuatTransform kValue;
    // An invalid transform stands for a failed sample, so callers can test the value itself.
    if (!pkSource->EvaluateTransform(fTime, pkTarget, kValue))
        kValue.MakeInvalid();
    return kValue;
}

void RotateTranslation(NiQuatTransform& kPose, const NiMatrix3x3& kRotation)
{
    // An invalid translation is a marker, and multiplying it could turn it into ordinary numbers.
    if (kPose.IsTranslateValid())
        kPose.m_kTranslate = kRotation * kPose.m_kTranslate;
}

void ReadMatrix(NiObjectStream& kStream, NiMatrix3x3& kMatrix)
{
    for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++)
    {
        for (std::uint32_t uiCol = 0; uiCol < 3; uiCol++)
        {
            float fValue = 0.0f;
            kStream.ReadValue(fValue);
            kMatrix.SetEntry(uiRow, uiCol, fValue);
        }
    }
}

void WriteMatrix(NiObjectStream& kStream, const NiMatrix3x3& kMatrix)
{
    for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++)
    {
        for (std::uint32_t uiCol = 0; uiCol < 3; uiCol++)
            kStream.WriteValue(kMatrix.GetEntry(uiRow, uiCol));
    }
}
} // namespace

NiBlendAccumTransformInterpolator::NiBlendAccumTransformInterpolator(bool bManagerControlled, float fWeightThreshold,
                                                                     std::uint8_t ucArraySize)
    : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize)
{
    ResizeRecords(0);
}

NiBlendAccumTransformInterpolator::~NiBlendAccumTransformInterpolator()
{
    delete[] m_pkAccumRecords;
}

// Rebuilds the record array for the current m_ucArraySize, keeping the first uiOldSize records as
// far as they fit. The size must already have changed, and the caller passes the former one: from
// 2 to 4, records 0 and 1 are copied and 2 and 3 start fresh. Passing 0 discards all records.
void NiBlendAccumTransformInterpolator::ResizeRecords(std::uint32_t uiOldSize)
{
    NiAccumRecord* pkNew = m_ucArraySize ? new NiAccumRecord[m_ucArraySize] : nullptr;
    for (std::uint32_t i = 0; i < uiOldSize && i < m_ucArraySize; i++)
        pkNew[i] = m_pkAccumRecords[i];
    delete[] m_pkAccumRecords;
    m_pkAccumRecords = pkNew;
}

bool NiBlendAccumTransformInterpolator::GrowEntries()
{
    // Taken before the base call, which changes m_ucArraySize.
    const std::uint32_t uiOldSize = m_ucArraySize;
    if (!NiBlendInterpolator::GrowEntries())
        return false;
    ResizeRecords(uiOldSize);
    return true;
}

// Turns the single-source offset into the full pose last shown: without rotation or scaling, an
// offset of x = 10 and a last pose of x = 3 become 13. Nothing changes if either is invalid.
// m_ucSingleIdx must name an existing record.
void NiBlendAccumTransformInterpolator::BakeSingleSource()
{
    const NiQuatTransform& kLast = m_pkAccumRecords[m_ucSingleIdx].m_kLastPose;
    if (!m_kAccumPose.IsTransformInvalid() && !kLast.IsTransformInvalid())
        m_kAccumPose = m_kAccumPose.Compose(kLast);
}

std::uint8_t NiBlendAccumTransformInterpolator::InsertEntry(NiInterpolator* pkInterp, float fWeight,
                                                            std::int8_t cPriority, float fEase)
{
    // Both are read before the base call, which updates them.
    const std::uint8_t ucOldCount = m_ucInterpCount;
    const std::uint8_t ucOldSingle = m_ucSingleIdx;
    const std::uint8_t ucSlot = NiBlendInterpolator::InsertEntry(pkInterp, fWeight, cPriority, fEase);
    if (ucSlot == INVALID_INDEX)
        return ucSlot;
    m_pkAccumRecords[ucSlot].Reset();
    if (ucOldCount == 0)
    {
        // Makes the next evaluation take the source's first pose out of the offset, so the output
        // continues from the accumulated pose.
        m_bRebase = 1;
    }
    else if (ucOldCount == 1 && ucOldSingle < m_ucArraySize)
    {
        // One source becomes two, so the offset must become a full pose. BakeSingleSource works on
        // m_ucSingleIdx, hence the brief return to the old index. The old record may be reset only
        // after the bake, which reads its last pose.
        const std::uint8_t ucNewSingle = m_ucSingleIdx;
        m_ucSingleIdx = ucOldSingle;
        BakeSingleSource();
        m_ucSingleIdx = ucNewSingle;
        m_pkAccumRecords[ucOldSingle].Reset();
    }
    return ucSlot;
}

NiRefPtr<NiInterpolator> NiBlendAccumTransformInterpolator::ExtractEntry(std::uint8_t ucIndex)
{
    // Has to happen before the base call removes the source; afterwards m_kAccumPose alone holds
    // the full pose.
    if (m_ucInterpCount == 1 && ucIndex == m_ucSingleIdx && ucIndex < m_ucArraySize)
        BakeSingleSource();
    NiRefPtr<NiInterpolator> spSource = NiBlendInterpolator::ExtractEntry(ucIndex);
    // m_kAccumPose is still the full pose from blending. The rebase turns it into an offset for
    // the remaining source at the next evaluation.
    if (spSource && m_ucInterpCount == 1)
    {
        m_bRebase = 1;
        m_pkAccumRecords[m_ucSingleIdx].Reset();
    }
    return spSource;
}

bool NiBlendAccumTransformInterpolator::GetAccumulatedPose(NiQuatTransform& kOut) const
{
    if (m_kAccumPose.IsTransformInvalid())
        return false;
    // With one source the stored pose is only the offset, so the source's last pose is composed
    // in.
    kOut = m_ucInterpCount == 1 ? m_kAccumPose.Compose(m_pkAccumRecords[m_ucSingleIdx].m_kLastPose) : m_kAccumPose;
    return true;
}

// Gives the rotation that turns the source's translation steps into the accumulated frame. If the
// accumulated pose faces 90 degrees about z and the source 30, the steps are turned by 60. An
// invalid rotation counts as none, and the conjugate is the inverse only for unit quaternions.
NiMatrix3x3 NiBlendAccumTransformInterpolator::FrameRotation(const NiQuatTransform& kPose) const
{
    const NiQuat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
    const NiQuat kAccum = m_kAccumPose.IsRotateValid() ? m_kAccumPose.m_kRotate : kIdentity;
    const NiQuat kInverse = kPose.IsRotateValid() ? kPose.m_kRotate.Conjugate() : kIdentity;
    return NiQuatTransform::RotationMatrix(kAccum * kInverse);
}

bool NiBlendAccumTransformInterpolator::EvaluateSingle(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kOut)
{
    const float fSample = SoloSampleTime(fTime);
    if (fSample == -FLT_MAX)
        return false;
    NiAccumRecord& kRecord = m_pkAccumRecords[m_ucSingleIdx];
    // A repeated time skips the sampling, so calling twice in a frame cannot add a cycle twice.
    if (fSample != kRecord.m_fRecordTime)
    {
        if (fSample < kRecord.m_fRecordTime)
        {
            // The source wrapped around: its whole-cycle motion is added once.
            if (kRecord.m_kDeltaPose.IsTransformInvalid())
            {
                // For a single source m_kDeltaPose holds the motion of a whole cycle, worked out
                // at the first wrap and reused: a cycle from x = 0 to x = 5 moves the offset by 5
                // each round. A step left from blending would be taken for a cycle, so the record
                // must be reset when the count falls to one.
                float fBegin = 0.0f, fEnd = 0.0f;
                m_pkSoloSource->ComputeTimeSpan(fBegin, fEnd);
                const NiQuatTransform kBegin = Sample(m_pkSoloSource, fBegin, pkTarget);
                const NiQuatTransform kEnd = Sample(m_pkSoloSource, fEnd, pkTarget);
                kRecord.m_kDeltaPose = kEnd.Compose(kBegin.FullInverse());
            }
            if (!m_kAccumPose.IsTransformInvalid())
                m_kAccumPose = m_kAccumPose.Compose(kRecord.m_kDeltaPose);
        }
        kRecord.m_kLastPose = Sample(m_pkSoloSource, fSample, pkTarget);
        kRecord.m_fRecordTime = fSample;
    }
    if (m_bRebase || m_kAccumPose.IsTransformInvalid())
    {
        // Makes the output equal the accumulated pose at this moment: with that at x = 13 and the
        // source at x = 4, the offset becomes 9, and 9 + 4 = 13. Without an accumulated pose the
        // output starts at identity.
        const NiQuatTransform kInverse = kRecord.m_kLastPose.FullInverse();
        m_kAccumPose = m_kAccumPose.IsTransformInvalid() ? kInverse : m_kAccumPose.Compose(kInverse);
        m_bRebase = 0;
    }
    if (m_kAccumPose.IsTransformInvalid())
        return false;
    kOut = m_kAccumPose.Compose(kRecord.m_kLastPose);
    return true;
}

void NiBlendAccumTransformInterpolator::UpdateRecord(std::uint8_t ucIndex, float fTime, NiObjectNET* pkTarget)
{
    NiAccumRecord& kRecord = m_pkAccumRecords[ucIndex];
    NiInterpolator* pkSource = m_pkEntries[ucIndex].m_spSource;
    // No source or no time passed means no motion, so the step is identity.
    if (!pkSource || fTime == kRecord.m_fRecordTime)
    {
        kRecord.m_kDeltaPose = NiQuatTransform::Identity();
        kRecord.m_fRecordTime = fTime;
        return;
    }
    // Without a last pose there is nothing to measure from, so the current sample becomes the
    // baseline and fixes the frame rotation for later steps.
    if (m_bRebase || kRecord.m_kLastPose.IsTransformInvalid())
    {
        m_bRebase = 0;
        kRecord.m_kLastPose = Sample(pkSource, fTime, pkTarget);
        kRecord.m_kFrameRotation = FrameRotation(kRecord.m_kLastPose);
    }
    const NiQuatTransform kCurrent = Sample(pkSource, fTime, pkTarget);
    if (fTime < kRecord.m_fRecordTime)
    {
        float fBegin = 0.0f, fEnd = 0.0f;
        pkSource->ComputeTimeSpan(fBegin, fEnd);
        const NiQuatTransform kEnd = Sample(pkSource, fEnd, pkTarget);
        const NiQuatTransform kBegin = Sample(pkSource, fBegin, pkTarget);
        // After a wrap the step has two pieces, last pose to end and begin to current. In a cycle
        // from x = 0 to 10, going from 9 to 2 gives 1 + 2 = 3 and not -7.
        NiQuatTransform kDelta = kRecord.m_kLastPose.InversePerPart().Combine(kEnd);
        RotateTranslation(kDelta, kRecord.m_kFrameRotation);
        // The cycle may begin facing another way than it ended, so the second piece needs a new
        // frame rotation. The first piece must already have been turned by the old one.
        kRecord.m_kFrameRotation = FrameRotation(kBegin);
        NiQuatTransform kRest = kBegin.InversePerPart().Combine(kCurrent);
        RotateTranslation(kRest, kRecord.m_kFrameRotation);
        kRecord.m_kDeltaPose = kDelta.Combine(kRest);
    }
    else
    {
        kRecord.m_kDeltaPose = kRecord.m_kLastPose.InversePerPart().Combine(kCurrent);
        RotateTranslation(kRecord.m_kDeltaPose, kRecord.m_kFrameRotation);
    }
    // Stored last, because both branches measure from the previous pose and time.
    kRecord.m_kLastPose = kCurrent;
    kRecord.m_fRecordTime = fTime;
}

bool NiBlendAccumTransformInterpolator::EvaluateTransform(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kOut)
{
    m_fCachedTime = fTime;
    if (m_ucInterpCount == 0 || !m_pkAccumRecords)
        return false;
    if (m_ucInterpCount == 1)
        return EvaluateSingle(fTime, pkTarget, kOut);
    // Both loops below read m_fNormWeight, so the weights must be normalised first.
    NormalizeEntryWeights();
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        const NiBlendEntry& kEntry = m_pkEntries[i];
        const float fSample = SlotSampleTime(kEntry, fTime);
        if (kEntry.m_spSource && kEntry.m_fNormWeight != 0.0f && fSample != -FLT_MAX)
            UpdateRecord(std::uint8_t(i), fSample, pkTarget);
    }
    // Without an accumulated pose, the blend takes the full poses once and starts from identity;
    // later calls blend steps. Sources at x = 4 and 8 with weights 0.75 and 0.25 start at 5, and
    // steps of 2 and 6 then add 3.
    const bool bFromPoses = m_kAccumPose.IsTransformInvalid();
    if (bFromPoses)
        m_kAccumPose = NiQuatTransform::Identity();
    NiQuatTransform::Blend kBlend;
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        const float fWeight = m_pkEntries[i].m_fNormWeight;
        if (m_pkEntries[i].m_spSource && fWeight > 0.0f)
            kBlend.Add(bFromPoses ? m_pkAccumRecords[i].m_kLastPose : m_pkAccumRecords[i].m_kDeltaPose, fWeight);
    }
    if (!kBlend.Any())
        return false;
    m_kAccumPose = m_kAccumPose.Combine(kBlend.Result());
    if (m_kAccumPose.IsTransformInvalid())
        return false;
    kOut = m_kAccumPose;
    return true;
}

NiObject* NiBlendAccumTransformInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBlendAccumTransformInterpolator;
    CopyMembersTo(pkClone, kCloning);
    // Runs after CopyMembersTo, which gives the clone the array size that the loop below counts
    // on.
    pkClone->ResizeRecords(0);
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
        pkClone->m_pkAccumRecords[i] = m_pkAccumRecords[i];
    pkClone->m_kAccumPose = m_kAccumPose;
    return pkClone;
}

void NiBlendAccumTransformInterpolator::ReadFromStream(NiObjectStream& kStream)
{
    NiBlendInterpolator::ReadFromStream(kStream);
    // One record takes 100 bytes: two transforms of 8 floats (3 + 4 + 1) and a matrix of 9, so 32
    // + 32 + 36. Three slots need 300. Testing first avoids filling records from a stream that is
    // too short.
    if (!kStream.CheckInputHolds(std::uint64_t(m_ucArraySize) * 100))
        return;
    // The base has just read m_ucArraySize, so the array is rebuilt to match. Record times are not
    // streamed and keep their construction value.
    ResizeRecords(0);
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        m_pkAccumRecords[i].m_kLastPose.ReadFromStream(kStream);
        m_pkAccumRecords[i].m_kDeltaPose.ReadFromStream(kStream);
        ReadMatrix(kStream, m_pkAccumRecords[i].m_kFrameRotation);
    }
    m_kAccumPose.ReadFromStream(kStream);
}

void NiBlendAccumTransformInterpolator::WriteToStream(NiObjectStream& kStream)
{
    NiBlendInterpolator::WriteToStream(kStream);
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        m_pkAccumRecords[i].m_kLastPose.WriteToStream(kStream);
        m_pkAccumRecords[i].m_kDeltaPose.WriteToStream(kStream);
        WriteMatrix(kStream, m_pkAccumRecords[i].m_kFrameRotation);
    }
    m_kAccumPose.WriteToStream(kStream);
}

bool NiBlendAccumTransformInterpolator::EqualsObject(const NiObject* pkObject) const
{
    // Beyond the base part only the accumulated pose counts; differing records do not make two
    // objects unequal.
    return NiBlendInterpolator::EqualsObject(pkObject) &&
           static_cast<const NiBlendAccumTransformInterpolator*>(pkObject)->m_kAccumPose == m_kAccumPose;
}

void NiBlendAccumTransformInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddBlendDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBlendAccumTransformInterpolator"));
    m_kAccumPose.AddDebugStrings(pkStrings);
}
