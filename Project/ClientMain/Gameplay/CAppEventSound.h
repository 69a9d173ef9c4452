// CAppEventSound: plays the interface sound of a game event by name. The settings folder's "EventSound.ini",
// section [EventSound], maps each event name to a sound file; the file is read on every call, so a changed file
// changes the next sound. The value "DEFAULT" (also the answer for a missing file or key) plays nothing.
//
// CAppFootstepSound: positional sounds in the world: the footstep of the ground type under the foot when an
// animation's text key holds "foot" (the current map's footstep raster, "<map>fpSoundtype" over the map folder's
// "FootPrintSettingFile.ini", made when a step first falls on a new map; type 0 without one), and named effect
// sounds at a point.
//
// Both are singletons created on first use and destroyed with the game singletons. Main thread only; failures
// are silent (nothing plays).
#pragma once

#include "AppSingletonBase.h"

#include <cstdint>
#include <memory>
#include <string>

class CMapCodeData;
class NiVector3;

class CAppEventSound : public AppSingletonBase<CAppEventSound>
{
public:
    static CAppEventSound* GetInstance();

    // Plays the event's sound as a 2D sound; false when the settings give none.
    bool Play(const char* pcEventName);
    // The settings file read.
    static std::string GetSettingsFile();

private:
    CAppEventSound() = default;
};

class CAppFootstepSound : public AppSingletonBase<CAppFootstepSound>
{
public:
    static CAppFootstepSound* GetInstance();
    ~CAppFootstepSound() override;

    // The sound options' footstep sound of the ground type under the position; types above 7 are silent.
    void PlayFootstep(const NiVector3& kPosition);
    // The ground type under a world point: the current map's raster cell, 0 without a raster.
    int32_t GetGroundType(float fX, float fY);
    // Makes the footstep raster of the map (a map folder name such as "map_tn1"); false, and type 0 everywhere,
    // when its files are missing or broken.
    bool CreateRaster(const char* pcMapName);
    void PlayAt(const char* pcFile, const NiVector3& kPosition);
    // An animation text key: a footstep at the position when its text holds "foot"; true when one played.
    bool OnTextKey(const char* pcKey, const NiVector3& kPosition);

private:
    CAppFootstepSound();

    std::unique_ptr<CMapCodeData> m_spRaster;
    // The map the raster was made for (made or not): a new map makes it again.
    std::string m_kRasterMap;
};
