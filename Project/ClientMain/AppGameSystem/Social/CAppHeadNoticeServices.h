// CAppHeadNoticeServices: what the head notice board asks of the client: the game messages, the party's state,
// the keyword filter, the chat family's notice requests, the players' head displays and the editor window.
// Answered by the client's head notice link (Project/ClientMain/Links/); tests install a fake. Not owned; main
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppHeadNoticeServices
{
public:
    virtual ~CAppHeadNoticeServices() = default;

    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    virtual bool PartyHasMembers() = 0;
    virtual bool IsPartyLeader() = 0;
    // True when the keyword filter would change the text.
    virtual bool IsFilteredText(const std::string& kText) = 0;
    // (9, 3): u8 type, the text in a 21-byte zero-terminated field; (9, 4): one byte carrying nothing.
    virtual bool SendNotice(std::uint8_t ucType, const std::string& kText) = 0;
    virtual bool SendCloseNotice() = 0;
    // The local player's object id (0 without an avatar).
    virtual std::uint32_t GetAvatarID() = 0;
    // The balloon over a player on land or a player's ship, with the fold state, the text and the type icon;
    // false (nothing shown) for any other object or an id no object has.
    virtual bool ShowBalloon(std::uint32_t uiObjectID, const std::string& kText, std::int32_t iType, bool bFolded) = 0;
    virtual bool HideBalloon(std::uint32_t uiObjectID) = 0;
    // Every player or player's ship whose balloon is shown flips its fold state and shows it again.
    virtual void RefoldShownBalloons() = 0;
    // The editor window "UID_HEADBOARDEDIT_VIEW".
    virtual void ShowEditor(bool bShow) = 0;
};
