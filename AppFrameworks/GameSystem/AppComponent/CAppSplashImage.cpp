/*
 * Builds and draws the start-up and loading screens from separately held layers. A picture request
 * first drops the old background and caption, then resolves a file path and creates new ones; the
 * progress bar and overlay live independently of that. Map names are turned into keys and looked
 * up by hash in a table that the constructor fills from a script. The caller drives the rest:
 * Update advances the overlay, SetProgress resizes the bar's fill, and Render draws what is
 * present.
 */
#include "CAppSplashImage.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <memory>

#include "AppIniUtil.h"
#include "CAppMemoryTokenizer.h"
#include "CAppPathManager.h"
#include "CAppScreenSettings.h"
#include "NiAlphaProperty.h"
#include "NiColor.h"
#include "NiEngineFile.h"
#include "NiRefString.h"
#include "NiRenderer.h"
#include "NiScreenElementsData.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"
#include "NiUtilFunc.h"

namespace
{
// 1280 x 800 gives exactly 1.6 and counts as wide; 1024 x 768 gives 1.33 and does not.
constexpr float kWideAspect = 1.6f;
// In pixels, so the strip keeps its height at every resolution.
constexpr float kProgressStripHeight = 84.0f;
constexpr uint32_t kScriptLineLength = 256;
// Space and comma both separate words, so a key or picture name in the script cannot contain
// either.
const char* const kScriptDelimiters = " ,\t\r\n";

// Without a path manager the prefix is empty and the file names built from it become relative
// paths.
std::string UIPath()
{
    return g_pkAppPathManager ? g_pkAppPathManager->m_szUIPath : "";
}

const char* RegionCode()
{
    const char* pcCode = g_pkAppPathManager ? g_pkAppPathManager->GetRegionCode() : nullptr;
    return pcCode ? pcCode : "";
}

// Reads a whole file through the engine's file layer; false when it cannot be read.
bool ReadWholeFile(const std::string& kPath, std::string& kData)
{
    std::unique_ptr<NiEngineFile> spFile(
        NiEngineFile::Create(kPath.c_str(), NiEngineFile::READ_ONLY, NiEngineFile::DEFAULT_BUFFER_SIZE));
    if (!spFile || !spFile->IsOpen())
        return false;
    kData.resize(spFile->GetFileSize());
    // A short read counts as failure. The text may then hold partial data, so callers must use it
    // only on true.
    return spFile->Read(kData.data(), uint32_t(kData.size())) == kData.size();
}
} // namespace

CAppSplashImage::CAppSplashImage()
{
    // Registered before the script is loaded; GetInstance relies on this, since it discards the
    // result of new.
    ms_pkInstance = this;
    LoadMapImageScript();
}

CAppSplashImage::~CAppSplashImage()
{
    ReleaseAll();
    m_kMapImages.clear();
}

CAppSplashImage* CAppSplashImage::GetInstance()
{
    if (!ms_pkInstance)
        new CAppSplashImage;
    return ms_pkInstance;
}

void CAppSplashImage::ScreenSize(float& fWidth, float& fHeight)
{
    const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstance();
    fWidth = pkScreen ? float(pkScreen->m_uiScreenWidth) : 1024.0f;
    fHeight = pkScreen ? float(pkScreen->m_uiScreenHeight) : 768.0f;
}

// The prefix goes in front of the bare file name, so it must be added before any folder: "logo"
// becomes "wide_logo". Both the regional and the common start-up path are built from the prefixed
// name.
std::string CAppSplashImage::WideName(const std::string& kName)
{
    const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstance();
    return pkScreen && pkScreen->m_fAspectRatio >= kWideAspect ? "wide_" + kName : kName;
}

// For example "MAP_A_map_b" is lowered to "map_a_map_b", loses the first "map_" to give "a_map_b",
// then the second to give "a_b". A null name gives an empty key.
std::string CAppSplashImage::MapKeyOf(const char* pcMapName)
{
    std::string kKey = pcMapName ? pcMapName : "";
    // Lowering comes first so that the search below also finds "MAP_" and "Map_". The cast matters
    // because tolower is undefined for negative char values.
    for (char& c : kKey)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (size_t uiAt = kKey.find("map_"); uiAt != std::string::npos; uiAt = kKey.find("map_", uiAt))
        kKey.erase(uiAt, 4);
    return kKey;
}

// Leaves the overlay and the progress bar alone, so a change of picture does not disturb a running
// fade or a shown bar.
void CAppSplashImage::ReleasePictures()
{
    m_spBackground = nullptr;
    m_spCaption = nullptr;
}

// With the name "logo", region "En" and a normal display the first try is
// SplashImage\En\logo_En.png and the second SplashImage\Common\logo.png. The second path is used
// without a check.
void CAppSplashImage::SetSplashImage(const char* pcName)
{
    ReleasePictures();
    const std::string kName = WideName(pcName ? pcName : "");
    const char* pcRegion = RegionCode();
    NiRefString kPath;
    kPath.Format("%sSplashImage\\%s\\%s_%s.png", UIPath().c_str(), pcRegion, kName.c_str(), pcRegion);
    if (!NiEngineFile::Exists(kPath.GetText()))
        kPath.Format("%sSplashImage\\Common\\%s.png", UIPath().c_str(), kName.c_str());
    m_kBackgroundPath = kPath.GetText();
    m_spBackground = new CAppSplashLayer(kPath.GetText(), false);
}

void CAppSplashImage::ShowMapLoading(const char* pcMapName, const NiColorA& kBackground)
{
    const std::string kKey = MapKeyOf(pcMapName);
    // The table holds only hashes, so script keys must hash like the output of MapKeyOf; the
    // loader hashes them as written and does not pass them through it.
    const auto it = m_kMapImages.find(HashString(kKey.c_str()));
    // The extension is added here for both sources, so the script lists picture names without it.
    const std::string kPicture = (it != m_kMapImages.end() ? it->second : kKey) + ".png";
    SetMapImage(kPicture.c_str(), kKey.c_str(), kBackground);
}

// The colour serves both as the layer and as the renderer's clear colour. The path is emptied
// because no file stands behind this background.
void CAppSplashImage::SetPlainImage(const NiColorA& kColor, float fStartAlpha, float fEndAlpha, float fLifeTime,
                                    float fFadeTime)
{
    ReleasePictures();
    m_kBackgroundPath.clear();
    m_spBackground = new CAppSplashLayer(kColor.r, kColor.g, kColor.b, kColor.a);
    m_spBackground->SetFadeRange(fStartAlpha, fEndAlpha);
    // With a life time of zero or less the fade range is set but no fade is started.
    if (fLifeTime > 0.0f)
        m_spBackground->StartFade(fLifeTime, fFadeTime);
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
        pkRenderer->SetBackgroundColor(kColor);
}

void CAppSplashImage::SetMapImage(const char* pcPictureFile, const char* pcMapKey, const NiColorA& kBackground)
{
    ReleasePictures();
    const std::string kPicture = WideName(pcPictureFile ? pcPictureFile : "");
    NiRefString kPath;
    if (g_pkAppPathManager)
        g_pkAppPathManager->GetLoadingImagePath(kPicture.c_str(), kPath);
    // The text pointer is tested because building a std::string from null is undefined.
    m_kBackgroundPath = kPath.GetText() ? kPath.GetText() : "";
    m_spBackground = new CAppSplashLayer(m_kBackgroundPath.c_str(), false);
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
        pkRenderer->SetBackgroundColor(kBackground);

    NiRefString kCaption;
    // The caption is optional: the background and clear colour are already set, so leaving here or
    // below shows the picture alone.
    if (!g_pkAppPathManager || !g_pkAppPathManager->GetLoadingTextImagePath(pcMapKey ? pcMapKey : "", kCaption) ||
        !NiEngineFile::Exists(kCaption.GetText()))
        return;
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create(kCaption.GetText());
    if (!spTexture)
        return;
    float fScreenWidth = 0.0f;
    float fScreenHeight = 0.0f;
    ScreenSize(fScreenWidth, fScreenHeight);
    // Pixel sizes become screen fractions below. A 512 x 64 caption on 1024 x 768 gets left 0.25,
    // top 704/768 = 0.917, width 0.5 and height 0.083.
    const float fWidth = float(spTexture->GetWidth());
    const float fHeight = float(spTexture->GetHeight());

    auto* pkData = new NiScreenElementsData(false, false, 1, 1, 1, 4, 1, 2, 1);
    m_spCaption = new NiScreenElements(pkData);
    const int iPolygon = pkData->Insert(4);
    // Centred horizontally, its lower edge on the screen's, at its own pixel size.
    pkData->SetRectangle(iPolygon, (fScreenWidth - fWidth) / 2.0f / fScreenWidth,
                         (fScreenHeight - fHeight) / fScreenHeight, fWidth / fScreenWidth, fHeight / fScreenHeight);
    pkData->SetTextureRect(iPolygon, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    pkData->UpdateBound();
    auto* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(spTexture, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                         NiTexturingProperty::FILTER_BILERP, nullptr));
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    m_spCaption->AddRenderProperty(pkTexturing);
    auto* pkAlpha = new NiAlphaProperty;
    // Blends by the texture's alpha, so transparent parts of the caption let the background show
    // through.
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    m_spCaption->AddRenderProperty(pkAlpha);
    // The caption is drawn directly and has no parent to update it, so its property state and
    // transform are brought up to date here, after the last property is attached.
    m_spCaption->RebuildPropertyState();
    m_spCaption->Update(0.0f);
}

// Layers that exist are reused from one load to the next; the settings file is read again only
// when one is missing, as after ReleaseAll.
void CAppSplashImage::PrepareProgressBar()
{
    if (!m_spProgressLayer || !m_spProgressFill)
        InitProgressBar();
    m_fProgress = 0.0f;
}

// Mixes two units: left space and width are fractions of the screen width, while top space and
// height are pixels. The top space is measured upward from the bottom edge. On a 768-pixel screen
// with the defaults the strip covers rows 684 to 768 and the fill rows 713 to 740.
void CAppSplashImage::InitProgressBar()
{
    const std::string kSettings =
        std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "") + "LoadingScreenMessage.ini";
    m_fLeftSpace = GetINI_Float(kSettings.c_str(), "PROGRESSBAR", "PROGRESSBAR_LEFT_SPACE", 0.1f);
    m_fTopSpace = GetINI_Float(kSettings.c_str(), "PROGRESSBAR", "PROGRESSBAR_TOP_SPACE", 55.0f);
    m_fBarWidth = GetINI_Float(kSettings.c_str(), "PROGRESSBAR", "PROGRESSBAR_WIDTH", 0.8f);
    m_fBarHeight = GetINI_Float(kSettings.c_str(), "PROGRESSBAR", "PROGRESSBAR_HEIGHT", 27.0f);
    if (!m_spProgressLayer)
        m_spProgressLayer =
            new CAppSplashLayer((UIPath() + "SplashImage\\Common\\ProgressBar_LayerImage.png").c_str(), true);
    if (!m_spProgressFill)
        m_spProgressFill = new CAppSplashLayer((UIPath() + "SplashImage\\Common\\ProgressBar2.png").c_str(), true);
    float fScreenWidth = 0.0f;
    float fScreenHeight = 0.0f;
    ScreenSize(fScreenWidth, fScreenHeight);
    m_spProgressLayer->SetRectangle(0.0f, (fScreenHeight - kProgressStripHeight) / fScreenHeight, 1.0f,
                                    kProgressStripHeight / fScreenHeight);
    // The fill starts with zero width; SetProgress gives it its length.
    m_spProgressFill->SetRectangle(m_fLeftSpace, (fScreenHeight - m_fTopSpace) / fScreenHeight, 0.0f,
                                   m_fBarHeight / fScreenHeight);
}

// With the default layout a progress of 0.5 makes the fill 0.8 x 0.5 = 0.4 of the screen wide,
// reaching from 0.1 to 0.5. The value is stored even when no bar exists.
void CAppSplashImage::SetProgress(float fProgress)
{
    m_fProgress = std::clamp(fProgress, 0.0f, 1.0f);
    float fScreenWidth = 0.0f;
    float fScreenHeight = 0.0f;
    ScreenSize(fScreenWidth, fScreenHeight);
    assert(fScreenHeight > 0.f && "fWindowHeight>0.f");
    // The assert vanishes in release builds, so this test is what keeps the divisions below from a
    // zero height.
    if (!m_spProgressFill || fScreenHeight <= 0.0f)
        return;
    // The limit keeps the top edge on the screen when the top space is larger than the screen
    // height.
    m_spProgressFill->SetRectangle(m_fLeftSpace, std::max(0.0f, (fScreenHeight - m_fTopSpace) / fScreenHeight),
                                   m_fBarWidth * m_fProgress, std::max(0.0f, m_fBarHeight / fScreenHeight));
}

// Replaces an earlier overlay at once, even one still fading. The range is set before the fade is
// started.
void CAppSplashImage::StartFade(float fStart, float fEnd, float fRunTime, float fFadeTime, const NiColorA& kColor)
{
    m_spOverlay = new CAppSplashLayer(kColor.r, kColor.g, kColor.b, kColor.a);
    m_spOverlay->SetFadeRange(fStart, fEnd);
    m_spOverlay->StartFade(fRunTime, fFadeTime);
}

// Uses only the frame's time step. A finished overlay is not removed, so the result stays true
// until StartFade or ReleaseAll replaces or drops it.
bool CAppSplashImage::Update(float, float fDeltaTime)
{
    if (!m_spOverlay)
        return false;
    m_spOverlay->UpdateFade(fDeltaTime);
    return !m_spOverlay->IsRunning();
}

void CAppSplashImage::Render(NiRenderer* pkRenderer)
{
    if (!pkRenderer)
        return;
    if (m_spOverlay)
        m_spOverlay->GetNode()->DrawNow(pkRenderer);
    if (m_spBackground)
        m_spBackground->GetNode()->DrawNow(pkRenderer);
    // Drawn after the background because its alpha blending mixes with what is already in the
    // frame.
    if (m_spCaption)
        m_spCaption->DrawNow(pkRenderer);
    if (m_spProgressLayer)
        m_spProgressLayer->GetNode()->DrawNow(pkRenderer);
    if (m_spProgressFill)
        m_spProgressFill->GetNode()->DrawNow(pkRenderer);
}

// The map table and the last background path survive, so another loading screen can be shown
// without reading the script again; the progress bar has to be prepared anew.
void CAppSplashImage::ReleaseAll()
{
    m_spOverlay = nullptr;
    m_spBackground = nullptr;
    m_spCaption = nullptr;
    m_spProgressLayer = nullptr;
    m_spProgressFill = nullptr;
    m_fProgress = 0.0f;
}

void CAppSplashImage::LoadMapImageScript()
{
    const std::string kUI = UIPath();
    std::string kData;
    // The common script is tried only when the regional one cannot be read; the two are never
    // merged.
    if (!ReadWholeFile(kUI + "SplashImage\\SplashImage_" + RegionCode() + ".scp", kData) &&
        !ReadWholeFile(kUI + "SplashImage\\SplashImage.scp", kData))
        return;
    LoadMapImageScriptFromMemory(kData.data(), uint32_t(kData.size()));
}

// Adds to the table without clearing it. A line such as "forest, wood01" stores "wood01" under the
// hash of "forest". The key is hashed before the next token is fetched, and the picture name is
// copied into the table, so no entry depends on the caller's bytes afterwards.
void CAppSplashImage::LoadMapImageScriptFromMemory(const char* pcData, uint32_t uiSize)
{
    CAppMemoryTokenizer kTokenizer(pcData, uiSize);
    while (const char* pcKey = kTokenizer.FirstToken(kScriptLineLength, kScriptDelimiters))
    {
        // A key without a picture name is left out.
        const uint32_t uiHash = HashString(pcKey);
        if (const char* pcPicture = kTokenizer.NextToken(kScriptDelimiters))
            m_kMapImages[uiHash] = pcPicture;
        kTokenizer.EndLine();
    }
}
