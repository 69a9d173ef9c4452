/*
 * Approximates the arctangent with a polynomial, guards the arc cosine, and prints text into a
 * newly allocated block. Start-up and shut-down only forward to the square-root table kept by
 * NiVector3.
 */
#include "NiMath.h"

#include "NiEngineAlloc.h"
#include "NiSafeFormat.h"
#include "NiVector3.h"

#include <cmath>
#include <cstdarg>

float NiFastAtan2(float fY, float fX)
{
    if (fX == 0.0f && fY == 0.0f)
        return 0.0f;

    float fRatio;
    float fBase = 0.0f;
    bool bHasBase = false;
    // Dividing by the larger magnitude keeps the ratio within [-1, 1] for the polynomial; a
    // swapped ratio is undone by subtracting from plus or minus half pi.
    if (std::fabs(fX) < std::fabs(fY))
    {
        fRatio = fX / fY;
        if (fRatio == 0.0f)
            return fY > 0.0f ? NI_HALF_PI : -NI_HALF_PI;
        fBase = fRatio > 0.0f ? NI_HALF_PI : -NI_HALF_PI;
        bHasBase = true;
    }
    else
    {
        fRatio = fY / fX;
        if (fRatio == 0.0f)
            return fX > 0.0f ? 0.0f : NI_PI;
    }

    const float fSq = fRatio * fRatio;
    float fResult =
        fRatio * (0.999866f + fSq * (-0.3302995f + fSq * (0.180141f + fSq * (-0.085133f + fSq * 0.0208351f))));
    if (bHasBase)
        fResult = fBase - fResult;

    // The ratio loses the quadrant when x is negative: (-1, -1) gives 0.785, and subtracting pi
    // yields -2.356.
    if (fY < 0.0f && fX < 0.0f)
        fResult -= NI_PI;
    else if (fY > 0.0f && fX < 0.0f)
        fResult += NI_PI;
    return fResult;
}

float NiClampedACos(float fX)
{
    // Rounding can push a computed cosine past 1, where std::acos returns NaN.
    if (fX >= 1.0f)
        return 0.0f;
    if (fX <= -1.0f)
        return NI_PI;
    return std::acos(fX);
}

void NiMathInit()
{
    NiVector3::BuildSqrtTable();
}

void NiMathShutdown()
{
    NiVector3::ReleaseSqrtTable();
}

bool NiMathIsInitialized()
{
    return NiVector3::IsSqrtTableReady();
}

char* NiMathFormatLine(std::size_t uiSize, const char* pcFormat, ...)
{
    char* pcLine = static_cast<char*>(NiEngineAlloc(uiSize));
    if (!pcLine)
        return nullptr;
    va_list kArgs;
    va_start(kArgs, pcFormat);
    NiSafeVFormat(pcLine, uiSize, pcFormat, kArgs);
    va_end(kArgs);
    return pcLine;
}
