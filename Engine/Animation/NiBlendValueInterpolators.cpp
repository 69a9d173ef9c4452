/*
 * Blends the outputs of several source interpolators into one value per type and lets each result
 * be cloned, streamed, compared and printed. Float, point3, colour and bool evaluation run through
 * one shared template that takes a per-type sampling lambda, while quaternion and transform
 * evaluation have their own loops. Each evaluation takes one of three paths: no source, a single
 * source used without weights, or a weighted pass over the slots. The weighted pass reads weights
 * that NormalizeEntryWeights must have refreshed first. Apart from transforms, the result is also
 * stored in the object, and that stored value is what the clone, stream and comparison methods
 * handle.
 */
#include "NiBlendValueInterpolators.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

namespace
{
// The Scaled and Added overloads give BlendMean one spelling for every value type, so a new
// blended type needs a pair of them declared above the template.
NiVector3 Scaled(const NiVector3& kValue, float fScale)
{
    return kValue * fScale;
}
// Scales alpha along with the colour channels, so all four are blended with the same weights.
NiColorA Scaled(const NiColorA& kValue, float fScale)
{
    return NiColorA(kValue.r * fScale, kValue.g * fScale, kValue.b * fScale, kValue.a * fScale);
}
float Scaled(float fValue, float fScale)
{
    return fValue * fScale;
}
NiColorA Added(const NiColorA& kA, const NiColorA& kB)
{
    return NiColorA(kA.r + kB.r, kA.g + kB.g, kA.b + kB.b, kA.a + kB.a);
}
NiVector3 Added(const NiVector3& kA, const NiVector3& kB)
{
    return kA + kB;
}
float Added(float fA, float fB)
{
    return fA + fB;
}

// The time slot i's source is sampled at: fTime, or what the slot's owner wrote when manager-controlled
// (-FLT_MAX: not sampled this frame).
float SampleTime(const NiBlendInterpolator& kBlend, std::uint8_t ucIndex, float fTime)
{
    return kBlend.GetManagerControlled() ? kBlend.GetEntrySampleTime(ucIndex) : fTime;
}

// One source: its value into kCached; else the weighted mean of the sources that produce a value, renormalised
// by the weights of those that do. kEval samples one source.
// kOut receives the result or the invalid value; it is left alone when nothing is sampled (no source, or a single
// source without a sample time).
template <class T, class TEval>
bool BlendMean(NiBlendInterpolator& kBlend, float fTime, T& kCached, const T& kInvalid, T& kOut, TEval kEval)
{
    // With no source this returns before kCached is touched, so the value from an earlier call
    // survives.
    if (kBlend.GetInterpCount() == 0)
        return false;
    if (kBlend.GetInterpCount() == 1)
    {
        const float fSample = SampleTime(kBlend, kBlend.GetSingleIdx(), fTime);
        // -FLT_MAX is compared exactly, so a slot's owner must store precisely that value to have
        // the slot passed over.
        if (fSample == -FLT_MAX)
            return false;
        // The source writes straight into kCached, so a failing source may leave anything there;
        // the reset below replaces it before it is copied out.
        const bool bResult = kEval(kBlend.GetSoloSource(), fSample, kCached);
        if (!bResult)
            kCached = kInvalid;
        kOut = kCached;
        return bResult;
    }
    // Has to run before the loop, which reads m_fNormWeight from each slot.
    kBlend.NormalizeEntryWeights();
    // Starts from the full normalised weight and loses the share of each source that fails. With
    // weights 0.5, 0.3 and 0.2 and values 2, 4 and a failure, the sum is 1.0 + 1.2 = 2.2, the
    // total falls to 0.8 and the mean is 2.75.
    float fTotal = 1.0f;
    // Gives a zero of type T without needing a zero constant for each type. This holds only while
    // the invalid value is finite, since infinity or NaN times zero is NaN.
    T kSum = Scaled(kInvalid, 0.0f);
    bool bProduced = false;
    for (std::uint32_t i = 0; i < kBlend.GetArraySize(); i++)
    {
        const NiBlendInterpolator::NiBlendEntry& kEntry = *kBlend.GetEntry(std::uint8_t(i));
        const float fWeight = kEntry.m_fNormWeight;
        // The negated comparison also rejects a NaN weight, which would otherwise spoil the whole
        // sum.
        if (!kEntry.m_spSource || !(fWeight > 0.0f))
            continue;
        const float fSample = SampleTime(kBlend, std::uint8_t(i), fTime);
        // Reset for each slot, so that nothing carries over from the slot before.
        T kValue = kInvalid;
        if (fSample != -FLT_MAX && kEval(kEntry.m_spSource.Get(), fSample, kValue))
        {
            kSum = Added(kSum, Scaled(kValue, fWeight));
            bProduced = true;
        }
        else
        {
            fTotal -= fWeight;
        }
    }
    // Tested with a flag and not through fTotal, because subtracting the failed weights from 1 may
    // leave a small rounding remainder instead of exactly zero.
    if (!bProduced)
        kCached = kInvalid;
    else if constexpr (std::is_same_v<T, float>)
        kCached = kSum / fTotal;
    else
        kCached = Scaled(kSum, 1.0f / fTotal);
    // Unlike the single-source path, this also overwrites kOut when every slot was left unsampled:
    // the caller then gets the invalid value together with false.
    kOut = kCached;
    return bProduced;
}

// Stores w first, then x, y and z. ReadQuat follows the same order, so the two must change
// together.
void WriteQuat(NiObjectStream& kStream, const NiQuat& kValue)
{
    kStream.WriteValue(kValue.w), kStream.WriteValue(kValue.x), kStream.WriteValue(kValue.y),
        kStream.WriteValue(kValue.z);
}
void ReadQuat(NiObjectStream& kStream, NiQuat& kValue)
{
    kStream.ReadValue(kValue.w), kStream.ReadValue(kValue.x), kStream.ReadValue(kValue.y), kStream.ReadValue(kValue.z);
}
} // namespace

// --- float ---

bool NiBlendFloatInterpolator::EvaluateFloat(float fTime, NiObjectNET* pkTarget, float& fOut)
{
    // Passing the member as kCached makes BlendMean update the stored value in place, and the
    // lambda carries pkTarget to the source's own evaluation.
    const bool bResult = BlendMean(*this, fTime, m_fFloatValue, INVALID_FLOAT, fOut,
                                   [pkTarget](NiInterpolator* pkSource, float fAt, float& fValue)
                                   { return pkSource->EvaluateFloat(fAt, pkTarget, fValue); });
    // Recorded whatever the outcome, so m_fCachedTime tells when evaluation was last asked for,
    // not when it last succeeded.
    m_fCachedTime = fTime;
    return bResult;
}

// The base members go through CopyMembersTo; the stored value is copied by hand, since the base
// does not know of it. A new member in this class needs a line here too.
NiObject* NiBlendFloatInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBlendFloatInterpolator;
    CopyMembersTo(pkClone, kCloning);
    pkClone->m_fFloatValue = m_fFloatValue;
    return pkClone;
}

// The base part comes first, in the order WriteToStream uses; a swap would make each read take the
// other's bytes.
void NiBlendFloatInterpolator::ReadFromStream(NiObjectStream& kStream)
{
    NiBlendInterpolator::ReadFromStream(kStream);
    kStream.ReadValue(m_fFloatValue);
}

void NiBlendFloatInterpolator::WriteToStream(NiObjectStream& kStream)
{
    NiBlendInterpolator::WriteToStream(kStream);
    kStream.WriteValue(m_fFloatValue);
}

// The cast is reached only after the base comparison has returned true, so it relies on that
// comparison to turn away objects of another class. The values are compared exactly, without a
// tolerance.
bool NiBlendFloatInterpolator::EqualsObject(const NiObject* pkObject) const
{
    return NiBlendInterpolator::EqualsObject(pkObject) &&
           static_cast<const NiBlendFloatInterpolator*>(pkObject)->m_fFloatValue == m_fFloatValue;
}

void NiBlendFloatInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddBlendDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBlendFloatInterpolator"));
    pkStrings->Add(NiDebugFloatLine("m_fFloatValue", m_fFloatValue));
}

// --- point3 ---

bool NiBlendPoint3Interpolator::EvaluatePoint3(float fTime, NiObjectNET* pkTarget, NiVector3& kOut)
{
    // Each component is averaged on its own with the same weights, so the result is a
    // straight-line blend of the points.
    const bool bResult = BlendMean(*this, fTime, m_kPoint3Value, INVALID_POINT3, kOut,
                                   [pkTarget](NiInterpolator* pkSource, float fAt, NiVector3& kValue)
                                   { return pkSource->EvaluatePoint3(fAt, pkTarget, kValue); });
    m_fCachedTime = fTime;
    return bResult;
}

NiObject* NiBlendPoint3Interpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBlendPoint3Interpolator;
    CopyMembersTo(pkClone, kCloning);
    pkClone->m_kPoint3Value = m_kPoint3Value;
    return pkClone;
}

void NiBlendPoint3Interpolator::ReadFromStream(NiObjectStream& kStream)
{
    NiBlendInterpolator::ReadFromStream(kStream);
    // The comma operator fixes the order as x, y, z, which function arguments would not guarantee.
    kStream.ReadValue(m_kPoint3Value.x), kStream.ReadValue(m_kPoint3Value.y), kStream.ReadValue(m_kPoint3Value.z);
}

void NiBlendPoint3Interpolator::WriteToStream(NiObjectStream& kStream)
{
    NiBlendInterpolator::WriteToStream(kStream);
    kStream.WriteValue(m_kPoint3Value.x), kStream.WriteValue(m_kPoint3Value.y), kStream.WriteValue(m_kPoint3Value.z);
}

bool NiBlendPoint3Interpolator::EqualsObject(const NiObject* pkObject) const
{
    return NiBlendInterpolator::EqualsObject(pkObject) &&
           static_cast<const NiBlendPoint3Interpolator*>(pkObject)->m_kPoint3Value == m_kPoint3Value;
}

void NiBlendPoint3Interpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddBlendDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBlendPoint3Interpolator"));
    pkStrings->Add(m_kPoint3Value.GetViewerString("m_kPoint3Value"));
}

// --- colour ---

bool NiBlendColorInterpolator::EvaluateColor(float fTime, NiObjectNET* pkTarget, NiColorA& kOut)
{
    // Alpha counts as a fourth averaged channel and does not weight the other three.
    const bool bResult = BlendMean(*this, fTime, m_kColorValue, INVALID_COLOR, kOut,
                                   [pkTarget](NiInterpolator* pkSource, float fAt, NiColorA& kValue)
                                   { return pkSource->EvaluateColor(fAt, pkTarget, kValue); });
    m_fCachedTime = fTime;
    return bResult;
}

NiObject* NiBlendColorInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBlendColorInterpolator;
    CopyMembersTo(pkClone, kCloning);
    pkClone->m_kColorValue = m_kColorValue;
    return pkClone;
}

void NiBlendColorInterpolator::ReadFromStream(NiObjectStream& kStream)
{
    NiBlendInterpolator::ReadFromStream(kStream);
    // Four separate floats in r, g, b, a order, matching WriteToStream.
    kStream.ReadValue(m_kColorValue.r), kStream.ReadValue(m_kColorValue.g), kStream.ReadValue(m_kColorValue.b),
        kStream.ReadValue(m_kColorValue.a);
}

void NiBlendColorInterpolator::WriteToStream(NiObjectStream& kStream)
{
    NiBlendInterpolator::WriteToStream(kStream);
    kStream.WriteValue(m_kColorValue.r), kStream.WriteValue(m_kColorValue.g), kStream.WriteValue(m_kColorValue.b),
        kStream.WriteValue(m_kColorValue.a);
}

bool NiBlendColorInterpolator::EqualsObject(const NiObject* pkObject) const
{
    return NiBlendInterpolator::EqualsObject(pkObject) &&
           static_cast<const NiBlendColorInterpolator*>(pkObject)->m_kColorValue == m_kColorValue;
}

void NiBlendColorInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddBlendDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBlendColorInterpolator"));
    pkStrings->Add(m_kColorValue.GetViewerString("m_kColorValue"));
}

// --- bool ---

bool NiBlendBoolInterpolator::EvaluateBool(float fTime, NiObjectNET* pkTarget, bool& bOut)
{
    m_fCachedTime = fTime;
    // Turns a source's answer into a vote of 1 or 0, so BlendMean can average it as a float. A
    // source that fails casts no vote and its weight is taken out of the mean.
    auto kEval = [pkTarget](NiInterpolator* pkSource, float fAt, float& fValue)
    {
        bool bValue = false;
        if (!pkSource->EvaluateBool(fAt, pkTarget, bValue))
            return false;
        fValue = bValue ? 1.0f : 0.0f;
        return true;
    };
    // Handled before BlendMean because the failure branch below writes bOut and the stored value.
    // A lone source that is not sampled this frame must leave both as they were.
    if (m_ucInterpCount == 1 && SoloSampleTime(fTime) == -FLT_MAX)
        return false;
    float fMean = INVALID_FLOAT, fOut = INVALID_FLOAT;
    // The mean of the votes: a single source gives its own vote.
    if (!BlendMean(*this, fTime, fMean, INVALID_FLOAT, fOut, kEval))
    {
        bOut = false;
        m_bBoolValue = INVALID_BOOL;
        return false;
    }
    // A tie counts as true: with weights 0.5 and 0.5 and one vote each way the mean is 0.5.
    // Weights of 0.6 for false and 0.4 for true give 0.4, hence false.
    const bool bResult = !(fMean < 0.5f);
    m_bBoolValue = bResult ? 1 : 0;
    bOut = bResult;
    return true;
}

NiObject* NiBlendBoolInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBlendBoolInterpolator;
    CopyMembersTo(pkClone, kCloning);
    pkClone->m_bBoolValue = m_bBoolValue;
    return pkClone;
}

void NiBlendBoolInterpolator::ReadFromStream(NiObjectStream& kStream)
{
    NiBlendInterpolator::ReadFromStream(kStream);
    kStream.ReadValue(m_bBoolValue);
}

void NiBlendBoolInterpolator::WriteToStream(NiObjectStream& kStream)
{
    NiBlendInterpolator::WriteToStream(kStream);
    kStream.WriteValue(m_bBoolValue);
}

bool NiBlendBoolInterpolator::EqualsObject(const NiObject* pkObject) const
{
    return NiBlendInterpolator::EqualsObject(pkObject) &&
           static_cast<const NiBlendBoolInterpolator*>(pkObject)->m_bBoolValue == m_bBoolValue;
}

void NiBlendBoolInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddBlendDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBlendBoolInterpolator"));
    pkStrings->Add(NiDebugByteLine("m_bBoolValue", m_bBoolValue));
}

// --- quaternion ---

bool NiBlendQuaternionInterpolator::EvaluateQuaternion(float fTime, NiObjectNET* pkTarget, NiQuat& kOut)
{
    m_fCachedTime = fTime;
    if (m_ucInterpCount == 0)
        return false;
    if (m_ucInterpCount == 1)
    {
        const float fSample = SoloSampleTime(fTime);
        if (fSample == -FLT_MAX)
            return false;
        // The source writes into the stored value, which is overwritten with the invalid rotation
        // if it fails, so no partial result stays behind.
        if (!m_pkSoloSource->EvaluateQuaternion(fSample, pkTarget, m_kQuaternionValue))
            m_kQuaternionValue = NiQuatTransform::INVALID_ROTATION;
        kOut = m_kQuaternionValue;
        // Success is judged from the value itself, so a source that reports success but delivers
        // an invalid rotation still yields false.
        return IsValid(m_kQuaternionValue);
    }
    NormalizeEntryWeights();
    NiQuat kSum(0.0f, 0.0f, 0.0f, 0.0f);
    // Counts up the weight used so far, in contrast to BlendMean, which counts down from 1. Failed
    // sources simply never enter it.
    float fTotal = 0.0f;
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        const NiBlendEntry& kEntry = m_pkEntries[i];
        const float fWeight = kEntry.m_fNormWeight;
        const float fSample = SlotSampleTime(kEntry, fTime);
        NiQuat kValue;
        // The order of the tests matters: the source is called only after it is known to exist, to
        // carry weight and to have a sample time.
        if (!kEntry.m_spSource || !(fWeight > 0.0f) || fSample == -FLT_MAX ||
            !kEntry.m_spSource->EvaluateQuaternion(fSample, pkTarget, kValue))
            continue;
        // q and -q are the same rotation, so a value on the opposite side is flipped before it is
        // added. Without this, equal weights of w = 1 and w = -1 would cancel to zero. The first
        // value has nothing to be aligned with.
        if (fTotal > 0.0f && NiQuat::Dot(kValue, kSum) < 0.0f)
            kValue = -kValue;
        // kSum has unit length after each step, so it is scaled back by the weight it stands for.
        // With weights 0.5, 0.3 and 0.2 the third step adds 0.8 of the sum and 0.2 of the new
        // value. Normalising at each step makes the result depend on slot order.
        kSum = kSum * fTotal + kValue * fWeight;
        kSum.Normalize();
        fTotal += fWeight;
    }
    m_kQuaternionValue = fTotal > 0.0f ? kSum : NiQuatTransform::INVALID_ROTATION;
    kOut = m_kQuaternionValue;
    return fTotal > 0.0f;
}

NiObject* NiBlendQuaternionInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBlendQuaternionInterpolator;
    CopyMembersTo(pkClone, kCloning);
    pkClone->m_kQuaternionValue = m_kQuaternionValue;
    return pkClone;
}

void NiBlendQuaternionInterpolator::ReadFromStream(NiObjectStream& kStream)
{
    NiBlendInterpolator::ReadFromStream(kStream);
    ReadQuat(kStream, m_kQuaternionValue);
}

void NiBlendQuaternionInterpolator::WriteToStream(NiObjectStream& kStream)
{
    NiBlendInterpolator::WriteToStream(kStream);
    WriteQuat(kStream, m_kQuaternionValue);
}

bool NiBlendQuaternionInterpolator::EqualsObject(const NiObject* pkObject) const
{
    return NiBlendInterpolator::EqualsObject(pkObject) &&
           static_cast<const NiBlendQuaternionInterpolator*>(pkObject)->m_kQuaternionValue == m_kQuaternionValue;
}

void NiBlendQuaternionInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddBlendDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBlendQuaternionInterpolator"));
    pkStrings->Add(m_kQuaternionValue.GetViewerString("m_kQuaternionValue"));
}

// --- transform ---

bool NiBlendTransformInterpolator::EvaluateTransform(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kOut)
{
    // Nothing but the time is kept in the object here; the blended transform goes only to kOut.
    m_fCachedTime = fTime;
    if (m_ucInterpCount == 0)
        return false;
    if (m_ucInterpCount == 1)
    {
        const float fSample = SoloSampleTime(fTime);
        if (fSample == -FLT_MAX)
            return false;
        // Sampled into a local, so kOut receives either a complete transform from a successful
        // source or the invalid one.
        NiQuatTransform kValue;
        if (m_pkSoloSource->EvaluateTransform(fSample, pkTarget, kValue))
        {
            kOut = kValue;
            return true;
        }
        kOut.MakeInvalid();
        return false;
    }
    NormalizeEntryWeights();
    NiQuatTransform::Blend kBlend;
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        const NiBlendEntry& kEntry = m_pkEntries[i];
        const float fWeight = kEntry.m_fNormWeight;
        if (!kEntry.m_spSource || !(fWeight > 0.0f))
            continue;
        const float fSample = SlotSampleTime(kEntry, fTime);
        NiQuatTransform kValue;
        // A source that gives nothing still reports its weight to the accumulator, so the share it
        // leaves empty is known when the result is formed.
        if (fSample == -FLT_MAX || !kEntry.m_spSource->EvaluateTransform(fSample, pkTarget, kValue))
            kBlend.Skip(fWeight);
        else
            kBlend.Add(kValue, fWeight);
    }
    const NiQuatTransform kResult = kBlend.Result();
    kOut = kResult;
    // Success comes from the blended result, not from how many sources answered; kOut is written
    // in either case.
    return !kResult.IsTransformInvalid();
}

NiObject* NiBlendTransformInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBlendTransformInterpolator;
    CopyMembersTo(pkClone, kCloning);
    return pkClone;
}

void NiBlendTransformInterpolator::ReadFromStream(NiObjectStream& kStream)
{
    NiBlendInterpolator::ReadFromStream(kStream);
    // Files before 10.1.0.110 carry a transform value that nothing reads.
    if (kStream.GetFileVersion() < 0x0A01006E)
    {
        NiQuatTransform kIgnored;
        kIgnored.ReadFromStream(kStream);
    }
}

void NiBlendTransformInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddBlendDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBlendTransformInterpolator"));
}
