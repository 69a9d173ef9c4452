/*
 * Turns a time into a position and, with the follow flag, a rotation on a keyed route.
 * EvaluateTransform reads a progress value from float keys, LocateProgress turns it into a segment
 * and a parameter within it, and the segment routine and RouteFrame give position and rotation
 * there. With constant speed, progress is a fraction of the route length and is looked up in a
 * table of summed lengths; otherwise it is compared with the route's key times. Table, peak
 * curvature, search hints and last result are derived from the keys and must be renewed when these
 * change.
 */
#include "NiPathInterpolator.h"

#include "NiDebugLines.h"
#include "NiMatrix3x3.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <cmath>
#include <cstring>

namespace
{
// Five-point Gauss-Legendre nodes and weights on [0, 1].
constexpr float GAUSS_NODES[5] = {0.04691008f, 0.23076534f, 0.5f, 0.76923466f, 0.95308989f};
// The weights add up to 1, so a segment of constant speed integrates to exactly that speed.
constexpr float GAUSS_WEIGHTS[5] = {0.11846344f, 0.23931433f, 0.28444445f, 0.23931433f, 0.11846344f};
// Upper limit for the refinement in LocateByArcLength, which also ends when no more improvement is
// possible.
constexpr std::uint32_t NEWTON_STEPS = 32;
// Measured as a distance along the route, not as a fraction of a segment.
constexpr float NEWTON_TOLERANCE = 0.0001f;
// 4 / pi: a curvature at the peak banks by the full angle.
constexpr float BANK_SCALE = 1.2732395f;
} // namespace

NiPathInterpolator::NiPathInterpolator() = default;

NiPathInterpolator::NiPathInterpolator(NiPosData* pkRouteKeys, NiFloatData* pkProgressKeys)
    : m_spProgressKeys(pkProgressKeys)
{
    // The route goes through its setter so that the peak curvature, and lengths if needed, are
    // worked out.
    SetRouteData(pkRouteKeys);
}

NiPathInterpolator::~NiPathInterpolator()
{
    delete[] m_pfSegmentArcLengths;
}

void NiPathInterpolator::SetRouteData(NiPosData* pkRouteKeys)
{
    m_spRouteKeys = pkRouteKeys;
    m_uiRouteHint = 0;
    // A negative length marks the table as not built; RouteLength would otherwise return the old
    // value.
    m_fRouteLength = -1.0f;
    m_usRouteFlags |= ROUTE_LENGTHS_STALE;
    // Makes the next evaluation compute afresh, even for the same time.
    m_fCachedTime = INVALID_FLOAT;
    RouteLinked();
}

void NiPathInterpolator::SetProgressData(NiFloatData* pkProgressKeys)
{
    m_spProgressKeys = pkProgressKeys;
    // The hint belongs to the old key array, so the search starts over.
    m_uiProgressHint = 0;
    m_fCachedTime = INVALID_FLOAT;
}

void NiPathInterpolator::RouteLinked()
{
    // Lengths are built at once just for constant speed. Otherwise the stale flag stays set until
    // SetConstantSpeed needs them. Callers must have made m_fRouteLength negative beforehand.
    if (GetFlag(ROUTE_CONSTANT_SPEED))
    {
        RouteLength();
        m_usRouteFlags &= ~ROUTE_LENGTHS_STALE;
    }
    // Stays 0 when the key kind has no curvature routine. RouteFrame then banks by the full angle,
    // as a curvature of 0 or more is not below this peak.
    m_fPeakCurvature = 0.0f;
    std::uint32_t uiCount, uiKind;
    std::uint8_t ucSize;
    NiTimedKey* pkKeys = GetRouteKeys(uiCount, uiKind, ucSize);
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_POINT3, uiKind);
    if (pkKeys && uiCount && pkRow && pkRow->PeakCurvature)
        m_fPeakCurvature = pkRow->PeakCurvature(pkKeys, uiCount);
}

NiTimedKey* NiPathInterpolator::GetRouteKeys(std::uint32_t& uiCount, std::uint32_t& uiKind, std::uint8_t& ucSize) const
{
    if (!m_spRouteKeys)
    {
        // All outputs are zeroed, so callers may use them even before they test the returned
        // pointer.
        uiCount = uiKind = 0;
        ucSize = 0;
        return nullptr;
    }
    return m_spRouteKeys->GetKeys(uiCount, uiKind, ucSize);
}

void NiPathInterpolator::SetConstantSpeed(bool bOn)
{
    SetFlag(ROUTE_CONSTANT_SPEED, bOn);
    // Builds the table just when it is missing or stale. Switching the flag off keeps the table
    // for later.
    if (bOn && (GetFlag(ROUTE_LENGTHS_STALE) || m_fRouteLength < 0.0f))
    {
        RouteLength();
        m_usRouteFlags &= ~ROUTE_LENGTHS_STALE;
    }
}

// Gives the distance from the start of the segment to parameter fU by integrating the length of
// the slope at five points.
float NiPathInterpolator::ArcLength(std::uint32_t uiI0, std::uint32_t uiI1, float fU) const
{
    std::uint32_t uiCount, uiKind;
    std::uint8_t ucSize;
    NiTimedKey* pkKeys = GetRouteKeys(uiCount, uiKind, ucSize);
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_POINT3, uiKind);
    if (!pkKeys || uiI0 >= uiCount || uiI1 >= uiCount || !pkRow || !pkRow->EvalSegmentSlope)
        return 0.0f;
    NiTimedKey* pkKey0 = NiKeyAt(pkKeys, uiI0, ucSize);
    NiTimedKey* pkKey1 = NiKeyAt(pkKeys, uiI1, ucSize);
    float fSum = 0.0f;
    for (std::uint32_t k = 0; k < 5; k++)
    {
        NiVector3 kSlope;
        // The nodes lie on 0 to 1, so they are scaled by fU here and the sum is scaled by fU at
        // the end. With a constant slope length of 10 and fU 0.5, the sum is 10 and the result 5.
        pkRow->EvalSegmentSlope(fU * GAUSS_NODES[k], pkKey0, pkKey1, &kSlope);
        fSum += GAUSS_WEIGHTS[k] * kSlope.Length();
    }
    return fU * fSum;
}

float NiPathInterpolator::RouteLength()
{
    // The table is kept until something makes the length negative.
    if (m_fRouteLength >= 0.0f)
        return m_fRouteLength;
    std::uint32_t uiCount, uiKind;
    std::uint8_t ucSize;
    GetRouteKeys(uiCount, uiKind, ucSize);
    // The number of keys may have changed, so the table is allocated anew.
    delete[] m_pfSegmentArcLengths;
    m_pfSegmentArcLengths = nullptr;
    m_uiArcLengthCount = 0;
    if (uiCount == 0)
    {
        m_fRouteLength = 0.0f;
        return m_fRouteLength;
    }
    m_pfSegmentArcLengths = new float[uiCount];
    m_uiArcLengthCount = uiCount;
    m_pfSegmentArcLengths[0] = 0.0f;
    // Entry i is the distance from the first key to key i. Segments of 2, 3 and 5 give 0, 2, 5 and
    // 10, and the last entry is the route length.
    for (std::uint32_t i = 0; i + 1 < uiCount; i++)
        m_pfSegmentArcLengths[i + 1] = m_pfSegmentArcLengths[i] + ArcLength(i, i + 1, 1.0f);
    m_fRouteLength = m_pfSegmentArcLengths[uiCount - 1];
    return m_fRouteLength;
}

// Takes progress as a fraction of the whole length and wraps values outside 0 to 1. Needs at least
// two keys and a kind with a slope routine.
bool NiPathInterpolator::LocateByArcLength(float fProgress, std::uint32_t& uiI0, std::uint32_t& uiI1, float& fU)
{
    std::uint32_t uiCount, uiKind;
    std::uint8_t ucSize;
    NiTimedKey* pkKeys = GetRouteKeys(uiCount, uiKind, ucSize);
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_POINT3, uiKind);
    if (!pkKeys || uiCount < 2 || !pkRow || !pkRow->EvalSegmentSlope)
        return false;
    if (fProgress == 0.0f)
    {
        uiI0 = 0, uiI1 = 1, fU = 0.0f;
        return true;
    }
    // -0.25 becomes 0.75. -1 becomes exactly 1, which is why the test for 1 comes after this step.
    if (fProgress < 0.0f)
        fProgress = std::fmod(fProgress, 1.0f) + 1.0f;
    // Handled before wrapping, so that 1 means the end of the route and does not jump back to the
    // start.
    if (fProgress == 1.0f)
    {
        uiI0 = uiCount - 2, uiI1 = uiCount - 1, fU = 1.0f;
        return true;
    }
    // 2.25 becomes 0.25, and 2 becomes 0, the start.
    if (fProgress > 1.0f)
        fProgress = std::fmod(fProgress, 1.0f);

    // RouteLength also builds the table if it is missing, so it has to be called before the table
    // is read.
    const float fDistance = fProgress * RouteLength();
    std::uint32_t i = 0;
    // With the table 0, 2, 5, 10 and progress 0.4, the distance is 4: it exceeds 2 but not 5, so i
    // ends at 1. The bound on i keeps i + 1 a valid key.
    while (i + 2 < uiCount && fDistance > m_pfSegmentArcLengths[i + 1])
        i++;
    const float fInto = fDistance - m_pfSegmentArcLengths[i];
    const float fSegment = m_pfSegmentArcLengths[i + 1] - m_pfSegmentArcLengths[i];
    // First guess as if speed were constant: in that example 2 of 3 units, about 0.667. A segment
    // without length starts at 0 and avoids a division by zero.
    float fGuess = fSegment > 0.0f ? fInto / fSegment : 0.0f;
    NiTimedKey* pkKey0 = NiKeyAt(pkKeys, i, ucSize);
    NiTimedKey* pkKey1 = NiKeyAt(pkKeys, i + 1, ucSize);
    for (std::uint32_t uiStep = 0; uiStep < NEWTON_STEPS; uiStep++)
    {
        // Newton's method: the error is a distance, and dividing it by the speed at the guess
        // gives the parameter step.
        const float fError = ArcLength(i, i + 1, fGuess) - fInto;
        if (std::fabs(fError) <= NEWTON_TOLERANCE)
            break;
        NiVector3 kSlope;
        pkRow->EvalSegmentSlope(fGuess, pkKey0, pkKey1, &kSlope);
        const float fSpeed = kSlope.Length();
        // Written as a negated test so that a NaN speed stops the loop as well as 0 does.
        if (!(fSpeed > 0.0f))
            break;
        fGuess -= fError / fSpeed;
    }
    // If the step limit was reached, the last guess is used as it is.
    uiI0 = i, uiI1 = i + 1, fU = fGuess;
    return true;
}

// Gives two neighbouring keys and the parameter between them. Without constant speed, progress is
// measured on the scale of the route's key times, not from 0 to 1.
bool NiPathInterpolator::LocateProgress(float fProgress, std::uint32_t& uiI0, std::uint32_t& uiI1, float& fU)
{
    std::uint32_t uiCount, uiKind;
    std::uint8_t ucSize;
    NiTimedKey* pkKeys = GetRouteKeys(uiCount, uiKind, ucSize);
    if (!pkKeys || uiCount < 2)
        return false;
    if (GetFlag(ROUTE_CONSTANT_SPEED))
    {
        if (!LocateByArcLength(fProgress, uiI0, uiI1, fU))
            return false;
        m_uiRouteHint = uiI0;
        return true;
    }
    const auto KeyTime = [&](std::uint32_t i) { return NiKeyAt(pkKeys, i, ucSize)->m_fKeyTime; };
    // Progress outside the key times is held at the nearest end here, whereas the constant-speed
    // lookup wraps it.
    if (fProgress <= KeyTime(0))
    {
        uiI0 = 0, uiI1 = 1, fU = 0.0f;
        return true;
    }
    if (fProgress >= KeyTime(uiCount - 1))
    {
        uiI0 = uiCount - 2, uiI1 = uiCount - 1, fU = 1.0f;
        return true;
    }
    const std::uint32_t uiSegments = uiCount - 1;
    // The last segment serves as the result if no segment matches, for instance when progress is
    // NaN.
    std::uint32_t uiFound = uiSegments - 1;
    // Starting at the segment found last time makes steady playback quick; a hint beyond the
    // present keys falls back to 0.
    const std::uint32_t uiStart = m_uiRouteHint < uiSegments ? m_uiRouteHint : 0;
    for (std::uint32_t n = 0; n < uiSegments; n++)
    {
        // Goes round all segments once: with 5 segments and a start of 3 the order is 3, 4, 0, 1,
        // 2.
        const std::uint32_t i = (uiStart + n) % uiSegments;
        const float fT0 = KeyTime(i);
        if (fProgress == fT0 || (fT0 < fProgress && fProgress < KeyTime(i + 1)))
        {
            uiFound = i;
            break;
        }
    }
    m_uiRouteHint = uiFound;
    const float fT0 = KeyTime(uiFound);
    const float fSpan = KeyTime(uiFound + 1) - fT0;
    uiI0 = uiFound, uiI1 = uiFound + 1;
    // Keys at 2 and 6 with progress 3 give 0.25. Two keys at the same time give 0 instead of a
    // division by zero.
    fU = fSpan > 0.0f ? (fProgress - fT0) / fSpan : 0.0f;
    return true;
}

// Does not check the route or the indices, so callers must pass a valid segment, as RouteFrame
// does after its own test.
void NiPathInterpolator::SegmentNormal(std::uint32_t uiI0, std::uint32_t uiI1, float fU, NiVector3& kNormal,
                                       float& fCurvature) const
{
    std::uint32_t uiCount, uiKind;
    std::uint8_t ucSize;
    NiTimedKey* pkKeys = GetRouteKeys(uiCount, uiKind, ucSize);
    NiVector3 kTangent, kBinormal;
    NiEvalPoint3Frame(fU, NiKeyAt(pkKeys, uiI0, ucSize), NiKeyAt(pkKeys, uiI1, ucSize), uiKind, kTangent, kNormal,
                      kBinormal, fCurvature);
}

// Builds the orientation in a fixed order: basic frame, optional half turn, choice of the axis
// along the route, then banking about the route direction.
NiMatrix3x3 NiPathInterpolator::RouteFrame(std::uint32_t uiI0, std::uint32_t uiI1, float fU) const
{
    NiMatrix3x3 kM = NiMatrix3x3::IDENTITY;
    std::uint32_t uiCount, uiKind;
    std::uint8_t ucSize;
    NiTimedKey* pkKeys = GetRouteKeys(uiCount, uiKind, ucSize);
    if (!pkKeys || uiCount < 2 || uiI0 >= uiCount || uiI1 >= uiCount)
        return kM;

    NiVector3 kT, kN, kB;
    float fCurvature = 0.0f;
    NiEvalPoint3Frame(fU, NiKeyAt(pkKeys, uiI0, ucSize), NiKeyAt(pkKeys, uiI1, ucSize), uiKind, kT, kN, kB, fCurvature);
    if (!GetFlag(ROUTE_CURVE_FRAME))
    {
        // Keeps the frame upright: the second axis is perpendicular to world Z and the third
        // completes the set. A tangent along X gives Y and Z, the identity.
        NiVector3 kW = NiVector3::Cross(NiVector3(0.0f, 0.0f, 1.0f), kT);
        kW.Unitize();
        kM.SetColumns(kT, kW, NiVector3::Cross(kT, kW));
    }
    else
    {
        const float fBlend = m_fTangentBlend;
        // On a closed route the first and last segments count as neighbours for the blending
        // below.
        const bool bClosed = !GetFlag(ROUTE_OPEN);
        // fBlend is the width, in segment parameter, smoothed on either side of a key. At 0 the
        // weights below would divide by zero.
        if (fBlend != 0.0f)
        {
            NiVector3 kOther;
            float fOtherCurvature = 0.0f;
            // The first condition gives the end of the segment precedence when the two zones
            // overlap, as with a blend of 0.6.
            if (fU < 1.0f - fBlend && fU <= fBlend)
            {
                // Near the start: blend with the segment ending at key i0.
                bool bPrevious = true;
                // For the first segment uiI0 - 1 wraps around, but the block below replaces both
                // indices before use.
                std::uint32_t uiP0 = uiI0 - 1, uiP1 = uiI0;
                if (uiI0 == 0)
                {
                    // The start of an open route has no previous segment, so the unblended frame
                    // is kept there.
                    bPrevious = bClosed;
                    uiP0 = uiCount - 2, uiP1 = uiCount - 1;
                }
                if (bPrevious)
                {
                    // With a blend of 0.2 the weight of the previous segment is 0.5 at the key and
                    // falls to 0 at fU 0.2. The other branch also reaches 0.5 at the key, so the
                    // normals meet without a jump.
                    const float fW = (fBlend - fU) / (2.0f * fBlend);
                    NiVector3 kHere;
                    float fHere = 0.0f;
                    // Both normals are sampled at the edges of the blend zone, not at fU, so the
                    // result joins the unblended normal where the zone ends.
                    SegmentNormal(uiP0, uiP1, 1.0f - fBlend, kOther, fOtherCurvature);
                    SegmentNormal(uiI0, uiI1, fBlend, kHere, fHere);
                    kN = kOther * fW + kHere * (1.0f - fW);
                    kN.Unitize();
                    fCurvature = fW * fOtherCurvature + (1.0f - fW) * fHere;
                    // Worked out again so that it goes with the blended normal and not the old
                    // one.
                    kB = NiVector3::Cross(kT, kN);
                }
            }
            else if (fU >= 1.0f - fBlend)
            {
                // Near the end: blend with the segment starting at key i1.
                std::uint32_t uiNext = uiI1;
                if (bClosed && uiI1 == uiCount - 1)
                    uiNext = 0;
                // False when the segment is the last of an open route, which has nothing to blend
                // with.
                if (uiNext < uiCount - 1)
                {
                    // With a blend of 0.2 this segment's weight is 1 at fU 0.8 and 0.5 at the key.
                    const float fW = ((1.0f - fU) + fBlend) / (2.0f * fBlend);
                    NiVector3 kHere;
                    float fHere = 0.0f;
                    SegmentNormal(uiI0, uiI1, 1.0f - fBlend, kHere, fHere);
                    SegmentNormal(uiNext, uiNext + 1, fBlend, kOther, fOtherCurvature);
                    kN = kHere * fW + kOther * (1.0f - fW);
                    kN.Unitize();
                    fCurvature = fW * fHere + (1.0f - fW) * fOtherCurvature;
                    kB = NiVector3::Cross(kT, kN);
                }
            }
        }
        // Negating both normal and binormal keeps the handedness of the frame.
        kM.SetColumns(kT, -kN, -kB);
    }

    // Reversing two columns is a half turn about the third, so the result remains a rotation and
    // not a mirror image.
    if (GetFlag(ROUTE_FLIP))
        kM.SetColumns(-kM.GetColumn(0), -kM.GetColumn(1), kM.GetColumn(2));

    // Copies are taken first because SetColumns overwrites the columns it is given. Axis 1 puts
    // the direction of travel in the second column, axis 2 in the third; other values leave it in
    // the first. The negated column preserves handedness.
    const NiVector3 kC0 = kM.GetColumn(0), kC1 = kM.GetColumn(1), kC2 = kM.GetColumn(2);
    if (m_usAlignAxis == 1)
        kM.SetColumns(-kC1, kC0, kC2);
    else if (m_usAlignAxis == 2)
        kM.SetColumns(-kC2, kC1, kC0);

    if (GetFlag(ROUTE_BANK))
    {
        float fAngle = float(m_iBankSense) * m_fBankLimit;
        // Half the peak curvature gives atan(0.5) * 4 / pi, about 0.59 of the full angle. At the
        // peak the factor reaches 1, so it meets the unscaled angle used from there on.
        if (fCurvature < m_fPeakCurvature)
            fAngle *= std::atan(fCurvature / m_fPeakCurvature) * BANK_SCALE;
        const float c = std::cos(fAngle), s = std::sin(fAngle), t = 1.0f - c;
        // The axis is the tangent itself, since flipping and axis choice may have moved it to
        // another column. The matrix below is a rotation just for an axis of unit length.
        const float x = kT.x, y = kT.y, z = kT.z;
        const NiMatrix3x3 kR(c + t * x * x, t * x * y + s * z, t * x * z - s * y, t * x * y - s * z, c + t * y * y,
                             t * y * z + s * x, t * x * z + s * y, t * y * z - s * x, c + t * z * z);
        // Multiplied from the left, so the finished frame is turned about the tangent in the
        // route's own space.
        kM = kR * kM;
    }
    return kM;
}

bool NiPathInterpolator::EvaluateTransform(float fTime, NiObjectNET*, NiQuatTransform& kOut)
{
    // A repeated request for the same time reuses the stored position and rotation, so code that
    // changes the route must also reset m_fCachedTime.
    if (fTime != m_fCachedTime)
    {
        std::uint32_t uiCount, uiKind, uiProgressCount = 0, uiProgressKind = 0;
        std::uint8_t ucSize, ucProgressSize = 0;
        NiTimedKey* pkRoute = GetRouteKeys(uiCount, uiKind, ucSize);
        NiTimedKey* pkProgress =
            m_spProgressKeys ? m_spProgressKeys->GetKeys(uiProgressCount, uiProgressKind, ucProgressSize) : nullptr;
        const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_POINT3, uiKind);
        // Leaves the cached time alone, so a later call with the same time tries again once the
        // data is there.
        if (!pkProgress || uiProgressCount == 0 || !pkRoute || uiCount < 2 || !pkRow || !pkRow->EvalSegment)
            return false;
        const float fProgress =
            NiEvalFloatKeys(fTime, pkProgress, uiProgressKind, uiProgressCount, m_uiProgressHint, ucProgressSize);
        std::uint32_t uiI0 = 0, uiI1 = 1;
        float fU = 0.0f;
        if (!LocateProgress(fProgress, uiI0, uiI1, fU))
            return false;
        // The frame is worked out just for routes that turn their target; others skip the cost.
        if (GetFlag(ROUTE_FOLLOW))
            m_kRouteRotation.FromRotation(RouteFrame(uiI0, uiI1, fU));
        pkRow->EvalSegment(fU, NiKeyAt(pkRoute, uiI0, ucSize), NiKeyAt(pkRoute, uiI1, ucSize), &m_kRoutePosition);
    }
    else if (!IsValid(m_kRoutePosition))
    {
        // The time matches, but no usable position has been stored for it.
        kOut.MakeInvalid();
        return false;
    }
    // Without the follow flag the rotation in kOut is not written, so callers have to test whether
    // it is valid, as NiPathController does.
    kOut.m_kTranslate = m_kRoutePosition;
    if (GetFlag(ROUTE_FOLLOW))
        kOut.m_kRotate = m_kRouteRotation;
    m_fCachedTime = fTime;
    return true;
}

// Channel 0 is the route and channel 1 the progress. The channel queries below build on this and
// turn a null into 0 or null.
const NiKeyChannel* NiPathInterpolator::DataChannel(std::uint16_t usChannel) const
{
    if (usChannel == 0)
        return m_spRouteKeys ? &m_spRouteKeys->GetChannel(0) : nullptr;
    if (usChannel == 1)
        return m_spProgressKeys ? &m_spProgressKeys->GetChannel(0) : nullptr;
    return nullptr;
}

std::uint32_t NiPathInterpolator::CountChannelKeys(std::uint16_t usChannel) const
{
    const NiKeyChannel* pkChannel = DataChannel(usChannel);
    return pkChannel ? pkChannel->GetCount() : 0;
}

std::uint32_t NiPathInterpolator::GetChannelKeyKind(std::uint16_t usChannel) const
{
    const NiKeyChannel* pkChannel = DataChannel(usChannel);
    return pkChannel ? pkChannel->GetKind() : 0;
}

std::uint32_t NiPathInterpolator::GetChannelContent(std::uint16_t usChannel) const
{
    // Answers by channel number alone, even while no data is attached; PAYLOAD_COUNT stands for no
    // such channel.
    return usChannel == 0 ? PAYLOAD_POINT3 : usChannel == 1 ? PAYLOAD_FLOAT : PAYLOAD_COUNT;
}

NiTimedKey* NiPathInterpolator::GetChannelKeys(std::uint16_t usChannel) const
{
    const NiKeyChannel* pkChannel = DataChannel(usChannel);
    return pkChannel ? pkChannel->GetKeys() : nullptr;
}

std::uint8_t NiPathInterpolator::GetChannelKeySize(std::uint16_t usChannel) const
{
    const NiKeyChannel* pkChannel = DataChannel(usChannel);
    return pkChannel ? pkChannel->GetSize() : 0;
}

void NiPathInterpolator::ComputeTimeSpan(float& fBegin, float& fEnd) const
{
    fBegin = fEnd = 0.0f;
    // Just the progress keys lie on the time axis; the key times of the route are progress values.
    const NiKeyChannel* pkProgress = DataChannel(1);
    if (!pkProgress || !pkProgress->GetTimeSpan(fBegin, fEnd))
        fBegin = fEnd = 0.0f;
}

void NiPathInterpolator::CoverTimeSpan(float fStart, float fEnd)
{
    // The route keys are left alone for the same reason. Clones share this progress data, so they
    // see the change too.
    if (m_spProgressKeys)
        m_spProgressKeys->GetChannel(0).Cover(fStart, fEnd);
}

NiRefPtr<NiInterpolator> NiPathInterpolator::MakeSubrangeCopy(float fStart, float fEnd)
{
    NiRefPtr<NiInterpolator> spCopy = NiKeyBasedInterpolator::MakeSubrangeCopy(fStart, fEnd);
    auto* pkCopy = NiCastTo<NiPathInterpolator>(spCopy.Get());
    if (pkCopy && m_spProgressKeys)
    {
        // Just the progress keys are cut to the range, because their values still refer to
        // positions on the entire route.
        NiRefPtr<NiKeyChannelData> spRange = m_spProgressKeys->CopyKeyRange(fStart, fEnd);
        pkCopy->SetProgressData(NiCastTo<NiFloatData>(spRange.Get()));
    }
    return spCopy;
}

NiObject* NiPathInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // Brings a stale table up to date before copying, so the clone does not have to build its own.
    if (GetFlag(ROUTE_CONSTANT_SPEED) && GetFlag(ROUTE_LENGTHS_STALE))
        SetConstantSpeed(true);
    auto* pkClone = new NiPathInterpolator;
    CopyMembers(pkClone, kCloning);
    // Both key data objects are shared with the clone by reference, not duplicated.
    pkClone->m_spRouteKeys = m_spRouteKeys;
    pkClone->m_spProgressKeys = m_spProgressKeys;
    pkClone->m_usRouteFlags = m_usRouteFlags;
    pkClone->m_iBankSense = m_iBankSense;
    pkClone->m_fBankLimit = m_fBankLimit;
    pkClone->m_fTangentBlend = m_fTangentBlend;
    pkClone->m_usAlignAxis = m_usAlignAxis;
    pkClone->m_fPeakCurvature = m_fPeakCurvature;
    pkClone->m_fRouteLength = m_fRouteLength;
    if (m_pfSegmentArcLengths)
    {
        // The table needs a copy of its own because each interpolator deletes its table on
        // destruction.
        pkClone->m_pfSegmentArcLengths = new float[m_uiArcLengthCount];
        std::memcpy(pkClone->m_pfSegmentArcLengths, m_pfSegmentArcLengths, m_uiArcLengthCount * sizeof(float));
        pkClone->m_uiArcLengthCount = m_uiArcLengthCount;
    }
    return pkClone;
}

void NiPathInterpolator::ReadFromStream(NiObjectStream& kStream)
{
    NiKeyBasedInterpolator::ReadFromStream(kStream);
    // The flags arrive before the key data is linked, so nothing is derived from them until
    // ResolveLinks.
    kStream.ReadValue(m_usRouteFlags);
    kStream.ReadValue(m_iBankSense);
    kStream.ReadValue(m_fBankLimit);
    kStream.ReadValue(m_fTangentBlend);
    kStream.ReadValue(m_usAlignAxis);
    // The route link comes first, then progress; ResolveLinks must fetch them in that order.
    kStream.ReadLinkId();
    kStream.ReadLinkId();
}

void NiPathInterpolator::ResolveLinks(NiObjectStream& kStream)
{
    NiKeyBasedInterpolator::ResolveLinks(kStream);
    m_spRouteKeys = kStream.GetNextLinkedObjectAs<NiPosData>();
    m_spProgressKeys = kStream.GetNextLinkedObjectAs<NiFloatData>();
    // The flags from the file may say that lengths are current, but no table was read. Both marks
    // must be set before RouteLinked, which builds the table for constant speed.
    m_usRouteFlags |= ROUTE_LENGTHS_STALE;
    m_fRouteLength = -1.0f;
    RouteLinked();
}

bool NiPathInterpolator::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiKeyBasedInterpolator::RegisterWithStream(kStream))
        return false;
    // Registers both data objects, to which WriteToStream links.
    if (m_spRouteKeys)
        m_spRouteKeys->RegisterWithStream(kStream);
    if (m_spProgressKeys)
        m_spProgressKeys->RegisterWithStream(kStream);
    return true;
}

void NiPathInterpolator::WriteToStream(NiObjectStream& kStream)
{
    NiKeyBasedInterpolator::WriteToStream(kStream);
    kStream.WriteValue(m_usRouteFlags);
    kStream.WriteValue(m_iBankSense);
    kStream.WriteValue(m_fBankLimit);
    kStream.WriteValue(m_fTangentBlend);
    kStream.WriteValue(m_usAlignAxis);
    kStream.WriteLinkId(m_spRouteKeys);
    kStream.WriteLinkId(m_spProgressKeys);
}

bool NiPathInterpolator::EqualsObject(const NiObject* pkObject) const
{
    if (!NiKeyBasedInterpolator::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPathInterpolator*>(pkObject);
    // Two missing data objects are equal, one missing is not, and two present ones are compared by
    // content.
    const auto SameData = [](const NiObject* pkA, const NiObject* pkB)
    { return (!pkA && !pkB) || (pkA && pkB && pkA->EqualsObject(pkB)); };
    if (!SameData(m_spRouteKeys, pkOther->m_spRouteKeys) || !SameData(m_spProgressKeys, pkOther->m_spProgressKeys))
        return false;
    // The derived table counts as well: an interpolator with lengths differs from one without,
    // even for equal keys.
    if ((m_pfSegmentArcLengths == nullptr) != (pkOther->m_pfSegmentArcLengths == nullptr))
        return false;
    // The counts are compared first, so memcmp stays within both tables; it then compares the
    // lengths bit for bit.
    if (m_pfSegmentArcLengths &&
        (m_uiArcLengthCount != pkOther->m_uiArcLengthCount ||
         std::memcmp(m_pfSegmentArcLengths, pkOther->m_pfSegmentArcLengths, m_uiArcLengthCount * sizeof(float)) != 0))
        return false;
    return m_fRouteLength == pkOther->m_fRouteLength && m_usRouteFlags == pkOther->m_usRouteFlags &&
           m_iBankSense == pkOther->m_iBankSense && m_fBankLimit == pkOther->m_fBankLimit &&
           m_fTangentBlend == pkOther->m_fTangentBlend && m_usAlignAxis == pkOther->m_usAlignAxis;
}

void NiPathInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiKeyBasedInterpolator::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPathInterpolator"));
}
