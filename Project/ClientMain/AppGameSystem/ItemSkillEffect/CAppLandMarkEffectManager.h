// CAppLandMarkEffectManager: the ground markers of the world. The landmark ("landmark.nif") is the one destination
// marker a click-to-move places and many systems hide again. Hit-range markers ("mouse_cannonhitrange01.nif")
// are rings that show where a shot will land: one per kind (0 the cannon target, 4 the mine) and any number under
// keys of ground-targeted ship skills; each disappears by itself when its lifetime (3.0 s unless set) runs out.
// Markers hang under the current scene's landmark group (group node 15), fetched when first needed and forgotten
// by HideAll, which the scene's clean-up calls.
//
// Without its models or a scene group the show calls do nothing. An AppSingletonBase singleton created on first use;
// it owns its models and marker records. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

class NiAVObject;
class NiNode;

class CAppLandMarkEffectManager : public AppSingletonBase<CAppLandMarkEffectManager>
{
public:
    static constexpr const char* LANDMARK_FILE = "landmark.nif";
    static constexpr const char* HIT_RANGE_FILE = "mouse_cannonhitrange01.nif";
    static constexpr const char* MATERIAL = "FxHitRange";
    static constexpr float HIT_RANGE_LIFETIME = 3.0f;
    static constexpr int32_t LANDMARK_GROUP = 15;
    enum : int32_t
    {
        KIND_CANNON = 0,
        KIND_MINE = 4
    };

    // Where a marker goes: a point and the radius the caller aimed with.
    struct Position
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float fRadius = 0.0f;
    };

    static CAppLandMarkEffectManager* GetInstance();
    // A marker model of the effect folder with the marker material, its controllers restarted when asked; null
    // when the file does not load.
    static NiRefPtr<NiAVObject> LoadMarkerModel(const char* pcFile, bool bResetControllers);
    ~CAppLandMarkEffectManager() override;

    // Loads both models from the effect folder; false when either is missing (what loaded stays usable).
    bool Load();

    // Places the landmark (moved when already shown) and stops the hit-range markers' countdown.
    void ShowLandMark(const NiVector3& kPoint);
    void HideLandMark();
    // The marker of a kind: made on its first show (scaled by |fRadius|), only moved on later shows.
    void ShowHitRange(int32_t iKind, const Position& kPosition, float fRadius);
    // A new marker under the key; one already shown under it is taken down first.
    void ShowKeyedHitRange(uint32_t uiKey, const Position& kPosition, float fRadius);
    // The remaining lifetime of a kind's marker.
    void SetHitRangeTime(int32_t iKind, float fSeconds);
    // Once a frame of the world states: animates the shown markers and ends the expired ones.
    void Update(float fTime, float fDeltaTime);
    // Takes everything down and forgets the scene's group node.
    void HideAll();

    // Read-back.
    bool IsShown() const { return m_bLandMarkShown; }
    bool IsHitRangeActive() const { return m_bHitRangeActive; }
    const NiVector3& GetPoint() const { return m_kPoint; }
    NiAVObject* GetLandMark() const;
    NiNode* GetParent() const;
    std::size_t GetHitRangeCount() const { return m_kMarkers.size(); }
    // The marker model of a kind or key; null when none is shown.
    NiAVObject* FindHitRange(uint32_t uiKey) const;
    // Its remaining lifetime; -1 when none is shown.
    float GetHitRangeLifetime(uint32_t uiKey) const;

private:
    struct Marker;

    CAppLandMarkEffectManager();
    NiNode* FetchParent();
    // A new marker record from a clone of the model, placed, scaled, started and attached.
    std::unique_ptr<Marker> MakeMarker(NiAVObject* pkSource, const Position& kPosition, float fRadius);
    void DropMarker(Marker& kMarker);

    NiRefPtr<NiAVObject> m_spLandMark;
    NiRefPtr<NiAVObject> m_spHitRange;
    NiRefPtr<NiAVObject> m_spPrepared;
    NiRefPtr<NiNode> m_spParent;
    std::unordered_map<uint32_t, std::unique_ptr<Marker>> m_kMarkers;
    NiVector3 m_kPoint{0.0f, 0.0f, 0.0f};
    bool m_bLandMarkShown = false;
    bool m_bHitRangeActive = false;
};
