/*
 * Streams an RGB colour as three floats and formats it as text; a failed load leaves the colour
 * unchanged.
 */
#include "NiColor.h"

#include "NiByteStream.h"
#include "NiMath.h"

#include <cstring>

static_assert(sizeof(NiColor) == 12, "NiColor is three packed floats");

bool NiColor::LoadBinary(NiByteStream& kStream)
{
    float afValues[3];
    if (!kStream.ReadArray(afValues, 3))
        return false;
    r = afValues[0];
    g = afValues[1];
    b = afValues[2];
    return true;
}

bool NiColor::SaveBinary(NiByteStream& kStream) const
{
    const float afValues[3] = {r, g, b};
    return kStream.WriteArray(afValues, 3);
}

char* NiColor::GetViewerString(const char* pcLabel) const
{
    // Punctuation and terminator take 8 bytes, leaving 20 for three numbers of 5 characters each
    // in 0 to 1.
    return NiMathFormatLine(std::strlen(pcLabel) + 28, "%s = (%5.3f,%5.3f,%5.3f)", pcLabel, r, g, b);
}
