// CAppScreenSettings: the screen resolution, aspect ratio, full-screen flag and the renderer's background colour.
//
// The program entry creates it before the application object (whose renderer creation reads it); the cameras,
// the fog, the UI layout and the map settings read or change it; users read the members directly. Main thread.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "NiColorA.h"

class CAppScreenSettings : public AppSingletonBase<CAppScreenSettings>
{
public:
    // Reads the background colour from the window settings file (the path manager's "WindowSetting.ini" when
    // pcWindowSettingFile is null), [BACKGROUND_COLOR] "R", "G", "B", each clamped to 0..1; a missing key reads 0. The
    // same file's [DISPLAY] "PRESENT_INTERVAL" is the presentation interval (0 when missing: frames show at once).
    explicit CAppScreenSettings(const char* pcWindowSettingFile = nullptr);
    ~CAppScreenSettings() override;

    // Creates the instance when there is none (reading the path manager's settings file).
    static CAppScreenSettings* GetInstance();

    // Stores a colour that differs from the stored one and passes it to the current renderer; an equal colour
    // changes nothing.
    void SetBackgroundColor(const NiColorA& kColor);

    uint32_t m_uiScreenWidth; // client-area size of the current display mode
    uint32_t m_uiScreenHeight;
    uint32_t m_uiPresentInterval; // handed to the renderer's creation: 0 at once, 1 waits for the display's refresh
    float m_fAspectRatio;    // width / height
    bool m_bFullScreen;
    bool m_bDisplayFlag;         // handed to the renderer's creation
    NiColorA m_kBackgroundColor; // alpha stays 0
};
