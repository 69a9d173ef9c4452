// CAppSoundTestSystem: the developer's sound test: the names of the sound folder's "*.wav" files, listed once when
// the system is first used, and PlayRandom, which plays randomly chosen ones at the avatar's position to hear the
// positional sound set-up ("CID_TESTSOUND"). Nothing plays without an avatar or with an empty list; a count above
// the sound manager's limit of 64 positional sounds is cut to it.
//
// An AppSingletonBase singleton created on first use by GetInstance; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AppSingletonBase.h"

class CAppSoundTestSystem : public AppSingletonBase<CAppSoundTestSystem>
{
public:
    static constexpr std::int32_t MAX_PLAYS = 64;

    // Created on first use, listing the sound folder of the path manager.
    static CAppSoundTestSystem* GetInstance();
    ~CAppSoundTestSystem() override = default;

    // Empties the list, then adds the name of every "*.wav" entry of the folder (directories and hidden entries
    // skipped) in the order the file system answers.
    void ListSounds(const char* pcFolder);
    // Plays count random files at the avatar; answers how many were started.
    std::int32_t PlayRandom(std::int32_t iCount);
    const std::vector<std::string>& GetNames() const { return m_kNames; }

private:
    CAppSoundTestSystem() = default;

    std::vector<std::string> m_kNames;
};
