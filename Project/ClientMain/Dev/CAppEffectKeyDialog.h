// CAppEffectKeyDialog: the window (template 109) of the tool stage's effect tool. It edits the text keys of the main
// actor's animations and their events (automatic key names "EffectKey_<n>"), moves the chosen key's time (the
// keypad's plus and minus post a step of 0.1 once per press), plays the chosen animation against the target on the
// state's timeline, shows damage effects on the actor's damage dummy, and edits and saves the actor's damage and
// projectile settings, which are columns of its character resource record.
//
// The effect tool state owns the dialog and creates its window (modeless, no parent). The dialog owns the observer
// of the main actor's animation list and deletes it with its window. It reaches the actor and the effects through
// CAppToolAvatarServices and CAppToolEffectServices; without an actor, actions report "액터를 생성 하세요" and
// change nothing. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CAppToolWinDialog.h"

class CAppEffectKeyTimeline;
class CAppSequenceEvent;

class CAppEffectKeyDialog : public CAppToolWinDialog
{
public:
    // The longest file name an event takes (its field holds 30 bytes).
    static constexpr size_t MAX_EVENT_NAME_LENGTH = 29;

    explicit CAppEffectKeyDialog(CAppEffectKeyTimeline* pkTimeline);

    // The keypad nudge, then the dialog's own handling.
    bool OnMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;

    // The folders listed for effect (".nif") and sound (".wav") files; the path object's by default.
    void SetFolders(const char* pcEffectFolder, const char* pcSoundFolder);

    void SetPlayButtonText(const char* pcText);
    // "%f" into "Key Time".
    void SetKeyTimeText(float fSeconds);
    void SetCodeAndFolderText(const char* pcCode, const char* pcFolder);
    // "Play": stops a playing timeline, else plays the chosen animation on the actor against the target.
    void OnPlay();
    // Moves the chosen key by the step, held between the keys "start" and "end"; the new time, or -1 when no key
    // moved.
    float MoveSelectedKeyTime(float fDelta);

    // The automatic name of a new key after the names in row order: the first name "EffectKey_<n>" gives n + 1
    // (counting on while that name is taken), none gives "EffectKey_0".
    static std::string AutomaticKeyName(const CAppSequenceEvent* pkSequence, const std::vector<std::string>& kNames);

    int32_t GetAnimationPosition() const { return m_iAnimationPosition; }

private:
    void OnInitDialog() override;
    void OnCommand(int32_t iControl, int32_t iCode) override;
    // Observer refill: the animations, then the actor's settings and the first animation's keys.
    void RefillAnimations() override;
    void ShowDamageSettings();
    void ShowProjectileSettings();
    void EnableProjectileControls();
    // The keys of the chosen animation, the row of the name chosen (else row 0), and its events.
    void ShowKeys(const std::string& kChosen = std::string());
    void ShowEvents();
    void FillFiles(int32_t iControl, bool bSound);
    void OnAddKey();
    void OnDeleteKey();
    void OnAddEvent();
    void OnDeleteEvent();
    void OnShowDamage(bool bCritical);
    void OnSaveScript();
    void OnSaveSettings();
    // Adds a key of the typed (or automatic) name at the typed time; false when none was added.
    bool AddKey();

    // The key table of the stored animation position; made (named by the chosen entry) when asked and missing.
    CAppSequenceEvent* FindSequence(bool bCreate);
    std::vector<std::string> KeyRowNames() const;
    std::string KeyRowName(int32_t iRow) const;
    // Chooses the entry of exactly the text; an entry that matches nothing leaves the choice as it is.
    void ChooseText(int32_t iControl, const char* pcText, size_t uiWidth);

    CAppEffectKeyTimeline* m_pkTimeline;
    int32_t m_iAnimationPosition = -1;
    uint8_t m_ucPlayToggle = 0;
    uint8_t m_ucPlusLatch = 0;
    uint8_t m_ucMinusLatch = 0;
    std::string m_kEffectFolder;
    std::string m_kSoundFolder;
};
