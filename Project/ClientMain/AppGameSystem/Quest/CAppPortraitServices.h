// CAppPortraitServices: what the NPC portrait dialog asks of the client: the talk NPC's distance and the quest
// system's answers about it, the script loader, the string table and command ids, sounds, the portrait picture,
// the ship control, talk mode, the dialog's controls by name and the NPC service windows it closes. Every
// operation is pure: the client answers them with its portrait link (Links/); tests install a recording fake.
// Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppPortraitData;
struct CAppPortraitNpc;

// The NPC service windows the dialog closes, in the order closing them.
enum class CAppPortraitWindow : std::uint32_t
{
    eNpcShop,
    eBank,
    eItemUpgrade,
    eItemChange,
    eItemSeal,
    eFreeMarketList,
    eFreeMarketShop,
    eGuildWarForms,
    eFuseOption,
    eItemReseal,
    ePetCombine,
    eCount
};

// A command link of a menu button: the command id and its argument (empty: none).
struct CAppPortraitLink
{
    std::int32_t m_iCommand = -1;
    std::string m_kArgument;
    bool m_bHasArgument = false;
};

class CAppPortraitServices
{
public:
    virtual ~CAppPortraitServices() = default;

    // World units from the player's object to the NPC's node; negative when either is gone.
    virtual float GetDistanceToNpc(std::uint32_t uiNpc) = 0;
    // The player's object is a ship (at sea).
    virtual bool IsPlayerOnShip() = 0;
    // World type 2 or 5 and the user ship control in mode 1 or 2: its form is shown again on closing.
    virtual bool ShouldRestoreShipControl() = 0;
    virtual void ShowShipControlForm(bool bShow) = 0;
    // A due meet-NPC work reported for the NPC (true when a report was sent).
    virtual bool ReportMeetNpc(std::uint32_t uiNpc) = 0;
    // The NPC is engaged in an escort.
    virtual bool IsNpcEngaged(std::uint32_t uiNpc) = 0;
    // The quest system has a new quest of level gap 0 for the player at this NPC.
    virtual bool HasNewQuest(std::uint32_t uiNpc) = 0;
    // The quest system fills the NPC's quest lists (it calls back ClearQuestLists and the Add*Line operations).
    virtual void OpenNpcQuestList() = 0;
    virtual void HideQuestRewardForms() = 0;

    // Loads a script file (its folder's pcDefaultFile when pcPath does not exist); false when nothing loaded.
    virtual bool LoadScript(CAppPortraitData& kData, const char* pcPath, const char* pcScriptName,
                            const char* pcDefaultFile) = 0;
    // The folder of the portrait scripts.
    virtual std::string GetScriptFolder() = 0;
    virtual std::string GetString(const char* pcKey) = 0;
    virtual std::int32_t GetCommandID(const char* pcName) = 0;
    virtual void PlayEventSound(const char* pcName) = 0;
    // The NPC's portrait picture into "UID_PORTRAIT_IMG" (pcPath, else pcFallback); false when neither exists.
    virtual bool ShowPortraitImage(const char* pcPath, const char* pcFallback) = 0;
    // The actor folder of an object-table type.
    virtual std::string GetActorFolder(std::int32_t iObjectType) = 0;
    virtual void ClearNpcBalloon(std::uint32_t uiNpc) = 0;
    // On land the player's talk target is forgotten.
    virtual void ClearTalkTarget() = 0;
    // The chat's mini form and the quick slots hidden, and back.
    virtual void EnterTalkMode() = 0;
    virtual void LeaveTalkMode() = 0;

    // The UI manager hides the shown forms of layer 2; true when it hid one.
    virtual bool HideLayerForms() = 0;
    virtual bool HasControl(const char* pcUID) = 0;
    virtual void ShowControl(const char* pcUID, bool bShow) = 0;
    // A menu button: shown or hidden, its caption and its command links.
    virtual void SetMenuButton(std::int32_t iButton, bool bShow, const std::string& kCaption,
                               const std::vector<CAppPortraitLink>& kLinks) = 0;

    virtual bool IsServiceWindowOpen(CAppPortraitWindow eWindow) = 0;
    virtual void CloseServiceWindow(CAppPortraitWindow eWindow) = 0;

    // The NPC of a registered object id (its ids, object-table type, data record's code, name, model and
    // occupation); false when no such object exists.
    virtual bool DescribeNpc(std::uint32_t uiObjectID, CAppPortraitNpc& kNpc) = 0;
    // The fusion extension window is busy: no dialog opens meanwhile.
    virtual bool IsFusionExtensionBusy() = 0;
    // The game message of a string-table entry formatted with one text argument.
    virtual void ShowMessage(const char* pcKey, const char* pcArgument) = 0;
    // The usable ships of the fleet (the port dialogs need one).
    virtual std::int32_t GetUsableShipCount() = 0;
    // The region's path of a UI image file name.
    virtual std::string GetLocalizedImagePath(const char* pcFile) = 0;
    // Actors and their pictures are read from pack archives.
    virtual bool IsPackMode() = 0;
    // The screen's width in pixels (the dialog spans it less 100).
    virtual std::int32_t GetScreenWidth() = 0;
    // A control's width set, its height kept.
    virtual void SetControlWidth(const char* pcUID, std::int32_t iWidth) = 0;
};
