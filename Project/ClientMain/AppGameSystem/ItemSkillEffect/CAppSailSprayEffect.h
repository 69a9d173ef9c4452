// CAppSailSprayEffect: the wake a ship trails at sea (wake kind 1). A ribbon on the sea plane, three vertices wide,
// laid down from a ring of records that the followed node leaves behind as it moves; each row widens and fades
// with its age. Rows take their texture coordinates and colours from a prototype grid ("Plane01" of
// "SailSpray.nif" in the effect folder), spread over the whole grid whatever the wake's length.
//
// Shared data (prototype, grids, index list, the seven "DID_SAILFOAM_*" settings and their observer) exists
// between InitStatics and ReleaseStatics; without a loaded prototype no wake should be made (HasPrototype).
// Ownership: the ship owns its wake (through FxSailWake), calls Update every frame while IsAttached, Start to
// attach and Destroy to detach for good, then deletes it. The wake hangs under the effect manager's effect root
// while attached; it is not listed by the manager. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "CAppTracerEffect.h"
#include "FxSailWake.h"
#include "NiMatrix3x3.h"
#include "NiVector3.h"

class NiMaterial;

class CAppSailSprayEffect : public CAppTracerEffect, public FxSailWake
{
public:
    static constexpr int32_t KIND = 1;
    static constexpr int32_t GRID_COLUMNS = 3;
    // The largest ring the shared index list covers.
    static constexpr int32_t MAX_RING = 81;

    // The settings every wake reads, kept current by the settings observer.
    struct Settings
    {
        int32_t m_iOn = 1;
        float m_fBackDist = 10.0f;
        float m_fSideDistPower = 1.8f;
        float m_fSideDistPerSecond = 30.0f;
        float m_fAlphaPerSecond = 0.4f;
        float m_fStartScale = 100.0f;
        float m_fScalePerSecond = 1.0f;
    };

    struct WakeRecord
    {
        NiVector3 m_kPosition;
        NiMatrix3x3 m_kRotation;
        float m_fTime = 0.0f;
        float m_fAlpha = 1.0f;
    };

    // The ring size is kept within 1..MAX_RING. The wake attaches at once.
    CAppSailSprayEffect(NiNode* pkFollowed, float fStartScale, int32_t iRingSize);
    ~CAppSailSprayEffect() override;

    // Loads the prototype and registers the settings (again) on every call; the index list is built once. False
    // when "SailSpray.nif" or its "Plane01" could not be used (the prototype stays empty).
    static bool InitStatics();
    static void ReleaseStatics();
    static bool HasPrototype();
    static const Settings& GetSettings();
    // The prototype grid's rows (0 without a prototype).
    static int32_t GetGridRows();

    int32_t GetKind() const override { return KIND; }
    bool IsAttached() const override { return m_bAttached; }
    NiNode* GetRoot() override { return CAppTracerEffect::GetRoot(); }
    // Hangs the wake under the effect root (when not attached); the strip starts empty.
    void Attach();
    // Takes the wake off the effect root for good and drops its geometry.
    void Detach();
    bool Update(float fTime, float fDeltaTime) override;
    void Start() override { Attach(); }
    void Destroy() override { Detach(); }

    // Debug read-back: live records, newest first.
    int32_t GetLiveCount() const { return m_iLive; }
    int32_t GetRingSize() const { return int32_t(m_kRing.size()); }
    const WakeRecord& GetRecord(int32_t iNewestFirst) const;

private:
    void BuildStrip(float fTime);

    std::vector<WakeRecord> m_kRing;
    int32_t m_iNewest = 0;
    int32_t m_iLive = 0;
    float m_fStartScale;
    bool m_bAttached = false;
};
