// CAppLandMarkEffectManager: the click-to-move destination marker ("landmark.nif"), shown where the avatar was
// sent and hidden when a move request or another action replaces the walk. This form keeps the marker's point and
// shown state; the model joins it with the effect manager's scene group.
//
// An AppSingletonBase singleton created on first use; main thread only.
#pragma once

#include "AppSingletonBase.h"
#include "NiVector3.h"

class CAppLandMarkEffectManager : public AppSingletonBase<CAppLandMarkEffectManager>
{
public:
    static constexpr const char* LANDMARK_FILE = "landmark.nif";

    static CAppLandMarkEffectManager* GetInstance();
    ~CAppLandMarkEffectManager() override;

    // Moves the marker to the point (a shown marker is replaced).
    void ShowLandMark(const NiVector3& kPoint);
    // Removes the marker when shown.
    void HideLandMark();
    void Update(float fAccumulateTime, float fDeltaTime);

    bool IsShown() const { return m_bShown; }
    const NiVector3& GetPoint() const { return m_kPoint; }

private:
    CAppLandMarkEffectManager() = default;

    NiVector3 m_kPoint{0.0f, 0.0f, 0.0f};
    bool m_bShown = false;
};
