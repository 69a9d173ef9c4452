// Fuzzes the HUD's server messages: the input is a run of records, each a kind byte and a payload. Kind 0 is a
// dropped entry (33 bytes) announced for one of two demo corpses, kind 1 a take answer (entry id, corpse), kind 2
// an area entry (discovery flag, type, area code), kind 3 a fishing catch (10-byte code, u16 number); a kind byte
// of 0xF0 and above is a quiz start (the 8-byte head of the start message, a block size byte, the cards' block,
// an answer count byte and the keys pressed). The looting system, the fishing system, the area-name message and
// the bonus-skill quiz take them as the handlers do, and every record is followed by what the player does with
// them: opening the corpse, taking rows, answering, frames of the timers and of the short-lived screen objects,
// and reading the rows and texts back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "AppGameAccessors.h"
#include "CAppAreaNameMessage.h"
#include "CAppBonusSkillQuizSystem.h"
#include "CAppDataRegistry.h"
#include "CAppFishingSystem.h"
#include "CAppFontManager.h"
#include "CAppLootingSystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppStructData.h"
#include "CAppTimeLimitObjectManager.h"
#include "CAppUIManager.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

namespace
{
volatile std::size_t s_stSink = 0;
constexpr std::uint8_t QUIZ_KIND = 0xF0;

void NoAreaMusic(const char*) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    CAppAreaNameMessage::SetMusicFunction(&NoAreaMusic);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    std::unique_ptr<CAppObjectBase> akObjects[3];
    for (std::uint32_t u = 0; u < 3; ++u)
    {
        akObjects[u] = std::make_unique<CAppObjectBase>(10 + u, u == 0 ? 0 : 1);
        akObjects[u]->SetNode(new NiNode);
        akObjects[u]->SetPosition(NiVector3(float(u) * 100.0f, 0.0f, 0.0f));
        CAppObjectRegistry::GetInstance()->Register(10 + u, akObjects[u].get());
    }
    akObjects[1]->SetStateFlags(2);
    SetAvatarObjectID(10);
    SetAvatar(akObjects[0].get());
    auto* pkForm = new UIForm;
    pkForm->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_ITEMLOOTINGFORM"));
    CAppUIManager::GetInstance()->AddForm(2, pkForm);
    auto* pkMaps = new CAppMapInfoTable;
    pkMaps->AddRecord(new CAppMapInfo(1, 0, "A_FUZZ"));
    CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstance();
    CAppAreaNameMessage* pkArea = CAppAreaNameMessage::GetInstance();
    CAppTimeLimitObjectManager* pkTimeLimit = CAppTimeLimitObjectManager::GetInstance();
    CAppBonusSkillQuizSystem* pkQuiz = CAppBonusSkillQuizSystem::GetInstance();
    pkQuiz->Create();

    std::size_t stPos = 0;
    std::size_t stSum = 0;
    while (stPos < stSize)
    {
        const std::uint8_t ucRaw = pucData[stPos++];
        const std::uint8_t ucKind = ucRaw >= QUIZ_KIND ? 4 : ucRaw % 4;
        const char* pRecord = reinterpret_cast<const char*>(pucData + stPos);
        const std::size_t stLeft = stSize - stPos;
        if (ucKind == 4)
        {
            // The start message's head as the act family reads it, then the cards' block.
            if (stLeft < 9)
                break;
            const auto* pucHead = reinterpret_cast<const std::uint8_t*>(pRecord);
            std::int16_t sRow = 0;
            std::memcpy(&sRow, pucHead + 2, sizeof sRow);
            const std::uint8_t aucKeys[3] = {pucHead[4], pucHead[5], pucHead[6]};
            const std::size_t stBlock = std::min<std::size_t>(pucHead[8], stLeft - 9);
            stPos += 9 + stBlock;
            pkQuiz->StartQuiz(float(pucHead[0]), pucHead[1], static_cast<std::uint16_t>(sRow), pucHead[7], pucHead + 9,
                              static_cast<std::uint32_t>(stBlock), aucKeys);
            pkQuiz->ShowQuiz(true);
            const std::size_t stAnswers =
                stPos < stSize ? std::min<std::size_t>(pucData[stPos++] % 8, stSize - stPos) : 0;
            for (std::size_t i = 0; i < stAnswers; ++i)
            {
                pkQuiz->Answer(pucData[stPos++] % 5);
                pkQuiz->Update(float(stPos), 0.5f);
            }
            if (stAnswers == 0)
                pkQuiz->Cancel();
            stSum += pkQuiz->IsQuizShown() + pkQuiz->IsResultViewShown();
        }
        else if (ucKind == 0)
        {
            CAppDropEntry kEntry;
            if (!kEntry.Decode(pRecord, static_cast<std::uint32_t>(stLeft)))
                break;
            stPos += CAppDropEntry::RECORD_SIZE;
            pkLoot->SetPartyID(kEntry.m_ucSockets & 1 ? kEntry.m_iPartyID : -1);
            pkLoot->AddPendingDrop(kEntry);
            pkLoot->ApplyPendingDrops(kEntry.m_uiObjectID);
            pkLoot->OpenLooting(kEntry.m_uiObjectID);
            pkLoot->PickUp(static_cast<std::int32_t>(kEntry.m_usIconIndex % 4));
            if (kEntry.m_ucFreeForAll & 2)
                pkLoot->StartTakeAll();
        }
        else if (ucKind == 1)
        {
            if (stLeft < 8)
                break;
            std::uint32_t uiEntry = 0;
            std::int32_t iObject = 0;
            std::memcpy(&uiEntry, pRecord, 4);
            std::memcpy(&iObject, pRecord + 4, 4);
            stPos += 8;
            pkLoot->OnItemPicked(uiEntry, iObject);
        }
        else if (ucKind == 3)
        {
            if (stLeft < 12)
                break;
            char acCode[CAppFishingSystem::CATCH_CODE_SIZE] = {};
            std::memcpy(acCode, pRecord, sizeof acCode - 1);
            std::uint16_t usNumber = 0;
            std::memcpy(&usNumber, pRecord + 10, 2);
            stPos += 12;
            CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
            pkFishing->KeepCatch(acCode, usNumber);
            pkLoot->ShowFishingCatch(acCode, usNumber);
            pkFishing->SetLootingCatch(true);
            pkFishing->SetFishing((usNumber & 1) != 0);
            pkLoot->PickUp(0);
            if (usNumber & 2)
                pkLoot->CloseLooting();
        }
        else
        {
            if (stLeft < 3)
                break;
            CAppAreaNameMessage::Entry kEntry;
            kEntry.m_ucDiscovery = static_cast<std::uint8_t>(pRecord[0]);
            kEntry.m_ucType = static_cast<std::uint8_t>(pRecord[1]);
            const std::size_t stCode = std::min<std::size_t>(stLeft - 2, CAppAreaNameMessage::CODE_SIZE);
            std::memcpy(kEntry.m_acCode, pRecord + 2, stCode);
            stPos += 2 + stCode;
            if (kEntry.m_ucType & 0x80)
                pkArea->SetNotReady();
            else if (kEntry.m_ucType & 0x40)
                pkArea->SetReady();
            pkArea->OnAreaEntered(kEntry, CAppAreaNameMessage::SHOW_SECONDS);
            if (!pkArea->IsReady() && (kEntry.m_ucDiscovery & 4))
                pkArea->FlushPending();
        }
        pkLoot->Update(0.2f);
        pkLoot->CloseIfFar();
        pkTimeLimit->Update(float(stPos), 1.0f);
        pkQuiz->Update(float(stPos) + 100.0f, 1.0f);
        if (auto* pkList = static_cast<CAppStructListData*>(CAppDataRegistry::GetInstance()->Find("DID_LOOTINGLIST")))
            for (std::uint16_t i = 0; i < pkList->GetCount(); ++i)
                stSum += pkList->GetAt(i)->GetUserData();
        stSum += pkArea->GetNameText().size() + pkArea->GetSecondLineText().size() + pkLoot->GetShownEntries().size();
    }
    s_stSink = stSum;

    pkLoot->ClearAll();
    CAppBonusSkillQuizSystem::DestroyInstance();
    CAppLootingSystem::DestroyInstance();
    CAppFishingSystem::DestroyInstance();
    CAppAreaNameMessage::DestroyInstance();
    CAppTimeLimitObjectManager::DestroyInstance();
    CAppMapInfoTable::DestroyInstance();
    CAppFontManager::DestroyInstance();
    SetAvatar(nullptr);
    SetAvatarObjectID(static_cast<std::uint32_t>(-1));
    for (auto& spObject : akObjects)
        spObject.reset();
    CAppObjectRegistry::DestroyInstance();
    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    DestroyDataRegistries();
    return 0;
}
