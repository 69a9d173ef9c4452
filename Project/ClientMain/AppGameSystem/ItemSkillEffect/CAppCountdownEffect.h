// CAppCountdownEffect: an effect that runs for a number of seconds, counted down by the frame times it is
// updated with, whether or not it loops. Main thread.
#pragma once

#include "CAppEffectObject.h"

class CAppCountdownEffect : public CAppEffectObject
{
public:
    CAppCountdownEffect(NiAVObject* pkModel, float fSeconds);

    // Ends (false) in the update whose frame time takes the remaining seconds to 0 or below.
    bool Update(float fTime, float fDeltaTime) override;

    float GetRemaining() const { return m_fRemaining; }

private:
    float m_fRemaining;
};
