// CAppSkillEffectToolDialog: the "Skill Effect Tool" (template 108) beside the tool stage's skill tool states. It
// edits how a skill looks: the animations the caster plays for casting and invoking per weapon type with the
// events of their text keys, the effects at the start of each, up to two sword trails and the projectile. The
// result is a skill visual entry (CAppSkillVisual) kept in the dialog's "Skill Data List" by skill code, loaded
// from and saved to "<code>.xml" in the SkillTableClient folder, and registered in the skill visual table for a
// test cast.
//
// Mode 0 (land) and mode 1 (sea, the sea skill list; the animation, invoke effect and trail panels off). The
// skills offered come from the class skill-list file (SetSkillIniPath / LoadSkillList); a skill's levels are the
// consecutive rows of its act type that carry its first-level code.
//
// Texts that go into 30-byte fields (animation and weapon entries, key rows, trail and projectile texts) longer
// than 29 characters are refused with an "ERROR" box instead of being cut. The state owns the dialog and creates
// its window (modeless, no parent); the dialog owns its records and the observer of the main actor's animation
// list. Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AppTextKeyXml.h"
#include "CAppToolWinDialog.h"

class CAppSkillVisual;
struct CAppSkillActionRecord;
struct CAppSkillEffectInfo;
struct CAppSwordTracerInfo;
struct CAppProjectileInfo;

class CAppSkillEffectToolDialog : public CAppToolWinDialog
{
public:
    static constexpr int32_t MODE_LAND = 0;
    static constexpr int32_t MODE_SEA = 1;
    // The casting value of the cast test's casting message.
    static constexpr int32_t TEST_CASTING_VALUE = 10000;
    // The longest text a 30-byte field takes.
    static constexpr size_t MAX_FIELD_LENGTH = 29;

    explicit CAppSkillEffectToolDialog(int32_t iMode);
    // Out of line: the members hold types only declared here.
    ~CAppSkillEffectToolDialog() override;


    // The folders the file lists scan and the Setting folder of the skill lists; the path object's by default.
    void SetFolders(const char* pcEffectFolder, const char* pcSoundFolder, const char* pcTextureFolder,
                    const char* pcSettingFolder);

    // The class skill-list file of a class letter ("W", "P", "E", "N", "S"); another text chooses none.
    void SetSkillIniPath(const char* pcClassLetter);
    void ClearSkillIniPath();
    const std::string& GetSkillIniPath() const { return m_kSkillIniPath; }
    // Fills " Skill Name" from the skill-list file (skills of kind 1 and codes without a row left out), chooses
    // the first and lists its levels.
    void LoadSkillList();

    // A new main actor: attaches to its animation list when the dialog could not yet (the list is made with the
    // first main actor) and refills the animation boxes and the skill list from it.
    void OnMainActorChanged();

    int32_t GetMode() const { return m_iMode; }
    // The entry of the data list under a skill code; null when it holds none.
    const CAppSkillVisual* FindSkillData(const char* pcCode) const;
    size_t GetSkillDataCount() const { return m_kSkillData.size(); }
    // The skill visual entry the panels describe for the chosen skill row; null without a chosen row, or (with an
    // "ERROR" box) when a projectile text is longer than its field.
    std::unique_ptr<CAppSkillVisual> BuildDefinition() const;

private:
    using Binding = AppTextKeyXml::CAppTextKeyEventBinding;

    // The controls of one of the twin animation panels and one of the twin effect panels.
    struct AniPanel
    {
        int32_t m_iAnimation, m_iWeapon, m_iList, m_iAdd, m_iDelete, m_iKeys, m_iEvents;
        int32_t m_iEventType, m_iEventName, m_iEventDummy, m_iEventTarget, m_iEventAdd, m_iEventDelete;
    };
    struct EffectPanel
    {
        int32_t m_iType, m_iName, m_iTarget, m_iDummy, m_iLooping, m_iList, m_iAdd, m_iDelete;
        const char* m_pcPickText;
    };
    static const AniPanel s_akAniPanels[2];
    static const EffectPanel s_akEffectPanels[2];

    void OnInitDialog() override;
    void OnCommand(int32_t iControl, int32_t iCode) override;
    void RefillAnimations() override;
    void FillLevels();
    // The chosen skill's act type and row (base row number + chosen level, also in pusRow); null without one.
    const CAppSkillActionRecord* ChosenRow(int32_t& iActType, uint16_t* pusRow = nullptr) const;
    void OnAddData();
    void OnDeleteData();
    void OnChooseData();
    void OnSaveChosen();
    void OnDeleteAllData();
    void OnLoad();
    void OnTestSkill();
    void OnTestCast();
    void OnTestInvoke();
    // The text between the n-th "=" (from 1) and the following "]" of a "[Key=value]..." row; "" without one.
    static std::string RowValue(const std::string& kRow, int32_t iNth);
    // Registers the built entry in the skill visual table; the registered entry, null without a chosen row.
    const CAppSkillVisual* RegisterBuiltDefinition();

    // The panels.
    void FillPanels();
    void ApplyEnableRules();
    void FillEffectNames(int32_t iTypeControl, int32_t iNameControl);
    void OnAnimationChosen(int32_t iPanel);
    void SetWorkingBinding(int32_t iPanel);
    void OnKeyChosen(int32_t iPanel);
    void OnAddEvent(int32_t iPanel);
    void OnDeleteEvent(int32_t iPanel);
    void OnAddAnimation(int32_t iPanel);
    void OnDeleteAnimation(int32_t iPanel);
    void OnChooseAnimation(int32_t iPanel);
    void OnAddEffect(int32_t iPanel);
    void OnDeleteEffect(int32_t iPanel);
    void OnAddTrail();
    void OnDeleteTrail();
    // Null without a count, a speed or an entry; bRefused (with a box) for a text longer than its field.
    std::unique_ptr<CAppProjectileInfo> BuildProjectile(bool& bRefused) const;
    // Empties the panels' records and lists and shows the entry in them.
    void ShowDefinition(const CAppSkillVisual& kVisual);
    void ClearPanels();

    // Control helpers.
    // The chosen entry's text, or "" with false when none is chosen.
    bool GetChosenText(int32_t iControl, std::string& kText) const;
    int32_t FindExact(int32_t iControl, const std::string& kText) const;
    int32_t AddEntry(int32_t iControl, const std::string& kText);
    void RemoveEntry(int32_t iControl, int32_t iEntry);
    void ResetEntries(int32_t iControl);
    void Enable(int32_t iControl, bool bEnable);
    // False (with a report) for a text longer than a 30-byte field takes.
    bool CheckField(const std::string& kText) const;
    bool HasAvatar() const;
    static Binding* FindBinding(std::vector<std::unique_ptr<Binding>>& kList, int32_t iSequenceId, int32_t iWeaponCode);

    int32_t m_iMode;
    std::vector<std::unique_ptr<Binding>> m_akAnimations[2]; // cast, invoke
    std::vector<std::unique_ptr<CAppSkillEffectInfo>> m_akEffects[2];
    std::unique_ptr<CAppSwordTracerInfo> m_aspTrails[2]; // "Main", "Sub"
    std::unordered_map<std::string, std::unique_ptr<CAppSkillVisual>> m_kSkillData;
    Binding m_akWorking[2];
    std::string m_kSkillIniPath;
    // " Skill Name" entry position -> "%d,%s" (act type, skill code).
    std::map<int32_t, std::string> m_kSkillIndex;
    std::string m_kEffectFolder;
    std::string m_kSoundFolder;
    std::string m_kTextureFolder;
    std::string m_kSettingFolder;
};
