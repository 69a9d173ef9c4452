// CAppEffectDataTable: per-file adjustments of effect models (an orientation, a uniform scale, whether the effect
// turns with the node it follows), read from "EffectDataTable.xml" of the effect folder, and the skill effect
// names of "LandSkillEffect.xml" and "SeaSkillEffect.xml". The effect manager consults it when it loads a model
// into its cache; cached models keep the adjustments they were loaded with.
//
// A singleton created on first use (the client creates it at start-up); a failed first load shows
// "Effect LoadFromXML() Fail!! " and the table stays empty. Records are owned by the table. Main thread.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "AppSingletonBase.h"

struct CAppEffectData
{
    bool m_bRotationUse = false;
    float m_fX = 0.0f; // degrees about x
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
    float m_fScale = 1.0f;
};

class CAppEffectDataTable : public AppSingletonBase<CAppEffectDataTable>
{
public:
    enum
    {
        MAX_SKILL_NAME = 259 // characters kept of a skill effect name
    };
    // The values a record may hold: angles within +-MAX_ANGLE degrees, a scale other than 0 within +-MAX_SCALE (the
    // effect manager takes its magnitude).
    static constexpr float MAX_ANGLE = 36000.0f;
    static constexpr float MAX_SCALE = 1000.0f;

    CAppEffectDataTable();
    ~CAppEffectDataTable() override;

    static CAppEffectDataTable* GetInstance();

    // Empties the table and reads the effect data file of the effect folder again; false when it cannot be read
    // or parsed. The skill effect names are not read again.
    bool Load();
    // The same from a file or from text in memory. A number that is not finite or lies outside the record's range
    // ("nan", "1e39", a scale of 0) refuses its record, which is logged with its name and not kept (the effect
    // then loads without adjustments); text that is no number reads as 0, as before.
    bool LoadFile(const char* pcPath);
    bool LoadText(const char* pcText, std::size_t uiSize);
    // Adds the "name" of every top-level element named pcElement ("LandSkill", "SeaSkill") of a skill effect file;
    // a missing or unreadable file adds nothing.
    void ReadSkillNames(const char* pcPath, const char* pcElement);
    void ReadSkillNamesText(const char* pcText, std::size_t uiSize, const char* pcElement);

    // The record of an effect file name, compared without letter case; null when there is none.
    const CAppEffectData* Find(const char* pcName) const;
    std::size_t GetCount() const { return m_kRecords.size(); }
    const std::vector<std::string>& GetSkillNames() const { return m_kSkillNames; }

    // Opens the effect data file in the editor named by VISUAL or EDITOR (started with its arguments, no shell);
    // without one the path is written to the debug output. False when nothing was started.
    bool OpenInEditor() const;

    // "<effect folder>EffectDataTable.xml" and the like; empty without a folder layout.
    static std::string GetEffectFilePath(const char* pcFile);
    // The table's key of a name: the name with a to z upper-cased.
    static std::string MakeKey(const char* pcName);

private:
    std::unordered_map<std::string, CAppEffectData> m_kRecords;
    std::vector<std::string> m_kSkillNames;
};
