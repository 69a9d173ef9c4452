/*
 * Loads, holds, edits and saves the XML descriptions of how skills look and sound, one file per
 * skill code. LoadAll walks the skill action rows, reads the file named after each code and has
 * CAppSkillVisual::Parse turn it into casting and activity animations, effects, sword tracers and
 * a projectile. The table keeps these entries in one map and the effect file names found in the
 * same pass in a second map. Lookups return pointers into the entries, so they last only as long
 * as the entry and the part they point to. Edits stay in memory until Save writes the entry back
 * in the layout that the reading code expects.
 */
#include "CAppSkillVisualTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <time.h>
#include <tinyxml.h>

#include "AppEffectFiles.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "winbase.h"

namespace
{
struct WeaponWord
{
    const char* m_pcWord;
    int32_t m_iCode;
};
// Used in both directions: words become codes on reading and codes become words on writing. Code 0
// (HAND) is also the entry that FindAni falls back to, so it must stay 0 here and there.
constexpr WeaponWord s_akWeapons[] = {{"HAND", 0},      {"DAGGER", 1000}, {"SWORD", 2000},
                                      {"TSWORD", 3000}, {"CARIAD", 4000}, {"TPISTOL", 5000},
                                      {"RIFLE", 6000},  {"DSWORD", 7000}, {"RAPIER", 8000}};

// Sound and texture attributes are not in this list, so their files are not collected.
const char* const s_apcEffectNameAttributes[] = {"EffectName", "ProjectileName", "ShotEffect", "DefaultResultEffect",
                                                 "TargetResultEffect"};

// Copies a text into a fixed field of uiSize characters, cut to the field's size.
void CopyText(char* pcField, std::size_t uiSize, const char* pcValue)
{
    // One character is kept for the terminator: a field of 4 given "ABCDE" holds "ABC". A null
    // value gives an empty text. The size must be at least 1, because uiSize - 1 would wrap at 0.
    const std::size_t uiLength = pcValue ? ::strnlen(pcValue, uiSize - 1) : 0;
    std::memcpy(pcField, pcValue ? pcValue : "", uiLength);
    pcField[uiLength] = '\0';
}

// Takes the size from the array type, so it works only on real arrays; a field reached through a
// plain pointer needs CopyText with its size.
template <std::size_t N> void CopyField(char (&acField)[N], const char* pcValue)
{
    CopyText(acField, N, pcValue);
}

// A decimal integer of an attribute; values beyond the int range are clamped, a text without digits gives 0.
int32_t ReadInt(const char* pcValue)
{
    // strtoll saturates at its own limits, so even a very long run of digits ends at the clamp:
    // "3000000000" gives 2147483647.
    const long long llValue = std::strtoll(pcValue ? pcValue : "", nullptr, 10);
    return int32_t(std::clamp<long long>(llValue, INT32_MIN, INT32_MAX));
}

// A null first text matches nothing. The second one is not tested and must not be null.
bool Is(const char* pcA, const char* pcB)
{
    return pcA && std::strcmp(pcA, pcB) == 0;
}

// Every descendant's effect-name attributes whose value names a ".nif" file (lower case, byte-exact).
void CollectSkillEffectNames(const TiXmlElement& kElement, std::vector<std::string>& kNames)
{
    // Starts at the children, so the attributes of the element passed in are not looked at. Each
    // child is then searched in the same way, which makes the recursion as deep as the XML
    // nesting.
    for (const TiXmlElement* pkChild = kElement.FirstChildElement(); pkChild; pkChild = pkChild->NextSiblingElement())
    {
        for (const TiXmlAttribute* pkAttr = pkChild->FirstAttribute(); pkAttr; pkAttr = pkAttr->Next())
        {
            for (const char* pcName : s_apcEffectNameAttributes)
            {
                if (Is(pkAttr->Name(), pcName) && std::strstr(pkAttr->Value(), ".nif"))
                    AddUniqueName(kNames, pkAttr->Value());
            }
        }
        CollectSkillEffectNames(*pkChild, kNames);
    }
}

// Unknown words leave the field at the value it had in kInfo. The numbers set here are the indexes
// into the word arrays of WriteEffects, so both places must change together: "Area" is read as 2
// and entry 2 is written as "Area".
void ReadEffectInfo(const TiXmlElement& kElement, CAppSkillEffectInfo& kInfo)
{
    for (const TiXmlAttribute* pkAttr = kElement.FirstAttribute(); pkAttr; pkAttr = pkAttr->Next())
    {
        const char* pcName = pkAttr->Name();
        const char* pcValue = pkAttr->Value();
        if (Is(pcName, "EffectType"))
        {
            if (Is(pcValue, "Effect"))
                kInfo.m_iEffectType = 0;
            else if (Is(pcValue, "Sound"))
                kInfo.m_iEffectType = 1;
        }
        else if (Is(pcName, "EffectName"))
            CopyField(kInfo.m_acEffectName, pcValue);
        else if (Is(pcName, "TargetType"))
        {
            if (Is(pcValue, "Self"))
                kInfo.m_iTargetType = 0;
            else if (Is(pcValue, "Other"))
                kInfo.m_iTargetType = 1;
            else if (Is(pcValue, "Area"))
                kInfo.m_iTargetType = 2;
        }
        else if (Is(pcName, "DummyName"))
            CopyField(kInfo.m_acDummyName, pcValue);
        else if (Is(pcName, "Looping"))
        {
            if (Is(pcValue, "True"))
                kInfo.m_bLooping = true;
            else if (Is(pcValue, "False"))
                kInfo.m_bLooping = false;
        }
    }
}

// False when the info has no valid Type (it then takes no slot).
bool ReadTracerInfo(const TiXmlElement& kElement, CAppSwordTracerInfo& kInfo)
{
    bool bTyped = false;
    for (const TiXmlAttribute* pkAttr = kElement.FirstAttribute(); pkAttr; pkAttr = pkAttr->Next())
    {
        const char* pcName = pkAttr->Name();
        const char* pcValue = pkAttr->Value();
        if (Is(pcName, "Type"))
        {
            if (Is(pcValue, "Main") || Is(pcValue, "Sub"))
            {
                // The type doubles as the slot in m_aspTracers: 0 for Main, 1 for Sub.
                kInfo.m_iType = Is(pcValue, "Main") ? 0 : 1;
                bTyped = true;
            }
        }
        else if (Is(pcName, "TextureName"))
            CopyField(kInfo.m_acTextureName, pcValue);
        else if (Is(pcName, "MainShader"))
            CopyField(kInfo.m_acMainShader, pcValue);
        else if (Is(pcName, "BaseMap"))
            CopyField(kInfo.m_acBaseMap, pcValue);
    }
    return bTyped;
}

void ReadProjectileInfo(const TiXmlElement& kElement, CAppProjectileInfo& kInfo)
{
    struct TextField
    {
        const char* m_pcName;
        char* m_pcField;
    };
    // The table holds plain pointers, so the array sizes are lost and CopyText below is given
    // SKILL_VISUAL_TEXT_SIZE for each of them. A field added here must have at least that size.
    const TextField akTexts[] = {{"ProjectileName", kInfo.m_acProjectileName},
                                 {"ShotDummy", kInfo.m_acShotDummy},
                                 {"ShotEffect", kInfo.m_acShotEffect},
                                 {"ShotSound", kInfo.m_acShotSound},
                                 {"GoalDummy", kInfo.m_acGoalDummy},
                                 {"ProjTracerEffect", kInfo.m_acProjTracerEffect},
                                 {"DefaultResultEffect", kInfo.m_acDefaultResultEffect},
                                 {"DefaultResultSound", kInfo.m_acDefaultResultSound},
                                 {"TargetResultEffect", kInfo.m_acTargetResultEffect},
                                 {"TargetResultSound", kInfo.m_acTargetResultSound},
                                 {"TargetResultDummy", kInfo.m_acTargetResultDummy}};
    for (const TiXmlAttribute* pkAttr = kElement.FirstAttribute(); pkAttr; pkAttr = pkAttr->Next())
    {
        const char* pcName = pkAttr->Name();
        const char* pcValue = pkAttr->Value();
        bool bText = false;
        for (const TextField& kText : akTexts)
        {
            if (Is(pcName, kText.m_pcName))
            {
                CopyText(kText.m_pcField, SKILL_VISUAL_TEXT_SIZE, pcValue);
                bText = true;
            }
        }
        // A name found in the text table needs none of the tests below.
        if (bText)
            continue;
        // A text that does not start with a number gives a speed of 0.
        if (Is(pcName, "Speed"))
            kInfo.m_fSpeed = std::strtof(pcValue, nullptr);
        else if (Is(pcName, "ProjectileType"))
        {
            if (Is(pcValue, "Curve"))
                kInfo.m_iProjectileType = 0;
            else if (Is(pcValue, "Straight"))
                kInfo.m_iProjectileType = 1;
        }
        else if (Is(pcName, "ShotCount"))
            kInfo.m_iShotCount = ReadInt(pcValue);
        else if (Is(pcName, "ProjTracerUse"))
            kInfo.m_bProjTracerUse = Is(pcValue, "True");
    }
}

// InsertEndChild stores a copy of the temporary element and returns that copy. It belongs to the
// parent, so the pointer is valid only while the parent lives, and callers do not delete it.
TiXmlElement* AddElement(TiXmlNode& kParent, const char* pcName)
{
    return kParent.InsertEndChild(TiXmlElement(pcName))->ToElement();
}

void WriteAnimations(TiXmlElement& kInfo, const std::map<int32_t, std::unique_ptr<CAppSkillAniInfo>>& kMap)
{
    TiXmlElement* pkAnimation = AddElement(kInfo, "Animation");
    for (const auto& [iCode, spAni] : kMap)
    {
        // A weapon code without a word cannot be expressed in the file, so its animation is left
        // out. Reading does not create such entries, but SetCastingAni and SetActivityAni accept
        // any code.
        const char* pcWord = GetSkillWeaponWord(iCode);
        if (!pcWord)
            continue;
        TiXmlElement* pkAni = AddElement(*pkAnimation, "AniInfo");
        pkAni->SetAttribute("AniID", spAni->GetAniID());
        pkAni->SetAttribute("WeaponType", pcWord);
        spAni->WriteEvents(*pkAni);
    }
}

void WriteEffects(TiXmlElement& kInfo, const std::vector<std::unique_ptr<CAppSkillEffectInfo>>& kList)
{
    static const char* const s_apcTypes[] = {"Effect", "Sound"};
    static const char* const s_apcTargets[] = {"Self", "Other", "Area"};
    TiXmlElement* pkEffect = AddElement(kInfo, "Effect");
    for (const auto& spInfo : kList)
    {
        TiXmlElement* pkElement = AddElement(*pkEffect, "EffectInfo");
        // Guards the array index. With a type outside 0 and 1 the attribute is omitted, and the
        // next load keeps the default of CAppSkillEffectInfo.
        if (spInfo->m_iEffectType == 0 || spInfo->m_iEffectType == 1)
            pkElement->SetAttribute("EffectType", s_apcTypes[spInfo->m_iEffectType]);
        pkElement->SetAttribute("EffectName", spInfo->m_acEffectName);
        if (spInfo->m_iTargetType >= 0 && spInfo->m_iTargetType <= 2)
            pkElement->SetAttribute("TargetType", s_apcTargets[spInfo->m_iTargetType]);
        pkElement->SetAttribute("DummyName", spInfo->m_acDummyName);
        pkElement->SetAttribute("Looping", spInfo->m_bLooping ? "True" : "False");
    }
}

// Writes the text through the window layer (the same path rules as the backup copy and the rename).
bool WriteWholeFile(const std::string& kPath, const std::string& kText)
{
    // CREATE_ALWAYS empties an existing file of that name, so a temporary left from an earlier
    // save does no harm.
    HANDLE hFile = CreateFileA(kPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD uiWritten = 0;
    // A short write counts as a failure too, even if the call itself reports success.
    const bool bWritten =
        WriteFile(hFile, kText.data(), DWORD(kText.size()), &uiWritten, nullptr) && uiWritten == DWORD(kText.size());
    // CloseHandle stands first so that the handle is closed even after a failed write; a failed
    // close also makes the result false.
    return CloseHandle(hFile) && bWritten;
}
} // namespace

// Returns -1 for a null or unknown word. As 0 is a real code (HAND), callers must test for a
// negative value, not for zero.
int32_t GetSkillWeaponCode(const char* pcWord)
{
    for (const WeaponWord& kWeapon : s_akWeapons)
    {
        if (Is(pcWord, kWeapon.m_pcWord))
            return kWeapon.m_iCode;
    }
    return -1;
}

const char* GetSkillWeaponWord(int32_t iCode)
{
    for (const WeaponWord& kWeapon : s_akWeapons)
    {
        if (kWeapon.m_iCode == iCode)
            return kWeapon.m_pcWord;
    }
    return nullptr;
}

// Keeps the order in which names were first seen. The comparison is byte-exact, so two spellings
// that differ in case both stay.
void AddUniqueName(std::vector<std::string>& kNames, const char* pcName)
{
    if (!pcName)
        return;
    for (const std::string& kName : kNames)
    {
        if (kName == pcName)
            return;
    }
    kNames.emplace_back(pcName);
}

// --- CAppSkillAniInfo ---------------------------------------------------------------------------------------------

CAppSkillAniInfo::CAppSkillAniInfo(int32_t iWeaponCode, int32_t iAniID)
    : m_iWeaponCode(iWeaponCode), m_iAniID(iAniID), m_kTextKeys(iAniID, iWeaponCode)
{
}

CAppSkillAniInfo::~CAppSkillAniInfo() = default;

// Keeps the children in two forms: copied elements, which WriteEvents puts back into the file, and
// the parsed keys, which GetTextKeys hands out. The copies are appended, so a second call on the
// same object would write the events twice.
void CAppSkillAniInfo::ReadEvents(const TiXmlElement& kAniInfo)
{
    for (const TiXmlElement* pkChild = kAniInfo.FirstChildElement(); pkChild; pkChild = pkChild->NextSiblingElement())
        m_kEvents.push_back(std::make_unique<TiXmlElement>(*pkChild));
    m_kTextKeys.ReadTextKeys(&kAniInfo);
}

// The lists are cloned, so kKeys keeps its own. It must not be this object's own binding, because
// the old keys are removed before kKeys is read.
void CAppSkillAniInfo::SetTextKeys(const AppTextKeyXml::CAppTextKeyEventBinding& kKeys)
{
    m_kTextKeys.RemoveAll();
    for (const AppTextKeyXml::CAppTextKeyEventList* pkList : kKeys.GetLists())
        m_kTextKeys.SetList(pkList->Clone());
    // The elements written are those of the new keys.
    m_kEvents.clear();
    // The keys are written into a throwaway element and its children copied out, since the holder
    // and everything in it are destroyed on return. This keeps m_kEvents in step with m_kTextKeys;
    // if no AniInfo was written, no events remain.
    TiXmlElement kHolder("Holder");
    m_kTextKeys.WriteXml(&kHolder);
    if (const TiXmlElement* pkAniInfo = kHolder.FirstChildElement("AniInfo"))
        for (const TiXmlElement* pkChild = pkAniInfo->FirstChildElement(); pkChild;
             pkChild = pkChild->NextSiblingElement())
            m_kEvents.push_back(std::make_unique<TiXmlElement>(*pkChild));
}

void CAppSkillAniInfo::WriteEvents(TiXmlElement& kAniInfo) const
{
    for (const auto& spEvent : m_kEvents)
        kAniInfo.InsertEndChild(*spEvent);
}

// --- CAppSkillVisual ----------------------------------------------------------------------------------------------

CAppSkillVisual::CAppSkillVisual(const char* pcCode)
{
    CopyField(m_acCode, pcCode);
}

CAppSkillVisual::~CAppSkillVisual() = default;

// Returns null only when the text does not parse. A document without a Skill element still gives
// an entry, just an empty one, and several Skill elements are all read into the same entry. The
// names are collected under every top element, whether it is a Skill or not; pkNames may be null
// when they are not wanted.
std::unique_ptr<CAppSkillVisual> CAppSkillVisual::Parse(const char* pcCode, const char* pcText, std::size_t uiSize,
                                                        std::vector<std::string>* pkNames)
{
    TiXmlDocument kDocument;
    if (!ParseEffectFolderXml(pcText, uiSize, kDocument))
        return nullptr;
    auto spVisual = std::make_unique<CAppSkillVisual>(pcCode);
    for (const TiXmlElement* pkTop = kDocument.FirstChildElement(); pkTop; pkTop = pkTop->NextSiblingElement())
    {
        if (pkNames)
            CollectSkillEffectNames(*pkTop, *pkNames);
        if (Is(pkTop->Value(), "Skill"))
            spVisual->ReadSkill(*pkTop);
    }
    return spVisual;
}

void CAppSkillVisual::ReadSkill(const TiXmlElement& kSkill)
{
    // The code is taken only if Code is the first attribute; otherwise the one given to the
    // constructor stays. Save builds its file name from this code.
    const TiXmlAttribute* pkFirst = kSkill.FirstAttribute();
    if (pkFirst && Is(pkFirst->Name(), "Code"))
        CopyField(m_acCode, pkFirst->Value());
    for (const TiXmlElement* pkChild = kSkill.FirstChildElement(); pkChild; pkChild = pkChild->NextSiblingElement())
    {
        if (Is(pkChild->Value(), "SkillInfo"))
        {
            // The first attribute alone decides the phase, and its name is not checked. Any other
            // value makes the whole SkillInfo be passed over.
            const TiXmlAttribute* pkClass = pkChild->FirstAttribute();
            if (pkClass && Is(pkClass->Value(), "Casting"))
                ReadSkillInfo(*pkChild, false);
            else if (pkClass && Is(pkClass->Value(), "Activity"))
                ReadSkillInfo(*pkChild, true);
        }
        else if (Is(pkChild->Value(), "Projectile"))
        {
            for (const TiXmlElement* pkInfo = pkChild->FirstChildElement("ProjectileInfo"); pkInfo;
                 pkInfo = pkInfo->NextSiblingElement("ProjectileInfo"))
            {
                auto spProjectile = std::make_unique<CAppProjectileInfo>();
                ReadProjectileInfo(*pkInfo, *spProjectile);
                // One projectile is kept, so with several ProjectileInfo elements the last one
                // wins.
                m_spProjectile = std::move(spProjectile);
            }
        }
    }
}

// Both phases share this reader and differ in the containers they fill. Sword tracers are read
// only for the activity phase.
void CAppSkillVisual::ReadSkillInfo(const TiXmlElement& kInfo, bool bActivity)
{
    for (const TiXmlElement* pkChild = kInfo.FirstChildElement(); pkChild; pkChild = pkChild->NextSiblingElement())
    {
        if (Is(pkChild->Value(), "Animation"))
            ReadAnimation(*pkChild, bActivity ? m_kActivityAnis : m_kCastingAnis);
        else if (Is(pkChild->Value(), "Effect"))
        {
            for (const TiXmlElement* pkInfo = pkChild->FirstChildElement("EffectInfo"); pkInfo;
                 pkInfo = pkInfo->NextSiblingElement("EffectInfo"))
            {
                auto spEffect = std::make_unique<CAppSkillEffectInfo>();
                ReadEffectInfo(*pkInfo, *spEffect);
                (bActivity ? m_kActivityEffects : m_kCastingEffects).push_back(std::move(spEffect));
            }
        }
        else if (bActivity && Is(pkChild->Value(), "SwordTracer"))
        {
            for (const TiXmlElement* pkInfo = pkChild->FirstChildElement("SwordTracerInfo"); pkInfo;
                 pkInfo = pkInfo->NextSiblingElement("SwordTracerInfo"))
            {
                auto spTracer = std::make_unique<CAppSwordTracerInfo>();
                if (ReadTracerInfo(*pkInfo, *spTracer))
                {
                    const int32_t iSlot = spTracer->m_iType;
                    // A later tracer of the same type replaces the earlier one.
                    m_aspTracers[iSlot] = std::move(spTracer);
                }
            }
        }
    }
}

void CAppSkillVisual::ReadAnimation(const TiXmlElement& kAnimation, AniMap& kMap)
{
    // Declared outside the loop, so an AniInfo without an AniID takes over the last one read:
    // after AniID 5 for SWORD, an element with only WeaponType RIFLE also gets 5. The ID of an
    // element skipped for its unknown weapon carries over as well.
    int32_t iAniID = 0;
    for (const TiXmlElement* pkInfo = kAnimation.FirstChildElement("AniInfo"); pkInfo;
         pkInfo = pkInfo->NextSiblingElement("AniInfo"))
    {
        int32_t iWeapon = -1;
        bool bWeaponType = false;
        for (const TiXmlAttribute* pkAttr = pkInfo->FirstAttribute(); pkAttr; pkAttr = pkAttr->Next())
        {
            if (Is(pkAttr->Name(), "AniID"))
                iAniID = ReadInt(pkAttr->Value());
            else if (Is(pkAttr->Name(), "WeaponType"))
            {
                iWeapon = GetSkillWeaponCode(pkAttr->Value());
                bWeaponType = true;
            }
        }
        // An AniInfo without attributes or without WeaponType ends this Animation element.
        if (!bWeaponType)
            return;
        // An unknown weapon word names no weapon code: that animation is passed over.
        if (iWeapon < 0)
            continue;
        auto spAni = std::make_unique<CAppSkillAniInfo>(iWeapon, iAniID);
        spAni->ReadEvents(*pkInfo);
        // One animation per weapon code; a repeated weapon replaces the earlier entry.
        kMap[iWeapon] = std::move(spAni);
    }
}

// Builds the whole document in memory and returns it as text. The Animation, Effect, SwordTracer
// and Projectile elements are written even when they have no content, which reads back as nothing.
std::string CAppSkillVisual::Write() const
{
    TiXmlDocument kDocument;
    kDocument.InsertEndChild(TiXmlDeclaration("1.0", "euc-kr", ""));
    TiXmlElement* pkSkill = AddElement(kDocument, "Skill");
    // Must remain the first attribute, because ReadSkill looks at no other for the code. The same
    // holds for the class attribute of both SkillInfo elements.
    pkSkill->SetAttribute("Code", m_acCode);
    TiXmlElement* pkCasting = AddElement(*pkSkill, "SkillInfo");
    pkCasting->SetAttribute("class", "Casting");
    WriteAnimations(*pkCasting, m_kCastingAnis);
    WriteEffects(*pkCasting, m_kCastingEffects);
    TiXmlElement* pkActivity = AddElement(*pkSkill, "SkillInfo");
    pkActivity->SetAttribute("class", "Activity");
    WriteAnimations(*pkActivity, m_kActivityAnis);
    WriteEffects(*pkActivity, m_kActivityEffects);
    TiXmlElement* pkTracers = AddElement(*pkActivity, "SwordTracer");
    for (const auto& spTracer : m_aspTracers)
    {
        if (!spTracer)
            continue;
        TiXmlElement* pkInfo = AddElement(*pkTracers, "SwordTracerInfo");
        // The word follows the tracer's m_iType, not its slot. SetSwordTracer does not compare the
        // two, so a tracer put into a slot that differs from its type comes back in the slot of
        // its type after a reload.
        pkInfo->SetAttribute("Type", spTracer->m_iType == 0 ? "Main" : "Sub");
        pkInfo->SetAttribute("TextureName", spTracer->m_acTextureName);
        pkInfo->SetAttribute("MainShader", spTracer->m_acMainShader);
        pkInfo->SetAttribute("BaseMap", spTracer->m_acBaseMap);
    }
    TiXmlElement* pkProjectile = AddElement(*pkSkill, "Projectile");
    if (const CAppProjectileInfo* pkInfo = m_spProjectile.get())
    {
        TiXmlElement* pkElement = AddElement(*pkProjectile, "ProjectileInfo");
        pkElement->SetAttribute("ProjectileName", pkInfo->m_acProjectileName);
        pkElement->SetAttribute("ShotDummy", pkInfo->m_acShotDummy);
        pkElement->SetAttribute("ShotEffect", pkInfo->m_acShotEffect);
        pkElement->SetAttribute("ShotSound", pkInfo->m_acShotSound);
        pkElement->SetAttribute("GoalDummy", pkInfo->m_acGoalDummy);
        // The speed is written as an integer (the float truncated).
        const float fSpeed = pkInfo->m_fSpeed;
        // Converting a float outside the int range is undefined, so infinite, NaN and very large
        // speeds are written as 0. A speed of 12.5 is saved as 12 and is 12 after the next load.
        pkElement->SetAttribute("Speed", std::isfinite(fSpeed) && std::fabs(fSpeed) < 2.0e9f ? int(fSpeed) : 0);
        // Every type other than 0 is written as Straight.
        pkElement->SetAttribute("ProjectileType", pkInfo->m_iProjectileType == 0 ? "Curve" : "Straight");
        pkElement->SetAttribute("ShotCount", pkInfo->m_iShotCount);
        pkElement->SetAttribute("ProjTracerUse", pkInfo->m_bProjTracerUse ? "True" : "False");
        pkElement->SetAttribute("ProjTracerEffect", pkInfo->m_acProjTracerEffect);
        pkElement->SetAttribute("DefaultResultEffect", pkInfo->m_acDefaultResultEffect);
        pkElement->SetAttribute("DefaultResultSound", pkInfo->m_acDefaultResultSound);
        pkElement->SetAttribute("TargetResultEffect", pkInfo->m_acTargetResultEffect);
        pkElement->SetAttribute("TargetResultSound", pkInfo->m_acTargetResultSound);
        pkElement->SetAttribute("TargetResultDummy", pkInfo->m_acTargetResultDummy);
    }
    TiXmlPrinter kPrinter;
    kDocument.Accept(&kPrinter);
    return kPrinter.CStr();
}

// A failed entry is counted and the rest are still saved, so 0 means that all went well. They all
// get the same time, which gives the backups of one run the same stamp.
std::size_t CAppSkillVisualTable::SaveAll(std::time_t tNow) const
{
    std::size_t stFailed = 0;
    for (const auto& [kCode, spEntry] : m_kEntries)
        if (spEntry && !spEntry->Save(tNow))
            ++stFailed;
    return stFailed;
}

// Const and independent of the table: the file name comes from the entry's own m_acCode, not from
// the key it is stored under.
bool CAppSkillVisual::Save(std::time_t tNow) const
{
    if (!g_pkAppPathManager)
        return false;
    const std::string kPath = CAppSkillVisualTable::GetFilePath(m_acCode);
    struct tm kLocal = {};
    localtime_r(&tNow, &kLocal);
    char acBackup[CAppPathManager::PATH_SIZE + 96];
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 become 2000 and 1. The numbers are
    // not padded. Two saves of one code within the same second share a backup name, and the copy
    // below then overwrites the first backup.
    std::snprintf(acBackup, sizeof(acBackup), "%s%s[%d_%d_%d_%d_%d_%d].xml",
                  g_pkAppPathManager->m_szSkillTableClientPath, m_acCode, kLocal.tm_year + 1900, kLocal.tm_mon + 1,
                  kLocal.tm_mday, kLocal.tm_hour, kLocal.tm_min, kLocal.tm_sec);
    // The old file is kept as the dated backup; when that copy fails nothing is written. The new text goes to a
    // temporary file first, which then replaces the old one: a failed write leaves the old file as it was.
    if (GetFileAttributesA(kPath.c_str()) != INVALID_FILE_ATTRIBUTES && !CopyFileA(kPath.c_str(), acBackup, FALSE))
        return false;
    // Lies beside the real file, so the final step is a rename within one folder.
    const std::string kTemporary = kPath + ".tmp";
    if (WriteWholeFile(kTemporary, Write()) &&
        MoveFileExA(kTemporary.c_str(), kPath.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    // Reached when either the write or the rename failed; the unfinished temporary is removed,
    // while the dated backup stays.
    DeleteFileA(kTemporary.c_str());
    return false;
}

// Without bExact a weapon that has no entry gets the one for code 0: RIFLE (6000) falls back to
// HAND. With bExact, or when HAND is missing too, the result is null.
const CAppSkillAniInfo* CAppSkillVisual::FindAni(const AniMap& kMap, int32_t iWeaponCode, bool bExact)
{
    auto kFound = kMap.find(iWeaponCode);
    if (kFound == kMap.end() && !bExact)
        kFound = kMap.find(0);
    return kFound == kMap.end() ? nullptr : kFound->second.get();
}

const CAppSkillAniInfo* CAppSkillVisual::FindCastingAni(int32_t iWeaponCode, bool bExact) const
{
    return FindAni(m_kCastingAnis, iWeaponCode, bExact);
}

const CAppSkillAniInfo* CAppSkillVisual::FindActivityAni(int32_t iWeaponCode, bool bExact) const
{
    return FindAni(m_kActivityAnis, iWeaponCode, bExact);
}

// bRelease picks the activity animations, otherwise the casting ones, both with the fallback to
// HAND. When nothing is found the result is -1 and pkTextKeys is set to null, so an old pointer
// does not survive in the caller. The keys stay owned by the entry.
int32_t CAppSkillVisual::FindMotion(bool bRelease, int32_t iWeaponClass,
                                    const AppTextKeyXml::CAppTextKeyEventBinding*& pkTextKeys) const
{
    const CAppSkillAniInfo* pkAni =
        bRelease ? FindActivityAni(iWeaponClass, false) : FindCastingAni(iWeaponClass, false);
    pkTextKeys = pkAni ? &pkAni->GetTextKeys() : nullptr;
    return pkAni ? pkAni->GetAniID() : -1;
}

// The order is texture, shader, base map. The pointers lead into the tracer, and the array is left
// untouched when the slot is empty or out of range.
bool CAppSkillVisual::GetTrailNames(int32_t iSlot, const char* apcNames[3]) const
{
    const CAppSwordTracerInfo* pkTracer = GetSwordTracer(iSlot);
    if (!pkTracer)
        return false;
    apcNames[0] = pkTracer->m_acTextureName;
    apcNames[1] = pkTracer->m_acMainShader;
    apcNames[2] = pkTracer->m_acBaseMap;
    return true;
}

// Returns false past the last effect, so a caller can count uiIndex up from 0 until it fails. The
// texts in kEvent are borrowed from the entry, not copied.
bool CAppSkillVisual::GetEffectEvent(bool bRelease, std::size_t uiIndex, CAppSkillEffectEvent& kEvent) const
{
    const CAppSkillEffectInfo* pkInfo = bRelease ? GetActivityEffect(uiIndex) : GetCastingEffect(uiIndex);
    if (!pkInfo)
        return false;
    kEvent.m_iType = pkInfo->m_iEffectType;
    kEvent.m_pcName = pkInfo->m_acEffectName;
    kEvent.m_iTarget = pkInfo->m_iTargetType;
    kEvent.m_pcDummy = pkInfo->m_acDummyName;
    kEvent.m_bLooping = pkInfo->m_bLooping;
    return true;
}

// Fills the shot with pointers into the projectile's own text fields, so SetProjectile or the
// removal of the entry makes them invalid. Without a projectile kShot is not changed.
bool CAppSkillVisual::GetShot(CAppSkillShot& kShot) const
{
    const CAppProjectileInfo* pkInfo = GetProjectile();
    if (!pkInfo)
        return false;
    kShot.m_pcFireNode = pkInfo->m_acShotDummy;
    kShot.m_pcHitNode = pkInfo->m_acGoalDummy;
    kShot.m_iCount = pkInfo->m_iShotCount;
    kShot.m_fSpeed = pkInfo->m_fSpeed;
    kShot.m_iProjectileType = pkInfo->m_iProjectileType;
    kShot.m_bTracer = pkInfo->m_bProjTracerUse;
    kShot.m_kNames.m_pcProjectile = pkInfo->m_acProjectileName;
    kShot.m_kNames.m_pcShotEffect = pkInfo->m_acShotEffect;
    kShot.m_kNames.m_pcShotSound = pkInfo->m_acShotSound;
    kShot.m_kNames.m_pcDefaultResultEffect = pkInfo->m_acDefaultResultEffect;
    kShot.m_kNames.m_pcDefaultResultSound = pkInfo->m_acDefaultResultSound;
    kShot.m_kNames.m_pcTargetResultEffect = pkInfo->m_acTargetResultEffect;
    kShot.m_kNames.m_pcTargetResultSound = pkInfo->m_acTargetResultSound;
    kShot.m_kNames.m_pcTracerEffect = pkInfo->m_acProjTracerEffect;
    kShot.m_kNames.m_pcTargetResultNode = pkInfo->m_acTargetResultDummy;
    return true;
}

const CAppSkillEffectInfo* CAppSkillVisual::GetCastingEffect(std::size_t uiIndex) const
{
    return uiIndex < m_kCastingEffects.size() ? m_kCastingEffects[uiIndex].get() : nullptr;
}

const CAppSkillEffectInfo* CAppSkillVisual::GetActivityEffect(std::size_t uiIndex) const
{
    return uiIndex < m_kActivityEffects.size() ? m_kActivityEffects[uiIndex].get() : nullptr;
}

// The index is signed, so both ends are checked; an empty slot gives null just like a bad index.
const CAppSwordTracerInfo* CAppSkillVisual::GetSwordTracer(int32_t iSlot) const
{
    return iSlot >= 0 && iSlot < TRACER_SLOTS ? m_aspTracers[iSlot].get() : nullptr;
}

void CAppSkillVisual::SetCastingAni(std::unique_ptr<CAppSkillAniInfo> spInfo)
{
    // std::move is only a cast here, so the weapon code is still read from spInfo before the
    // assignment empties it. An animation already stored for that weapon is destroyed.
    if (spInfo)
        m_kCastingAnis[spInfo->GetWeaponCode()] = std::move(spInfo);
}

void CAppSkillVisual::SetActivityAni(std::unique_ptr<CAppSkillAniInfo> spInfo)
{
    if (spInfo)
        m_kActivityAnis[spInfo->GetWeaponCode()] = std::move(spInfo);
}

void CAppSkillVisual::AddCastingEffect(std::unique_ptr<CAppSkillEffectInfo> spInfo)
{
    if (spInfo)
        m_kCastingEffects.push_back(std::move(spInfo));
}

void CAppSkillVisual::AddActivityEffect(std::unique_ptr<CAppSkillEffectInfo> spInfo)
{
    if (spInfo)
        m_kActivityEffects.push_back(std::move(spInfo));
}

// Unlike the animation and effect setters, this one accepts null, which clears the slot. With a
// slot out of range the tracer passed in is simply destroyed.
void CAppSkillVisual::SetSwordTracer(std::unique_ptr<CAppSwordTracerInfo> spInfo, int32_t iSlot)
{
    if (iSlot >= 0 && iSlot < TRACER_SLOTS)
        m_aspTracers[iSlot] = std::move(spInfo);
}

// Null removes the projectile, after which GetShot returns false.
void CAppSkillVisual::SetProjectile(std::unique_ptr<CAppProjectileInfo> spInfo)
{
    m_spProjectile = std::move(spInfo);
}

// --- CAppSkillVisualTable -----------------------------------------------------------------------------------------

CAppSkillVisualTable* CAppSkillVisualTable::GetInstance()
{
    // The first call loads all the files, so the data table manager and g_pkAppPathManager must
    // exist by then. If they do not, LoadAll returns at once, the table stays empty, and later
    // calls here do not try again. There is no lock around the creation.
    if (!ms_pkInstance)
        ms_pkInstance = new CAppSkillVisualTable;
    return ms_pkInstance;
}

CAppSkillVisualTable::CAppSkillVisualTable()
{
    LoadAll();
}

CAppSkillVisualTable::~CAppSkillVisualTable() = default;

// Folder and code are joined without a separator, so the folder text must end with one; Save
// builds its backup name in the same way.
std::string CAppSkillVisualTable::GetFilePath(const char* pcCode)
{
    std::string kPath = g_pkAppPathManager ? g_pkAppPathManager->m_szSkillTableClientPath : "";
    return kPath + (pcCode ? pcCode : "") + ".xml";
}

void CAppSkillVisualTable::LoadAll()
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || !g_pkAppPathManager)
        return;
    for (int32_t iAct = 2; iAct <= 11; iAct++)
    {
        // The counter is wider than the 16-bit index because a uint16_t could never reach 65536
        // and the loop might not end. It stops at the first missing row, so any rows behind a gap
        // in the indexes are not visited.
        for (uint32_t i = 0; i < 65536; i++)
        {
            const CAppSkillActionRecord* pkRecord = pkTables->GetSkillActionRecord(iAct, uint16_t(i));
            if (!pkRecord)
                break;
            // The code may fill its field completely; the extra zeroed byte makes sure that the
            // copy is terminated.
            char acCode[sizeof(pkRecord->m_kHead.m_acCode) + 1] = {};
            std::memcpy(acCode, pkRecord->m_kHead.m_acCode, sizeof(pkRecord->m_kHead.m_acCode));
            // m_kEffectNames serves as the record of codes already loaded, so a code that returns
            // under another act type is not read twice. Codes whose file was missing or did not
            // parse are not in it and are tried again.
            if (!acCode[0] || m_kEffectNames.count(acCode))
                continue;
            std::string kText;
            // A code without a readable file is passed over silently, and Find then returns null
            // for it.
            if (!ReadEffectFolderFile(GetFilePath(acCode).c_str(), kText))
                continue;
            std::vector<std::string> kNames;
            std::unique_ptr<CAppSkillVisual> spVisual =
                CAppSkillVisual::Parse(acCode, kText.data(), kText.size(), &kNames);
            if (!spVisual)
            {
                // A file that does not parse is skipped; the later files still load.
                OutputDebugStringA(("Skill visual file does not parse: " + GetFilePath(acCode) + "\n").c_str());
                continue;
            }
            // Both maps are keyed by the code of the table row, even if the file's Code attribute
            // has given the entry itself another one.
            m_kEffectNames[acCode] = std::move(kNames);
            m_kEntries[acCode] = std::move(spVisual);
        }
    }
}

const CAppSkillVisual* CAppSkillVisualTable::Find(const char* pcCode) const
{
    const auto kFound = pcCode ? m_kEntries.find(pcCode) : m_kEntries.end();
    return kFound == m_kEntries.end() ? nullptr : kFound->second.get();
}

// Hands out the stored entry itself, so changes are seen at once by everyone who uses Find; they
// reach the disk only through Save or SaveAll. Set, Remove and Clear can destroy the entry behind
// the pointer.
CAppSkillVisual* CAppSkillVisualTable::FindForEdit(const char* pcCode)
{
    const auto kFound = pcCode ? m_kEntries.find(pcCode) : m_kEntries.end();
    return kFound == m_kEntries.end() ? nullptr : kFound->second.get();
}

// Replaces and destroys an entry already stored under the code; a null code or entry changes
// nothing. The effect names loaded for that code stay as they were.
void CAppSkillVisualTable::Set(const char* pcCode, std::unique_ptr<CAppSkillVisual> spEntry)
{
    if (pcCode && spEntry)
        m_kEntries[pcCode] = std::move(spEntry);
}

// Removes the entry from memory only. Its file and its list of effect names remain, so
// CollectEffectNames still answers for this code.
void CAppSkillVisualTable::Remove(const char* pcCode)
{
    if (pcCode)
        m_kEntries.erase(pcCode);
}

void CAppSkillVisualTable::Clear()
{
    m_kEntries.clear();
}

const std::vector<std::string>* CAppSkillVisualTable::FindEffectNames(const char* pcCode) const
{
    const auto kFound = pcCode ? m_kEffectNames.find(pcCode) : m_kEffectNames.end();
    return kFound == m_kEffectNames.end() ? nullptr : &kFound->second;
}

// Adds to kNames without clearing it, so the names of several skills can be gathered in one list
// without repeats. A code with no stored list has its file read on the spot.
bool CAppSkillVisualTable::CollectEffectNames(const char* pcCode, std::vector<std::string>& kNames) const
{
    if (const std::vector<std::string>* pkNames = FindEffectNames(pcCode))
    {
        for (const std::string& kName : *pkNames)
            AddUniqueName(kNames, kName.c_str());
        return true;
    }
    std::string kText;
    if (!ReadEffectFolderFile(GetFilePath(pcCode).c_str(), kText))
        return false;
    // Only the names are wanted, so the parsed entry is dropped at once. Nothing is stored in the
    // table, which means the file is read again on the next call. If it does not parse, kNames
    // stays unchanged.
    return CAppSkillVisual::Parse(pcCode, kText.data(), kText.size(), &kNames) != nullptr;
}
