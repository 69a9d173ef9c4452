// CAppObjectFishingServices: what the actors' fishing steps, the actor manager, the escape key and the pet bar ask of
// the fishing system: whether the local player fishes, its toggle and end, and the floats, lines and catch models it
// shows for the actors. Every operation is pure: the client answers them with its fishing link
// (CAppClientObjectFishingLinks), installed at start-up with the other object links; its start-up check names the topic
// when it is missing. While nothing is installed (the libraries' own tests, a tool) CAppObjectFishingServicesAbsent
// answers: no fishing. Main thread.
#pragma once

#include "NiRefPtr.h"
#include <cstdint>

class NiAVObject;
class NiNode;
class NiVector3;

class CAppObjectFishingServices
{
public:
    virtual ~CAppObjectFishingServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectFishingServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectFishingServices* pkServices);
    static bool IsInstalled();

    // The local player fishes; its fishing toggled, and its flag cleared; an actor's line and float go.
    virtual bool IsFishingActive() = 0;
    virtual void RemoveFishingLine(uint32_t uiObjectID) = 0;
    virtual void RemoveFishingFloat(uint32_t uiObjectID) = 0;
    // The fishing system's float of the kind (0 waiting, 1 hauling) for the actor at the spot, its line from the rod
    // to the end (made on first use, then moved), one of its three catch models (0 a fish, 1 another catch, 2 the
    // empty hook of a failure), and its end call after a catch. Null or nothing while there is no fishing system.
    virtual NiNode* CreateFishingFloat(int32_t iKind, uint32_t uiObjectID, const NiVector3& kSpot) = 0;
    virtual void SetFishingLine(uint32_t uiObjectID, const NiVector3& kRod, const NiVector3& kEnd) = 0;
    virtual NiRefPtr<NiAVObject> LoadFishingCatch(int32_t iModel) = 0;
    virtual void EndFishing() = 0;
    virtual void ClearFishingFlag() = 0;
    virtual void ToggleFishing() = 0;
};

// The stand-in while nothing is installed: no fishing, no floats, lines or catches. Tests derive their fishing answers
// from it.
class CAppObjectFishingServicesAbsent : public CAppObjectFishingServices
{
public:
    bool IsFishingActive() override { return false; }
    void RemoveFishingLine(uint32_t) override {}
    void RemoveFishingFloat(uint32_t) override {}
    NiNode* CreateFishingFloat(int32_t, uint32_t, const NiVector3&) override { return nullptr; }
    void SetFishingLine(uint32_t, const NiVector3&, const NiVector3&) override {}
    NiRefPtr<NiAVObject> LoadFishingCatch(int32_t iModel) override;
    void EndFishing() override {}
    void ClearFishingFlag() override {}
    void ToggleFishing() override {}
};
