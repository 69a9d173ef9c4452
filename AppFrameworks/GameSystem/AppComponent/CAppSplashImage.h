// CAppSplashImage: what the player sees while the client starts and while a map loads: a full-screen picture,
// the map's caption picture at the bottom centre, a progress bar of two pictures and a coloured overlay whose
// transparency can fade. Every picture is a screen-space quad in fractions of the display (screen settings).
//
// Files come from the path object (g_pkAppPathManager): the start-up picture "SplashImage\<region>\<name>_<region>
// .png", else "SplashImage\Common\<name>.png" below the UI folder; map pictures and captions from the loading-image
// and loading-text folders; the progress bar's layout from "LoadingScreenMessage.ini" [PROGRESSBAR]; the map key to
// picture table from "SplashImage_<region>.scp", else "SplashImage.scp". A missing file leaves its picture out.
// A framework singleton (AppSingletonBase); main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "AppSingletonBase.h"
#include "CAppSplashLayer.h"

class NiColorA;
class NiRenderer;

class CAppSplashImage : public AppSingletonBase<CAppSplashImage>
{
public:
    ~CAppSplashImage() override;
    static CAppSplashImage* GetInstance();

    // The start-up picture of a name (the region's, else the common one; "wide_" first on a wide display).
    void SetSplashImage(const char* pcName);
    // The loading screen of a map: its key is the name lower-cased without "map_"; the picture is the table's
    // entry for the key, else the key itself.
    void ShowMapLoading(const char* pcMapName, const NiColorA& kBackground);
    void SetMapImage(const char* pcPictureFile, const char* pcMapKey, const NiColorA& kBackground);
    // A plain screen of the colour in place of the picture (and caption), fading from fStartAlpha to fEndAlpha
    // over fFadeTime for fLifeTime seconds; it stays drawn after its fade stops. The frame is cleared to the colour.
    void SetPlainImage(const NiColorA& kColor, float fStartAlpha, float fEndAlpha, float fLifeTime, float fFadeTime);

    void PrepareProgressBar();
    void InitProgressBar();
    // Clamps to [0, 1], stores it and widens the fill to that fraction of the layout width.
    void SetProgress(float fProgress);

    // A new coloured overlay fading from fStart to fEnd alpha (0 to 1 from the colour's own alpha when either lies
    // outside [0, 1]) for fRunTime seconds.
    void StartFade(float fStart, float fEnd, float fRunTime, float fFadeTime, const NiColorA& kColor);
    // Advances the overlay's fade: false without an overlay, else true once it has stopped.
    bool Update(float fAccumTime, float fDeltaTime);
    // Draws overlay, background, caption, progress layer and progress fill, each when present.
    void Render(NiRenderer* pkRenderer);
    void ReleaseAll();

    // Reads the map image script (region's, else common) into the table; a missing script leaves it empty.
    void LoadMapImageScript();
    // Reads a map image script's bytes into the table (later lines replace earlier ones of the same key).
    void LoadMapImageScriptFromMemory(const char* pcData, uint32_t uiSize);

    // Debug read-back.
    float GetProgress() const { return m_fProgress; }
    CAppSplashLayer* GetOverlay() const { return m_spOverlay; }
    CAppSplashLayer* GetBackground() const { return m_spBackground; }
    NiScreenElements* GetCaption() const { return m_spCaption; }
    CAppSplashLayer* GetProgressLayer() const { return m_spProgressLayer; }
    CAppSplashLayer* GetProgressFill() const { return m_spProgressFill; }
    const std::map<uint32_t, std::string>& GetMapImageTable() const { return m_kMapImages; }
    // The path the background was last read from.
    const std::string& GetBackgroundPath() const { return m_kBackgroundPath; }
    float GetLayoutLeft() const { return m_fLeftSpace; }
    float GetLayoutTop() const { return m_fTopSpace; }
    float GetLayoutWidth() const { return m_fBarWidth; }
    float GetLayoutHeight() const { return m_fBarHeight; }
    // The map key of a map name: lower-cased, every "map_" removed.
    static std::string MapKeyOf(const char* pcMapName);

private:
    CAppSplashImage();
    void ReleasePictures();
    // The name with "wide_" in front on a display of aspect 1.6 or more.
    static std::string WideName(const std::string& kName);
    static void ScreenSize(float& fWidth, float& fHeight);

    CAppSplashLayerPtr m_spOverlay;
    CAppSplashLayerPtr m_spBackground;
    NiScreenElementsPtr m_spCaption;
    std::map<uint32_t, std::string> m_kMapImages;
    CAppSplashLayerPtr m_spProgressLayer;
    CAppSplashLayerPtr m_spProgressFill;
    float m_fProgress = 0.0f;
    float m_fLeftSpace = 0.1f;
    float m_fTopSpace = 55.0f;
    float m_fBarWidth = 0.8f;
    float m_fBarHeight = 27.0f;
    std::string m_kBackgroundPath;
};
