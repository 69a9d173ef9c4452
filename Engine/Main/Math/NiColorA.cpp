/*
 * Streams a four-float colour with alpha last and formats it as text; a failed load leaves the
 * colour unchanged.
 */
#include "NiColorA.h"

#include "NiByteStream.h"
#include "NiMath.h"

#include <cstring>

static_assert(sizeof(NiColorA) == 16, "NiColorA is four packed floats");

bool NiColorA::LoadBinary(NiByteStream& kStream)
{
    float afValues[4];
    if (!kStream.ReadArray(afValues, 4))
        return false;
    r = afValues[0];
    g = afValues[1];
    b = afValues[2];
    a = afValues[3];
    return true;
}

bool NiColorA::SaveBinary(NiByteStream& kStream) const
{
    const float afValues[4] = {r, g, b, a};
    return kStream.WriteArray(afValues, 4);
}

char* NiColorA::GetViewerString(const char* pcLabel) const
{
    // Punctuation and terminator take 9 bytes, leaving 27 for four numbers of 5 characters each in
    // 0 to 1.
    return NiMathFormatLine(std::strlen(pcLabel) + 36, "%s = (%5.3f,%5.3f,%5.3f,%5.3f)", pcLabel, r, g, b, a);
}
