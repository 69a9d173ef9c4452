// CAppFishingLine: one fishing actor's line, a two-point line geometry of grey material from the rod's tip to the
// float. Owned by the fishing system, which hangs its geometry under the scene's "FishingRoot". Main thread.
#pragma once

#include "NiRefPtr.h"

class NiLines;
class NiVector3;

class CAppFishingLine
{
public:
    CAppFishingLine(const NiVector3& kStart, const NiVector3& kEnd);
    ~CAppFishingLine();
    CAppFishingLine(const CAppFishingLine&) = delete;
    CAppFishingLine& operator=(const CAppFishingLine&) = delete;

    // Replaces both end points.
    void SetEnds(const NiVector3& kStart, const NiVector3& kEnd);
    NiLines* GetGeometry() const { return m_spLines; }

private:
    NiRefPtr<NiLines> m_spLines;
};
