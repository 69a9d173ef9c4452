// NiDX9LightCache: the renderer's light manager. Turns the engine's lights into numbered Direct3D lights, keeps one
// record per light in use (built from the light, rebuilt when the light's revision changes), enables the lights of
// the object being drawn (at most eight) and disables the others, sums ambient lights into D3DRS_AMBIENT, and sets
// LIGHTING and the three material-source render states from the object's texturing and vertex-colour properties.
//
// One per renderer; the shaders call SetLightingState per object. Holds one COM reference to the device; every
// render state goes through the device-state cache without the save flag. An engine light points at its record
// (NiLight renderer data); the renderer's effect purge calls RemoveLight when a light goes. Main thread only.
// Nothing is reported: a light for which no slot is free is simply not lit.
#pragma once

#include <bitset>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <d3d9types.h>

#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

struct IDirect3DDevice9;
class NiD3DDeviceStateCache;
class NiEffectState;
class NiLight;
class NiTexturingProperty;
class NiVertexColorProperty;

class NiDX9LightCache : public NiRefCountedBase
{
public:
    static constexpr std::uint32_t SLOT_COUNT = 4096;
    static constexpr std::uint32_t MAX_ENABLED_LIGHTS = 8;

    // Keeps the cache (plain pointer: the renderer owns both) and a reference to the device; resets the states.
    NiDX9LightCache(NiD3DDeviceStateCache* pkCache, IDirect3DDevice9* pkDevice);
    ~NiDX9LightCache() override;
    NiDX9LightCache(const NiDX9LightCache&) = delete;
    NiDX9LightCache& operator=(const NiDX9LightCache&) = delete;

    // Per object: lighting on or off, material sources, and the lights of the effect state (updated only when the
    // effect state or the lighting mode differs from the last object's). Any argument may be null.
    void SetLightingState(const NiEffectState* pkEffects, const NiTexturingProperty* pkTexturing,
                          const NiVertexColorProperty* pkVertexColor);
    void UpdateLights(const NiEffectState* pkEffects);
    // AMBIENT 0, LIGHTING off, material sources MATERIAL; the next object updates its lights.
    void ResetLightingStates();
    // Every enabled light off (frame begin); the next object updates its lights.
    void DisableActiveLights()
    {
        if (m_kActive.empty())
        {
            m_bLastValid = false;
            m_pkLastEffects = nullptr;
            return;
        }
        DisableEnabledLights();
    }
    // Every record disabled, freed and forgotten by its light (before a device reset).
    void ReleaseLights();
    // Forgets one light (it is going away).
    void RemoveLight(NiLight* pkLight);

    // Read-back: the slot of a light's record (-1 without one), the records in use and the enabled ones in the
    // order they were first enabled.
    std::int32_t GetLightSlot(const NiLight* pkLight) const;
    std::uint32_t GetRecordCount() const { return static_cast<std::uint32_t>(m_kRecords.size()); }
    std::uint32_t GetActiveCount() const { return static_cast<std::uint32_t>(m_kActive.size()); }
    const D3DLIGHT9* GetD3DLight(const NiLight* pkLight) const;

private:
    struct Record
    {
        D3DLIGHT9 kLight{};
        std::uint32_t uiRevision = 0;
        std::uint32_t uiSlot = 0;
        bool bStale = false;
        bool bEnabled = false;
    };

    // The first free slot from the next one to try (wrapping once), taken; -1 when all are taken.
    std::int32_t TakeSlot();
    // Rebuilds the record from the light when its revision changed; whether it did.
    static bool BuildRecord(Record& kRecord, const NiLight& kLight, bool bForce);
    // Disables and deletes the record, frees its slot and makes the light forget it.
    void DeleteRecord(NiLight* pkLight, Record* pkRecord);
    void SetMaterialSources(std::uint32_t uiEmissive, std::uint32_t uiAmbient, std::uint32_t uiDiffuse);
    // Disables the record's light and takes the record out of the active list.
    void Deactivate(Record* pkRecord);
    // DisableActiveLights with enabled lights.
    void DisableEnabledLights();

    IDirect3DDevice9* m_pkDevice;
    NiD3DDeviceStateCache* m_pkDeviceState;
    std::unordered_map<NiLight*, Record*> m_kRecords;
    std::vector<Record*> m_kActive;
    const NiEffectState* m_pkLastEffects = nullptr;
    bool m_bLastLighting = false;
    bool m_bLastValid = false;
    bool m_bLighting = false;
    std::uint32_t m_uiApplyMode = 0;
    std::uint32_t m_uiSourceMode = 0;
    std::uint32_t m_uiNextSlot = 0;
    std::bitset<SLOT_COUNT> m_kSlots;
};

typedef NiRefPtr<NiDX9LightCache> NiDX9LightCachePtr;
