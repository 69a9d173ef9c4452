// CAppGuildWorld: what the guild systems ask of the rest of the client: game messages, the NPC dialog the guild
// NPC opens, the player's money, levels, name, actor and head display, the stage, the refuse list, the party, the
// chat's whisper, the mail window, and the bag's guild upgrade items. The client answers it
// with its guild links; tests install fakes. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppGuildWorld
{
public:
    virtual ~CAppGuildWorld() = default;

    // The installed world, or null (the guild systems then act on their own data only).
    static CAppGuildWorld* Get();
    static void Set(CAppGuildWorld* pkWorld);

    // A game message by string-table key, formatted with the arguments (the dispatcher decides where it goes).
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // Whether the current stage is the port-war stage.
    virtual bool IsPortWarStage() = 0;

    // The NPC dialog: whether it is open, its stage, and the text of a key as its script.
    virtual bool IsNpcDialogOpen() = 0;
    virtual void SetNpcDialogStage(std::int32_t iStage) = 0;
    virtual void SetNpcDialogText(const char* pcKey) = 0;

    // The player: money in gelt, land (0) and sea (1) level, character name.
    virtual double GetMoney() = 0;
    virtual std::int32_t GetLevel(std::int32_t iKind) = 0;
    virtual std::string GetAvatarName() = 0;
    // Whether the player's actor exists; its guild information (grade, name, emblem) and its head display's
    // emblem. False when there is no actor (nothing changed).
    virtual bool HasAvatarActor() = 0;
    virtual void SetAvatarGuild(std::int32_t iGrade, const std::string& kName, std::uint32_t uiEmblem) = 0;
    virtual void SetAvatarHeadEmblem(std::uint32_t uiEmblem) = 0;
    // The character object with the id, when it exists, hides its head display's emblem.
    virtual void HideHeadEmblem(std::uint32_t uiObjectID) = 0;

    // The refuse list and the party.
    virtual bool IsRefused(const char* pcName) = 0;
    virtual bool HasPartyMembers() = 0;
    virtual bool IsPartyLeader() = 0;
    // The chat's whisper to the name (input mode 5 with the focus); the mail window's send form to the name.
    virtual void StartWhisper(const char* pcName) = 0;
    virtual void MailTo(const char* pcName) = 0;

    // The first bag item (slots 0-119) of the consumable kind whose data names it a guild upgrade item of the
    // performance value: its inventory index and name; false when there is none.
    virtual bool FindGuildUpgradeItem(std::int32_t iPerformance, std::uint8_t& ucIndex, std::string& kName) = 0;
};

// A game message through the installed world (nothing without one).
void ShowGuildMessage(const char* pcKey, const std::vector<std::string>& kArgs = {});
