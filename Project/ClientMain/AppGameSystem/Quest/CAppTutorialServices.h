// CAppTutorialServices: what the tutorial system asks of the client: the read-state message, the two options,
// string-table texts, item kinds, the world type and quest marks for events, the character's class, sounds, and
// the help and tutorial windows by control name. Every operation is pure: the client answers them with its
// tutorial link (Links/); tests install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppTutorialServices
{
public:
    virtual ~CAppTutorialServices() = default;

    // Family 6 subtype 90: a pair index 0-3 and its two words; false when nothing went out.
    virtual bool SendTutorialState(std::uint8_t ucPair, std::uint32_t uiFirst, std::uint32_t uiSecond) = 0;
    // The options SHOWTUTORIAL and SHOWDOCUMENT.
    virtual bool IsShowTutorialOn() = 0;
    virtual bool IsShowDocumentOn() = 0;
    // The string table's text of a key (the key itself when missing).
    virtual std::string GetString(const char* pcKey) = 0;
    // The localised tutorial picture name of a base name, and whether it exists in the tutorial picture folder.
    virtual std::string LocalizeImageName(const char* pcName) = 0;
    virtual bool TutorialImageExists(const char* pcLocalizedName) = 0;
    // The stage manager's world type (0 land, 1 port, 2 sea, 3 dock).
    virtual std::int32_t GetWorldType() = 0;
    // The item kind and category of an item code; false when the code is unknown.
    virtual bool GetItemKind(const char* pcItemCode, std::int32_t& iKind, std::int32_t& iCategory) = 0;
    // The quest mark the quest system shows over an NPC table code (-1 none).
    virtual std::int32_t GetNpcQuestMark(const char* pcTableCode) = 0;
    // The character's origin class type.
    virtual std::int32_t GetOriginClassType() = 0;
    virtual void PlayEventSound(const char* pcName) = 0;
    virtual void PlaySound(const char* pcFile) = 0;

    // The windows, by control name ("UID_..."): false/0 when the control is not there.
    virtual bool HasControl(const char* pcUID) = 0;
    virtual bool IsControlShown(const char* pcUID) = 0;
    virtual void ShowControl(const char* pcUID, bool bShow) = 0;
    virtual void EnableControl(const char* pcUID, bool bEnable) = 0;
    virtual void SetControlText(const char* pcUID, const char* pcText) = 0;
    // Restarts an animated image from time 0.
    virtual void PlayAnimation(const char* pcUID) = 0;
    // Draws a picture file (full path) into an image control at the control's size.
    virtual void SetImageFile(const char* pcUID, const char* pcPath) = 0;
    // The full path of a tutorial picture name.
    virtual std::string GetTutorialImagePath(const char* pcName) = 0;
    // The number of rows a list or tree shows at once.
    virtual std::uint32_t GetVisibleRows(const char* pcUID) = 0;
};
