/*
 * Lets a developer put together the look of a skill level, keep several such definitions, save or
 * load them as files and try them on the avatar. The name and level boxes choose a table row, the
 * panels supply the cast and invoke parts, and BuildDefinition makes a fresh CAppSkillVisual of
 * both. That goes into m_kSkillData, to disk, or into CAppSkillVisualTable for a test. The data
 * list and m_kSkillData are tied only by the code written in the row text, so they have to change
 * together.
 */
#include "CAppSkillEffectToolDialog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "AppActRecords.h"
#include "AppGameAccessors.h"
#include "AppSkillTables.h"
#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppDataTableManager.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppSkillList.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillUseChecker.h"
#include "CAppSkillVisualTable.h"
#include "CAppSkillWindow.h"
#include "CAppStructData.h"
#include "CAppToolAniListObserver.h"
#include "CAppToolAvatarServices.h"
#include "CAppToolDialogFiles.h"
#include "CAppToolDialogTemplates.h"
#include "CAppToolEffectServices.h"
#include "NiNode.h"
#include "UIMessageBoxManager.h"
#include "windows.h"

namespace
{
// Controls of template 108 (the panels' are in the panel tables).
enum : int32_t
{
    IDC_SET_SKILL_NAME = 1137,
    IDC_SET_SKILL_LEVEL = 1139,
    IDC_SET_LOAD = 1140,
    IDC_SET_TEST_SKILL = 1214,
    IDC_SET_SAVE_CHOSEN = 1215,
    IDC_SET_TEST_CAST = 1216,
    IDC_SET_TEST_INVOKE = 1217,
    IDC_SET_EFFECT_RELOAD = 1218,
    IDC_SET_DATA_LIST = 1230,
    IDC_SET_DATA_ADD = 1231,
    IDC_SET_DATA_DELETE = 1232,
    IDC_SET_DATA_DELETE_ALL = 1234,
};

// The lowest and highest act type with a skill-action table.
constexpr int32_t kSetFirstActType = 2;
constexpr int32_t kSetLastActType = 11;

const char* const kSetDuplicate = "\xc0\xcc\xb9\xcc \xb5\xee\xb7\xcf\xb5\xc8 \xbd\xba\xc5\xb3\xc0\xd4\xb4\xcf\xb4\xd9";
const char* const kSetLoaded =
    "\xc0\xcc\xb9\xcc Load \xb5\xc7\xbe\xee \xc0\xd6\xb4\xc2 \xbd\xba\xc5\xb3\xc0\xd4\xb4\xcf\xb4\xd9";
const char* const kSetWrongWeapon = "\xb9\xab\xb1\xe2 \xc5\xb8\xc0\xd4\xc0\xcc \xc0\xcf\xc4\xa1\xc7\xcf\xc1\xf6 "
                                    "\xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9.";
const char* const kSetTooLong =
    "\xc0\xcc\xb8\xa7\xc0\xcc \xb3\xca\xb9\xab \xb1\xe9\xb4\xcf\xb4\xd9. (29\xc0\xda\xb1\xee\xc1\xf6)";

// Reads a fixed-size record field that may be filled to its last byte: a 4-byte field holding ABCD
// without a closing zero still gives four characters, and nothing behind the field is read.
std::string SetFieldText(const char* pcField, size_t uiSize)
{
    return std::string(pcField, strnlen(pcField, uiSize));
}

std::string SetRowCode(const CAppSkillActionRecord& kRow)
{
    return SetFieldText(kRow.m_kHead.m_acCode, sizeof(kRow.m_kHead.m_acCode));
}

std::string SetRowName(const CAppSkillActionRecord& kRow)
{
    return SetFieldText(kRow.m_acName, sizeof(kRow.m_acName));
}

// The rows of one skill share this code; FillLevels uses it to see where the skill's run of levels
// ends.
std::string SetFirstLevelCode(const CAppSkillActionRecord& kRow)
{
    return SetFieldText(kRow.m_acPrototypeCode, sizeof(kRow.m_acPrototypeCode));
}

// The object the current target names in the tool's avatar services; null without one.
CAppObjectBase* ToolTarget()
{
    CAppToolAvatarServices* pkServices = CAppToolAvatarServices::Get();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkServices && pkRegistry ? pkRegistry->GetObject(AppObjectID(pkServices->GetTargetId())) : nullptr;
}

// The test skill (the one just put first in the list) used on the current target by the skill window's list. On land
// the entry must animate the avatar's weapon (or the bare hand): an auto-attack skill both its cast and its invoke, any
// other skill its invoke (else "무기 타입이 일치하지 않습니다." in the game's message box). Nothing without a skill or
// a window.
void UseTestSkill(CAppSkillObjectBase* pkSkill, const CAppSkillActionRecord& kRow, const CAppSkillVisual& kVisual,
                  int32_t iMode)
{
    if (iMode == CAppSkillEffectToolDialog::MODE_LAND)
    {
        const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(GetAvatar());
        // An avatar that is no CAppActorBase counts as weapon code 0, and the animations are
        // looked up for that code.
        const int32_t iWeapon = pkActor ? pkActor->GetWeaponCode() : 0;
        const bool bInvoke = kVisual.FindActivityAni(iWeapon, false) != nullptr;
        // The row's flag field is its auto-attack flag column ("자동공격여부").
        const bool bAutoAttack = kRow.m_iAutoAttack != 0;
        // This case ends without a message; the message box belongs to the other skills only.
        if (bAutoAttack && (!bInvoke || !kVisual.FindCastingAni(iWeapon, false)))
            return;
        if (!bAutoAttack && !bInvoke)
        {
            UIMessageBoxManager::GetInstance()->ShowMessageBox("", kSetWrongWeapon, 0, 1, false);
            return;
        }
    }
    // The window's list takes it as the window would after its checks, which the tool bypasses (the window's own
    // use refuses a skill without a slot number, and the test skill was never learnt).
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    CAppSkillList* pkList = pkWindow ? pkWindow->GetCurrentSkillList() : nullptr;
    if (pkList && pkSkill)
        pkList->Use(pkSkill, ToolTarget());
}

// The position of a row in its act type's table; -1 when it is none of the table's rows.
int32_t SetRowPosition(int32_t iActType, const CAppSkillActionRecord* pkRow)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // Rows are compared by address, so pkRow must point into the table itself and not to a copy.
    // The counter is wider than the 16-bit row number: after 0xFFFF it becomes 0x10000 and ends
    // the loop, where a 16-bit one would start again at 0.
    for (uint32_t uiAt = 0; pkTables && pkRow && uiAt <= 0xFFFF; ++uiAt)
    {
        const CAppSkillActionRecord* pkAt = pkTables->GetSkillActionRecord(iActType, uint16_t(uiAt));
        if (!pkAt)
            break;
        if (pkAt == pkRow)
            return int32_t(uiAt);
    }
    return -1;
}

// The first act type from iFirst to 11 with a row of the code, and that row; null without one.
const CAppSkillActionRecord* SetFindRowOfCode(const char* pcCode, int32_t iFirst, int32_t& iActType)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables)
        return nullptr;
    // Both ends are included, and lower act types win when a code occurs in several. iActType is
    // written only on success.
    for (int32_t iType = iFirst; iType <= kSetLastActType; ++iType)
        if (const CAppSkillActionRecord* pkRow = pkTables->FindSkillActionRecord(iType, pcCode))
        {
            iActType = iType;
            return pkRow;
        }
    return nullptr;
}

// The test skill at the first position of the skill window's current list; null (the skill deleted) without a
// window, a list or a skill.
CAppSkillObjectBase* PutTestSkill(CAppSkillObjectBase* pkSkill)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    CAppSkillList* pkList = pkWindow ? pkWindow->GetCurrentSkillList() : nullptr;
    if (!pkList || !pkSkill)
    {
        // The function takes the skill over, even when it can't be placed. Callers must go on with
        // the returned pointer, because the one they passed may be deleted by then.
        delete pkSkill;
        return nullptr;
    }
    return pkList->ReplaceAt(0, pkSkill) ? pkSkill : nullptr;
}

// The invoke test's skill object by the row's kind: active for kind 0, a load skill for kind 3 and for kind 4 with
// sub-type 2 or 3 (else active), passive for every other kind.
CAppSkillObjectBase* MakeInvokeSkill(int32_t iActType, uint16_t usRow, const CAppSkillActionRecord& kRow)
{
    switch (CAppSkillList::SkillTypeOf(&kRow))
    {
    case 0:
        return new CAppActiveSkillObject(iActType, usRow);
    case 3:
        return new CAppLoadSkillObject(iActType, usRow);
    case 4:
    {
        // The sub-type matters for kind 4 only: with 3 a load skill is made, with 1 an active one.
        // The new object is handed straight to PutTestSkill, which takes it over.
        const int32_t iSubType = CAppSkillList::TargetKindOf(&kRow);
        if (iSubType == 2 || iSubType == 3)
            return new CAppLoadSkillObject(iActType, usRow);
        return new CAppActiveSkillObject(iActType, usRow);
    }
    default:
        return new CAppPassiveSkillObject(iActType, usRow);
    }
}
} // namespace

// A mode other than MODE_SEA counts as MODE_LAND. m_iMode is set before the body runs, because
// SetFolders reads it to decide about the ini path.
CAppSkillEffectToolDialog::CAppSkillEffectToolDialog(int32_t iMode)
    : CAppToolWinDialog(nsToolDialog::IDD_SKILL_EFFECT_TOOL, "ERROR"), m_iMode(iMode == MODE_SEA ? MODE_SEA : MODE_LAND)
{
    if (g_pkAppPathManager)
    {
        // The folder name is appended as it is, so the effect path has to end with a separator:
        // "Effect\" becomes "Effect\Texture\".
        const std::string kTexture = std::string(g_pkAppPathManager->m_szEffectPath) + "Texture\\";
        SetFolders(g_pkAppPathManager->m_szEffectPath, g_pkAppPathManager->m_szSoundPath, kTexture.c_str(),
                   g_pkAppPathManager->m_szSettingPath);
    }
    // The tool casts without the server's checks and answers.
    if (CAppSkillUseChecker* pkChecker = CAppSkillUseChecker::GetInstance())
        pkChecker->SetBypass(true);
    if (CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstance())
        pkGate->SetLock(1);
}

CAppSkillEffectToolDialog::~CAppSkillEffectToolDialog() = default;

void CAppSkillEffectToolDialog::SetFolders(const char* pcEffectFolder, const char* pcSoundFolder,
                                           const char* pcTextureFolder, const char* pcSettingFolder)
{
    m_kEffectFolder = pcEffectFolder ? pcEffectFolder : "";
    m_kSoundFolder = pcSoundFolder ? pcSoundFolder : "";
    m_kTextureFolder = pcTextureFolder ? pcTextureFolder : "";
    m_kSettingFolder = pcSettingFolder ? pcSettingFolder : "";
    // Only the sea path follows from the setting folder alone. On land the path also depends on a
    // class letter and comes from SetSkillIniPath.
    if (m_iMode == MODE_SEA)
        m_kSkillIniPath = CAppToolDialogFiles::SeaSkillIniPath(m_kSettingFolder.c_str());
}

// Uses the setting folder as it is now, so SetFolders has to come first; on land a later
// SetFolders does not rebuild this path. The boxes change only when LoadSkillList runs again.
void CAppSkillEffectToolDialog::SetSkillIniPath(const char* pcClassLetter)
{
    m_kSkillIniPath = CAppToolDialogFiles::SkillIniPath(pcClassLetter, m_kSettingFolder.c_str());
}

void CAppSkillEffectToolDialog::ClearSkillIniPath()
{
    // An empty path makes LoadSkillList take a count of 0, so the next load leaves the skill names
    // empty.
    m_kSkillIniPath.clear();
}

void CAppSkillEffectToolDialog::OnInitDialog()
{
    CAppToolAniListObserver& kObserver = AttachAnimationObserver();
    FillPanels();
    // Without an animation list yet, the boxes stay unfilled until OnMainActorChanged manages to
    // attach one.
    if (kObserver.GetList())
        RefillAnimations();
}

void CAppSkillEffectToolDialog::OnCommand(int32_t iControl, int32_t iCode)
{
    // The two controls outside the panels are settled first. They return for other notification
    // codes too, so those never reach the panel comparison.
    switch (iControl)
    {
    case IDC_SET_SKILL_NAME:
        if (iCode == CBN_SELCHANGE)
            FillLevels();
        return;
    case IDC_SET_DATA_LIST:
        if (iCode == LBN_SELCHANGE)
            OnChooseData();
        return;
    default:
        break;
    }
    // Both panels share their handlers: the control is looked up in the tables of each panel, and
    // the index of the matching one tells the handler which panel to work on.
    for (int32_t iPanel = 0; iPanel < 2; ++iPanel)
    {
        const AniPanel& kAni = s_akAniPanels[iPanel];
        const EffectPanel& kEffect = s_akEffectPanels[iPanel];
        // Both notification codes have the same value in Windows, so the control number, not the
        // code, tells a combo box from a list box.
        if (iCode == CBN_SELCHANGE || iCode == LBN_SELCHANGE)
        {
            if (iControl == kAni.m_iAnimation)
                return OnAnimationChosen(iPanel);
            if (iControl == kAni.m_iWeapon)
                return SetWorkingBinding(iPanel);
            if (iControl == kAni.m_iKeys)
                return OnKeyChosen(iPanel);
            if (iControl == kAni.m_iList)
                return OnChooseAnimation(iPanel);
            if (iControl == kAni.m_iEventType)
                return FillEffectNames(kAni.m_iEventType, kAni.m_iEventName);
            if (iControl == kEffect.m_iType)
                return FillEffectNames(kEffect.m_iType, kEffect.m_iName);
            // 1186 and 1236 are compared by number and not through a table, so they are already
            // answered in the first round.
            if (iControl == kAni.m_iEventTarget || iControl == kEffect.m_iTarget || iControl == 1186 ||
                iControl == 1236)
                return ApplyEnableRules();
        }
        // This must be a continue and not a return: a selection change in the second panel is only
        // recognised in the next round.
        if (iCode != BN_CLICKED)
            continue;
        if (iControl == kAni.m_iEventAdd)
            return OnAddEvent(iPanel);
        if (iControl == kAni.m_iEventDelete)
            return OnDeleteEvent(iPanel);
        if (iControl == kAni.m_iAdd)
            return OnAddAnimation(iPanel);
        if (iControl == kAni.m_iDelete)
            return OnDeleteAnimation(iPanel);
        if (iControl == kEffect.m_iAdd)
            return OnAddEffect(iPanel);
        if (iControl == kEffect.m_iDelete)
            return OnDeleteEffect(iPanel);
    }
    // What is left are buttons, so other notifications end here.
    if (iCode != BN_CLICKED)
        return;
    switch (iControl)
    {
    case IDC_SET_LOAD:
        OnLoad();
        break;
    case IDC_SET_DATA_ADD:
        OnAddData();
        break;
    case IDC_SET_DATA_DELETE:
        OnDeleteData();
        break;
    case IDC_SET_SAVE_CHOSEN:
        OnSaveChosen();
        break;
    case IDC_SET_DATA_DELETE_ALL:
        OnDeleteAllData();
        break;
    case IDC_SET_TEST_SKILL:
        OnTestSkill();
        break;
    case IDC_SET_TEST_CAST:
        OnTestCast();
        break;
    case IDC_SET_TEST_INVOKE:
        OnTestInvoke();
        break;
    case IDC_SET_EFFECT_RELOAD:
        if (CAppToolEffectServices* pkEffects = CAppToolEffectServices::Get())
        {
            pkEffects->RemoveAllEffects();
            pkEffects->ClearSoundCache();
        }
        break;
    case 1189:
        OnAddTrail();
        break;
    case 1190:
        OnDeleteTrail();
        break;
    default:
        break;
    }
}

void CAppSkillEffectToolDialog::OnMainActorChanged()
{
    // A list already attached is kept. This serves the dialog that was opened before there was an
    // actor to attach to.
    if (!GetObserver() || GetObserver()->GetList())
        return;
    if (GetObserver()->Attach())
        RefillAnimations();
}

void CAppSkillEffectToolDialog::RefillAnimations()
{
    if (!GetHandle() || !GetObserver())
        return;
    // Both boxes are emptied even when no list is attached; LoadSkillList at the end fills them
    // again.
    ResetEntries(IDC_SET_SKILL_NAME);
    ResetEntries(IDC_SET_SKILL_LEVEL);
    const CAppStructListData* pkList = GetObserver()->GetList();
    // No list counts as zero sequences, which leaves the animation boxes empty instead of showing
    // old entries.
    const uint32_t uiCount = pkList ? pkList->GetCount() : 0;
    for (const AniPanel& kPanel : s_akAniPanels)
    {
        ResetEntries(kPanel.m_iAnimation);
        for (uint32_t i = 0; i < uiCount; ++i)
        {
            char acEntry[300];
            std::snprintf(acEntry, sizeof(acEntry), "%s(%d)", CAppToolAniListObserver::GetSequenceName(pkList, i),
                          CAppToolAniListObserver::GetSequenceId(pkList, i));
            const int32_t iAt = AddEntry(kPanel.m_iAnimation, acEntry);
            // The item data keeps the index into the animation list, so an entry can be traced
            // back to its sequence wherever the box has placed it.
            SendDlgItemMessageA(GetHandle(), kPanel.m_iAnimation, CB_SETITEMDATA, WPARAM(iAt), LPARAM(i));
        }
        SendDlgItemMessageA(GetHandle(), kPanel.m_iAnimation, CB_SETCURSEL, 0, 0);
    }
    LoadSkillList();
}

void CAppSkillEffectToolDialog::LoadSkillList()
{
    if (!GetHandle())
        return;
    ResetEntries(IDC_SET_SKILL_NAME);
    // The keys are positions in the name box, so the map has to be emptied whenever the box is.
    m_kSkillIndex.clear();
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const char* pcFile = m_kSkillIniPath.c_str();
    // The ini file gives a count and then two keys per skill: with Count 2 the loop reads INDEX_0
    // and INDEX_0_ACTTYPE, then INDEX_1 and INDEX_1_ACTTYPE.
    const int32_t iCount =
        m_kSkillIniPath.empty() ? 0 : int32_t(GetPrivateProfileIntA("SKILLCOUNT", "Count", 0, pcFile));
    for (int32_t i = 0; pkTables && i < iCount; ++i)
    {
        char acKey[64];
        char acCode[CAppToolDialogFiles::ENTRY_SIZE] = {};
        std::snprintf(acKey, sizeof(acKey), "INDEX_%d", i);
        GetPrivateProfileStringA("SKILLINDEX", acKey, CAppToolDialogFiles::STRING_DEFAULT, acCode, sizeof(acCode),
                                 pcFile);
        std::snprintf(acKey, sizeof(acKey), "INDEX_%d_ACTTYPE", i);
        const int32_t iActType = int32_t(GetPrivateProfileIntA("SKILLINDEX", acKey, -1, pcFile));
        const CAppSkillActionRecord* pkRow = pkTables->FindSkillActionRecord(iActType, acCode);
        // Codes without a table row and rows with trigger 1 are left out. From then on the ini
        // number and the box position differ: if INDEX_0 is skipped, INDEX_1 becomes the first
        // entry. That is why the map is keyed by iAt and not by i.
        if (!pkRow || pkRow->m_iTrigger == 1)
            continue;
        const int32_t iAt = AddEntry(IDC_SET_SKILL_NAME, SetRowName(*pkRow));
        char acIndex[300];
        // Act type and code are packed as "3,ABC". Readers split at the first comma, where atoi
        // stops as well, so a code may itself contain one.
        std::snprintf(acIndex, sizeof(acIndex), "%d,%s", iActType, acCode);
        m_kSkillIndex[iAt] = acIndex;
    }
    SendDlgItemMessageA(GetHandle(), IDC_SET_SKILL_NAME, CB_SETCURSEL, 0, 0);
    // Setting a selection from code sends no CBN_SELCHANGE, so the levels have to be filled by a
    // direct call.
    FillLevels();
}

// Lists the levels of the chosen skill by counting table rows. Starting at the row of the stored
// code, it adds an entry for each following row with the same first-level code. If that row is 40
// and rows 40 to 42 share the code while 43 does not, the entries are 0, 1 and 2. The rows of a
// skill therefore have to lie side by side in the table, in level order.
void CAppSkillEffectToolDialog::FillLevels()
{
    ResetEntries(IDC_SET_SKILL_LEVEL);
    const auto kFound = m_kSkillIndex.find(GetSelection(IDC_SET_SKILL_NAME));
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (kFound == m_kSkillIndex.end() || !pkTables)
        return;
    const size_t uiComma = kFound->second.find(',');
    const int32_t iActType = std::atoi(kFound->second.c_str());
    const CAppSkillActionRecord* pkBase =
        pkTables->FindSkillActionRecord(iActType, kFound->second.substr(uiComma + 1).c_str());
    if (!pkBase)
        return;
    const std::string kFirstLevel = SetFirstLevelCode(*pkBase);
    const int32_t iBase = SetRowPosition(iActType, pkBase);
    // A base of -1, for a row not found in the table, skips the loop and leaves the level box
    // empty.
    for (int32_t n = 0; iBase >= 0 && iBase + n <= 0xFFFF; ++n)
    {
        const CAppSkillActionRecord* pkRow = pkTables->GetSkillActionRecord(iActType, uint16_t(iBase + n));
        if (!pkRow || SetFirstLevelCode(*pkRow) != kFirstLevel)
            break;
        AddEntry(IDC_SET_SKILL_LEVEL, std::to_string(n));
    }
    SendDlgItemMessageA(GetHandle(), IDC_SET_SKILL_LEVEL, CB_SETCURSEL, 0, 0);
}

// Finds the row by adding the level to the position of the skill's stored row: base 40 and level 2
// give row 42. iActType may already be written when the result is null, so callers may use it only
// with a row; pusRow is written just before the final lookup.
const CAppSkillActionRecord* CAppSkillEffectToolDialog::ChosenRow(int32_t& iActType, uint16_t* pusRow) const
{
    const auto kFound = m_kSkillIndex.find(GetSelection(IDC_SET_SKILL_NAME));
    // The position in the level box is taken as the level itself. The box must therefore keep the
    // order in which FillLevels adds its entries; sorted as text, 10 would come before 2.
    const int32_t iLevel = GetSelection(IDC_SET_SKILL_LEVEL);
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (kFound == m_kSkillIndex.end() || iLevel < 0 || !pkTables)
        return nullptr;
    iActType = std::atoi(kFound->second.c_str());
    const CAppSkillActionRecord* pkBase =
        pkTables->FindSkillActionRecord(iActType, kFound->second.substr(kFound->second.find(',') + 1).c_str());
    const int32_t iBase = SetRowPosition(iActType, pkBase);
    // Row numbers have 16 bits. Without this limit 65530 plus 6 would be cast to 0 and name the
    // first row of the table.
    if (iBase < 0 || iBase + iLevel > 0xFFFF)
        return nullptr;
    if (pusRow)
        *pusRow = uint16_t(iBase + iLevel);
    return pkTables->GetSkillActionRecord(iActType, uint16_t(iBase + iLevel));
}

// Makes a definition of its own from the chosen row and the current working lists, so it can be
// moved into a map or table while the dialog goes on editing. The result is null without a chosen
// row or when the projectile input is refused, and every caller has to check for that.
std::unique_ptr<CAppSkillVisual> CAppSkillEffectToolDialog::BuildDefinition() const
{
    int32_t iActType = 0;
    const CAppSkillActionRecord* pkRow = ChosenRow(iActType);
    if (!pkRow)
        return nullptr;
    auto spVisual = std::make_unique<CAppSkillVisual>(SetRowCode(*pkRow).c_str());
    // Side 0 is the cast and side 1 the invoke, for animations, effects and trails alike.
    for (int32_t iSide = 0; iSide < 2; ++iSide)
    {
        for (const auto& spBinding : m_akAnimations[iSide])
        {
            // A new object is made for each binding, because the definition takes ownership while
            // the binding stays in the dialog's list.
            auto spAni = std::make_unique<CAppSkillAniInfo>(spBinding->GetWeaponType(), spBinding->GetSequenceId());
            spAni->SetTextKeys(*spBinding);
            if (iSide == 0)
                spVisual->SetCastingAni(std::move(spAni));
            else
                spVisual->SetActivityAni(std::move(spAni));
        }
        for (const auto& spEffect : m_akEffects[iSide])
        {
            auto spCopy = std::make_unique<CAppSkillEffectInfo>(*spEffect);
            if (iSide == 0)
                spVisual->AddCastingEffect(std::move(spCopy));
            else
                spVisual->AddActivityEffect(std::move(spCopy));
        }
        if (m_aspTrails[iSide])
            spVisual->SetSwordTracer(std::make_unique<CAppSwordTracerInfo>(*m_aspTrails[iSide]), iSide);
    }
    // The flag decides, not the pointer: whatever projectile comes back is set, and only bRefused
    // drops the whole definition.
    bool bRefused = false;
    spVisual->SetProjectile(BuildProjectile(bRefused));
    // The move has to be written out: inside a conditional expression a local is not moved by
    // itself, and a unique_ptr can't be copied.
    return bRefused ? nullptr : std::move(spVisual);
}

// The result still belongs to m_kSkillData and is valid only until that entry is erased or
// replaced. A null code is looked up as the empty string.
const CAppSkillVisual* CAppSkillEffectToolDialog::FindSkillData(const char* pcCode) const
{
    const auto kFound = m_kSkillData.find(pcCode ? pcCode : "");
    return kFound == m_kSkillData.end() ? nullptr : kFound->second.get();
}

void CAppSkillEffectToolDialog::OnAddData()
{
    std::unique_ptr<CAppSkillVisual> spVisual = BuildDefinition();
    if (!spVisual)
        return;
    const std::string kCode = spVisual->GetCode();
    // Checked before anything is added, so a code has one row in the list and one entry in the
    // map.
    if (m_kSkillData.count(kCode))
    {
        Report(kSetDuplicate);
        return;
    }
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    int32_t iActType = 0;
    // The definition knows only its code, so the act type and the row are searched again from it,
    // here beginning with act type 0.
    const CAppSkillActionRecord* pkRow = SetFindRowOfCode(kCode.c_str(), 0, iActType);
    const CAppSkillActionRecord* pkFirst =
        pkRow && pkTables ? pkTables->FindSkillActionRecord(iActType, SetFirstLevelCode(*pkRow).c_str()) : nullptr;
    if (!pkFirst)
        return;
    char acRow[400];
    // The level is the distance between the row and the skill's first-level row: 42 minus 40 gives
    // 2. RowValue later reads this text back, so the order Code, Name, Level must stay.
    std::snprintf(acRow, sizeof(acRow), "[Code=%s][Name=%s][Level=%d]", kCode.c_str(), SetRowName(*pkRow).c_str(),
                  SetRowPosition(iActType, pkRow) - SetRowPosition(iActType, pkFirst));
    AddEntry(IDC_SET_DATA_LIST, acRow);
    m_kSkillData[kCode] = std::move(spVisual);
}

void CAppSkillEffectToolDialog::OnDeleteData()
{
    std::string kRow;
    if (!GetChosenText(IDC_SET_DATA_LIST, kRow))
        return;
    // The code is taken from the row text before the row goes. Both the map entry and the row are
    // removed; a leftover entry would make OnAddData refuse the code as a duplicate.
    m_kSkillData.erase(RowValue(kRow, 1));
    RemoveEntry(IDC_SET_DATA_LIST, GetSelection(IDC_SET_DATA_LIST));
}

void CAppSkillEffectToolDialog::OnChooseData()
{
    std::string kRow;
    if (!GetChosenText(IDC_SET_DATA_LIST, kRow))
        return;
    const CAppSkillVisual* pkVisual = FindSkillData(RowValue(kRow, 1).c_str());
    if (!pkVisual)
        return;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    int32_t iActType = 0;
    const CAppSkillActionRecord* pkRow = SetFindRowOfCode(pkVisual->GetCode(), kSetFirstActType, iActType);
    const CAppSkillActionRecord* pkFirst =
        pkRow && pkTables ? pkTables->FindSkillActionRecord(iActType, SetFirstLevelCode(*pkRow).c_str()) : nullptr;
    if (!pkFirst)
        return;
    // The name is looked up by the first-level row, whatever level the definition has. When the
    // box lacks it, its selection stays as it was.
    const int32_t iName = FindExact(IDC_SET_SKILL_NAME, SetRowName(*pkFirst));
    if (iName >= 0)
    {
        SendDlgItemMessageA(GetHandle(), IDC_SET_SKILL_NAME, CB_SETCURSEL, WPARAM(iName), 0);
        // Has to run before the level is searched: it rebuilds the level box for the new name and
        // selects entry 0.
        FillLevels();
    }
    // The third value of the row is the level as text, the same form in which FillLevels adds it.
    const int32_t iLevel = FindExact(IDC_SET_SKILL_LEVEL, RowValue(kRow, 3));
    if (iLevel >= 0)
        SendDlgItemMessageA(GetHandle(), IDC_SET_SKILL_LEVEL, CB_SETCURSEL, WPARAM(iLevel), 0);
    ShowDefinition(*pkVisual);
}

void CAppSkillEffectToolDialog::OnSaveChosen()
{
    // A row only has to be chosen. What is saved is built from the panels, under the code of the
    // skill chosen in the name and level boxes.
    if (GetSelection(IDC_SET_DATA_LIST) < 0)
        return;
    std::unique_ptr<CAppSkillVisual> spVisual = BuildDefinition();
    if (!spVisual)
        return;
    const std::string kCode = spVisual->GetCode();
    const bool bSaved = spVisual->Save();
    // The edited definition replaces the kept one even when saving failed, so the work is not lost
    // from the dialog. A code not in the map is saved without being added to it.
    if (m_kSkillData.count(kCode))
        m_kSkillData[kCode] = std::move(spVisual);
    if (!bSaved)
        Report((CAppSkillVisualTable::GetFilePath(kCode.c_str()) + " save failed").c_str());
}

void CAppSkillEffectToolDialog::OnDeleteAllData()
{
    // List and map are emptied together; a row without a map entry would do nothing when chosen.
    m_kSkillData.clear();
    ResetEntries(IDC_SET_DATA_LIST);
}

void CAppSkillEffectToolDialog::OnLoad()
{
    int32_t iActType = 0;
    const CAppSkillActionRecord* pkRow = ChosenRow(iActType);
    if (!pkRow)
        return;
    const std::string kCode = SetRowCode(*pkRow);
    const std::string kPath = CAppSkillVisualTable::GetFilePath(kCode.c_str());
    HANDLE hFile = CreateFileA(kPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    // A skill without a readable file is passed over silently and the panels keep their content.
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    std::string kText;
    char acBuffer[4096];
    DWORD uiRead = 0;
    // Reads until a call succeeds with zero bytes, which marks the end of the file: 5000 bytes
    // arrive as 4096, then 904, then 0.
    while (ReadFile(hFile, acBuffer, sizeof(acBuffer), &uiRead, nullptr) && uiRead > 0)
        kText.append(acBuffer, uiRead);
    CloseHandle(hFile);
    std::unique_ptr<CAppSkillVisual> spVisual =
        CAppSkillVisual::Parse(kCode.c_str(), kText.data(), kText.size(), nullptr);
    if (!spVisual)
        return;
    // A kept definition is not overwritten by the file; it has to be deleted from the list first.
    if (m_kSkillData.count(kCode))
    {
        Report(kSetLoaded);
        return;
    }
    char acRow[400];
    std::snprintf(acRow, sizeof(acRow), "[Code=%s][Name=%s][Level=%d]", kCode.c_str(), SetRowName(*pkRow).c_str(),
                  GetSelection(IDC_SET_SKILL_LEVEL));
    AddEntry(IDC_SET_DATA_LIST, acRow);
    // Taken before the move, because spVisual is null afterwards. The object itself stays where it
    // is, so the reference remains good while the map owns it.
    const CAppSkillVisual& kShown = *spVisual;
    m_kSkillData[kCode] = std::move(spVisual);
    ShowDefinition(kShown);
}

// Gives the nth value of a list row by counting equal signs and reading up to the next closing
// bracket. From "[Code=A1][Name=Fire][Level=2]" 1 gives A1, 2 gives Fire and 3 gives 2. The values
// before the wanted one must contain no equal sign, and the wanted one no closing bracket. Too few
// equal signs give an empty string.
std::string CAppSkillEffectToolDialog::RowValue(const std::string& kRow, int32_t iNth)
{
    size_t uiAt = std::string::npos;
    for (int32_t i = 0; i < iNth; ++i)
    {
        uiAt = kRow.find('=', uiAt == std::string::npos ? 0 : uiAt + 1);
        if (uiAt == std::string::npos)
            return std::string();
    }
    const size_t uiEnd = kRow.find(']', uiAt);
    return uiEnd == std::string::npos ? std::string() : kRow.substr(uiAt + 1, uiEnd - uiAt - 1);
}

void CAppSkillEffectToolDialog::OnTestSkill()
{
    int32_t iActType = 0;
    uint16_t usRow = 0;
    const CAppSkillActionRecord* pkRow = HasAvatar() ? ChosenRow(iActType, &usRow) : nullptr;
    if (!pkRow)
        return;
    // The skill enters the list before the definition is built. If building fails, the test ends
    // with the new skill already in first place.
    CAppSkillObjectBase* pkSkill = PutTestSkill(CAppSkillList::CreateSkillObject(iActType, SetRowCode(*pkRow).c_str()));
    // pkSkill may be null here; UseTestSkill then still makes its weapon check on land but uses
    // nothing.
    if (const CAppSkillVisual* pkVisual = RegisterBuiltDefinition())
        UseTestSkill(pkSkill, *pkRow, *pkVisual, m_iMode);
}

void CAppSkillEffectToolDialog::OnTestCast()
{
    int32_t iActType = 0;
    uint16_t usRow = 0;
    const CAppSkillActionRecord* pkRow = m_iMode == MODE_LAND && HasAvatar() ? ChosenRow(iActType, &usRow) : nullptr;
    if (!pkRow)
        return;
    CAppSkillObjectBase* pkSkill = PutTestSkill(CAppSkillList::CreateSkillObject(iActType, SetRowCode(*pkRow).c_str()));
    const CAppSkillVisual* pkVisual = RegisterBuiltDefinition();
    CAppActorBase* pkActor = NiCastTo<CAppActorBase>(GetAvatar());
    // The cast needs a casting animation for the weapon in hand, for auto-attack skills and others
    // alike; without one the test ends before the skill is used.
    if (!pkVisual || !pkActor || !pkActor->GetNode() || !pkVisual->FindCastingAni(pkActor->GetWeaponCode(), false))
        return;
    UseTestSkill(pkSkill, *pkRow, *pkVisual, m_iMode);
    // The avatar starts the cast as on the server's casting message: the test row, the casting value 10000, from
    // where it stands, on the current target.
    AppActCasting kCast;
    kCast.m_ucActKind = uint8_t(iActType);
    // This field gets the row's position in its table, not the code text, which is why ChosenRow
    // is asked for usRow.
    kCast.m_usSkillCode = usRow;
    kCast.m_iCastingValue = TEST_CASTING_VALUE;
    const NiVector3& kAt = pkActor->GetNode()->GetTranslate();
    kCast.m_afTarget[0] = kAt.x;
    kCast.m_afTarget[1] = kAt.y;
    kCast.m_afTarget[2] = kAt.z;
    CAppToolAvatarServices* pkServices = CAppToolAvatarServices::Get();
    // Without avatar services the target is the id with all bits set.
    kCast.m_uiTargetID = pkServices ? uint32_t(pkServices->GetTargetId()) : 0xFFFFFFFFu;
    const std::vector<uint8_t> kRecord = WriteActCasting(kCast);
    pkActor->OnCastingResult(kRecord.data(), uint32_t(kRecord.size()));
}

void CAppSkillEffectToolDialog::OnTestInvoke()
{
    // In sea mode the button does nothing, not even a report; a missing avatar on land is
    // reported.
    if (m_iMode != MODE_LAND)
        return;
    if (!HasAvatar())
    {
        Report("\xbb\xfd\xbc\xba\xb5\xc8 \xbe\xd7\xc5\xcd\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9.");
        return;
    }
    int32_t iActType = 0;
    uint16_t usRow = 0;
    const CAppSkillActionRecord* pkRow = ChosenRow(iActType, &usRow);
    if (!pkRow)
        return;
    // Unlike the other two tests, the object's class is picked here by the row's kind, and not by
    // CreateSkillObject.
    CAppSkillObjectBase* pkSkill = PutTestSkill(MakeInvokeSkill(iActType, usRow, *pkRow));
    const CAppSkillVisual* pkVisual = RegisterBuiltDefinition();
    CAppObjectBase* pkAvatar = GetAvatar();
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkAvatar);
    // A skill that is not null also proves that the skill window and its current list exist, since
    // PutTestSkill returns null without them. The unchecked calls on both below depend on this.
    if (!pkSkill || !pkVisual || !pkAvatar || !pkAvatar->GetNode() ||
        !pkVisual->FindActivityAni(pkActor ? pkActor->GetWeaponCode() : 0, false))
        return;
    // The list uses its first skill on the current target (the avatar itself without one) from the avatar's place.
    CAppObjectBase* pkTarget = ToolTarget();
    const NiVector3& kAt = pkAvatar->GetNode()->GetTranslate();
    CAppSkillList* pkList = CAppSkillWindow::GetInstancePointer()->GetCurrentSkillList();
    pkList->UseByType(pkList->GetAt(0), pkTarget ? pkTarget : pkAvatar, kAt.x, kAt.y, kAt.z, 3, 0);
}

// Puts the panels' current definition into the shared table, in place of what it held for that
// code, so a test shows edits that were never saved. The returned pointer belongs to the table; it
// is null when no definition could be built.
const CAppSkillVisual* CAppSkillEffectToolDialog::RegisterBuiltDefinition()
{
    std::unique_ptr<CAppSkillVisual> spVisual = BuildDefinition();
    CAppSkillVisualTable* pkTable = spVisual ? CAppSkillVisualTable::GetInstance() : nullptr;
    if (!pkTable)
        return nullptr;
    // The code is copied first, because after the move spVisual is null and can't be asked for it.
    const std::string kCode = spVisual->GetCode();
    pkTable->Set(kCode.c_str(), std::move(spVisual));
    return pkTable->Find(kCode.c_str());
}

// Without a choice the text is emptied too, so no old content is left in kText.
bool CAppSkillEffectToolDialog::GetChosenText(int32_t iControl, std::string& kText) const
{
    const int32_t iChosen = GetSelection(iControl);
    kText = iChosen >= 0 ? GetEntryText(iControl, iChosen) : std::string();
    return iChosen >= 0;
}

int32_t CAppSkillEffectToolDialog::FindExact(int32_t iControl, const std::string& kText) const
{
    HWND hItem = GetDlgItem(GetHandle(), iControl);
    if (!hItem)
        return -1;
    char acClass[16] = {};
    GetClassNameA(hItem, acClass, sizeof(acClass));
    // The window class, "ListBox" or "ComboBox", is told by its first letter. The two kinds use
    // different message numbers for the same task, so the helpers below make the same distinction.
    const bool bList = acClass[0] == 'L';
    // The start value -1 searches the whole box from its top. Windows ignores case in this search,
    // and both kinds of control answer -1 when nothing matches.
    return int32_t(SendMessageA(hItem, bList ? LB_FINDSTRINGEXACT : CB_FINDSTRINGEXACT, WPARAM(-1),
                                reinterpret_cast<LPARAM>(kText.c_str())));
}

int32_t CAppSkillEffectToolDialog::AddEntry(int32_t iControl, const std::string& kText)
{
    HWND hItem = GetDlgItem(GetHandle(), iControl);
    if (!hItem)
        return -1;
    char acClass[16] = {};
    GetClassNameA(hItem, acClass, sizeof(acClass));
    // The result is the position where the entry ended up, which in a sorted box need not be the
    // last.
    return int32_t(SendMessageA(hItem, acClass[0] == 'L' ? LB_ADDSTRING : CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(kText.c_str())));
}

void CAppSkillEffectToolDialog::RemoveEntry(int32_t iControl, int32_t iEntry)
{
    HWND hItem = GetDlgItem(GetHandle(), iControl);
    if (!hItem || iEntry < 0)
        return;
    char acClass[16] = {};
    GetClassNameA(hItem, acClass, sizeof(acClass));
    // The entries behind the removed one move up by one, so positions read earlier no longer fit.
    SendMessageA(hItem, acClass[0] == 'L' ? LB_DELETESTRING : CB_DELETESTRING, WPARAM(iEntry), 0);
}

void CAppSkillEffectToolDialog::ResetEntries(int32_t iControl)
{
    HWND hItem = GetDlgItem(GetHandle(), iControl);
    if (!hItem)
        return;
    char acClass[16] = {};
    GetClassNameA(hItem, acClass, sizeof(acClass));
    SendMessageA(hItem, acClass[0] == 'L' ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
}

void CAppSkillEffectToolDialog::Enable(int32_t iControl, bool bEnable)
{
    if (HWND hItem = GetDlgItem(GetHandle(), iControl))
        EnableWindow(hItem, bEnable ? TRUE : FALSE);
}

// A text of exactly MAX_FIELD_LENGTH still passes. The length counts bytes, so a double-byte
// character counts as two. The report is made here, and the caller only has to stop.
bool CAppSkillEffectToolDialog::CheckField(const std::string& kText) const
{
    if (kText.size() <= MAX_FIELD_LENGTH)
        return true;
    Report(kSetTooLong);
    return false;
}

bool CAppSkillEffectToolDialog::HasAvatar() const
{
    CAppToolAvatarServices* pkServices = CAppToolAvatarServices::Get();
    return pkServices && pkServices->HasAvatar();
}

// A binding is identified by sequence and weapon together: sequence 100 for weapon 1 and sequence
// 100 for weapon 2 are two bindings. The first match is returned and still belongs to kList, so
// the pointer must not be used after that entry is removed.
AppTextKeyXml::CAppTextKeyEventBinding* CAppSkillEffectToolDialog::FindBinding(
    std::vector<std::unique_ptr<Binding>>& kList, int32_t iSequenceId, int32_t iWeaponCode)
{
    for (const auto& spBinding : kList)
        if (spBinding->GetSequenceId() == iSequenceId && spBinding->GetWeaponType() == iWeaponCode)
            return spBinding.get();
    return nullptr;
}
