// HudShot: the level trial's result window as the player sees it on leaving the tower: the best party's members
// as their party pictures, written as solid colours into a scratch user actor folder, the own party's rows and one
// other ranked party.
#include "HudShot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "CAppDataTableManager.h"
#include "CAppLevelTrialSystem.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "ViewerPNG.h"

namespace
{
// A UTF-16 name in its 54-byte field.
void PutName(std::uint8_t* pucField, const char* pcName)
{
    for (std::size_t i = 0; pcName[i] && i < 26; ++i)
        pucField[2 * i] = static_cast<std::uint8_t>(pcName[i]);
}

void PutU32(std::uint8_t* pucField, std::uint32_t uiValue)
{
    std::memcpy(pucField, &uiValue, sizeof uiValue);
}

bool WriteFace(const std::string& kFile, const NiColor& kColor)
{
    std::string kPath = kFile;
    std::replace(kPath.begin(), kPath.end(), '\\', '/');
    std::error_code kError;
    std::filesystem::create_directories(std::filesystem::path(kPath).parent_path(), kError);
    const std::uint32_t uiSize = HudShot::TRIAL_FACE_SIZE;
    std::vector<std::uint8_t> kPixels(std::size_t(uiSize) * uiSize * 4);
    for (std::size_t i = 0; i < kPixels.size(); i += 4)
    {
        kPixels[i] = std::uint8_t(kColor.r * 255.0f + 0.5f);
        kPixels[i + 1] = std::uint8_t(kColor.g * 255.0f + 0.5f);
        kPixels[i + 2] = std::uint8_t(kColor.b * 255.0f + 0.5f);
        kPixels[i + 3] = 255;
    }
    return WriteRGBAPNG(kPath.c_str(), uiSize, uiSize, kPixels.data(), uiSize * 4);
}
} // namespace

void HudShot::ShowLevelTrialResult()
{
    if (!g_pkAppPathManager)
        return;
    if (!m_bUserPathSet)
    {
        m_kSavedUserPath = g_pkAppPathManager->m_szUserPath;
        m_bUserPathSet = true;
        std::snprintf(g_pkAppPathManager->m_szUserPath, sizeof g_pkAppPathManager->m_szUserPath, "%s/User/",
                      m_kFolder.c_str());
        // The pictures are named after the player characters' resource records.
        if (CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer())
            pkTables->LoadCharacterResTables();
        for (std::uint32_t i = 0; i < TRIAL_BEST_MEMBERS; ++i)
        {
            const std::string kFile = CAppLevelTrialSystem::GetPartyFaceFile(TRIAL_CLASSES[i], TRIAL_GENDERS[i]);
            if (!kFile.empty())
                WriteFace(kFile, TRIAL_FACE_COLORS[i]);
        }
    }

    // The ranking: the best party (its members, the fifth floor, 1 h 2 min 5 s, the leader) and one other party.
    std::uint8_t aucRanking[CAppLevelTrialSystem::RANKING_SIZE] = {};
    aucRanking[0] = TRIAL_BEST_MEMBERS;
    for (std::uint32_t i = 0; i < TRIAL_BEST_MEMBERS; ++i)
    {
        aucRanking[1 + 2 * i] = TRIAL_CLASSES[i];
        aucRanking[2 + 2 * i] = TRIAL_GENDERS[i];
    }
    aucRanking[13] = 4;
    PutU32(aucRanking + 14, 3725000);
    PutName(aucRanking + 18, "Rowan");
    std::uint8_t* pucSecond = aucRanking + 72;
    pucSecond[0] = 2;
    pucSecond[13] = 2;
    PutU32(pucSecond + 14, 4000000);
    PutName(pucSecond + 18, "Wanderer");
    // The own result: two members, the third floor, 20 minutes.
    std::uint8_t aucResult[CAppLevelTrialSystem::RESULT_SIZE] = {};
    aucResult[0] = 2;
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        std::uint8_t* pucMember = aucResult + 1 + 58 * i;
        pucMember[2] = 20;
        pucMember[3] = 12;
        PutName(pucMember + 4, i == 0 ? "Rowan" : "Mira");
    }
    aucResult[349] = 2;
    PutU32(aucResult + 350, 1200000);

    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    pkTrial->OnRankData(aucRanking);
    pkTrial->OnTowerOut(aucResult);
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Update(0.0f, 0.0f);
}

void HudShot::StopLevelTrial()
{
    CAppLevelTrialSystem::DestroyInstance();
    if (g_pkAppPathManager && m_bUserPathSet)
        std::snprintf(g_pkAppPathManager->m_szUserPath, sizeof g_pkAppPathManager->m_szUserPath, "%s",
                      m_kSavedUserPath.c_str());
    m_bUserPathSet = false;
}
