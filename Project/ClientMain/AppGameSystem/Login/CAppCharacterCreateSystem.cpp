/*
 * Runs the character creation screen: named data items hold the player's choices, and an observer
 * on each choice item calls back here when it changes. A class or sex change rebuilds the preview
 * actor at id 0, while the hair, face and colour handlers alter the actor that is already there.
 * Class statistics only become targets, which Update moves the bars towards step by step.
 * CreateCharacter checks the name, packs the choices into a record and sends the request;
 * RecvCreateResult ends the wait, either leaving for the selection or showing a refusal.
 */
#include "CAppCharacterCreateSystem.h"

#include <cstdio>
#include <numbers>

#include "AppIniUtil.h"
#include "AppTextUtil.h"
#include "CAppActorFactory.h"
#include "CAppActorManager.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppLobbyMsgProtocolManager.h"
#include "CAppLoginSystem.h"
#include "CAppNetMessageBox.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppStringTable.h"
#include "CAppUserActor.h"
#include "CAppWordFilter.h"
#include "LoginProtocolManager.h"
#include "NiCamera.h"
#include "NiRefString.h"
#include "winuser.h"

namespace
{
// One row per class. The row index is the class value used by the class item, the record, and the
// node, camera and point arrays, so the order of the rows must not change on its own.
struct ClassEntry
{
    const char* m_pcText;
    const char* m_pcDescription;
    const char* m_pcNodeKey;
    char m_cCode;
};
const ClassEntry s_akClasses[CAppCharacterCreateSystem::CLASS_COUNT] = {
    {"WARRIOR", "CLASSDESC_WARRIOR", "CREATE_WARRIOR", 'W'},
    {"PIRATE", "CLASSDESC_PIRATE", "CREATE_PIRATE", '$'},
    {"EXPLORER", "CLASSDESC_EXPLORER", "CREATE_EXPLORER", 'E'},
    {"NOBILITY", "CLASSDESC_NOBILITY", "CREATE_NOBILITY", 'N'},
    {"SOULARCH", "CLASSDESC_SOULARCH", "CREATE_SOULARCH", 'S'},
};
const char* const s_apcStats[CAppCharacterCreateSystem::STAT_COUNT] = {
    "DID_CCS_STR", "DID_CCS_DEX", "DID_CCS_CON", "DID_CCS_INT", "DID_CCS_WIS", "DID_CCS_VOL", "DID_CCS_LUC"};
// Appearance kinds of the actor's name table.
enum : std::uint32_t
{
    eHair = 0,
    eHairColor = 1,
    eEyeColor = 2,
    eFace = 3
};
// Also the limit on nested replacements in Step, so a range in which every value is refused cannot
// recurse without end.
constexpr std::uint32_t STEP_RANGE = 11; // values 0-10 a step can reach

// Shared by the constructor, which takes the scale of the bars from it, and LoadClassStats, which
// asks it again at each class change.
CAppCharacterCreateSystem::StatSource s_pfnStats = nullptr;

const char* Text(const char* pcKey)
{
    return CAppStringTable::Get()->GetString(pcKey);
}

void ShowOkBox(const char* pcKey)
{
    ShowNetBox(" ", pcKey);
}
} // namespace

// Runs a member of the system with the item's new value whenever the item notifies.
class CAppCharacterCreateSystem::ItemObserver : public CAppDataObserver
{
public:
    ItemObserver(CAppCharacterCreateSystem* pkOwner, void (CAppCharacterCreateSystem::*pfnOnChange)(std::uint32_t))
        : m_pkOwner(pkOwner), m_pfnOnChange(pfnOnChange)
    {
    }
    void OnNotify(std::int32_t, std::uint32_t, void*) override
    {
        // The notification's own arguments are ignored; the value is read back from the item, so
        // the handler sees what the item really holds.
        if (CAppDataItem* pkItem = GetSubject(0))
            (m_pkOwner->*m_pfnOnChange)(m_pkOwner->ItemValue(pkItem));
    }

private:
    // Not owned. The system owns its observers and clears them in its destructor, so this pointer
    // stays valid for as long as the observer exists.
    CAppCharacterCreateSystem* m_pkOwner;
    void (CAppCharacterCreateSystem::*m_pfnOnChange)(std::uint32_t);
};

// Must be called before the system is constructed for the bars to get their scale, because the
// maximum is worked out only in the constructor. A source set later still supplies the targets of
// the next class change.
void CAppCharacterCreateSystem::SetStatSource(StatSource pfnSource)
{
    s_pfnStats = pfnSource;
}

// Returns the character code 0, not the digit, for a class past the table; LoadClassStats relies
// on that to skip the lookup.
char CAppCharacterCreateSystem::GetClassLetter(std::uint32_t uiClass)
{
    return uiClass < CLASS_COUNT ? s_akClasses[uiClass].m_cCode : 0;
}

CAppCharacterCreateSystem* CAppCharacterCreateSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppCharacterCreateSystem;
    return ms_pkInstance;
}

CAppDataItem* CAppCharacterCreateSystem::MakeItem(const char* pcName, std::int32_t iType)
{
    return CAppDataRegistry::GetInstance()->GetOrCreate(pcName, static_cast<nsDataType>(iType));
}

// A null item or one that is not of type eUINT reads as 0, so callers need no check of their own
// but cannot tell a missing item from a stored 0.
std::uint32_t CAppCharacterCreateSystem::ItemValue(const CAppDataItem* pkItem) const
{
    return pkItem && pkItem->IsDataType(eUINT) ? static_cast<const CAppNumericData*>(pkItem)->GetUInt() : 0;
}

void CAppCharacterCreateSystem::Observe(CAppDataItem* pkItem,
                                        void (CAppCharacterCreateSystem::*pfnOnChange)(std::uint32_t))
{
    if (!pkItem)
        return;
    // The item gets a raw pointer while the vector keeps ownership. Each observer has its own heap
    // allocation, so growing the vector does not move those already registered.
    m_kObservers.push_back(std::make_unique<ItemObserver>(this, pfnOnChange));
    pkItem->AddObserver(m_kObservers.back().get());
}

// The items get their first values and ranges before any observer is attached, so this setup does
// not run the handlers and builds no preview.
CAppCharacterCreateSystem::CAppCharacterCreateSystem()
{
    ms_pkInstance = this;
    m_kRecord.m_auiWords[3] = 2;
    m_pkName = MakeItem("DID_CCS_NAME", eSTRING);
    m_pkHair = MakeItem("DID_CCS_HAIR", eUINT);
    m_pkHairColor = MakeItem("DID_CCS_HAIRCOLOR", eUINT);
    m_pkEyeColor = MakeItem("DID_CCS_EYECOLOR", eUINT);
    m_pkFace = MakeItem("DID_CCS_FACE", eUINT);
    m_pkSex = MakeItem("DID_CCS_SEX", eUINT);
    m_pkClass = MakeItem("DID_CCS_CLASS", eUINT);
    m_pkClassText = MakeItem("DID_CCS_CLASSSTRING", eSTRING);
    m_pkSexText = MakeItem("DID_CCS_SEXSTRING", eSTRING);
    m_pkHairColorText = MakeItem("DID_CCS_HAIRCOLORSTRING", eSTRING);
    m_pkEyeColorText = MakeItem("DID_CCS_EYECOLORSTRING", eSTRING);
    m_pkHairText = MakeItem("DID_CCS_HAIRSTRING", eSTRING);
    m_pkFaceText = MakeItem("DID_CCS_FACESTRING", eSTRING);
    m_pkClassDesc = MakeItem("DID_CCS_CLASSDESC", eSTRING);
    // Holds only until ShowPreview puts in the description of the class shown.
    if (m_pkClassDesc)
        m_pkClassDesc->SetText("DESC");

    // The bars share one scale: the largest base statistic of the classes that can be chosen.
    for (char cCode : {'W', 'N', 'E', 'S'})
    {
        std::uint32_t auiStats[STAT_COUNT] = {};
        // Without a source, or when it has no entry for the code, the class adds nothing to the
        // maximum.
        if (s_pfnStats && s_pfnStats(cCode, auiStats))
            for (std::uint32_t uiStat : auiStats)
                m_uiStatMaximum = uiStat > m_uiStatMaximum ? uiStat : m_uiStatMaximum;
    }
    for (std::uint32_t i = 0; i < STAT_COUNT; ++i)
    {
        m_apkStats[i] = MakeItem(s_apcStats[i], eUINT);
        if (m_apkStats[i])
        {
            m_apkStats[i]->SetRange(0, m_uiStatMaximum, 1);
            m_apkStats[i]->SetIntValue(0);
        }
    }

    if (m_pkClassText)
        m_pkClassText->SetText(Text("WARRIOR"));
    if (m_pkSexText)
        m_pkSexText->SetText(Text("MALE"));
    for (CAppDataItem* pkItem : {m_pkHair, m_pkHairColor, m_pkEyeColor, m_pkFace, m_pkSex})
        if (pkItem)
            pkItem->SetIntValue(0);
    if (m_pkClass)
    {
        m_pkClass->SetIntValue(2);
        m_pkClass->SetRange(0, 4, 1);
    }
    // The 9 for hair and face matches the wrap-around in Step, which treats 9 as the last value;
    // changing one means changing the other.
    for (auto [pkItem, uiMax] : {std::pair{m_pkHair, 9u}, std::pair{m_pkHairColor, 16u}, std::pair{m_pkEyeColor, 15u},
                                 std::pair{m_pkFace, 9u}, std::pair{m_pkSex, 1u}})
        if (pkItem)
            pkItem->SetRange(0, uiMax, 1);
    // Hair, face and hair colour as the items hold them (all 0).
    m_kRecord.m_auiWords[0] =
        (ItemValue(m_pkHair) << 8) | (ItemValue(m_pkFace) << 24) | (ItemValue(m_pkHairColor) << 16);

    Observe(m_pkClass, &CAppCharacterCreateSystem::OnClassItem);
    Observe(m_pkSex, &CAppCharacterCreateSystem::OnSexItem);
    Observe(m_pkHair, &CAppCharacterCreateSystem::StepHair);
    Observe(m_pkHairColor, &CAppCharacterCreateSystem::OnHairColorItem);
    Observe(m_pkEyeColor, &CAppCharacterCreateSystem::OnEyeColorItem);
    Observe(m_pkFace, &CAppCharacterCreateSystem::StepFace);

    const std::string kSettings =
        std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "") + "BarrackSetting.ini";
    for (std::uint32_t i = 0; i < CLASS_COUNT; ++i)
    {
        char acNode[256];
        GetINI_String(kSettings.c_str(), "POS", s_akClasses[i].m_pcNodeKey, acNode, sizeof acNode, g_szIniMissingValue);
        m_akNodes[i] = acNode;
        // The camera name is derived from the node name: a node "X" is viewed through "X-Camera".
        // SetClass looks the camera up by this name.
        m_akCameras[i] = m_akNodes[i] + "-Camera";
    }
}

// The order matters: the observers must leave while their items still exist, and only then are the
// items given back to the registry.
CAppCharacterCreateSystem::~CAppCharacterCreateSystem()
{
    CloseProgressBox();
    m_kObservers.clear(); // each observer leaves its item
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        for (CAppDataItem** ppkItem :
             {&m_pkName, &m_pkHair, &m_pkHairColor, &m_pkEyeColor, &m_pkFace, &m_pkSex, &m_pkClass, &m_pkClassText,
              &m_pkSexText, &m_pkHairColorText, &m_pkEyeColorText, &m_pkHairText, &m_pkFaceText, &m_pkClassDesc})
            pkRegistry->Remove(ppkItem);
        for (CAppDataItem*& pkStat : m_apkStats)
            pkRegistry->Remove(&pkStat);
    }
}

// The preview is whatever user actor has id 0. The result is null without an actor manager,
// without such an actor, or when the actor is of another kind, so callers test it each time
// instead of keeping the pointer.
CAppUserActor* CAppCharacterCreateSystem::GetPreview() const
{
    CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
    CAppActorBase* pkActor = pkActors ? pkActors->GetActor(0, false) : nullptr;
    return pkActor ? NiCastTo<CAppUserActor>(pkActor) : nullptr;
}

// SetClass builds the new preview with sex 0, so the sex item is set back to 0 to agree with it.
void CAppCharacterCreateSystem::OnClassItem(std::uint32_t uiValue)
{
    SetClass(uiValue);
    if (m_pkSex)
        m_pkSex->SetIntValue(0);
    if (m_pkHairColor)
        m_pkHairColor->SetIntValue(0);
    SetHair(0);
}

// Value 1 is never taken as the current class. Going up from 0 it becomes 2 and going down from 2
// it becomes 0; the nested call made through the observer has then already set m_uiCurrentClass,
// and the rest of this call works with that new value. Setting the class that is already current
// leaves the camera alone but still rebuilds the preview.
void CAppCharacterCreateSystem::SetClass(std::uint32_t uiClass)
{
    if (uiClass != m_uiCurrentClass)
    {
        if (uiClass == 1)
        {
            // The class that cannot be chosen is stepped over; the item's observer comes back here.
            if (m_uiCurrentClass == 0 && m_pkClass)
                m_pkClass->SetIntValue(2);
            else if (m_uiCurrentClass == 2 && m_pkClass)
                m_pkClass->SetIntValue(0);
        }
        else
        {
            m_uiCurrentClass = uiClass;
        }
        // Each class stands at its own barracks node, seen through that node's camera.
        CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
        // The camera is switched before ShowPreview runs, because the preview turns to face
        // whichever camera is current at that moment.
        if (pkCameras && m_uiCurrentClass < CLASS_COUNT)
            pkCameras->SetCurrentByName(m_akCameras[m_uiCurrentClass].c_str());
    }
    if (m_uiCurrentClass == 0 || (m_uiCurrentClass >= 2 && m_uiCurrentClass < CLASS_COUNT))
    {
        if (m_pkClassText)
            m_pkClassText->SetText(Text(s_akClasses[m_uiCurrentClass].m_pcText));
        ShowPreview(m_uiCurrentClass, 0);
    }
    LoadClassStats(m_uiCurrentClass);
}

// The sex is part of the body, so the actor is built anew, which also puts its hair, face and
// colours back to 0. A value above 1 leaves the text as it was.
void CAppCharacterCreateSystem::SetSex(std::uint32_t uiSex)
{
    m_uiCurrentSex = uiSex;
    if (m_pkSexText && uiSex <= 1)
        m_pkSexText->SetText(Text(uiSex == 0 ? "MALE" : "FEMALE"));
    ShowPreview(m_uiCurrentClass, uiSex);
}

void CAppCharacterCreateSystem::ShowPreview(std::uint32_t uiClass, std::uint32_t uiSex)
{
    // Only a user actor at id 0 (the preview) is removed.
    if (GetPreview())
        CAppActorManager::GetInstance()->RemoveActorById(0);
    CAppObjectFactoryBase::CreateInfo kInfo;
    kInfo.m_iTableType = 0;
    kInfo.m_usTableRecord = static_cast<std::uint16_t>(uiClass);
    kInfo.m_fHeading = 180.0f;
    kInfo.m_iMaxHP = kInfo.m_iHP = kInfo.m_iMaxMP = 100;
    kInfo.m_iSex = static_cast<std::int32_t>(uiSex);
    // From the actor pool, which builds the class's model; an actor made outside it has none.
    CAppObjectBase* pkCreated = CAppActorFactory::Create(kInfo, true);
    if (CAppUserActor* pkPreview = pkCreated ? NiCastTo<CAppUserActor>(pkCreated) : nullptr)
    {
        pkPreview->SetBody(uiSex, uiClass, 4);
        // Taken from SetClassPoint, so a point must be set before its class is shown; setting it
        // later moves nothing until the next rebuild.
        if (uiClass < CLASS_COUNT)
            pkPreview->SetPosition(m_akPoints[uiClass]);
        // The preview faces the class's camera.
        const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
        if (const NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr)
            pkPreview->TurnToFace(pkCamera->GetWorldTranslate());
    }
    // These go through GetPreview and must follow the creation; any earlier and the old actor
    // would already be gone with no new one to receive them. They also refresh the four texts.
    SetHair(0);
    SetHairColor(0);
    SetEyeColor(0);
    SetFace(0);
    if (m_pkClassDesc && uiClass < CLASS_COUNT)
        m_pkClassDesc->SetText(Text(s_akClasses[uiClass].m_pcDescription));
}

// Builds a string table key from the actor's name for the value and the value plus 1, since the
// texts count from 1: value 0 gives a key ending in " 1". Without a preview there is no name to
// ask for, and the old text stays.
void CAppCharacterCreateSystem::SetAppearanceText(CAppDataItem* pkItem, std::uint32_t uiKind, std::uint32_t uiValue)
{
    CAppUserActor* pkPreview = GetPreview();
    if (!pkItem || !pkPreview)
        return;
    char acKey[128];
    std::snprintf(acKey, sizeof acKey, "%s %u", pkPreview->GetAppearanceName(uiKind, uiValue), uiValue + 1);
    pkItem->SetText(Text(acKey));
}

// False only when a preview exists and refuses the value, which makes Step look for another one.
// Without a preview each value counts as accepted, so stepping goes on without an actor.
bool CAppCharacterCreateSystem::SetHair(std::uint8_t ucValue)
{
    CAppUserActor* pkPreview = GetPreview();
    if (pkPreview && !pkPreview->SetHair(ucValue))
        return false;
    SetAppearanceText(m_pkHairText, eHair, ucValue);
    return true;
}

bool CAppCharacterCreateSystem::SetFace(std::uint8_t ucValue)
{
    CAppUserActor* pkPreview = GetPreview();
    if (pkPreview && !pkPreview->SetFace(ucValue))
        return false;
    SetAppearanceText(m_pkFaceText, eFace, ucValue);
    return true;
}

void CAppCharacterCreateSystem::SetHairColor(std::uint8_t ucValue)
{
    if (CAppUserActor* pkPreview = GetPreview())
        pkPreview->SetHairColor(ucValue);
    SetAppearanceText(m_pkHairColorText, eHairColor, ucValue);
}

void CAppCharacterCreateSystem::SetEyeColor(std::uint8_t ucValue)
{
    if (CAppUserActor* pkPreview = GetPreview())
        pkPreview->SetEyeColor(ucValue);
    SetAppearanceText(m_pkEyeColorText, eEyeColor, ucValue);
}

// Applies a hair or face value and, if the actor refuses it, moves the item on in the direction
// the player was going. Writing the replacement notifies the observer, which calls this again for
// the new value. With 3 as the previous value and 4 refused, 3 < 4 gives 5; with 5 as the previous
// value and 4 refused, it gives 3.
void CAppCharacterCreateSystem::Step(CAppDataItem* pkItem, std::uint32_t uiValue, std::uint32_t& uiPrevious,
                                     std::uint32_t& uiDepth, bool (CAppCharacterCreateSystem::*pfnApply)(std::uint8_t))
{
    // The setter takes one byte, so larger values are refused here; a bare cast would turn 256
    // into 0 and accept it.
    if (uiValue <= 0xFF && (this->*pfnApply)(static_cast<std::uint8_t>(uiValue)))
    {
        uiPrevious = uiValue;
        return;
    }
    // Every value of the range refused: the stepping stops after one pass.
    if (uiDepth >= STEP_RANGE || !pkItem)
        return;
    std::uint32_t uiReplacement;
    if (uiValue == 10 && uiPrevious == 9)
    {
        uiReplacement = 0;
        uiPrevious = 0;
    }
    else if (uiValue == 9 && uiPrevious == 0)
    {
        // A refused 9 coming from 0 means the player stepped down past the start. The previous
        // value becomes 9, so if 8 is refused too, the next call sees 9 > 8 and carries on down to
        // 7.
        uiReplacement = 8;
        uiPrevious = 9;
    }
    else
    {
        const std::uint32_t uiOld = uiPrevious;
        // Set before the item is written, because the nested call compares against it to find the
        // direction.
        uiPrevious = uiValue;
        uiReplacement = uiOld < uiValue ? uiValue + 1 : uiValue - 1;
    }
    // The counter is a member passed by reference, so it counts the nested calls for this item and
    // is back at its old value once they return.
    ++uiDepth;
    pkItem->SetIntValue(uiReplacement);
    --uiDepth;
    // The nested calls may have settled several values further on, so the previous value is taken
    // from the item and not from this call's own replacement.
    uiPrevious = ItemValue(pkItem);
}

void CAppCharacterCreateSystem::StepHair(std::uint32_t uiValue)
{
    Step(m_pkHair, uiValue, m_uiPreviousHair, m_uiHairDepth, &CAppCharacterCreateSystem::SetHair);
}

void CAppCharacterCreateSystem::StepFace(std::uint32_t uiValue)
{
    Step(m_pkFace, uiValue, m_uiPreviousFace, m_uiFaceDepth, &CAppCharacterCreateSystem::SetFace);
}

// Sets targets only; the bars themselves are moved by Update. Without a source, or for a class
// past the table, the targets become 0 and the bars run down.
void CAppCharacterCreateSystem::LoadClassStats(std::uint32_t uiClass)
{
    std::uint32_t auiStats[STAT_COUNT] = {};
    const char cCode = GetClassLetter(uiClass);
    if (cCode && s_pfnStats)
        s_pfnStats(cCode, auiStats);
    for (std::uint32_t i = 0; i < STAT_COUNT; ++i)
        m_auiStatTargets[i] = auiStats[i];
}

void CAppCharacterCreateSystem::CreateCharacter()
{
    // The checks run on UTF-16 text, so the length limit counts code units and a character outside
    // the basic plane counts as two.
    const std::u16string kName = ConvertToWide(LoginItemText(m_pkName), false);
    const char* pcRefusal = nullptr;
    // Also true for an empty name, since nothing other than a blank is found in it.
    const bool bBlanksOnly = kName.find_first_not_of(u' ') == std::u16string::npos;
    // The name filter's masking, then the keyword filter's test.
    const CAppWordFilter* pkNames = CAppWordFilter::GetNameFilter();
    const CAppWordFilter* pkKeywords = CAppWordFilter::GetKeywordFilter();
    // The first check that fails chooses the message, so an overlong name made of blanks is
    // reported as too long, not as missing.
    if (kName.size() > MAX_NAME_UNITS)
        pcRefusal = "CHARCREATE_NAME_LENGTH_MSG";
    else if (bBlanksOnly)
        pcRefusal = "CHARCREATE_NAME_NON_MSG";
    else if (kName.find(u'\'') != std::u16string::npos)
        pcRefusal = "CHARCREATE_NAME_GAP_ERR_MSG";
    else if (CAppLoginSystem::GetInstance()->GetAccountLevel() == 0 && pkNames &&
             pkNames->ReplaceForbiddenWords(kName) != kName)
        pcRefusal = "CHARCREATE_NAME_FILTERING";
    else if (pkKeywords && pkKeywords->ContainsForbiddenWord(kName))
        pcRefusal = "CHARCREATE_NAME_FILTERING";
    else if (kName.find_first_of(u" \u3000") != std::u16string::npos)
        pcRefusal = "CHARCREATE_NAME_FILTERING";
    if (pcRefusal)
    {
        ShowOkBox(pcRefusal);
        return;
    }
    const std::uint32_t uiClass = ItemValue(m_pkClass);
    // One byte per choice, from the lowest: eye colour, hair, hair colour, face. Eye colour 3,
    // hair 2, hair colour 5 and face 1 give 0x01050203. The item ranges keep each value within its
    // byte; a larger one would spill into the next.
    m_kRecord.m_auiWords[0] = ItemValue(m_pkEyeColor) | (ItemValue(m_pkHair) << 8) | (ItemValue(m_pkHairColor) << 16) |
                              (ItemValue(m_pkFace) << 24);
    m_kRecord.m_auiWords[2] = ItemValue(m_pkSex);
    m_kRecord.m_auiWords[3] = uiClass;
    m_kRecord.m_auiWords[4] = uiClass;
    m_kRecord.m_auiWords[5] &= ~0xFFu;
    std::uint8_t ucSlot = 0;
    // With no free slot the call ends without a message: nothing is sent and no progress box
    // opens.
    if (!CAppLoginSystem::GetInstance()->FindFreeSlot(ucSlot))
        return;
    CAppCharacterCreation kCreation;
    // Unpacks the word built above; each cast keeps only the low byte, so the shifts need no
    // masks.
    kCreation.m_ucEyeColor = static_cast<std::uint8_t>(m_kRecord.m_auiWords[0]);
    kCreation.m_ucHair = static_cast<std::uint8_t>(m_kRecord.m_auiWords[0] >> 8);
    kCreation.m_ucHairColor = static_cast<std::uint8_t>(m_kRecord.m_auiWords[0] >> 16);
    kCreation.m_ucFace = static_cast<std::uint8_t>(m_kRecord.m_auiWords[0] >> 24);
    kCreation.m_uiSex = m_kRecord.m_auiWords[2];
    kCreation.m_uiClassValue = m_kRecord.m_auiWords[4];
    if (CAppLobbyMsgProtocolManager* pkLobby = LoginProtocolManager<CAppLobbyMsgProtocolManager>())
        pkLobby->CreateCharacter(LoginItemText(m_pkName), ucSlot, kCreation);
    // Stays open until RecvCreateResult closes it, whatever the result is.
    ShowProgressBox("MSG_CREATECHARACTER");
}

void CAppCharacterCreateSystem::RecvCreateResult(std::uint32_t uiResult)
{
    // Closed before the result is looked at, so a refusal box does not appear together with the
    // waiting box.
    CloseProgressBox();
    switch (uiResult)
    {
    case 0:
    {
        // Back to the selection, as "CID_GOTOSELECTCHARACTER" does.
        CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
        // An answer that arrives when the login is no longer in state 16 must not pull it into
        // state 14.
        if (pkLogin->IsState(16))
            pkLogin->SetState(14);
        break;
    }
    case 11:
        ShowOkBox("CHARCREATE_NAME_DUPLICATE_MSG");
        break;
    case 17:
        ShowOkBox("CHARCREATE_NAME_LENGTH_MSG");
        break;
    default:
        ShowOkBox("CHARCREATE_NAME_GAP_ERR_MSG");
        break;
    }
}

// Returns true only when a rotation button was pressed. Those buttons just set a direction that
// Update turns by each frame; a press anywhere else starts a drag, which turns the preview
// directly on mouse moves.
bool CAppCharacterCreateSystem::OnMouseMessage(std::uint32_t uiMessage, const char* pcControl, std::int32_t iMoveX,
                                               float fFrameTime)
{
    const std::string kControl = pcControl ? pcControl : "";
    switch (uiMessage)
    {
    case WM_LBUTTONDOWN:
        if (kControl == "UID_RIGHTROTATION_BT")
        {
            m_iTurnDirection = 1;
            return true;
        }
        if (kControl == "UID_LEFTROTATION_BT")
        {
            m_iTurnDirection = 0;
            return true;
        }
        m_bDragging = true;
        return false;
    case WM_LBUTTONUP:
        // 2 means no turning, as Update acts only on 0 and 1. It is reset on each left release,
        // wherever the pointer is, so leaving the button while holding it cannot keep the preview
        // turning.
        m_iTurnDirection = 2;
        m_bDragging = false;
        return false;
    case WM_RBUTTONDOWN:
        m_bDragging = true;
        return false;
    case WM_RBUTTONUP:
        // Both mouse buttons share one drag flag, so releasing either ends the drag even if the
        // other is still held.
        m_bDragging = false;
        return false;
    case WM_MOUSEMOVE:
        if (m_bDragging)
            if (CAppUserActor* pkPreview = GetPreview())
                pkPreview->SetHeading(pkPreview->GetHeading() - 0.5f * fFrameTime * static_cast<float>(iMoveX));
        return false;
    default:
        return false;
    }
}

// Scaled by the frame time, so the turning speed does not depend on the frame rate.
void CAppCharacterCreateSystem::TurnLeft(float fFrameTime)
{
    if (CAppUserActor* pkPreview = GetPreview())
        pkPreview->SetHeading(pkPreview->GetHeading() + std::numbers::pi_v<float> * fFrameTime);
}

void CAppCharacterCreateSystem::TurnRight(float fFrameTime)
{
    if (CAppUserActor* pkPreview = GetPreview())
        pkPreview->SetHeading(pkPreview->GetHeading() - std::numbers::pi_v<float> * fFrameTime);
}

void CAppCharacterCreateSystem::Update(float, float fFrameTime)
{
    if (m_iTurnDirection == 0)
        TurnLeft(fFrameTime);
    else if (m_iTurnDirection == 1)
        TurnRight(fFrameTime);
    // Each bar moves by 1 per call, whatever the frame time: from 9 to a target of 12 takes three
    // calls. Comparing before each step keeps the bar from passing its target and an unsigned 0
    // from being lowered.
    for (std::uint32_t i = 0; i < STAT_COUNT; ++i)
    {
        CAppDataItem* pkStat = m_apkStats[i];
        const std::uint32_t uiValue = ItemValue(pkStat);
        if (pkStat && uiValue < m_auiStatTargets[i])
            pkStat->SetIntValue(uiValue + 1);
        else if (pkStat && uiValue > m_auiStatTargets[i])
            pkStat->SetIntValue(uiValue - 1);
    }
}

// Closes an earlier box first, since only one id is kept and the older box could no longer be
// closed.
void CAppCharacterCreateSystem::ShowProgressBox(const char* pcTextKey)
{
    CloseProgressBox();
    constexpr std::int32_t NO_BUTTON = 3;
    // The title is copied, so the second text lookup in the call below cannot affect it.
    const std::string kTitle(Text(" "));
    m_iProgressBoxID = CAppNetMessageBox::Get()->Show(kTitle.c_str(), Text(pcTextKey), NO_BUTTON, true, nullptr, false);
}

void CAppCharacterCreateSystem::CloseProgressBox()
{
    // A negative id means no box is open, which makes repeated calls harmless; the destructor and
    // ShowProgressBox rely on that.
    if (m_iProgressBoxID < 0)
        return;
    CAppNetMessageBox::Get()->Close(m_iProgressBoxID);
    m_iProgressBoxID = -1;
}

void CAppCharacterCreateSystem::SetClassPoint(std::uint32_t uiClass, const NiVector3& kPoint)
{
    if (uiClass < CLASS_COUNT)
        m_akPoints[uiClass] = kPoint;
}

// The returned text belongs to the system and must not be used after the system is destroyed. A
// class past the table gives an empty string, not null.
const char* CAppCharacterCreateSystem::GetClassNode(std::uint32_t uiClass) const
{
    return uiClass < CLASS_COUNT ? m_akNodes[uiClass].c_str() : "";
}

const char* CAppCharacterCreateSystem::GetClassCamera(std::uint32_t uiClass) const
{
    return uiClass < CLASS_COUNT ? m_akCameras[uiClass].c_str() : "";
}
