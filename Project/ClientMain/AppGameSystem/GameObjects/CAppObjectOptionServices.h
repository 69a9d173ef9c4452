// CAppObjectOptionServices: what the actors, their head displays, the managers and the effects ask of the game options:
// the actor culling distance, the name display items, the projectile tails' size, the camera shake and the auto loot.
// Every operation is pure: the client answers them with its options link (CAppClientObjectOptionLinks), installed at
// start-up with the other object links; its start-up check names the topic when it is missing. While nothing is
// installed (the libraries' own tests, a tool) CAppObjectOptionServicesAbsent answers with the options' neutral values.
// Main thread.
#pragma once

#include <cstdint>

class CAppObjectOptionServices
{
public:
    virtual ~CAppObjectOptionServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectOptionServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectOptionServices* pkServices);
    static bool IsInstalled();

    // The distance beyond which actors are not drawn.
    virtual float GetActorCullingDistance() = 0;
    // The name display items SHOWPLAYERNAME, SHOWGUILDNAME, SHOWNPCNAME, SHOWMONSTERNAME.
    virtual bool GetNameOption(const char* pcName) = 0;
    // The length (sample pairs, 0 for no tail) and width of projectile tails, from the game options.
    virtual int32_t GetProjectileTracerLength() = 0;
    virtual float GetProjectileTracerWidth() = 0;
    // The camera-shake option; the auto-loot option (a reached corpse gives everything).
    virtual bool IsCameraShakeOn() = 0;
    virtual bool IsAutoLootOn() = 0;
};

// The stand-in while nothing is installed: the culling distance 10000, every name shown, no projectile tails, no camera
// shake, no auto loot. Tests derive their option answers from it.
class CAppObjectOptionServicesAbsent : public CAppObjectOptionServices
{
public:
    float GetActorCullingDistance() override { return 10000.0f; }
    bool GetNameOption(const char*) override { return true; }
    int32_t GetProjectileTracerLength() override { return 0; }
    float GetProjectileTracerWidth() override { return 0.0f; }
    bool IsCameraShakeOn() override { return false; }
    bool IsAutoLootOn() override { return false; }
};
