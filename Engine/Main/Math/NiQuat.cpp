/*
 * Interpolates, converts, normalises and streams rotation quaternions. Squad blends three Slerp
 * results, and its control points come from Intermediate, which works through Log and Exp. Slerp
 * finishes with FastNormalize, a polynomial fitted near unit length, so the interpolation chain
 * expects unit quaternions as input.
 */
#include "NiQuat.h"

#include "NiByteStream.h"
#include "NiMath.h"
#include "NiMatrix3x3.h"

#include <cmath>
#include <cstring>

static_assert(sizeof(NiQuat) == 16, "NiQuat is four packed floats");

NiQuat NiQuat::Log(const NiQuat& kQ)
{
    const float fAngle = NiClampedACos(kQ.w);
    const float fSin = std::sin(fAngle);
    // As the angle nears 0, angle / sin(angle) tends to 1, so the constant avoids 0 / 0; w = 1
    // takes this path.
    const float fK = std::fabs(fSin) < 0.001f ? 1.0f : fAngle / fSin;
    return NiQuat(0.0f, fK * kQ.x, fK * kQ.y, fK * kQ.z);
}

NiQuat NiQuat::Exp(const NiQuat& kQ)
{
    const float fAngle = std::sqrt(kQ.x * kQ.x + kQ.y * kQ.y + kQ.z * kQ.z);
    const float fSin = std::sin(fAngle);
    // The same limit as in Log: a zero vector part would divide 0 by 0, but gives (1, 0, 0, 0)
    // here.
    const float fK = std::fabs(fSin) < 0.001f ? 1.0f : fSin / fAngle;
    return NiQuat(std::cos(fAngle), fK * kQ.x, fK * kQ.y, fK * kQ.z);
}

NiQuat NiQuat::Slerp(float fT, const NiQuat& kP, const NiQuat& kQ)
{
    // A cubic correction of the linear parameter makes the normalised linear blend follow the arc closely.
    const float fDot = Dot(kP, kQ);
    // The correction strength grows as the dot product falls. Parameters 0, 0.5 and 1 map to
    // themselves for every dot product, and the upper half mirrors the lower one. At dot 0, fK is
    // about 0.585 and t = 0.25 becomes about 0.305.
    const float fF = 1.0f - 0.822796881f * fDot;
    const float fK = 0.585492194f * fF * fF;
    float fTPrime;
    if (fT <= 0.5f)
    {
        fTPrime = fT * (fK * (fT * (2.0f * fT - 3.0f) + 1.0f) + 1.0f);
    }
    else
    {
        const float fU = 1.0f - fT;
        fTPrime = 1.0f - fU * (fK * (fU * (2.0f * fU - 3.0f) + 1.0f) + 1.0f);
    }
    NiQuat kR(kP.w + fTPrime * (kQ.w - kP.w), kP.x + fTPrime * (kQ.x - kP.x), kP.y + fTPrime * (kQ.y - kP.y),
              kP.z + fTPrime * (kQ.z - kP.z));
    // The straight blend cuts inside the unit sphere: halfway between unit quaternions at dot 0
    // the squared length is 0.5.
    kR.FastNormalize();
    return kR;
}

NiQuat NiQuat::Intermediate(const NiQuat& kQ0, const NiQuat& kQ1, const NiQuat& kQ2)
{
    const NiQuat kInv = kQ1.Conjugate();
    // Both logarithms are offsets to the neighbours as seen from kQ1, which must be unit length
    // for the conjugate to be its inverse. Evenly spaced neighbours on one arc cancel, and the
    // control point is then kQ1 itself.
    const NiQuat kSum = Log(kInv * kQ0) + Log(kInv * kQ2);
    return kQ1 * Exp(kSum * -0.25f);
}

NiQuat NiQuat::Squad(float fT, const NiQuat& kP, const NiQuat& kA, const NiQuat& kB, const NiQuat& kQ)
{
    // The outer weight is 0 at t = 0 and t = 1 and peaks at 0.5 halfway, so the curve meets kP and
    // kQ while kA and kB only bend it in between.
    return Slerp(2.0f * fT * (1.0f - fT), Slerp(fT, kP, kQ), Slerp(fT, kA, kB));
}

void NiQuat::FromRotation(const NiMatrix3x3& kRotation)
{
    const float fTrace = kRotation.GetEntry(0, 0) + kRotation.GetEntry(1, 1) + kRotation.GetEntry(2, 2);
    // For a rotation matrix, trace + 1 equals 4w², so a positive trace keeps the root above 1 and
    // the division well conditioned. The identity has trace 3, root 2 and w = 1.
    if (fTrace > 0.0f)
    {
        const float fRoot = std::sqrt(fTrace + 1.0f);
        w = 0.5f * fRoot;
        const float fF = 0.5f / fRoot;
        x = (kRotation.GetEntry(2, 1) - kRotation.GetEntry(1, 2)) * fF;
        y = (kRotation.GetEntry(0, 2) - kRotation.GetEntry(2, 0)) * fF;
        z = (kRotation.GetEntry(1, 0) - kRotation.GetEntry(0, 1)) * fF;
        return;
    }

    // The largest diagonal entry picks the component computed from the root; the others follow from sums and
    // differences of symmetric entries.
    static const uint32_t s_auiNext[3] = {1, 2, 0};
    uint32_t i = 0;
    if (kRotation.GetEntry(1, 1) > kRotation.GetEntry(0, 0))
        i = 1;
    if (kRotation.GetEntry(2, 2) > kRotation.GetEntry(i, i))
        i = 2;
    const uint32_t j = s_auiNext[i];
    const uint32_t k = s_auiNext[j];

    // The radicand is four times the square of component i. A half turn about y has diagonal (-1,
    // 1, -1): i = 1, j = 2, k = 0, the root is 2, y becomes 1 and the rest 0.
    const float fRoot =
        std::sqrt(kRotation.GetEntry(i, i) - kRotation.GetEntry(j, j) - kRotation.GetEntry(k, k) + 1.0f);
    float afComponent[3];
    afComponent[i] = 0.5f * fRoot;
    const float fF = 0.5f / fRoot;
    w = (kRotation.GetEntry(k, j) - kRotation.GetEntry(j, k)) * fF;
    afComponent[j] = (kRotation.GetEntry(i, j) + kRotation.GetEntry(j, i)) * fF;
    afComponent[k] = (kRotation.GetEntry(i, k) + kRotation.GetEntry(k, i)) * fF;
    x = afComponent[0];
    y = afComponent[1];
    z = afComponent[2];
}

void NiQuat::ToAngleAxis(float& fAngle, NiVector3& kAxis) const
{
    const float fLength = std::sqrt(x * x + y * y + z * z);
    // Dividing by a tiny length would turn rounding noise into an axis. A quaternion with w = -1
    // also ends here and reports angle 0 rather than 2 pi.
    if (fLength < 0.001f)
    {
        fAngle = 0.0f;
        kAxis = NiVector3::ZERO;
        return;
    }
    fAngle = 2.0f * NiClampedACos(w);
    const float fInv = 1.0f / fLength;
    kAxis = NiVector3(x * fInv, y * fInv, z * fInv);
}

void NiQuat::Normalize()
{
    const float fInv = 1.0f / std::sqrt(w * w + x * x + y * y + z * z);
    w *= fInv;
    x *= fInv;
    y *= fInv;
    z *= fInv;
}

void NiQuat::FastNormalize()
{
    // Linear estimate of 1/sqrt(m) around m = 1, refined by Newton-like steps for shorter quaternions.
    const float fM = w * w + x * x + y * y + z * z;
    float fS = 1.02143514f - 0.532515585f * (fM - 0.959065974f);
    if (fM <= 0.915211976f)
    {
        // Each step applies the same estimate to the squared length as scaled so far. For m = 0.5
        // the factor goes from 1.2659 to 1.3994 to 1.4144, against an exact 1.4142. Lengths above
        // 1 get the linear estimate alone, which falls to zero near m = 2.88.
        fS = fS * (1.02143514f - 0.532515585f * (fM * fS * fS - 0.959065974f));
        if (fM <= 0.652119696f)
            fS = fS * (1.02143514f - 0.532515585f * (fM * fS * fS - 0.959065974f));
    }
    w *= fS;
    x *= fS;
    y *= fS;
    z *= fS;
}

void NiQuat::SnapToZero()
{
    NiSnapToZero(x);
    NiSnapToZero(y);
    NiSnapToZero(z);
    NiSnapToZero(w);
}

bool NiQuat::LoadBinary(NiByteStream& kStream)
{
    float afValues[4];
    // A short read returns before any component changes.
    if (!kStream.ReadArray(afValues, 4))
        return false;
    w = afValues[0];
    x = afValues[1];
    y = afValues[2];
    z = afValues[3];
    return true;
}

bool NiQuat::SaveBinary(NiByteStream& kStream)
{
    SnapToZero();
    const float afValues[4] = {w, x, y, z};
    return kStream.WriteArray(afValues, 4);
}

char* NiQuat::GetViewerString(const char* pcLabel) const
{
    return NiMathFormatLine(std::strlen(pcLabel) + 128, "%s: (w=%g,x=%g,y=%g,z=%g)", pcLabel, w, x, y, z);
}
