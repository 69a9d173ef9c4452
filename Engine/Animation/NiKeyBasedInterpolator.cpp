/*
 * Derives an interpolator's time span by merging the spans of its key channels, which derived
 * classes describe through the channel accessors.
 */
#include "NiKeyBasedInterpolator.h"

#include "NiDebugLines.h"
#include "NiTArray.h"

void NiKeyBasedInterpolator::ComputeTimeSpan(float& fBegin, float& fEnd) const
{
    fBegin = FLT_MAX;
    fEnd = -FLT_MAX;
    for (std::uint16_t usChannel = 0; usChannel < CountKeyChannels(); usChannel++)
    {
        float fFirst = 0.0f;
        float fLast = 0.0f;
        // A channel that reports no span is left out, so its zeros cannot stretch the range.
        if (!NiKeyTimeSpan(GetChannelContent(usChannel), GetChannelKeyKind(usChannel), GetChannelKeys(usChannel),
                           CountChannelKeys(usChannel), GetChannelKeySize(usChannel), fFirst, fLast))
            continue;
        fBegin = fFirst < fBegin ? fFirst : fBegin;
        fEnd = fLast > fEnd ? fLast : fEnd;
    }
    // Untouched start values mean no channel contributed.
    if (fBegin == FLT_MAX && fEnd == -FLT_MAX)
        fBegin = fEnd = 0.0f;
}

void NiKeyBasedInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiInterpolator::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiKeyBasedInterpolator"));
}
