/*
 * Answers what the quest system and the job change ask about the game world, the character and the
 * NPC dialog. Three stateless adapters are handed over by Install: one finds NPCs and drives their
 * balloons and marks, one serves the job change, and one gives the quest conditions levels and
 * class. NPCs are passed as object ids and resolved again on each call, so no actor pointer is
 * kept between calls. The class and levels come from the character status window, with neutral
 * values while it does not exist.
 */
#include "CAppClientQuestLinks.h"

#include <cstring>
#include <string>
#include <vector>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppActorHeadInfo.h"
#include "CAppActorManager.h"
#include "CAppChangeJobSystem.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppEffectManager.h"
#include "CAppEventSound.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMessageArg.h"
#include "CAppNPCActor.h"
#include "CAppObjectRegistry.h"
#include "CAppParamMsgProtocolManager.h"
#include "CAppPathManager.h"
#include "CAppPortraitSystem.h"
#include "CAppQuestSystem.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppUserActor.h"
#include "NiRefString.h"

namespace
{
// The NPC actor of an id, or null.
CAppNPCActor* FindNpcActor(std::uint32_t uiObjectID)
{
    // A missing registry, an unknown id and an object that is not an NPC actor all give null, so
    // callers need a single check.
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    return pkObject ? NiCastTo<CAppNPCActor>(pkObject) : nullptr;
}

// The code is a fixed array that may be filled to its last byte without a terminator. strnlen
// stops at the array's size, where a plain string constructor would read on past it. A null record
// gives an empty string.
std::string RecordCode(const CAppCharacterRecord* pkRecord)
{
    return pkRecord ? std::string(pkRecord->m_kHead.m_acCode,
                                  strnlen(pkRecord->m_kHead.m_acCode, sizeof pkRecord->m_kHead.m_acCode))
                    : std::string();
}

class QuestNpcWorld : public CAppQuestNpcWorld
{
public:
    // Land NPCs only: the NPC ships at sea carry no marks yet.
    bool FindQuestNpc(const char* pcCode, std::uint32_t& uiObjectID) override
    {
        CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
        // World types other than 0 are refused here. Without a stage manager the world type is not
        // tested and the search goes ahead.
        if (!pcCode || !pkActors || (pkStages && pkStages->GetWorldType() != 0))
            return false;
        // The walk stops when the visit answers true.
        bool bFound = false;
        // The first NPC of the walk with this code wins when several share it. The id is written
        // only on a match, so after a false answer the caller's value is unchanged.
        pkActors->ForEachNpc(
            [&](CAppObjectBase* pkObject)
            {
                const auto* pkNpc = NiCastTo<CAppNPCActor>(pkObject);
                if (!pkNpc || RecordCode(pkNpc->GetCharData()) != pcCode)
                    return false;
                uiObjectID = pkNpc->GetObjectID();
                bFound = true;
                return true;
            });
        return bFound;
    }
    bool GetObjectCode(std::uint32_t uiObjectID, std::string& kCode, std::int32_t& iTableType) override
    {
        const CAppNPCActor* pkNpc = FindNpcActor(uiObjectID);
        // Both outputs are left as they were when the NPC or its record is missing; the caller
        // must test the result before using them.
        if (!pkNpc || !pkNpc->GetCharData())
            return false;
        kCode = RecordCode(pkNpc->GetCharData());
        iTableType = pkNpc->GetObjectTableType();
        return true;
    }
    void ForEachNpc(const std::function<void(std::uint32_t)>& kVisit) override
    {
        CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
        if (!pkActors)
            return;
        // The ids first: a visit may change the group.
        std::vector<std::uint32_t> kIDs;
        pkActors->ForEachNpc(
            [&kIDs](CAppObjectBase* pkObject)
            {
                kIDs.push_back(pkObject->GetObjectID());
                // False keeps the walk going, so the list gets the id of each NPC visited.
                return false;
            });
        // An NPC removed by an earlier visit still has its id visited. That is why the visit gets
        // an id and not a pointer: the lookups in this class answer false, empty or nothing for an
        // id that no longer resolves.
        for (std::uint32_t uiID : kIDs)
            kVisit(uiID);
    }
    void ClearNpcBalloon(std::uint32_t uiObjectID) override
    {
        CAppNPCActor* pkNpc = FindNpcActor(uiObjectID);
        if (CAppActorHeadInfo* pkHead = pkNpc ? pkNpc->GetHeadInfo() : nullptr)
        {
            // The text is cleared as well as hidden, so showing the balloon again does not bring
            // back the old line.
            pkHead->ClearChat();
            pkHead->ShowChatBalloon(false);
        }
    }
    bool ShowNpcBalloon(std::uint32_t uiObjectID, const char* pcText) override
    {
        CAppNPCActor* pkNpc = FindNpcActor(uiObjectID);
        CAppActorHeadInfo* pkHead = pkNpc ? pkNpc->GetHeadInfo() : nullptr;
        // False tells the caller that no balloon was set, either because the NPC is gone or
        // because it has no head info.
        if (!pkHead)
            return false;
        pkHead->SetChatText(pcText, true);
        pkHead->ShowChatBalloon(true);
        return true;
    }
    void SetNpcQuestMark(std::uint32_t uiObjectID, std::int32_t iMark) override
    {
        if (CAppNPCActor* pkNpc = FindNpcActor(uiObjectID))
            pkNpc->SetQuestMark(iMark);
    }
    bool IsNpcBalloonShown(std::uint32_t uiObjectID) override
    {
        CAppNPCActor* pkNpc = FindNpcActor(uiObjectID);
        const CAppActorHeadInfo* pkHead = pkNpc ? pkNpc->GetHeadInfo() : nullptr;
        return pkHead && pkHead->IsChatBalloonShown();
    }
    // The map's INI files lie beside its scene: "<folder><file name>_<INI>".
    bool GetCurrentMap(std::string& kFolder, std::string& kMap) override
    {
        const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
        const CAppMapInfo* pkMap = pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
        // Both strings stay untouched when there is no current map.
        if (!pkMap)
            return false;
        kFolder = pkMap->GetFolder();
        kMap = pkMap->GetFileName();
        return true;
    }
    std::string GetLocalizedFileName(const char* pcFile) override
    {
        const CAppPathManager* pkPaths = g_pkAppPathManager;
        // Without a path manager the plain name is used. pcFile must not be null, since that
        // branch builds a string directly from it.
        return pkPaths ? std::string(pkPaths->GetLocalizedFileName(pcFile).GetText()) : std::string(pcFile);
    }
    // The NPC's kind is its character row's NPC job (26-29 are the job-change NPCs).
    std::string GetClassChangeBalloon(std::uint32_t uiObjectID) override
    {
        const CAppNPCActor* pkNpc = FindNpcActor(uiObjectID);
        const CAppCharacterRecord* pkRecord = pkNpc ? pkNpc->GetCharData() : nullptr;
        CAppChangeJobSystem* pkJobs = CAppChangeJobSystem::GetInstance();
        // An empty text means no class-change balloon: the NPC or its record is missing, or
        // CanChangeJob refuses the NPC's job. The same job number then selects the text.
        if (!pkRecord || !pkJobs->CanChangeJob(pkRecord->m_iNpcJob))
            return {};
        return pkJobs->GetBalloonText(pkRecord->m_iNpcJob);
    }
};

// The job change reads the character status window.
class JobChangeLinks : public CAppChangeJobServices
{
public:
    // Lets the job change tell a real answer from a default one, as the getters below return 0 or
    // -1 when the window is missing.
    bool HasStatusWindow() override { return CAppCharacterStatusWindow::GetInstancePointer() != nullptr; }
    std::int32_t GetLevel() override
    {
        const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
        // Kind 0 is the land level, the same index that QuestPlayer uses for it.
        return pkStatus ? pkStatus->GetLevel(0) : 0;
    }
    std::int32_t GetOriginClass() override
    {
        const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
        return pkStatus ? pkStatus->GetOriginClassType() : -1;
    }
    std::int32_t GetClassType() override
    {
        const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
        return pkStatus ? pkStatus->GetClassType() : -1;
    }
    // The NPC dialog's NPC: its record's kind, -1 without one.
    std::int32_t GetTalkNPCKind() override
    {
        const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
        // A talk whose NPC has an empty code also counts as having no NPC.
        if (!pkPortrait || !pkPortrait->IsTalking() || pkPortrait->GetTalkNPC().m_kCode.empty())
            return -1;
        return pkPortrait->GetTalkNPC().m_iOccupation;
    }
    bool IsDialogOpen() override
    {
        const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
        return pkPortrait && pkPortrait->IsShown();
    }
    // Changes the dialog's stage, with a text when a key is given. Arguments are formatted into
    // the table's text; without arguments the text is taken as it stands. Stage 2 with a null key
    // calls ChangeStage(2), while stage -1 with a null key does nothing.
    void ShowDialogMessage(std::int32_t iStage, const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
        CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
        if (!pkPortrait)
            return;
        // Without a key the dialog only changes its stage.
        if (!pcKey)
        {
            if (iStage >= 0)
                pkPortrait->ChangeStage(iStage);
            return;
        }
        std::vector<CAppMessageArg> kValues;
        for (const std::string& kArg : kArgs)
            kValues.emplace_back(kArg);
        // Falls back to the key twice: here when there is no string table, and below when the
        // table returns null for the key.
        const char* pcText = !pkTable          ? pcKey
                             : kValues.empty() ? pkTable->GetString(pcKey)
                                               : pkTable->FormatStringArgs(pcKey, kValues.data(), kValues.size());
        // Unlike the branch without a key, this passes a negative stage on as well, so the text
        // still reaches the dialog.
        pkPortrait->ChangeStageWithText(iStage, pcText ? pcText : pcKey);
    }
    bool IsQuestCompleted(const char* pcCode) override
    {
        const CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
        return pkQuests && pcCode && pkQuests->IsQuestDone(pcCode);
    }
    std::string GetQuestTitle(const char* pcCode) override
    {
        const CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
        // A null code, a missing quest system and an unknown quest all lead to an empty title.
        const CQuestInfo* pkInfo = pkQuests && pcCode ? pkQuests->FindQuestInfoByCode(pcCode) : nullptr;
        return pkInfo ? pkInfo->m_kTitle : std::string();
    }
    std::string GetQuestNPCName(const char* pcCode) override
    {
        const CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
        const CQuestInfo* pkInfo = pkQuests && pcCode ? pkQuests->FindQuestInfoByCode(pcCode) : nullptr;
        // The quest stores its giver as an object code, which GetNpcName turns into a name for
        // display.
        return pkInfo ? CAppQuestSystem::GetNpcName(pkInfo->m_kSourceObject.c_str()) : std::string();
    }
    // The status window's class type, origin class and class name, and the avatar's class code.
    void SetClass(std::int32_t iClass) override
    {
        // The class is held in two places, and both must be set or the window and the avatar
        // disagree. Each is set on its own, so a missing window does not keep the avatar from
        // changing.
        if (CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer())
            pkStatus->SetClassType(iClass);
        if (CAppUserActor* pkAvatar = NiCastTo<CAppUserActor>(GetAvatar()))
            pkAvatar->GetClassInfo().m_auiWords[4] = static_cast<std::uint32_t>(iClass);
    }
    void RebuildSkillView() override
    {
        const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
        // The class is read back from the status window, so SetClass has to run before this for
        // the lists to show the new class.
        if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer(); pkSkills && pkStatus)
            pkSkills->InitLists(pkStatus->GetClassType());
    }
    void StartAvatarEffect(const char* pcFile) override
    {
        CAppObjectBase* pkAvatar = GetAvatar();
        CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
        // The effect hangs on the avatar's scene node, so nothing is started while the avatar has
        // none.
        if (pkAvatar && pkAvatar->GetNode() && pkEffects)
            pkEffects->CreateEffectOnNodeUnowned(pcFile, pkAvatar->GetNode(), false);
    }
    void RefreshPortrait() override { CAppMainActorHud::ShowLandPortrait(); }
    std::string GetText(const char* pcKey) override
    {
        CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
        const char* pcText = pkTable && pcKey ? pkTable->GetString(pcKey) : nullptr;
        // A missing text gives an empty string here, not the key as in ShowDialogMessage.
        return pcText ? pcText : "";
    }
    void PlayEventSound(const char* pcName) override { CAppEventSound::GetInstance()->Play(pcName); }
    bool SendJobChange(std::uint32_t uiClass) override
    {
        CAppParamMsgProtocolManager* pkParam = CAppParamMsgProtocolManager::Get();
        // False also covers a missing protocol manager, in which case nothing was sent.
        return pkParam && pkParam->SendJobChange(uiClass);
    }
};

// The quest conditions' view of the character: the status window holds its levels and class.
class QuestPlayer : public CAppQuestPlayer
{
public:
    // Kind 0 is the land level and kind 1 the sea level. Both read as 0 without a status window,
    // so a condition with a minimum level above 0 sees it as not reached.
    std::int32_t GetLandLevel() const override { return Level(0); }
    std::int32_t GetSeaLevel() const override { return Level(1); }
    char GetClassLetter() const override
    {
        const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
        // The leading :: picks the global function. Without it the name would resolve to this
        // method, which takes no argument. '\0' stands for no class.
        return pkStatus ? ::GetClassLetter(pkStatus->GetClassType()) : '\0';
    }

private:
    static std::int32_t Level(std::int32_t iKind)
    {
        const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
        return pkStatus ? pkStatus->GetLevel(iKind) : 0;
    }
};

// The adapters have static storage, so the pointers given out by Install stay valid until the
// program ends, and no one else may delete them.
QuestNpcWorld s_kQuestNpcWorld;
JobChangeLinks s_kJobChangeLinks;
QuestPlayer s_kQuestPlayer;
} // namespace

void CAppClientQuestLinks::Install()
{
    // The quest system gets its world and its player separately; both are needed, as NPC lookups
    // go through one and level and class conditions through the other.
    CAppQuestSystem::SetWorld(&s_kQuestNpcWorld);
    CAppQuestSystem::SetPlayer(&s_kQuestPlayer);
    CAppChangeJobSystem::SetServices(&s_kJobChangeLinks);
}

void CAppClientQuestLinks::Uninstall()
{
    CAppQuestSystem::SetWorld(nullptr);
    CAppQuestSystem::SetPlayer(nullptr);
    CAppChangeJobSystem::SetServices(nullptr);
}
