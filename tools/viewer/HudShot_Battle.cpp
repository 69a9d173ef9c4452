// HudShot: the battle pictures: the win banner shown by a battle result text, the own buff and debuff rows with
// their time texts, and the bonus-skill quiz opened on three cards.
#include "HudShot.h"

#include "CAppBattleResultText.h"
#include "CAppBonusSkillQuizSystem.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppMainActorHud.h"
#include "CAppTimeLimitObjectManager.h"
#include "CAppUIManager.h"
#include "NiRenderer.h"
#include "UIObjectBase.h"
#include "ViewerPNG.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{
constexpr const char* BUFF_SHEET = "BFI";
constexpr const char* DEBUFF_SHEET = "DBI";

NiColor Darker(const NiColor& kColor)
{
    return NiColor(kColor.r * 0.4f, kColor.g * 0.4f, kColor.b * 0.4f);
}

// A row's icons: solid cells 0, 1, ... of the sheet.
void FillRow(const char* pcRow, const char* pcSheet, std::uint32_t uiCount)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    auto* pkList = pkRegistry ? static_cast<CAppIconListData*>(pkRegistry->Find(pcRow)) : nullptr;
    if (!pkList)
        return;
    if (pkList->GetSize() != CAppMainActorHud::BUFF_SLOTS)
        pkList->SetSize(CAppMainActorHud::BUFF_SLOTS);
    pkList->RemoveAll();
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        char acCode[16];
        std::snprintf(acCode, sizeof acCode, "%s%u", pcSheet, i);
        auto* pkIcon = new CAppIconData(-1);
        pkIcon->SetIcon(acCode, 1, -1, 0);
        if (!pkList->SetAt(i, pkIcon))
            delete pkIcon;
    }
}
} // namespace

bool HudShot::WriteBattlePictures(const std::filesystem::path& kUI, std::string& kError)
{
    const NiColor(&akFaces)[4] = QUIZ_FACE_COLORS;
    std::vector<NiColor> kCards(akFaces, akFaces + 4);
    for (const NiColor& kFace : akFaces)
        kCards.push_back(Darker(kFace));
    kCards.push_back(NiColor(1.0f, 1.0f, 1.0f));
    std::vector<NiColor> kNumbers;
    for (int i = 0; i < 10; ++i)
        kNumbers.push_back(NiColor(0.1f * float(i), 0.1f * float(i), 0.1f * float(i)));
    // The buff icon sheets of the rows' 24-pixel icons (and the 32-pixel ones the icon manager may look for), in the
    // icon folder the items' sheets go to.
    std::filesystem::create_directories(kUI / "Icon");
    const std::string kIcons = (kUI / "Icon").string() + "/";
    if (!WriteBlocks(kUI / "BonusQuizCards.png", 64, 88, kCards) ||
        !WriteBlocks(kUI / "BonusQuizFlash.png", 64, 88, std::vector<NiColor>(3, NiColor(1.0f, 1.0f, 1.0f))) ||
        !WriteBlocks(kUI / "BonusQuizKeys.png", 48, 48, kCards) ||
        !WriteBlocks(kUI / "BonusQuizNumbers.png", 24, 24, kNumbers) ||
        !WriteBlocks(kUI / "BonusQuizTotals.png", 48, 48, kNumbers) ||
        !WriteBlocks(kIcons + BUFF_SHEET + "24.png", 24, 24, std::vector<NiColor>(16, BUFF_COLOR)) ||
        !WriteBlocks(kIcons + BUFF_SHEET + ".png", 32, 32, std::vector<NiColor>(16, BUFF_COLOR)) ||
        !WriteBlocks(kIcons + DEBUFF_SHEET + "24.png", 24, 24, std::vector<NiColor>(16, DEBUFF_COLOR)) ||
        !WriteBlocks(kIcons + DEBUFF_SHEET + ".png", 32, 32, std::vector<NiColor>(16, DEBUFF_COLOR)))
    {
        kError = "cannot write the battle layouts' pictures below " + kUI.string();
        return false;
    }
    return true;
}

void HudShot::ShowBuffRows()
{
    FillRow("DID_AVATAR_BUFICONARRAY", BUFF_SHEET, BUFF_ICONS);
    FillRow("DID_AVATAR_DEBUFICONARRAY", DEBUFF_SHEET, DEBUFF_ICONS);
    // The first entries are timed, the others permanent (no text).
    std::vector<float> kBuffs(BUFF_ICONS, -1.0f), kDebuffs(DEBUFF_ICONS, -1.0f);
    kBuffs[0] = BUFF_SECONDS;
    kDebuffs[0] = DEBUFF_SECONDS;
    CAppMainActorHud::ClearBuffTimeTexts();
    CAppMainActorHud::UpdateBuffTimeTexts(kBuffs.data(), BUFF_ICONS, kDebuffs.data(), DEBUFF_ICONS);
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Update(0.0f, 0.0f);
}

void HudShot::ShowQuiz()
{
    CAppBonusSkillQuizSystem* pkQuiz = CAppBonusSkillQuizSystem::GetInstance();
    if (!pkQuiz->IsQuizShown())
    {
        pkQuiz->Create();
        // Pairs of {face, number}; the last card's are the server's secret.
        const std::uint8_t aucCards[6] = {QUIZ_CARDS[0], 4, QUIZ_CARDS[1], 7, QUIZ_CARDS[2], 9};
        const std::uint8_t aucKeys[3] = {QUIZ_KEYS[0], QUIZ_KEYS[1], QUIZ_KEYS[2]};
        pkQuiz->StartQuiz(10.0f, 2, 1, 2, aucCards, sizeof aucCards, aucKeys);
        pkQuiz->ShowQuiz(true);
    }
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Update(0.0f, 0.0f);
}

void HudShot::ShowWinBanner()
{
    auto* pkBanner = new CAppBattleResultText;
    pkBanner->Start(CAppBattleResultText::RESULT_WIN, 3.0f);
    CAppTimeLimitObjectManager::GetInstance()->Add(pkBanner, CAppBattleResultText::REGISTRY_NAME, 2, true);
}

void HudShot::StopBattle()
{
    CAppBonusSkillQuizSystem::DestroyInstance();
}
