// The editing panels of the "Skill Effect Tool": the cast and invoke animations with their keys and events, the
// cast and invoke effects, the sword trails and the projectile, and showing an entry in them.
#include "CAppSkillEffectToolDialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AppDummyCombo.h"
#include "CAppSequenceEvent.h"
#include "CAppSkillVisualTable.h"
#include "CAppToolAvatarServices.h"
#include "CAppToolDialogFiles.h"
#include "windows.h"

namespace
{
const char* const kSetNoActor = "\xbb\xfd\xbc\xba\xb5\xc8 \xbe\xd7\xc5\xcd\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9.";
const char* const kSetPickEvent = "\xc1\xf6\xbf\xef \xc5\xd8\xbd\xba\xc6\xae\xc5\xb0 \xc0\xcc\xba\xa5\xc6\xae\xb8\xa6 "
                                  "\xbc\xb1\xc5\xc3\xc7\xd8 \xc1\xd6\xbc\xbc\xbf\xe4";
const char* const kSetSameWeapon = "\xb0\xb0\xc0\xba \xb9\xab\xb1\xe2\xc5\xb8\xc0\xd4\xc0\xc7 \xbe\xd6\xb4\xcf\xb8\xc5"
                                   "\xc0\xcc\xbc\xc7\xc0\xcc \xc0\xcc\xb9\xcc \xc0\xd6\xbd\xc0\xb4\xcf\xb4\xd9";
const char* const kSetPickAnimation = "\xc1\xf6\xbf\xef \xbe\xd6\xb4\xcf\xb8\xc5\xc0\xcc\xbc\xc7\xb8\xa6 "
                                      "\xbc\xb1\xc5\xc3\xc7\xd8 \xc1\xd6\xbc\xbc\xbf\xe4";
const char* const kSetNoMoreTrails =
    "\xb4\xf5\xc0\xcc\xbb\xf3 \xb0\xcb\xb1\xe2 \xc0\xcc\xc6\xe5\xc6\xae\xb8\xa6 \xc3\xdf"
    "\xb0\xa1 \xc7\xd2 \xbc\xf6 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9";
const char* const kSetSameTrail =
    "\xc0\xcc\xb9\xcc \xb5\xee\xb7\xcf \xb5\xc7\xbe\xee\xc0\xd6\xb4\xc2 \xc5\xb8\xc0\xd4 \xc0\xd4\xb4\xcf\xb4\xd9";
const char* const kSetPickTrail = "\xc1\xf6\xbf\xef \xb0\xcb\xb1\xe2 \xc0\xcc\xc6\xe5\xc6\xae\xb8\xa6 "
                                  "\xbc\xb1\xc5\xc3\xc7\xd8 \xc1\xd6\xbc\xbc\xbf\xe4";

// Trail and projectile controls.
enum : int32_t
{
    // These numbers are control ids of the dialog template, so a change here has to go together
    // with the template. They reach the controls through SendDlgItemMessageA, SetDlgItemTextA and
    // the entry helpers.
    IDC_SET_TRAILS = 1184,
    IDC_SET_TRAIL_IMAGE = 1185,
    IDC_SET_TRAIL_SHADER = 1186,
    IDC_SET_TRAIL_BASE_MAP = 1187,
    IDC_SET_TRAIL_TYPE = 1188,
    IDC_SET_SHOT_FILE = 1198,
    IDC_SET_SHOT_DUMMY = 1199,
    IDC_SET_SHOT_EFFECT = 1200,
    IDC_SET_SHOT_SOUND = 1201,
    IDC_SET_GOAL_DUMMY = 1202,
    IDC_SET_SHOT_COUNT = 1203,
    IDC_SET_SHOT_TYPE = 1221,
    IDC_SET_SHOT_SPEED = 1235,
    IDC_SET_TRACER_USE = 1236,
    IDC_SET_TRACER = 1237,
    IDC_SET_DEFAULT_EFFECT = 1238,
    IDC_SET_DEFAULT_SOUND = 1239,
    IDC_SET_TARGET_EFFECT = 1240,
    IDC_SET_TARGET_SOUND = 1241,
    IDC_SET_TARGET_DUMMY = 1242,
};

const char* const s_apcSetTypes[] = {"Effect", "Sound"};
// The position is the stored target type: 0 Self, 1 Other, 2 Area. SetTargetOf holds the reverse
// mapping, so a new word or another order has to be made in both.
const char* const s_apcSetTargets[] = {"Self", "Other", "Area"};
// The last two draw with a base map as well. ApplyEnableRules and OnAddTrail compare against these
// same words, so a renamed shader must be changed there too.
const char* const s_apcSetShaders[] = {"FxTracer", "FxAfterImageTracer", "FxNoiseTracer", "FxFire"};

int32_t SetTargetOf(const std::string& kText)
{
    // A text that is neither "Area" nor "Self" counts as 1 (Other), which matches the fallback
    // word of SetTargetWord.
    return kText == "Area" ? 2 : kText == "Self" ? 0 : 1;
}

const char* SetTargetWord(int32_t iTarget)
{
    // A stored type outside 0 to 2 is shown as "Other" instead of reading past the array; for
    // example 5 gives "Other", which SetTargetOf reads back as 1.
    return iTarget >= 0 && iTarget <= 2 ? s_apcSetTargets[iTarget] : "Other";
}

// The number in the last parentheses of an entry ("name(40)" -> 40); -1 without one.
int32_t SetNumberInParentheses(const std::string& kEntry)
{
    // The search starts from the last "(", so a name may hold parentheses itself: "a(b)(7)" gives
    // 7. For "name(40)" the open one is at 4 and the close one at 7, and the substr(5, 2) below
    // takes "40".
    const size_t uiOpen = kEntry.rfind('(');
    const size_t uiClose = uiOpen == std::string::npos ? std::string::npos : kEntry.find(')', uiOpen);
    // A missing ")" and an empty pair "()" both end here, before strtol could turn an empty text
    // into 0, which would look like a real number.
    if (uiClose == std::string::npos || uiClose == uiOpen + 1)
        return -1;
    char* pcEnd = nullptr;
    const std::string kNumber = kEntry.substr(uiOpen + 1, uiClose - uiOpen - 1);
    const long lValue = std::strtol(kNumber.c_str(), &pcEnd, 10);
    // strtol stops at the first character that is not part of the number, so the text counts only
    // when the end was reached: "(12)" gives 12 and "(12x)" gives -1.
    return *pcEnd == '\0' && lValue >= INT32_MIN && lValue <= INT32_MAX ? int32_t(lValue) : -1;
}

// N is deduced from the array, so this takes true char arrays and no pointers. snprintf ends the
// text with a zero and cuts what does not fit without telling, which is why callers that must
// refuse long texts run CheckField first.
template <size_t N> void SetCopy(char (&acField)[N], const std::string& kText)
{
    std::snprintf(acField, N, "%s", kText.c_str());
}

// "[Type=%s][Effect=%s][Target=%s][TargetDummy=%s]" with an empty dummy for "Area".
std::string SetEventRow(const std::string& kType, const std::string& kEffect, const std::string& kTarget,
                        const std::string& kDummy)
{
    // The rows are also read back: OnDeleteEvent and OnDeleteEffect find the record by the values
    // 1 to 4 (type, effect, target, dummy) through RowValue. Another order or a further field in
    // between would make them look for the wrong record.
    return "[Type=" + kType + "][Effect=" + kEffect + "][Target=" + kTarget +
           "][TargetDummy=" + (kTarget == "Area" ? std::string() : kDummy) + "]";
}
} // namespace

// Index 0 is the cast panel and index 1 the invoke panel, the same index as in m_akAnimations and
// m_akWorking. The ids are placed by position, so they follow the member order of AniPanel.
const CAppSkillEffectToolDialog::AniPanel CAppSkillEffectToolDialog::s_akAniPanels[2] = {
    {1141, 1142, 1222, 1225, 1224, 1034, 1219, 1147, 1148, 1149, 1150, 1151, 1152},
    {1146, 1167, 1223, 1227, 1226, 1035, 1009, 1171, 1172, 1173, 1174, 1175, 1176},
};

// Index 0 is cast and 1 is invoke, as in m_akEffects. The text at the end of each row is what
// OnDeleteEffect reports when no effect is chosen.
const CAppSkillEffectToolDialog::EffectPanel CAppSkillEffectToolDialog::s_akEffectPanels[2] = {
    {1229, 1153, 1154, 1155, 1156, 1157, 1158, 1159,
     "\xbd\xc3\xc0\xfc \xc0\xcc\xc6\xe5\xc6\xae\xb8\xa6 \xbc\xb1\xc5\xc3\xc7\xd8 \xc1\xd6\xbc\xbc\xbf\xe4"},
    {1228, 1177, 1178, 1179, 1180, 1181, 1182, 1183,
     "\xc1\xf6\xbf\xef \xb9\xdf\xb5\xbf \xc0\xcc\xc6\xe5\xc6\xae\xb8\xa6 \xbc\xb1\xc5\xc3\xc7\xd8 "
     "\xc1\xd6\xbc\xbc\xbf\xe4"},
};

// Fills the boxes, then applies the enable rules, then switches off what sea mode does not use.
// Type boxes are filled before their name boxes, because FillEffectNames reads the chosen type to
// decide which files to list.
void CAppSkillEffectToolDialog::FillPanels()
{
    HWND hDlg = GetHandle();
    // The first word becomes the choice, so the order of the words sets the defaults, such as
    // "Self", looping "False" and tracer use "True". CB_SETCURSEL sends no selection notice, so
    // whatever depends on the choice has to be refreshed by hand.
    auto fnFill = [&](int32_t iControl, std::initializer_list<const char*> kWords)
    {
        ResetEntries(iControl);
        for (const char* pcWord : kWords)
            AddEntry(iControl, pcWord);
        SendDlgItemMessageA(hDlg, iControl, CB_SETCURSEL, 0, 0);
    };
    const char* pcEffects = m_kEffectFolder.c_str();
    const char* pcSounds = m_kSoundFolder.c_str();
    const char* pcTextures = m_kTextureFolder.c_str();
    for (const EffectPanel& kPanel : s_akEffectPanels)
    {
        fnFill(kPanel.m_iType, {"Effect", "Sound"});
        FillEffectNames(kPanel.m_iType, kPanel.m_iName);
        fnFill(kPanel.m_iTarget, {"Self", "Other", "Area"});
        // The effects and the target result hang on the ship's dummies at sea and on the actor's
        // dummies on land, so the same boxes get a different list per mode.
        if (m_iMode == MODE_SEA)
            FillShipDummyCombo(hDlg, kPanel.m_iDummy);
        else
            FillActorDummyCombo(hDlg, kPanel.m_iDummy);
        fnFill(kPanel.m_iLooping, {"False", "True"});
    }
    for (int32_t iControl : {IDC_SET_SHOT_FILE, IDC_SET_SHOT_EFFECT, IDC_SET_DEFAULT_EFFECT, IDC_SET_TARGET_EFFECT})
        CAppToolDialogFiles::FillFileCombo(hDlg, iControl, pcEffects, ".nif", true);
    for (int32_t iControl : {IDC_SET_SHOT_SOUND, IDC_SET_DEFAULT_SOUND, IDC_SET_TARGET_SOUND})
        CAppToolDialogFiles::FillFileCombo(hDlg, iControl, pcSounds, ".wav", true);
    CAppToolDialogFiles::FillFileCombo(hDlg, IDC_SET_TRACER, pcTextures, ".tga", true);
    fnFill(IDC_SET_TRACER_USE, {"True", "False"});
    if (m_iMode == MODE_SEA)
        FillShipDummyCombo(hDlg, IDC_SET_TARGET_DUMMY);
    else
        FillActorDummyCombo(hDlg, IDC_SET_TARGET_DUMMY);
    fnFill(IDC_SET_SHOT_TYPE, {"Curve", "Straight"});
    // These boxes stay unfilled at sea, where they are switched off below. Code that also runs at
    // sea must therefore cope with no choice in them, as BuildProjectile does for the shot and
    // goal dummies.
    if (m_iMode == MODE_LAND)
    {
        for (const AniPanel& kPanel : s_akAniPanels)
        {
            CAppToolDialogFiles::FillWeaponTypes(hDlg, kPanel.m_iWeapon, m_kSettingFolder.c_str());
            fnFill(kPanel.m_iEventType, {"Effect", "Sound"});
            FillEffectNames(kPanel.m_iEventType, kPanel.m_iEventName);
            FillActorDummyCombo(hDlg, kPanel.m_iEventDummy);
            fnFill(kPanel.m_iEventTarget, {"Self", "Other", "Area"});
        }
        fnFill(IDC_SET_TRAIL_TYPE, {"Main", "Sub"});
        CAppToolDialogFiles::FillFileCombo(hDlg, IDC_SET_TRAIL_IMAGE, pcTextures, ".tga", true);
        fnFill(IDC_SET_TRAIL_SHADER, {s_apcSetShaders[0], s_apcSetShaders[1], s_apcSetShaders[2], s_apcSetShaders[3]});
        CAppToolDialogFiles::FillFileCombo(hDlg, IDC_SET_TRAIL_BASE_MAP, pcTextures, ".tga", true);
        FillActorDummyCombo(hDlg, IDC_SET_SHOT_DUMMY);
        FillActorDummyCombo(hDlg, IDC_SET_GOAL_DUMMY);
    }
    // Has to come after the fills, since the rules read the chosen texts, and before the sea
    // block, since it enables the event dummy boxes when no target is chosen and would undo the
    // switching off.
    ApplyEnableRules();
    if (m_iMode == MODE_LAND)
        return;
    // At sea: no animations, invoke effects or trails, and the projectile flies without shot dummies, count or
    // speed.
    std::vector<int32_t> kOff = {1216,
                                 1217,
                                 IDC_SET_SHOT_DUMMY,
                                 IDC_SET_GOAL_DUMMY,
                                 IDC_SET_SHOT_SPEED,
                                 IDC_SET_SHOT_COUNT,
                                 IDC_SET_TRAILS,
                                 IDC_SET_TRAIL_IMAGE,
                                 IDC_SET_TRAIL_SHADER,
                                 IDC_SET_TRAIL_BASE_MAP,
                                 IDC_SET_TRAIL_TYPE,
                                 1189,
                                 1190};
    // Both animation panels go off completely, cast as well as invoke, while of the effect panels
    // below only the invoke one does: casting effects can still be edited at sea.
    for (const AniPanel& kPanel : s_akAniPanels)
        kOff.insert(kOff.end(),
                    {kPanel.m_iAnimation, kPanel.m_iWeapon, kPanel.m_iList, kPanel.m_iAdd, kPanel.m_iDelete,
                     kPanel.m_iKeys, kPanel.m_iEvents, kPanel.m_iEventType, kPanel.m_iEventName, kPanel.m_iEventDummy,
                     kPanel.m_iEventTarget, kPanel.m_iEventAdd, kPanel.m_iEventDelete});
    const EffectPanel& kInvoke = s_akEffectPanels[1];
    kOff.insert(kOff.end(), {kInvoke.m_iType, kInvoke.m_iName, kInvoke.m_iTarget, kInvoke.m_iDummy, kInvoke.m_iLooping,
                             kInvoke.m_iList, kInvoke.m_iAdd, kInvoke.m_iDelete});
    for (int32_t iControl : kOff)
        Enable(iControl, false);
}

// Derives the enabled state of the dependent boxes from the current choices alone and keeps no
// state of its own, so it can be called again after a choice has changed.
void CAppSkillEffectToolDialog::ApplyEnableRules()
{
    std::string kText;
    // An area target has no dummy to hang on. With no target chosen GetChosenText returns false
    // and the dummy box stays enabled.
    for (const AniPanel& kPanel : s_akAniPanels)
        Enable(kPanel.m_iEventDummy, !(GetChosenText(kPanel.m_iEventTarget, kText) && kText == "Area"));
    for (const EffectPanel& kPanel : s_akEffectPanels)
        Enable(kPanel.m_iDummy, !(GetChosenText(kPanel.m_iTarget, kText) && kText == "Area"));
    // The result is ignored on purpose of the empty text: with no shader chosen kText is "" and
    // the base map box goes off. The tracer box below works in the same way.
    GetChosenText(IDC_SET_TRAIL_SHADER, kText);
    Enable(IDC_SET_TRAIL_BASE_MAP, kText == "FxNoiseTracer" || kText == "FxFire");
    GetChosenText(IDC_SET_TRACER_USE, kText);
    Enable(IDC_SET_TRACER, kText == "True");
    // The loop above has just set this box by its target, and at sea the invoke panel must stay
    // off, so this line has to come after the loop.
    if (m_iMode == MODE_SEA)
        Enable(s_akEffectPanels[1].m_iDummy, false);
}

// Anything other than "Effect", also no choice at all, lists the sound files. The effect panels
// and the event part of the animation panels share this method by passing their own pair of
// controls.
void CAppSkillEffectToolDialog::FillEffectNames(int32_t iTypeControl, int32_t iNameControl)
{
    std::string kType;
    GetChosenText(iTypeControl, kType);
    if (kType == "Effect")
        CAppToolDialogFiles::FillFileCombo(GetHandle(), iNameControl, m_kEffectFolder.c_str(), ".nif", true);
    else
        CAppToolDialogFiles::FillFileCombo(GetHandle(), iNameControl, m_kSoundFolder.c_str(), ".wav", true);
}

void CAppSkillEffectToolDialog::OnAnimationChosen(int32_t iPanel)
{
    const AniPanel& kPanel = s_akAniPanels[iPanel];
    // Without an avatar there is no event table to read keys from, so the lists and the working
    // binding are left as they are.
    if (!HasAvatar())
        return;
    ResetEntries(kPanel.m_iEvents);
    ResetEntries(kPanel.m_iKeys);
    // The event lists belong to the text keys of the animation chosen before, so they are dropped
    // with its rows. Events that were not yet stored by OnAddAnimation are lost here.
    m_akWorking[iPanel].RemoveAll();
    std::string kEntry;
    if (GetChosenText(kPanel.m_iAnimation, kEntry))
    {
        CAppToolAvatarServices* pkAvatar = CAppToolAvatarServices::Get();
        const CAppSequenceEventTable* pkTable = pkAvatar->GetAvatarEventTable();
        // The entry carries its sequence id in the parentheses, so "name(40)" looks up sequence
        // 40. A missing table or an unknown sequence leaves the key list empty.
        const CAppSequenceEvent* pkSequence = pkTable ? pkTable->FindSequence(SetNumberInParentheses(kEntry)) : nullptr;
        if (pkSequence)
        {
            for (const auto& [kName, spKey] : pkSequence->GetTextKeys())
            {
                char acRow[300];
                // A key "hit" at 0.5 becomes "[0.50]:hit". OnKeyChosen, OnAddEvent and
                // OnDeleteEvent cut the key name out again after the first ":", so the time part
                // must not contain one.
                std::snprintf(acRow, sizeof(acRow), "[%.2f]:%s", static_cast<double>(spKey->GetTime()),
                              spKey->GetName().Exists() ? spKey->GetName().GetString() : "");
                AddEntry(kPanel.m_iKeys, acRow);
            }
            // LB_SETCURSEL sends no selection notice, so OnKeyChosen does not run from this line.
            // The event list stays empty, which agrees with the binding emptied above.
            SendDlgItemMessageA(GetHandle(), kPanel.m_iKeys, LB_SETCURSEL, 0, 0);
        }
    }
    // Gives the emptied binding the new sequence id, together with the weapon that is chosen at
    // this moment.
    SetWorkingBinding(iPanel);
}

// Takes the sequence id and weapon code of the working binding from the two boxes. When a choice
// is missing or a text is refused, the binding keeps the ids it had.
void CAppSkillEffectToolDialog::SetWorkingBinding(int32_t iPanel)
{
    const AniPanel& kPanel = s_akAniPanels[iPanel];
    std::string kAnimation;
    std::string kWeapon;
    if (!GetChosenText(kPanel.m_iAnimation, kAnimation) || !GetChosenText(kPanel.m_iWeapon, kWeapon) ||
        !CheckField(kAnimation) || !CheckField(kWeapon))
        return;
    m_akWorking[iPanel].Set(SetNumberInParentheses(kAnimation), CAppToolDialogFiles::WeaponCode(kWeapon.c_str()));
}

void CAppSkillEffectToolDialog::OnKeyChosen(int32_t iPanel)
{
    const AniPanel& kPanel = s_akAniPanels[iPanel];
    ResetEntries(kPanel.m_iEvents);
    std::string kRow;
    // The limit counts the whole row and not just the key name: a time shown as "[0.50]:" takes 7
    // of the 29 characters, which leaves 22 for the name.
    if (!GetChosenText(kPanel.m_iKeys, kRow) || !CheckField(kRow))
        return;
    // Cutting at the first ":" keeps a name that holds colons itself: "[0.50]:a:b" gives "a:b".
    // The lists are found by name alone, so two keys of the same name at different times share one
    // event list.
    const AppTextKeyXml::CAppTextKeyEventList* pkKey =
        m_akWorking[iPanel].GetList(kRow.substr(kRow.find(':') + 1).c_str());
    // A key without events has no list, so pkKey is null and the event box stays empty.
    for (int32_t i = 0; pkKey && i < pkKey->GetCount(); ++i)
    {
        const AppTextKeyXml::CAppTextKeyEvent* pkEvent = pkKey->GetEvent(i);
        // The type box of the panel offers Effect and Sound only, so a "Shake" row comes from a
        // binding that already held such an event. OnDeleteEvent knows the word too.
        const char* pcType = pkEvent->m_iEventType == 0 ? "Effect" : pkEvent->m_iEventType == 1 ? "Sound" : "Shake";
        AddEntry(kPanel.m_iEvents, SetEventRow(pcType, pkEvent->m_acEffectName, SetTargetWord(pkEvent->m_iTargetType),
                                               pkEvent->m_acDummyName));
    }
}

// Adds the event to the working binding and not to the stored animation; it becomes part of the
// panel's records when OnAddAnimation clones that binding. The dummy box needs a choice even for
// "Area", where the dummy is blanked afterwards.
void CAppSkillEffectToolDialog::OnAddEvent(int32_t iPanel)
{
    const AniPanel& kPanel = s_akAniPanels[iPanel];
    std::string kType, kEffect, kDummy, kTarget;
    if (!GetChosenText(kPanel.m_iEventType, kType) || !GetChosenText(kPanel.m_iEventName, kEffect) ||
        !GetChosenText(kPanel.m_iEventDummy, kDummy) || !GetChosenText(kPanel.m_iEventTarget, kTarget))
        return;
    // SetEventRow blanks the dummy in the row by itself, but the record gets kDummy directly.
    // Without this line OnDeleteEvent would read an empty dummy from the row and search for a
    // record that has one.
    if (kTarget == "Area")
        kDummy.clear();
    const std::string kRow = SetEventRow(kType, kEffect, kTarget, kDummy);
    if (!HasAvatar())
    {
        Report(kSetNoActor);
        return;
    }
    std::string kAnimation, kWeapon, kKeyRow;
    if (!GetChosenText(kPanel.m_iAnimation, kAnimation) || !GetChosenText(kPanel.m_iWeapon, kWeapon) ||
        !GetChosenText(kPanel.m_iKeys, kKeyRow))
        return;
    if (!CheckField(kAnimation) || !CheckField(kWeapon) || !CheckField(kKeyRow))
        return;
    Binding& kWorking = m_akWorking[iPanel];
    // The boxes may have changed since the binding was last set, for instance while there was no
    // avatar, so its ids are taken again from the texts just checked.
    kWorking.Set(SetNumberInParentheses(kAnimation), CAppToolDialogFiles::WeaponCode(kWeapon.c_str()));
    const std::string kKeyName = kKeyRow.substr(kKeyRow.find(':') + 1);
    AppTextKeyXml::CAppTextKeyEventList* pkKey = kWorking.GetList(kKeyName.c_str());
    // The list of a key is made with its first event. The pointer is then read back through
    // GetList, so the event goes into the list the binding really holds, and none is added when it
    // holds none.
    if (!pkKey)
    {
        kWorking.SetList(new AppTextKeyXml::CAppTextKeyEventList(kKeyName.c_str()));
        pkKey = kWorking.GetList(kKeyName.c_str());
    }
    // The row appears only when AddEvent reports success, so that the event box does not show an
    // event the binding lacks.
    if (pkKey && pkKey->AddEvent(kType == "Effect" ? 0 : 1, kEffect.c_str(), kDummy.c_str(), SetTargetOf(kTarget)))
        AddEntry(kPanel.m_iEvents, kRow);
}

void CAppSkillEffectToolDialog::OnDeleteEvent(int32_t iPanel)
{
    const AniPanel& kPanel = s_akAniPanels[iPanel];
    std::string kRow;
    if (!GetChosenText(kPanel.m_iEvents, kRow))
    {
        Report(kSetPickEvent);
        return;
    }
    // The row is the only link to the record: its four values are taken apart here and together
    // pick the event in RemoveEvent. They follow the field order of SetEventRow.
    const std::string kType = RowValue(kRow, 1);
    const std::string kEffect = RowValue(kRow, 2);
    const std::string kTarget = RowValue(kRow, 3);
    const std::string kDummy = RowValue(kRow, 4);
    std::string kKeyRow;
    if (GetChosenText(kPanel.m_iKeys, kKeyRow))
    {
        if (!CheckField(kKeyRow))
            return;
        const std::string kKeyName = kKeyRow.substr(kKeyRow.find(':') + 1);
        if (AppTextKeyXml::CAppTextKeyEventList* pkKey = m_akWorking[iPanel].GetList(kKeyName.c_str()))
        {
            // Unlike OnAddEvent this maps three types, because rows of type 2 ("Shake") can be
            // shown and must be removable as well.
            pkKey->RemoveEvent(kType == "Effect"  ? 0
                               : kType == "Sound" ? 1
                                                  : 2,
                               kEffect.c_str(), kDummy.c_str(), SetTargetOf(kTarget));
            // A key without events keeps no list, the same state as before its first event;
            // OnAddEvent makes a new one when needed. Do not use pkKey after this call.
            if (pkKey->GetCount() == 0)
                m_akWorking[iPanel].RemoveList(kKeyName.c_str());
        }
    }
    // The selection is asked for last, since the row text was needed until here and the row's
    // position is what RemoveEntry takes.
    RemoveEntry(kPanel.m_iEvents, GetSelection(kPanel.m_iEvents));
}

// Stores a copy of the working binding as one more animation of the panel, with at most one row
// per weapon type. Nothing is stored when a text is refused or the weapon already has a row.
void CAppSkillEffectToolDialog::OnAddAnimation(int32_t iPanel)
{
    const AniPanel& kPanel = s_akAniPanels[iPanel];
    std::string kAnimation, kWeapon;
    if (!GetChosenText(kPanel.m_iAnimation, kAnimation) || !GetChosenText(kPanel.m_iWeapon, kWeapon))
        return;
    if (!CheckField(kAnimation) || !CheckField(kWeapon))
        return;
    const int32_t iRows = int32_t(SendDlgItemMessageA(GetHandle(), kPanel.m_iList, LB_GETCOUNT, 0, 0));
    for (int32_t i = 0; i < iRows; ++i)
    {
        // A row is "animation,weapon", so the part after the first comma is compared:
        // "run(12),Bow" is refused when "Bow" is chosen, whatever the animation.
        const std::string kRow = GetEntryText(kPanel.m_iList, i);
        const size_t uiComma = kRow.find(',');
        if (uiComma != std::string::npos && kRow.substr(uiComma + 1) == kWeapon)
        {
            Report(kSetSameWeapon);
            return;
        }
    }
    // The copy carries the animation and weapon of the row (the working binding may not have followed a choice
    // made without an avatar).
    m_akWorking[iPanel].Set(SetNumberInParentheses(kAnimation), CAppToolDialogFiles::WeaponCode(kWeapon.c_str()));
    AddEntry(kPanel.m_iList, kAnimation + "," + kWeapon);
    // Clone cuts the tie to the working binding, so later event edits do not reach the stored
    // record. To change a stored animation, its row is chosen, deleted and added again, because a
    // second row for the same weapon is refused.
    m_akAnimations[iPanel].emplace_back(m_akWorking[iPanel].Clone());
}

void CAppSkillEffectToolDialog::OnDeleteAnimation(int32_t iPanel)
{
    const AniPanel& kPanel = s_akAniPanels[iPanel];
    std::string kRow;
    if (!GetChosenText(kPanel.m_iList, kRow))
    {
        Report(kSetPickAnimation);
        return;
    }
    const size_t uiComma = kRow.find(',');
    // Without a comma uiComma is npos and substr takes the whole row, so the number is still
    // found.
    const int32_t iSequence = SetNumberInParentheses(kRow.substr(0, uiComma));
    // The temporary string of substr lives until the end of the full statement, so its c_str may
    // be passed on here but must not be kept in a pointer variable.
    const int32_t iWeapon =
        CAppToolDialogFiles::WeaponCode(uiComma == std::string::npos ? "" : kRow.substr(uiComma + 1).c_str());
    auto& kList = m_akAnimations[iPanel];
    // The sequence id and the weapon code identify the record together. The loop has to stop after
    // erase, because kAt is no longer valid then.
    for (auto kAt = kList.begin(); kAt != kList.end(); ++kAt)
        if ((*kAt)->GetSequenceId() == iSequence && (*kAt)->GetWeaponType() == iWeapon)
        {
            kList.erase(kAt);
            break;
        }
    RemoveEntry(kPanel.m_iList, GetSelection(kPanel.m_iList));
}

// Brings a stored animation back into the boxes and the working binding for editing. The order
// matters: choosing the animation empties the binding, so the stored events are copied in last.
void CAppSkillEffectToolDialog::OnChooseAnimation(int32_t iPanel)
{
    const AniPanel& kPanel = s_akAniPanels[iPanel];
    std::string kRow;
    if (!GetChosenText(kPanel.m_iList, kRow))
        return;
    const size_t uiComma = kRow.find(',');
    const std::string kAnimation = kRow.substr(0, uiComma);
    const std::string kWeapon = uiComma == std::string::npos ? std::string() : kRow.substr(uiComma + 1);
    const int32_t iAnimation = FindExact(kPanel.m_iAnimation, kAnimation);
    if (iAnimation >= 0)
    {
        SendDlgItemMessageA(GetHandle(), kPanel.m_iAnimation, CB_SETCURSEL, WPARAM(iAnimation), 0);
        // CB_SETCURSEL sends no selection notice, so the key list for the new animation is filled
        // by this direct call.
        OnAnimationChosen(iPanel);
    }
    const int32_t iWeapon = FindExact(kPanel.m_iWeapon, kWeapon);
    if (iWeapon >= 0)
        SendDlgItemMessageA(GetHandle(), kPanel.m_iWeapon, CB_SETCURSEL, WPARAM(iWeapon), 0);
    // OnAnimationChosen set the binding while the old weapon was still chosen, so the ids are
    // taken again now that the weapon box is right.
    SetWorkingBinding(iPanel);
    Binding& kWorking = m_akWorking[iPanel];
    // Empties the binding even when the animation was not found in its box and OnAnimationChosen
    // did not run, so that events of the previous animation do not mix with the copied ones.
    kWorking.RemoveAll();
    // The lists are copied, not shared: editing the events now leaves the stored record as it was.
    if (const Binding* pkStored = FindBinding(m_akAnimations[iPanel], SetNumberInParentheses(kAnimation),
                                              CAppToolDialogFiles::WeaponCode(kWeapon.c_str())))
        pkStored->CopyListsTo(kWorking);
}

void CAppSkillEffectToolDialog::OnAddEffect(int32_t iPanel)
{
    const EffectPanel& kPanel = s_akEffectPanels[iPanel];
    std::string kType, kEffect, kTarget, kDummy, kLooping;
    if (!GetChosenText(kPanel.m_iType, kType) || !GetChosenText(kPanel.m_iName, kEffect) ||
        !GetChosenText(kPanel.m_iTarget, kTarget) || !GetChosenText(kPanel.m_iDummy, kDummy) ||
        !GetChosenText(kPanel.m_iLooping, kLooping))
        return;
    // Only the invoke panel (index 1) asks for an actor; casting effects can be added without one.
    if (iPanel == 1 && !HasAvatar())
    {
        Report(kSetNoActor);
        return;
    }
    // The record needs the empty dummy too, since OnDeleteEffect compares it with the empty one it
    // expects for an area target.
    if (kTarget == "Area")
        kDummy.clear();
    // Looping is appended as the fifth value behind the four of SetEventRow, for example
    // "[Type=Effect][Effect=a.nif][Target=Area][TargetDummy=][Looping=True]". OnDeleteEffect reads
    // it as value 5.
    AddEntry(kPanel.m_iList, SetEventRow(kType, kEffect, kTarget, kDummy) + "[Looping=" + kLooping + "]");
    auto spInfo = std::make_unique<CAppSkillEffectInfo>();
    spInfo->m_iEffectType = kType == "Effect" ? 0 : 1;
    SetCopy(spInfo->m_acEffectName, kEffect);
    spInfo->m_iTargetType = SetTargetOf(kTarget);
    SetCopy(spInfo->m_acDummyName, kDummy);
    spInfo->m_bLooping = kLooping == "True";
    m_akEffects[iPanel].push_back(std::move(spInfo));
}

// Rebuilds the five fields from the row text and erases the first record that equals them all. The
// same effect may be added more than once, and then one record goes with the one row.
void CAppSkillEffectToolDialog::OnDeleteEffect(int32_t iPanel)
{
    const EffectPanel& kPanel = s_akEffectPanels[iPanel];
    std::string kRow;
    if (!GetChosenText(kPanel.m_iList, kRow))
    {
        Report(kPanel.m_pcPickText);
        return;
    }
    const int32_t iType = RowValue(kRow, 1) == "Effect" ? 0 : 1;
    const std::string kEffect = RowValue(kRow, 2);
    const int32_t iTarget = SetTargetOf(RowValue(kRow, 3));
    const std::string kDummy = iTarget == 2 ? std::string() : RowValue(kRow, 4);
    const bool bLooping = RowValue(kRow, 5) == "True";
    auto& kList = m_akEffects[iPanel];
    for (auto kAt = kList.begin(); kAt != kList.end(); ++kAt)
    {
        const CAppSkillEffectInfo& kInfo = **kAt;
        if (kInfo.m_iEffectType == iType && kEffect == kInfo.m_acEffectName && kInfo.m_iTargetType == iTarget &&
            kDummy == kInfo.m_acDummyName && kInfo.m_bLooping == bLooping)
        {
            kList.erase(kAt);
            break;
        }
    }
    RemoveEntry(kPanel.m_iList, GetSelection(kPanel.m_iList));
}

void CAppSkillEffectToolDialog::OnAddTrail()
{
    // There is one slot for "Main" and one for "Sub", so two rows mean that both are taken.
    if (SendDlgItemMessageA(GetHandle(), IDC_SET_TRAILS, LB_GETCOUNT, 0, 0) >= 2)
    {
        Report(kSetNoMoreTrails);
        return;
    }
    std::string kType, kTexture, kShader, kBaseMap;
    if (!GetChosenText(IDC_SET_TRAIL_TYPE, kType) || !GetChosenText(IDC_SET_TRAIL_IMAGE, kTexture) ||
        !GetChosenText(IDC_SET_TRAIL_SHADER, kShader) || !GetChosenText(IDC_SET_TRAIL_BASE_MAP, kBaseMap))
        return;
    if (!CheckField(kType) || !CheckField(kTexture) || !CheckField(kShader) || !CheckField(kBaseMap))
        return;
    const int32_t iRows = int32_t(SendDlgItemMessageA(GetHandle(), IDC_SET_TRAILS, LB_GETCOUNT, 0, 0));
    // Each type may appear once. Without this check a second "Main" would replace the record in
    // slot 0 while both rows stayed in the list.
    for (int32_t i = 0; i < iRows; ++i)
        if (RowValue(GetEntryText(IDC_SET_TRAILS, i), 1) == kType)
        {
            Report(kSetSameTrail);
            return;
        }
    // These two shaders use no base map, and their box is disabled by ApplyEnableRules. A disabled
    // box can still hold a choice, so the text is dropped here.
    if (kShader == "FxTracer" || kShader == "FxAfterImageTracer")
        kBaseMap.clear();
    AddEntry(IDC_SET_TRAILS,
             "[Type=" + kType + "][Texture=" + kTexture + "][MainShader=" + kShader + "][BaseMap=" + kBaseMap + "]");
    // The slot and the stored type are the same number, 0 for "Main" and 1 for "Sub".
    // OnDeleteTrail and ShowDefinition rely on this order.
    const int32_t iSlot = kType == "Main" ? 0 : 1;
    auto spTrail = std::make_unique<CAppSwordTracerInfo>();
    SetCopy(spTrail->m_acTextureName, kTexture);
    SetCopy(spTrail->m_acMainShader, kShader);
    SetCopy(spTrail->m_acBaseMap, kBaseMap);
    spTrail->m_iType = iSlot;
    m_aspTrails[iSlot] = std::move(spTrail);
}

void CAppSkillEffectToolDialog::OnDeleteTrail()
{
    std::string kRow;
    if (!GetChosenText(IDC_SET_TRAILS, kRow))
    {
        Report(kSetPickTrail);
        return;
    }
    // The type in the row names the slot directly, so no search through the records is needed.
    m_aspTrails[RowValue(kRow, 1) == "Main" ? 0 : 1].reset();
    RemoveEntry(IDC_SET_TRAILS, GetSelection(IDC_SET_TRAILS));
}

// Null has two meanings: bRefused set to true says that a text was too long, otherwise there is
// simply no projectile to build. The flag is never set back to false here, so the caller has to
// start it as false.
std::unique_ptr<CAppProjectileInfo> CAppSkillEffectToolDialog::BuildProjectile(bool& bRefused) const
{
    int32_t iCount = 0;
    float fSpeed = 0.0f;
    // At sea the count and speed boxes are switched off, so they are not read and both values stay
    // 0 in the record.
    if (m_iMode == MODE_LAND)
    {
        const std::string kCount = GetItemText(IDC_SET_SHOT_COUNT);
        const std::string kSpeed = GetItemText(IDC_SET_SHOT_SPEED);
        if (kCount.empty() || kSpeed.empty())
            return nullptr;
        if (!CheckField(kCount) || !CheckField(kSpeed))
        {
            bRefused = true;
            return nullptr;
        }
        // atoi reads the leading digits and gives 0 for a text without any: "3x" counts as 3,
        // while "abc" ends as 0 and so as no projectile. strtof also accepts "inf" and "nan",
        // hence the isfinite test below.
        iCount = std::atoi(kCount.c_str());
        fSpeed = std::strtof(kSpeed.c_str(), nullptr);
        // A projectile without shots (a count of 0 or below) or without speed is left out.
        if (iCount <= 0 || fSpeed == 0.0f || !std::isfinite(fSpeed))
            return nullptr;
    }
    std::vector<int32_t> kNeeded = {IDC_SET_SHOT_FILE,      IDC_SET_SHOT_EFFECT,   IDC_SET_SHOT_SOUND,
                                    IDC_SET_SHOT_TYPE,      IDC_SET_TRACER_USE,    IDC_SET_TRACER,
                                    IDC_SET_DEFAULT_EFFECT, IDC_SET_DEFAULT_SOUND, IDC_SET_TARGET_EFFECT,
                                    IDC_SET_TARGET_SOUND,   IDC_SET_TARGET_DUMMY};
    // The two dummy boxes are unfilled at sea, so asking for a choice in them would keep a sea
    // projectile from ever being built.
    if (m_iMode == MODE_LAND)
        kNeeded.insert(kNeeded.end(), {IDC_SET_SHOT_DUMMY, IDC_SET_GOAL_DUMMY});
    std::map<int32_t, std::string> kTexts;
    // All choices are collected before any length is checked, so a missing choice ends quietly
    // with null and no error box is shown for a projectile that is incomplete anyway.
    for (int32_t iControl : kNeeded)
        if (!GetChosenText(iControl, kTexts[iControl]))
            return nullptr;
    for (const auto& [iControl, kText] : kTexts)
        if (!CheckField(kText))
        {
            bRefused = true;
            return nullptr;
        }
    auto spInfo = std::make_unique<CAppProjectileInfo>();
    SetCopy(spInfo->m_acProjectileName, kTexts[IDC_SET_SHOT_FILE]);
    // At sea this key is not in the map; operator[] then adds an empty text, and the record gets
    // an empty dummy. The goal dummy below works in the same way.
    SetCopy(spInfo->m_acShotDummy, kTexts[IDC_SET_SHOT_DUMMY]);
    SetCopy(spInfo->m_acShotEffect, kTexts[IDC_SET_SHOT_EFFECT]);
    SetCopy(spInfo->m_acShotSound, kTexts[IDC_SET_SHOT_SOUND]);
    SetCopy(spInfo->m_acGoalDummy, kTexts[IDC_SET_GOAL_DUMMY]);
    spInfo->m_fSpeed = fSpeed;
    // 0 is "Curve" and 1 is "Straight", the mapping ShowDefinition uses to choose the word again.
    spInfo->m_iProjectileType = kTexts[IDC_SET_SHOT_TYPE] == "Curve" ? 0 : 1;
    spInfo->m_bProjTracerUse = kTexts[IDC_SET_TRACER_USE] == "True";
    SetCopy(spInfo->m_acProjTracerEffect, kTexts[IDC_SET_TRACER]);
    SetCopy(spInfo->m_acDefaultResultEffect, kTexts[IDC_SET_DEFAULT_EFFECT]);
    SetCopy(spInfo->m_acDefaultResultSound, kTexts[IDC_SET_DEFAULT_SOUND]);
    SetCopy(spInfo->m_acTargetResultEffect, kTexts[IDC_SET_TARGET_EFFECT]);
    SetCopy(spInfo->m_acTargetResultSound, kTexts[IDC_SET_TARGET_SOUND]);
    SetCopy(spInfo->m_acTargetResultDummy, kTexts[IDC_SET_TARGET_DUMMY]);
    spInfo->m_iShotCount = iCount;
    return spInfo;
}

void CAppSkillEffectToolDialog::ClearPanels()
{
    // The side index serves twice: as cast or invoke for the animations and effects, and as "Main"
    // or "Sub" for the trail slots.
    for (int32_t iSide = 0; iSide < 2; ++iSide)
    {
        m_akAnimations[iSide].clear();
        m_akEffects[iSide].clear();
        m_aspTrails[iSide].reset();
        const AniPanel& kAni = s_akAniPanels[iSide];
        // Rows and records are emptied together, because the delete methods find a record through
        // the text of its row. The choices in the combo boxes are not touched.
        for (int32_t iControl : {kAni.m_iList, kAni.m_iKeys, kAni.m_iEvents, s_akEffectPanels[iSide].m_iList})
            ResetEntries(iControl);
    }
    ResetEntries(IDC_SET_TRAILS);
}

void CAppSkillEffectToolDialog::ShowDefinition(const CAppSkillVisual& kVisual)
{
    // Without this the rows and records of the entry would be added to those of the one shown
    // before.
    ClearPanels();
    HWND hDlg = GetHandle();
    // An entry of a combo box whose number (in parentheses, or the weapon code) is the value; "" without one.
    auto fnEntryOf = [&](int32_t iControl, int32_t iValue, bool bWeapon)
    {
        // Entries are compared by number and not by text, since the record holds just the sequence
        // id or weapon code while the row needs the full text of the box.
        const int32_t iCount = int32_t(SendDlgItemMessageA(hDlg, iControl, CB_GETCOUNT, 0, 0));
        for (int32_t i = 0; i < iCount; ++i)
        {
            const std::string kEntry = GetEntryText(iControl, i);
            const int32_t iNumber =
                bWeapon ? CAppToolDialogFiles::WeaponCode(kEntry.c_str()) : SetNumberInParentheses(kEntry);
            if (iNumber == iValue)
                return kEntry;
        }
        return std::string();
    };
    // Asks for the nine weapon codes 0, 1000, 2000 up to 8000 on both sides, so 18 lookups. An
    // animation under a code outside these steps would not be shown, so a new weapon code needs
    // this range extended.
    for (int32_t iWeapon = 0; iWeapon <= 8000; iWeapon += 1000)
        for (int32_t iSide = 0; iSide < 2; ++iSide)
        {
            const CAppSkillAniInfo* pkAni =
                iSide == 0 ? kVisual.FindCastingAni(iWeapon, true) : kVisual.FindActivityAni(iWeapon, true);
            if (!pkAni)
                continue;
            // The record is a clone, so editing or deleting in the panels does not change kVisual.
            // Set then gives it the ids that the lookups in the panel's list compare.
            m_akAnimations[iSide].emplace_back(pkAni->GetTextKeys().Clone());
            m_akAnimations[iSide].back()->Set(pkAni->GetAniID(), pkAni->GetWeaponCode());
            const std::string kAnimation = fnEntryOf(s_akAniPanels[iSide].m_iAnimation, pkAni->GetAniID(), false);
            const std::string kWeapon = fnEntryOf(s_akAniPanels[iSide].m_iWeapon, pkAni->GetWeaponCode(), true);
            // A row needs both texts, because OnDeleteAnimation and OnChooseAnimation take them
            // apart again. When the boxes lack the animation or the weapon, the record is kept
            // without a row.
            if (!kAnimation.empty() && !kWeapon.empty())
                AddEntry(s_akAniPanels[iSide].m_iList, kAnimation + "," + kWeapon);
        }
    for (int32_t iSide = 0; iSide < 2; ++iSide)
    {
        const size_t uiCount = iSide == 0 ? kVisual.GetCastingEffectCount() : kVisual.GetActivityEffectCount();
        for (size_t i = 0; i < uiCount; ++i)
        {
            const CAppSkillEffectInfo& kInfo =
                iSide == 0 ? *kVisual.GetCastingEffect(i) : *kVisual.GetActivityEffect(i);
            m_akEffects[iSide].push_back(std::make_unique<CAppSkillEffectInfo>(kInfo));
            // The row has to come out in the same form as in OnAddEffect, looping last, so that
            // OnDeleteEffect can match it with the record copied above.
            AddEntry(s_akEffectPanels[iSide].m_iList,
                     SetEventRow(kInfo.m_iEffectType == 0 ? "Effect" : "Sound", kInfo.m_acEffectName,
                                 SetTargetWord(kInfo.m_iTargetType), kInfo.m_acDummyName) +
                         "[Looping=" + (kInfo.m_bLooping ? "True" : "False") + "]");
        }
        if (const CAppSwordTracerInfo* pkTrail = kVisual.GetSwordTracer(iSide))
        {
            m_aspTrails[iSide] = std::make_unique<CAppSwordTracerInfo>(*pkTrail);
            // Built in the form of OnAddTrail; its duplicate check and OnDeleteTrail read the
            // first value, so "Type" must stay in front.
            AddEntry(IDC_SET_TRAILS,
                     std::string("[Type=") + (iSide == 0 ? "Main" : "Sub") + "][Texture=" + pkTrail->m_acTextureName +
                         "][MainShader=" + pkTrail->m_acMainShader + "][BaseMap=" + pkTrail->m_acBaseMap + "]");
        }
    }
    const CAppProjectileInfo* pkShot = kVisual.GetProjectile();
    if (!pkShot)
        return;
    auto fnChoose = [&](int32_t iControl, const std::string& kText)
    {
        const int32_t iAt = FindExact(iControl, kText);
        if (iAt >= 0)
            SendDlgItemMessageA(hDlg, iControl, CB_SETCURSEL, WPARAM(iAt), 0);
    };
    fnChoose(IDC_SET_SHOT_FILE, pkShot->m_acProjectileName);
    fnChoose(IDC_SET_SHOT_DUMMY, pkShot->m_acShotDummy);
    fnChoose(IDC_SET_SHOT_EFFECT, pkShot->m_acShotEffect);
    fnChoose(IDC_SET_SHOT_SOUND, pkShot->m_acShotSound);
    fnChoose(IDC_SET_GOAL_DUMMY, pkShot->m_acGoalDummy);
    // The record holds a number and a flag where the boxes hold words, so these two choices are
    // translated with the same words BuildProjectile compares against.
    fnChoose(IDC_SET_SHOT_TYPE, pkShot->m_iProjectileType == 0 ? "Curve" : "Straight");
    fnChoose(IDC_SET_TRACER_USE, pkShot->m_bProjTracerUse ? "True" : "False");
    fnChoose(IDC_SET_TRACER, pkShot->m_acProjTracerEffect);
    fnChoose(IDC_SET_DEFAULT_EFFECT, pkShot->m_acDefaultResultEffect);
    fnChoose(IDC_SET_DEFAULT_SOUND, pkShot->m_acDefaultResultSound);
    fnChoose(IDC_SET_TARGET_EFFECT, pkShot->m_acTargetResultEffect);
    fnChoose(IDC_SET_TARGET_SOUND, pkShot->m_acTargetResultSound);
    fnChoose(IDC_SET_TARGET_DUMMY, pkShot->m_acTargetResultDummy);
    // The speed is shown as an integer (truncated); a value no integer holds shows 0.
    const float fSpeed = pkShot->m_fSpeed;
    // Converting a float that the integer cannot hold is undefined in C++, so the range is tested
    // first; 2.0e9 lies below the largest int32_t, 2147483647. A speed of 350.75 shows "350", and
    // 3.0e9 shows "0".
    const int32_t iSpeed = std::isfinite(fSpeed) && std::fabs(fSpeed) < 2.0e9f ? int32_t(fSpeed) : 0;
    SetDlgItemTextA(hDlg, IDC_SET_SHOT_SPEED, std::to_string(iSpeed).c_str());
    SetDlgItemTextA(hDlg, IDC_SET_SHOT_COUNT, std::to_string(pkShot->m_iShotCount).c_str());
    // Choosing entries by message sends no selection notice, so the tracer box would otherwise
    // keep the state of the earlier "True" or "False".
    ApplyEnableRules();
}
