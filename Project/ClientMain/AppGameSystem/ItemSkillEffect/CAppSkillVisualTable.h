// CAppSkillVisualTable: how every skill looks and sounds, by skill code: the casting and activity animations per
// weapon kind (with their text-key events), the effects and sounds attached, the sword tracer textures and the
// projectile. Filled once from the skill visual files ("<code>.xml" in the SkillTableClient folder, "euc-kr"
// XML) of the skill-action tables of act types 2-11; the developer tools edit entries and save them back.
// Each file is parsed once: the same pass keeps the effect file names the file names (for the effect manager's
// preloading).
//
// Failure: a missing file leaves its skill without an entry; a file with a parse error is skipped (and logged)
// and later files still load. Texts are cut to their 260-character fields. Main thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AppSingletonBase.h"
#include "AppTextKeyXml.h"
#include "CAppSkillVisualView.h"

class TiXmlElement;

enum : int32_t
{
    SKILL_VISUAL_TEXT_SIZE = 260
};

// The weapon code of a WeaponType word ("HAND" 0 ... "RAPIER" 8000); -1 for another word.
int32_t GetSkillWeaponCode(const char* pcWord);
// The word of a weapon code; null for another code.
const char* GetSkillWeaponWord(int32_t iCode);

// One animation of a skill for one weapon kind, with the text-key event elements it carries (kept as written).
class CAppSkillAniInfo
{
public:
    CAppSkillAniInfo(int32_t iWeaponCode, int32_t iAniID);
    ~CAppSkillAniInfo();
    CAppSkillAniInfo(const CAppSkillAniInfo&) = delete;
    CAppSkillAniInfo& operator=(const CAppSkillAniInfo&) = delete;

    int32_t GetWeaponCode() const { return m_iWeaponCode; }
    int32_t GetAniID() const { return m_iAniID; }
    // Copies the event children of an AniInfo element and reads its text-key events.
    void ReadEvents(const TiXmlElement& kAniInfo);
    // The text-key events of the animation (the skill controller attaches them to the actor's clips).
    const AppTextKeyXml::CAppTextKeyEventBinding& GetTextKeys() const { return m_kTextKeys; }
    // Replaces the text keys (and the elements written for them) by copies of the binding's keys.
    void SetTextKeys(const AppTextKeyXml::CAppTextKeyEventBinding& kKeys);
    // Appends copies of the event elements under the element.
    void WriteEvents(TiXmlElement& kAniInfo) const;
    std::size_t GetEventCount() const { return m_kEvents.size(); }

private:
    int32_t m_iWeaponCode;
    int32_t m_iAniID;
    std::vector<std::unique_ptr<TiXmlElement>> m_kEvents;
    AppTextKeyXml::CAppTextKeyEventBinding m_kTextKeys;
};

struct CAppSkillEffectInfo
{
    int32_t m_iEffectType = 0; // 0 "Effect", 1 "Sound"
    char m_acEffectName[SKILL_VISUAL_TEXT_SIZE] = {};
    int32_t m_iTargetType = 0; // 0 "Self", 1 "Other", 2 "Area"
    char m_acDummyName[SKILL_VISUAL_TEXT_SIZE] = {};
    bool m_bLooping = false;
};

struct CAppSwordTracerInfo
{
    char m_acTextureName[SKILL_VISUAL_TEXT_SIZE] = {};
    char m_acMainShader[SKILL_VISUAL_TEXT_SIZE] = {};
    char m_acBaseMap[SKILL_VISUAL_TEXT_SIZE] = {};
    int32_t m_iType = 0; // 0 "Main", 1 "Sub"
};

struct CAppProjectileInfo
{
    char m_acProjectileName[SKILL_VISUAL_TEXT_SIZE] = {};
    char m_acShotDummy[SKILL_VISUAL_TEXT_SIZE] = {};
    char m_acShotEffect[SKILL_VISUAL_TEXT_SIZE] = {};
    char m_acShotSound[SKILL_VISUAL_TEXT_SIZE] = {};
    char m_acGoalDummy[SKILL_VISUAL_TEXT_SIZE] = {};
    bool m_bProjTracerUse = false;
    char m_acProjTracerEffect[SKILL_VISUAL_TEXT_SIZE] = {};
    char m_acDefaultResultEffect[SKILL_VISUAL_TEXT_SIZE] = {};
    char m_acDefaultResultSound[SKILL_VISUAL_TEXT_SIZE] = {};
    char m_acTargetResultEffect[SKILL_VISUAL_TEXT_SIZE] = {};
    char m_acTargetResultSound[SKILL_VISUAL_TEXT_SIZE] = {};
    char m_acTargetResultDummy[SKILL_VISUAL_TEXT_SIZE] = {};
    float m_fSpeed = 0.0f;
    int32_t m_iProjectileType = 0; // 0 "Curve", 1 "Straight"
    int32_t m_iShotCount = 0;
};

// One skill's visuals; owns everything it holds.
class CAppSkillVisual : public CAppSkillVisualView
{
public:
    enum
    {
        CODE_SIZE = 32,
        TRACER_SLOTS = 2
    };

    explicit CAppSkillVisual(const char* pcCode);
    ~CAppSkillVisual() override;
    CAppSkillVisual(const CAppSkillVisual&) = delete;
    CAppSkillVisual& operator=(const CAppSkillVisual&) = delete;

    // Reads a skill visual document's text; null when it does not parse. The effect file names it names
    // (EffectName, ProjectileName, ShotEffect, DefaultResultEffect, TargetResultEffect containing ".nif") are
    // appended to pkNames when given, each once.
    static std::unique_ptr<CAppSkillVisual> Parse(const char* pcCode, const char* pcText, std::size_t uiSize,
                                                  std::vector<std::string>* pkNames);
    // The document the entry saves.
    std::string Write() const;
    // Writes the entry to its file, first copying an existing file to its dated backup "<code>[Y_M_D_h_m_s].xml"
    // (local time of tNow). False, with nothing written, when that copy fails; the text goes to "<file>.tmp",
    // renamed over the file, so a failed write leaves the old file as it was.
    bool Save(std::time_t tNow) const;
    bool Save() const { return Save(std::time(nullptr)); }

    // Without bExact a weapon code that has no entry falls back to the "HAND" entry.
    const CAppSkillAniInfo* FindCastingAni(int32_t iWeaponCode, bool bExact) const;
    const CAppSkillAniInfo* FindActivityAni(int32_t iWeaponCode, bool bExact) const;
    std::size_t GetCastingEffectCount() const { return m_kCastingEffects.size(); }
    std::size_t GetActivityEffectCount() const { return m_kActivityEffects.size(); }
    const CAppSkillEffectInfo* GetCastingEffect(std::size_t uiIndex) const;
    const CAppSkillEffectInfo* GetActivityEffect(std::size_t uiIndex) const;
    const CAppSwordTracerInfo* GetSwordTracer(int32_t iSlot) const;
    const CAppProjectileInfo* GetProjectile() const { return m_spProjectile.get(); }
    const char* GetCode() const { return m_acCode; }

    // CAppSkillVisualView: the casting (cast) or activity (release) animation with the "HAND" fallback, the sword
    // tracers' texture and shader names, and the projectile.
    int32_t FindMotion(bool bRelease, int32_t iWeaponClass,
                       const AppTextKeyXml::CAppTextKeyEventBinding*& pkTextKeys) const override;
    bool GetTrailNames(int32_t iSlot, const char* apcNames[3]) const override;
    bool GetShot(CAppSkillShot& kShot) const override;
    bool GetEffectEvent(bool bRelease, std::size_t uiIndex, CAppSkillEffectEvent& kEvent) const override;

    // Developer editing; the entry takes what it is given.
    void SetCastingAni(std::unique_ptr<CAppSkillAniInfo> spInfo);
    void SetActivityAni(std::unique_ptr<CAppSkillAniInfo> spInfo);
    void AddCastingEffect(std::unique_ptr<CAppSkillEffectInfo> spInfo);
    void AddActivityEffect(std::unique_ptr<CAppSkillEffectInfo> spInfo);
    // Slots 2 and above are ignored.
    void SetSwordTracer(std::unique_ptr<CAppSwordTracerInfo> spInfo, int32_t iSlot);
    void SetProjectile(std::unique_ptr<CAppProjectileInfo> spInfo);

private:
    using AniMap = std::map<int32_t, std::unique_ptr<CAppSkillAniInfo>>;
    using EffectList = std::vector<std::unique_ptr<CAppSkillEffectInfo>>;

    void ReadSkill(const TiXmlElement& kSkill);
    void ReadSkillInfo(const TiXmlElement& kInfo, bool bActivity);
    static void ReadAnimation(const TiXmlElement& kAnimation, AniMap& kMap);
    static const CAppSkillAniInfo* FindAni(const AniMap& kMap, int32_t iWeaponCode, bool bExact);

    AniMap m_kCastingAnis;
    AniMap m_kActivityAnis;
    EffectList m_kCastingEffects;
    EffectList m_kActivityEffects;
    std::unique_ptr<CAppSwordTracerInfo> m_aspTracers[TRACER_SLOTS];
    std::unique_ptr<CAppProjectileInfo> m_spProjectile;
    char m_acCode[CODE_SIZE] = {};
};

class CAppSkillVisualTable : public AppSingletonBase<CAppSkillVisualTable>
{
public:
    // Creates the table, which loads every skill visual file, on first use.
    static CAppSkillVisualTable* GetInstance();
    CAppSkillVisualTable();
    ~CAppSkillVisualTable() override;

    const CAppSkillVisual* Find(const char* pcCode) const;
    CAppSkillVisual* FindForEdit(const char* pcCode);
    void Set(const char* pcCode, std::unique_ptr<CAppSkillVisual> spEntry);
    void Remove(const char* pcCode);
    void Clear();
    std::size_t GetCount() const { return m_kEntries.size(); }

    // The effect file names the skill's file named when it was loaded; null when the table did not read it.
    const std::vector<std::string>* FindEffectNames(const char* pcCode) const;
    // The skill file of a code read now when the table did not read it at start-up: its effect names appended
    // to the list (each once); false when it is missing or does not parse.
    bool CollectEffectNames(const char* pcCode, std::vector<std::string>& kNames) const;

    // The skill visual file of a code ("<folder><code>.xml").
    static std::string GetFilePath(const char* pcCode);
    // Writes every entry back to its file (each with its dated backup, as CAppSkillVisual::Save does); the number
    // of entries that could not be saved.
    std::size_t SaveAll(std::time_t tNow) const;

private:
    void LoadAll();

    std::unordered_map<std::string, std::unique_ptr<CAppSkillVisual>> m_kEntries;
    std::unordered_map<std::string, std::vector<std::string>> m_kEffectNames;
};

// Appends a name to an ordered list of names unless a byte-equal name is in it already.
void AddUniqueName(std::vector<std::string>& kNames, const char* pcName);
