// CAppObjectWorldServices: what the actors, their callbacks, the effects, the shots and the maps ask of the world
// around them: the stage's states and world type, the application clock, the game messages, the camera's position, the
// sea's height, and the sounds at a position (loops, one-shots and footsteps). Every operation is pure: the client
// answers them with its world link (CAppClientObjectWorldLinks), installed at start-up with the other object links; its
// start-up check names the topic when it is missing. While nothing is installed (the libraries' own tests, a tool)
// CAppObjectWorldServicesAbsent answers: a land stage without states, the frame timer's clock, flat water, no camera,
// no messages or sounds. Main thread.
#pragma once

#include "CAppLoopSound.h"
#include <cstdint>
#include <memory>

class NiVector3;

class CAppObjectWorldServices
{
public:
    virtual ~CAppObjectWorldServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectWorldServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectWorldServices* pkServices);
    static bool IsInstalled();

    // The current stage has a state with this id.
    virtual bool StageHasState(int32_t iStateID) = 0;
    // The application clock (the frame timer's accumulated time).
    virtual float GetGlobalTime() = 0;
    // Shows the string-table text of the key through the game message dispatcher.
    virtual void DispatchMessage(const char* pcKey) = 0;
    // The world is a sea map (the stage manager's answer).
    virtual bool IsSeaWorldStage() = 0;
    // The current engine camera's world position; false without a camera.
    virtual bool GetCameraPosition(NiVector3& kPosition) = 0;
    // The sea's height at a point and the current time; the point's own height without water.
    virtual float GetWaterHeight(const NiVector3& kPosition) = 0;
    // A sound file looping at a world position, muted or not; null when the sound layer makes none.
    virtual std::unique_ptr<CAppLoopSound> StartLoopSound(const char* pcFile, const NiVector3& kPosition,
                                                          bool bMuted) = 0;
    // A sound file played once at a world position.
    virtual void PlaySoundAt(const char* pcFile, const NiVector3& kPosition) = 0;
    // An animation text key of an actor at its position: a "foot" key plays a footstep; true when one played.
    virtual bool PlayFootstepKey(const char* pcKey, const NiVector3& kPosition) = 0;
};

// The stand-in while nothing is installed: no stage states, a land world, the frame timer's clock, no messages, no
// camera, the point's own height as the water, no sounds. Tests derive their world answers from it.
class CAppObjectWorldServicesAbsent : public CAppObjectWorldServices
{
public:
    bool StageHasState(int32_t) override { return false; }
    float GetGlobalTime() override;
    void DispatchMessage(const char*) override {}
    bool IsSeaWorldStage() override { return false; }
    bool GetCameraPosition(NiVector3&) override { return false; }
    float GetWaterHeight(const NiVector3& kPosition) override;
    std::unique_ptr<CAppLoopSound> StartLoopSound(const char*, const NiVector3&, bool) override { return nullptr; }
    void PlaySoundAt(const char*, const NiVector3&) override {}
    bool PlayFootstepKey(const char*, const NiVector3&) override { return false; }
};
