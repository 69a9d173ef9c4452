// CAppEffectToolDialog: the "Effect Tool" (template 101) beside the developer effect-test state's window. It edits
// the text keys of the local avatar's animations and the events attached to them (sound, effect, action or
// projectile, on the avatar or its target, at an attach point, with a file name), saves the avatar's event script
// after a backup copy, plays animations on the state's animation bar, and tests effects, font effects and damage
// numbers on the avatar.
//
// The state owns the dialog and creates its window (modeless, no parent). The dialog owns the observer of the main
// actor's animation list and deletes it with its window. It reaches the avatar and the effects through
// CAppToolAvatarServices and CAppToolEffectServices; without them, or without an avatar, actions report
// "생성된 액터가 없습니다." (caption "ERROR") or do nothing. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "CAppToolWinDialog.h"

class CAppEffectToolPlayback;
class CAppSequenceEvent;

class CAppEffectToolDialog : public CAppToolWinDialog
{
public:
    // The longest key name and file name a key or event takes (their fields hold 30 bytes).
    static constexpr size_t MAX_NAME_LENGTH = 29;

    explicit CAppEffectToolDialog(CAppEffectToolPlayback* pkPlayback);


    // The folders scanned for effect (".nif") and sound (".wav") files; the path object's by default.
    void SetFolders(const char* pcEffectFolder, const char* pcSoundFolder);

    bool IsAniLoop() const { return m_ucAniLoop != 0; }
    bool IsSoundLoop() const { return m_ucSoundLoop != 0; }
    void SetKeyTimeText(float fSeconds);
    void SetModelNameText(const char* pcText);
    // "PLAY": resumes a paused bar, or starts the chosen animation on the avatar with the bar.
    void OnPlay();

    int32_t GetAnimationPosition() const { return m_iAnimationPosition; }

private:
    void OnInitDialog() override;
    void OnCommand(int32_t iControl, int32_t iCode) override;
    void RefillAnimations() override;
    void OnAnimationChosen();
    void ShowKeys();
    void ShowEvents();
    // Fills the file list of the chosen kind (kinds 2 and 3 list nothing); bForce rescans even for the same kind.
    void FillFileList(bool bForce);
    void AddFilteredFile(const char* pcFileName, const std::string& kFilterFile);
    void OnAddKey();
    void OnDeleteKey();
    void OnMoveKey(double dDelta);
    void OnAddEvent();
    void OnDeleteEvent();
    void OnSaveScript();
    void OnEffectTest();
    void OnFontTest();
    void OnDamageTest();
    void OnSoundReload();

    // The chosen animation's position (the 1005 entry's item value, else the stored one) and its key table; a
    // table is made (named by the chosen entry) when asked and missing. Null without one.
    int32_t CurrentPosition() const;
    CAppSequenceEvent* FindSequence(bool bCreate);
    // The name of a text-key row of 1006 ("[time] : name"); empty past the rows.
    std::string KeyRowName(int32_t iRow) const;
    // False (with a report) for a name longer than its field.
    bool CheckNameLength(const std::string& kName);

    CAppEffectToolPlayback* m_pkPlayback;
    int32_t m_iAnimationPosition = -1;
    uint8_t m_ucShowAllFiles = 1;
    int32_t m_iLastEventKind = -1;
    uint8_t m_ucSoundLoop = 0;
    uint8_t m_ucAniLoop = 0;
    std::string m_kEffectFolder;
    std::string m_kSoundFolder;
};
