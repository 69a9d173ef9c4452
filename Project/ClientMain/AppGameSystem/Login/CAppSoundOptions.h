// CAppSoundOptions: the settings folder's "SoundOption.ini": how far four kinds of positional sound are heard
// ([SoundDistance]) and the footstep sound of eight ground types ([SoundLandTypeSound]). The event sound player
// asks it for a sound's distance by file name and for the footstep sound of a ground type.
//
// An AppSingletonBase singleton created and loaded on first use; the file is written with its defaults when it is
// missing (a failed write is logged once). Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "AppSingletonBase.h"

class CAppSoundOptions : public AppSingletonBase<CAppSoundOptions>
{
public:
    static constexpr std::uint32_t KIND_COUNT = 4;   // 0 default, 1 long gun, 2 hand gun, 3 sea attack
    static constexpr std::uint32_t GROUND_COUNT = 8; // 0 default, road, clay, grove, water, sand, tree, mud

    static CAppSoundOptions* GetInstance();
    ~CAppSoundOptions() override;

    // The kind's distance; 10000.0 for a kind past the table.
    float GetDistance(std::uint32_t uiKind) const;
    // 2 when the name holds "handgun", else 1 when it holds "longgun", else 0 (also for null); case-sensitive.
    static std::uint32_t GetSoundKind(const char* pcSoundFile);
    // The ground type's footstep sound; ground type 0's when that text is empty or the type is past the table.
    std::string GetGroundSound(std::uint32_t uiGround) const;

private:
    CAppSoundOptions();
    void Load();

    std::string m_kPath;
    std::array<float, KIND_COUNT> m_afDistances{};
    std::array<std::string, GROUND_COUNT> m_akGroundSounds;
};
