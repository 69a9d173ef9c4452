// CAppWorldMapHooks: what the map loader and the portals ask of systems other parts of the client build (the
// effect manager's ground effects, the map's monster data, the portal request of the position protocol, the party
// the radar marks, the window mode of its tooltip zones). Each
// operation has a neutral default; the client installs its own implementation with SetHooks. Not owned; main
// thread.
#pragma once

#include <cstdint>
#include <vector>

class NiVector3;

class CAppWorldMapHooks
{
public:
    virtual ~CAppWorldMapHooks();

    // The installed hooks, or the defaults.
    static CAppWorldMapHooks& Get();
    // Installs hooks (null: the defaults again).
    static void SetHooks(CAppWorldMapHooks* pkHooks);

    // The map's ground effects ("%s%s_effect.dat").
    virtual void LoadGroundEffects(const char* pcPath) {}
    // The map's monster data ("MapMonData.xml" in the map folder).
    virtual void LoadMonsterData(const char* pcMapFolder) {}
    // A ground effect model at a point, turned about z by the angle (radians) and scaled.
    virtual void AddGroundEffect(const char* pcModel, const NiVector3& kPosition, float fRotation, float fScale) {}
    // Family 5 subtype 110 with the portal id; false when nothing was sent.
    virtual bool SendPortalRequest(std::uint16_t usPortalID) { return false; }
    // The local player's party id (-1: none) and its members' object ids.
    virtual std::int32_t GetPartyID() const { return -1; }
    virtual void GetPartyMembers(std::vector<std::uint32_t>& kMembers) const {}
    virtual bool IsPartyMember(std::uint32_t uiObjectID) const { return false; }
    // Whether the current stage is the port (stage type 2), where the radar builds no map squares.
    virtual bool IsPortStage() const { return false; }
    // Windowed mode (the radar's tooltip zones then start below the window caption).
    virtual bool IsWindowed() const { return false; }
};
