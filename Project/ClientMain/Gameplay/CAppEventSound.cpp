/*
 * Turns game events and animation text keys into sounds through two independent singletons. Event
 * sounds go from the event name through the settings file to a 2D sound. Footsteps go from a text
 * key to the ground type under the position, from there to a file in the sound options, and then
 * to a positional sound. The footstep side keeps one raster, for the map last stepped on, and
 * replaces it lazily when a step finds another map current.
 */
#include "CAppEventSound.h"

#include "AppIniUtil.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppPathManager.h"
#include "CAppSoundManager.h"
#include "CAppSoundOptions.h"
#include "CMapCodeData.h"
#include "NiRefString.h"
#include "NiVector3.h"

#include <cstring>

namespace
{
const char* const EVENT_SECTION = "EventSound";
const char* const NO_SOUND = "DEFAULT";
// The eight ground types of the sound options.
constexpr int32_t GROUND_TYPES = 8;
} // namespace

CAppEventSound* CAppEventSound::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppEventSound;
    return ms_pkInstance;
}

std::string CAppEventSound::GetSettingsFile()
{
    // The folder and file name are joined without a separator, so the setting path has to end with
    // its own. Without a path manager the bare file name is used.
    return std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "") + "EventSound.ini";
}

bool CAppEventSound::Play(const char* pcEventName)
{
    if (!pcEventName || !*pcEventName)
        return false;
    NiRefString kFile;
    GetINI_StringOrDefault(kFile, GetSettingsFile().c_str(), EVENT_SECTION, pcEventName);
    const char* pcFile = kFile.GetText();
    if (!pcFile || !*pcFile || std::strcmp(pcFile, NO_SOUND) == 0)
        return false;
    CAppSoundManager::GetInstance()->PlaySound(pcFile);
    return true;
}

CAppFootstepSound* CAppFootstepSound::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppFootstepSound;
    return ms_pkInstance;
}

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// CMapCodeData, which the header only forward-declares.
CAppFootstepSound::CAppFootstepSound() = default;

CAppFootstepSound::~CAppFootstepSound() = default;

bool CAppFootstepSound::CreateRaster(const char* pcMapName)
{
    m_spRaster.reset();
    // The name is stored before anything can fail, so GetGroundType sees a match on the next step
    // and does not retry a broken map at every footfall. The old raster is already gone, so a
    // failure cannot leave another map's ground in use.
    m_kRasterMap = pcMapName ? pcMapName : "";
    if (m_kRasterMap.empty() || !g_pkAppPathManager)
        return false;
    char acError[128] = {};
    m_spRaster.reset(CMapCodeData::Create(pcMapName, acError, sizeof acError, g_pkAppPathManager->m_szMapPath,
                                          "FootPrintSettingFile.ini", "fpSoundtype"));
    return m_spRaster != nullptr;
}

int32_t CAppFootstepSound::GetGroundType(float fX, float fY)
{
    // A step on another map makes that map's raster first.
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
    // With no current map the last raster stays in use.
    if (pkMap && m_kRasterMap != pkMap->GetResName())
        CreateRaster(pkMap->GetResName());
    if (!m_spRaster)
        return 0;
    // Rewrites fX and fY in place as cell coordinates; the world position is no longer available
    // after this call.
    m_spRaster->WorldToCell(fX, fY);
    return m_spRaster->GetCellValue(static_cast<int32_t>(fX), static_cast<int32_t>(fY));
}

void CAppFootstepSound::PlayFootstep(const NiVector3& kPosition)
{
    const int32_t iType = GetGroundType(kPosition.x, kPosition.y);
    // Types 0 to 7 index the sound options; 8 is the first value that stays silent.
    if (iType >= GROUND_TYPES)
        return;
    const std::string kFile = CAppSoundOptions::GetInstance()->GetGroundSound(static_cast<std::uint32_t>(iType));
    if (!kFile.empty())
        PlayAt(kFile.c_str(), kPosition);
}

void CAppFootstepSound::PlayAt(const char* pcFile, const NiVector3& kPosition)
{
    if (pcFile && *pcFile)
        CAppSoundManager::GetInstance()->PlaySound3D(pcFile, kPosition.x, kPosition.y, kPosition.z);
}

bool CAppFootstepSound::OnTextKey(const char* pcKey, const NiVector3& kPosition)
{
    // The match is case-sensitive and may sit anywhere in the text: "left foot" counts, "Foot"
    // does not. True tells that the key was a footstep key, even if the ground type turned out to
    // have no sound.
    if (!pcKey || !std::strstr(pcKey, "foot"))
        return false;
    PlayFootstep(kPosition);
    return true;
}
