/*
 * Reads sound distances and footstep file names from an ini file into two fixed arrays and answers
 * lookups from memory. The constructor settles the path and runs Load, which writes a default file
 * if there is none and then reads the file back, so a fresh and an existing file take the same
 * path. Load runs only there, so later edits to the file are not seen by a living instance.
 */
#include "CAppSoundOptions.h"

#include <cstring>

#include "AppIniUtil.h"
#include "AppLog.h"
#include "CAppOptionsPaths.h"

namespace
{
// The order is the kind number that GetDistance takes; the spelling is the key in the file, so a
// changed one would no longer find saved values.
const char* const s_apcDistanceKeys[CAppSoundOptions::KIND_COUNT] = {"SDT_DEFUALT", "SDT_LONGGUN", "SDT_HANDGUN",
                                                                     "SDT_SEAATTACK"};
const char* const s_apcGroundKeys[CAppSoundOptions::GROUND_COUNT] = {"DEFUALT", "ROAD", "CLAY", "GROVE",
                                                                     "WATER",   "SAND", "TREE", "MUD"};
constexpr float DEFAULT_DISTANCE = 10000.0f;
} // namespace

CAppSoundOptions* CAppSoundOptions::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppSoundOptions;
    return ms_pkInstance;
}

CAppSoundOptions::CAppSoundOptions()
{
    m_kPath = GetOptionSettingFile("SoundOption.ini");
    Load();
}

CAppSoundOptions::~CAppSoundOptions() = default;

void CAppSoundOptions::Load()
{
    const char* pcFile = m_kPath.c_str();
    if (HasOptionSettingFolder() && !IsFileExist(pcFile))
    {
        bool bFailed = false;
        // The |= still calls the writer after a failure, so one failed key does not stop the
        // others from being written.
        for (const char* pcKey : s_apcDistanceKeys)
            bFailed |= !SetINI_Float(pcFile, "SoundDistance", pcKey, DEFAULT_DISTANCE);
        for (const char* pcKey : s_apcGroundKeys)
            bFailed |= !SetINI_String(pcFile, "SoundLandTypeSound", pcKey, "stone_03.wav");
        if (bFailed)
        {
            const std::string kLine = "CAppSoundOptions: cannot write " + m_kPath;
            WriteLog(kLine.c_str());
        }
    }
    for (std::uint32_t i = 0; i < KIND_COUNT; ++i)
    {
        // A missing key leaves no practical limit; a 0 in the file means the default distance.
        const float fDistance = GetINI_Float(pcFile, "SoundDistance", s_apcDistanceKeys[i], 4294967296.0f);
        m_afDistances[i] = fDistance == 0.0f ? DEFAULT_DISTANCE : fDistance;
    }
    for (std::uint32_t i = 0; i < GROUND_COUNT; ++i)
    {
        char acValue[256];
        if (GetINI_String(pcFile, "SoundLandTypeSound", s_apcGroundKeys[i], acValue, sizeof(acValue),
                          g_szIniMissingValue))
            m_akGroundSounds[i] = acValue;
        else
            m_akGroundSounds[i] = "DEFAULT";
    }
}

float CAppSoundOptions::GetDistance(std::uint32_t uiKind) const
{
    return uiKind < KIND_COUNT ? m_afDistances[uiKind] : DEFAULT_DISTANCE;
}

std::uint32_t CAppSoundOptions::GetSoundKind(const char* pcSoundFile)
{
    if (!pcSoundFile)
        return 0;
    // Sea attack (3) is not derived from a name: "longgun_01.wav" gives 1, "LongGun_01.wav" gives
    // 0.
    if (std::strstr(pcSoundFile, "handgun"))
        return 2;
    if (std::strstr(pcSoundFile, "longgun"))
        return 1;
    return 0;
}

std::string CAppSoundOptions::GetGroundSound(std::uint32_t uiGround) const
{
    // A key that could not be read holds the word "DEFAULT", which is not empty and is returned as
    // it is.
    if (uiGround >= GROUND_COUNT || m_akGroundSounds[uiGround].empty())
        return m_akGroundSounds[0];
    return m_akGroundSounds[uiGround];
}
