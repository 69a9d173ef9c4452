// CAppPetSystem: the pet's stats block, traits, grade and level-up from the parameter family, and the pet
// window's and mini view's displays built from the equipped pet item's record and the stats block.
#include "CAppPetSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <winnls.h>

#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppPetServices.h"
#include "CAppPetWindowServices.h"
#include "CAppStringTable.h"

namespace
{
// Null until SetWindowServices is called, so each user tests it first. Nothing here deletes the
// object; its owner must clear the pointer before destroying it.
CAppPetWindowServices* s_pkPetWindowServices = nullptr;

constexpr std::int32_t PET_FORM_COMBAT = 2;

// Takes a void pointer so that it serves both message bodies and item records, at offsets of any
// alignment. The caller answers for the length.
template <class T> T PetBodyValue(const void* pvBody, std::uint32_t uiOffset)
{
    T tValue{};
    std::memcpy(&tValue, static_cast<const char*>(pvBody) + uiOffset, sizeof tValue);
    return tValue;
}

// The named item is created if it does not exist yet, and a null text is stored as an empty one.
// Without a registry the call does nothing.
void PetWindowText(const char* pcItem, const char* pcText)
{
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        if (CAppDataItem* pkItem = pkRegistry->GetOrCreate(pcItem, eSTRING))
            pkItem->SetText(pcText ? pcText : "");
}

// A null key, a missing table or a key without a string all blank the item. Callers use this by
// passing null for a value outside their key table.
void PetWindowKeyText(const char* pcItem, const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable && pcKey ? pkTable->GetString(pcKey) : nullptr;
    PetWindowText(pcItem, pcText ? pcText : "");
}

// Both values are always passed to snprintf, and a format with one conversion ignores the second.
// The format must hold floating-point conversions only; integers go through PetWindowInts. Text
// beyond 63 characters is cut.
void PetWindowFormat(const char* pcItem, const char* pcFormat, double dA, double dB = 0.0)
{
    char acText[64];
    std::snprintf(acText, sizeof acText, pcFormat, dA, dB);
    PetWindowText(pcItem, acText);
}

// The integer twin of PetWindowFormat: its formats may use "%d" but no floating-point conversion.
void PetWindowInts(const char* pcItem, const char* pcFormat, std::int32_t iA, std::int32_t iB = 0)
{
    char acText[64];
    std::snprintf(acText, sizeof acText, pcFormat, iA, iB);
    PetWindowText(pcItem, acText);
}

// The stat words of an attack kind: minimum and maximum attack, hit rate, speed (ms), range (1/100 m), critical.
struct PetAttackWords
{
    std::int32_t m_iMin, m_iMax, m_iHit, m_iSpeed, m_iRange, m_iCritical;
};
// Each number is an index into m_aiStats, and the row is the record's attack kind. Kind 2 shares
// speed word 19 and range word 20 with kind 1, and its critical word is 27, so the rows cannot be
// computed from one another.
constexpr PetAttackWords s_akPetAttackWords[3] = {
    {10, 11, 12, 13, 14, 15}, {16, 17, 18, 19, 20, 21}, {22, 23, 24, 19, 20, 27}};

// The order is that of the trait index in OnTrait and of the record's trait words; the grade
// pictures below use the same order.
const char* const s_apcPetTraitBars[3] = {"UID_PET_COURAGE_BAR", "UID_PET_PATIENCE_BAR", "UID_PET_WISDOM_BAR"};
// The second index is the trait grade, with 0 for S and 3 for C.
const char* const s_apcPetTraitGrades[3][4] = {{"UID_COURAGE_S", "UID_COURAGE_A", "UID_COURAGE_B", "UID_COURAGE_C"},
                                               {"UID_PATIENCE_S", "UID_PATIENCE_A", "UID_PATIENCE_B", "UID_PATIENCE_C"},
                                               {"UID_WISDOM_S", "UID_WISDOM_A", "UID_WISDOM_B", "UID_WISDOM_C"}};
} // namespace

// Find is used instead of GetOrCreate so that a missing item is not created just to be removed. An
// item removed here comes back with the next text written to its name.
void CAppPetSystem::RemoveWindowItems()
{
    static const char* const apcItems[] = {
        "DID_PET_TYPE",      "DID_PET_STATE",    "DID_PET_LEVEL",    "DID_PET_SATISFY",   "DID_PET_MV_HP_STR",
        "DID_PET_MV_MP_STR", "DID_PET_HP_CUR",   "DID_PET_MP_CUR",   "DID_PET_EXP",       "DID_PET_ATTACK",
        "DID_PET_HITRATE",   "DID_PET_ATK_SPD",  "DID_PET_CRI_RATE", "DID_PET_ATK_RANGE", "DID_PET_DP",
        "DID_PET_MD",        "DID_PET_EVA_RATE", BUFF_LIST,          DEBUFF_LIST};
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        for (const char* pcName : apcItems)
            if (const CAppDataItem* pkItem = pkRegistry->Find(pcName))
                pkRegistry->RemoveNamed(pcName, pkItem);
}

// Replaces the pointer shared by the methods and helper functions here. Passing null makes them
// skip their control updates, while texts still go to the data registry.
void CAppPetSystem::SetWindowServices(CAppPetWindowServices* pkServices)
{
    s_pkPetWindowServices = pkServices;
}

CAppPetWindowServices* CAppPetSystem::GetWindowServices()
{
    return s_pkPetWindowServices;
}

// Replaces the whole stats array at once, then redraws. The length test covers the copy only as
// long as m_aiStats holds exactly STAT_WORDS four-byte words.
void CAppPetSystem::OnStatsBlock(const char* pcBody, std::uint32_t uiLength)
{
    if (!pcBody || uiLength < STAT_WORDS * 4u)
        return;
    std::memcpy(m_aiStats, pcBody, sizeof m_aiStats);
    RefreshAll();
}

// Changes single stat words: a count byte is followed by pairs of a four-byte index and a
// four-byte value. The window is redrawn once, after the last pair.
void CAppPetSystem::OnStatWords(const char* pcBody, std::uint32_t uiLength)
{
    if (!pcBody || uiLength < 1)
        return;
    // Read as unsigned, so that a count above 127 does not turn negative.
    const std::uint32_t uiCount = static_cast<std::uint8_t>(pcBody[0]);
    // The loop ends at the count or at the first pair that does not fit. With a count of 3 and 17
    // bytes, the pairs ending at 9 and 17 are taken and the third, ending at 25, is not.
    for (std::uint32_t i = 0; i < uiCount && 1 + 8 * (i + 1) <= uiLength; ++i)
    {
        const std::int32_t iWord = PetBodyValue<std::int32_t>(pcBody, 1 + 8 * i);
        // An index outside the array skips its pair, and the following pairs are still applied.
        if (iWord >= 0 && iWord < STAT_WORDS)
            m_aiStats[iWord] = PetBodyValue<std::int32_t>(pcBody, 5 + 8 * i);
    }
    RefreshAll();
}

// Writes one of three consecutive four-byte words, either the trait's value or its grade: index 2
// lands 8 bytes past the start. The index check keeps the write from reaching the fields beyond.
void CAppPetSystem::OnTrait(std::int32_t iIndex, std::int32_t iValue, bool bGrade)
{
    if (iIndex < 0 || iIndex >= 3)
        return;
    CAppPetServices::Get().WriteEquippedPetRecord((bGrade ? RECORD_TRAIT_GRADES : RECORD_TRAITS) + 4 * iIndex, &iValue,
                                                  sizeof iValue);
    UpdateFormDisplay();
}

// The grade goes into the record even when no pet is held; only the id, the code and the redraw
// depend on a held pet.
void CAppPetSystem::OnGrade(std::uint32_t uiPetID, std::uint16_t usCode, std::int32_t iGrade)
{
    CAppPetServices::Get().WriteEquippedPetRecord(RECORD_GRADE, &iGrade, sizeof iGrade);
    if (m_uiPetID == NO_PET)
        return;
    SetPet(uiPetID, usCode, m_kGivenName.c_str());
    RefreshAll();
}

// The record is written before the display is updated, because UpdateMPDisplay takes the current
// MP from the record.
void CAppPetSystem::SetPetMP(std::int32_t iMP)
{
    CAppPetServices::Get().WriteEquippedPetRecord(RECORD_MP, &iMP, sizeof iMP);
    UpdateMPDisplay();
}

// The level byte is at 4, the id at 5, maximum HP at 9, maximum MP at 13 and HP at 17; an MP word
// may follow at 21. That gives a body of 21 or 25 bytes. A level-up for an id other than the held
// pet's is ignored.
void CAppPetSystem::OnLevelUp(const char* pcBody, std::uint32_t uiLength)
{
    if (!pcBody || uiLength < 21)
        return;
    const std::uint32_t uiID = PetBodyValue<std::uint32_t>(pcBody, 5);
    if (m_uiPetID == NO_PET || uiID != m_uiPetID)
        return;
    CAppPetServices& kServices = CAppPetServices::Get();
    const std::uint8_t ucLevel = static_cast<std::uint8_t>(pcBody[4]);
    const std::int32_t iMaxHP = PetBodyValue<std::int32_t>(pcBody, 9);
    const std::int32_t iMaxMP = PetBodyValue<std::int32_t>(pcBody, 13);
    const std::int32_t iHP = PetBodyValue<std::int32_t>(pcBody, 17);
    // 0 remains only if there is neither a record nor an MP word in the body.
    std::int32_t iMP = 0;
    if (const std::uint8_t* pucRecord = kServices.GetEquippedPetRecord())
        iMP = PetBodyValue<std::int32_t>(pucRecord, RECORD_MP);
    // A body without the MP word keeps the record's MP.
    if (uiLength >= 25)
        iMP = PetBodyValue<std::int32_t>(pcBody, 21);
    // May be null; then sound, effect and actor values are skipped, while the record and stats are
    // still updated.
    CAppPetWindowServices* pkWindow = GetWindowServices();
    if (pkWindow)
        pkWindow->PlayEventSound("landlevelup");
    kServices.DispatchMessage("PET_COMBATLV_UP_MSG1", nullptr);
    if (pkWindow)
        pkWindow->AttachPetEffect(m_uiPetID, "levelup_com.nif");
    // The level is a single byte in the record, so exactly one byte is written.
    kServices.WriteEquippedPetRecord(RECORD_LEVEL, &ucLevel, 1);
    // Words 8 and 9 are the maxima that UpdateHPDisplay and UpdateMPDisplay divide by. They live
    // in the stats array, not in the record, and must be set before RefreshAll.
    m_aiStats[8] = iMaxHP;
    m_aiStats[9] = iMaxMP;
    kServices.WriteEquippedPetRecord(RECORD_HP, &iHP, sizeof iHP);
    kServices.WriteEquippedPetRecord(RECORD_MP, &iMP, sizeof iMP);
    RefreshAll();
    kServices.RefreshPetSkills();
    if (pkWindow)
        pkWindow->SetPetActorValues(m_uiPetID, iMaxHP, iHP, iMaxMP, iMP);
}

// GetPetFace's result has three outcomes: 0 raises the error box, a negative value leaves the
// pictures alone without a message, and a positive one supplies the folder and face name.
void CAppPetSystem::UpdateFace()
{
    CAppPetWindowServices* pkWindow = GetWindowServices();
    if (!pkWindow)
        return;
    std::string kFolder, kFace;
    const std::int32_t iFace = pkWindow->GetPetFace(kFolder, kFace);
    // The box comes once for a pet without a resource row, not again at each stat packet's refresh.
    if (iFace == 0)
    {
        if (!m_bFaceErrorShown)
            pkWindow->ShowErrorBox("CAppPetSystem::Update_UI_PetFace() :  pResTableData is NULL!!", "ERROR");
        m_bFaceErrorShown = true;
        return;
    }
    // A result other than 0 arms the error box again, as ClearUI does.
    m_bFaceErrorShown = false;
    if (iFace < 0 || kFace.empty())
        return;
    // The face name is both a subfolder and the file's stem: folder "a\" and face "b" give
    // "a\b\b.png" and "a\b\b_s.png". The folder must end with its own separator, as none is added.
    const std::string kBase = kFolder + kFace + "\\" + kFace;
    pkWindow->SetControlImage("UID_PET_FACE", (kBase + ".png").c_str());
    // The mini view's face is shown only if its picture could be set.
    if (pkWindow->SetControlImage("UID_PET_MINIVIEW_FACE", (kBase + "_s.png").c_str()))
        pkWindow->ShowControl("UID_PET_MINIVIEW_FACE", true);
}

// Redraws the window from the record and the stats array, so handlers store their values first and
// call this last. Without an equipped record only the face, name and kind are updated. Buff lists
// are not part of it; UpdateBuffLists fills those.
void CAppPetSystem::RefreshAll()
{
    UpdateFace();
    UpdatePetNameUI();
    UpdatePetKindUI();
    const std::uint8_t* pucRecord = CAppPetServices::Get().GetEquippedPetRecord();
    if (!pucRecord)
        return;
    // The table positions are the values stored in the record: form 2 is the combat pet, and
    // conditions 0, 1 and 2 are the ones the summon, cancel and death handlers write.
    static const char* const apcForms[] = {"PET_SOUL_PET", "PET_FORM_AUTO_LOOTING", "PET_FORM_COMBAT"};
    static const char* const apcConditions[] = {"PET_NO_SUMMONS", "PET_CONDITION_SUMMONS", "PET_CONDITION_DIE",
                                                "PET_CONDITION_SEAL"};
    const std::int32_t iForm = PetBodyValue<std::int32_t>(pucRecord, RECORD_FORM);
    const std::int32_t iCondition = PetBodyValue<std::int32_t>(pucRecord, RECORD_CONDITION);
    // A value outside its table passes a null key, which blanks the text.
    PetWindowKeyText("DID_PET_TYPE", iForm >= 0 && iForm < 3 ? apcForms[iForm] : nullptr);
    PetWindowKeyText("DID_PET_STATE", iCondition >= 0 && iCondition < 4 ? apcConditions[iCondition] : nullptr);
    PetWindowInts("DID_PET_LEVEL", "%d", pucRecord[RECORD_LEVEL]);
    UpdateSatisfactionDisplay();
    UpdateHPDisplay();
    UpdateMPDisplay();
    UpdateExpDisplay();
    UpdateFormDisplay();
    UpdateCombatStats();
}

namespace
{
// The equipped record when its pet is a combat pet, else null.
const std::uint8_t* CombatPetRecord()
{
    // The record is fetched anew on each call and not kept, so a display works on the item
    // equipped at that moment.
    const std::uint8_t* pucRecord = CAppPetServices::Get().GetEquippedPetRecord();
    return pucRecord && PetBodyValue<std::int32_t>(pucRecord, CAppPetRecord::FORM) == PET_FORM_COMBAT ? pucRecord
                                                                                                      : nullptr;
}

// Shared by HP and MP. 45 of 60 gives the texts "75%" and "45 / 60". The texts are written even
// without window services; only the two bars need them.
void ShowPetPoints(const char* pcPercent, const char* pcCurrent, const char* pcMiniBar, const char* pcBar,
                   std::int32_t iCurrent, std::int32_t iMaximum)
{
    // A maximum of 0 shows 0 percent rather than dividing by it.
    const double dPercent = iMaximum > 0 ? double(iCurrent) / double(iMaximum) * 100.0 : 0.0;
    PetWindowFormat(pcPercent, "%.0f%%", dPercent);
    PetWindowInts(pcCurrent, "%d / %d", iCurrent, iMaximum);
    if (CAppPetWindowServices* pkWindow = CAppPetSystem::GetWindowServices())
    {
        // The maximum comes before the current value, and the bar gets the raw numbers, not the
        // percentage.
        pkWindow->SetBar(pcMiniBar, float(iMaximum), float(iCurrent));
        pkWindow->SetBar(pcBar, float(iMaximum), float(iCurrent));
    }
}
} // namespace

// The current value comes from the record and the maximum from stats word 8, so both must be up to
// date before this runs. For a pet that is not a combat pet the old texts and bars stay.
void CAppPetSystem::UpdateHPDisplay()
{
    if (const std::uint8_t* pucRecord = CombatPetRecord())
        ShowPetPoints("DID_PET_MV_HP_STR", "DID_PET_HP_CUR", "UID_PET_MINIVIEW_HP_BAR", "UID_PET_HP_BAR",
                      PetBodyValue<std::int32_t>(pucRecord, RECORD_HP), m_aiStats[8]);
}

// Works like UpdateHPDisplay, with the record's MP and stats word 9.
void CAppPetSystem::UpdateMPDisplay()
{
    if (const std::uint8_t* pucRecord = CombatPetRecord())
        ShowPetPoints("DID_PET_MV_MP_STR", "DID_PET_MP_CUR", "UID_PET_MINIVIEW_MP_BAR", "UID_PET_MP_BAR",
                      PetBodyValue<std::int32_t>(pucRecord, RECORD_MP), m_aiStats[9]);
}

// Shows progress within the current level, not the total. Level n runs from GetPetLevelExp(n - 1)
// to GetPetLevelExp(n), and level 0 starts from 0.
void CAppPetSystem::UpdateExpDisplay()
{
    const std::uint8_t* pucRecord = CombatPetRecord();
    CAppPetWindowServices* pkWindow = GetWindowServices();
    if (!pucRecord || !pkWindow)
        return;
    const std::int32_t iLevel = pucRecord[RECORD_LEVEL];
    const double dExp = PetBodyValue<double>(pucRecord, RECORD_EXP);
    const double dBase = iLevel > 0 ? pkWindow->GetPetLevelExp(iLevel - 1) : 0.0;
    const double dSpan = pkWindow->GetPetLevelExp(iLevel) - dBase;
    // No experience, or a level table without a span, shows 0.
    const double dPercent = dExp != 0.0 && dSpan > 0.0 ? 100.0 / (dSpan / (dExp - dBase)) : 0.0;
    PetWindowFormat("DID_PET_EXP", "%.2f%%", dPercent);
    pkWindow->SetBar("UID_PET_EXP_BAR", float(dSpan > 0.0 ? dSpan : 0.0), float(dExp - dBase));
}

// Runs for pets of any form, because it must also hide the trait controls when the pet is not a
// combat pet.
void CAppPetSystem::UpdateFormDisplay()
{
    const std::uint8_t* pucRecord = CAppPetServices::Get().GetEquippedPetRecord();
    CAppPetWindowServices* pkWindow = GetWindowServices();
    if (!pucRecord || !pkWindow)
        return;
    const bool bCombat = PetBodyValue<std::int32_t>(pucRecord, RECORD_FORM) == PET_FORM_COMBAT;
    const std::int32_t iGrade = PetBodyValue<std::int32_t>(pucRecord, RECORD_GRADE);
    // The picture states run opposite to the grade: grade 4 uses state 0 and grade 0 uses state 4.
    // State 5 stands for a pet without combat form or a grade outside the range.
    pkWindow->SetControlState("UID_PET_GRADE", bCombat && iGrade >= 0 && iGrade <= 4 ? 4 - iGrade : 5);
    for (std::int32_t iTrait = 0; iTrait < 3; ++iTrait)
    {
        pkWindow->ShowControl(s_apcPetTraitBars[iTrait], bCombat);
        const std::int32_t iTraitGrade = PetBodyValue<std::int32_t>(pucRecord, RECORD_TRAIT_GRADES + 4 * iTrait);
        // Trait values are drawn on a scale of 10000, so 2500 fills a quarter of the bar.
        if (bCombat)
            pkWindow->SetBar(s_apcPetTraitBars[iTrait], 10000.0f,
                             float(PetBodyValue<std::int32_t>(pucRecord, RECORD_TRAITS + 4 * iTrait)));
        // At most one of the four pictures is shown; a trait grade outside 0 to 3 hides them all.
        for (std::int32_t iImage = 0; iImage < 4; ++iImage)
            pkWindow->ShowControl(s_apcPetTraitGrades[iTrait][iImage], bCombat && iTraitGrade == iImage);
    }
}

void CAppPetSystem::UpdateCombatStats()
{
    const std::uint8_t* pucRecord = CombatPetRecord();
    if (!pucRecord)
        return;
    const std::int32_t iKind = PetBodyValue<std::int32_t>(pucRecord, RECORD_ATTACK_KIND);
    // An unknown attack kind leaves the attack texts as they were, while the three texts after
    // this block are still updated.
    if (iKind >= 0 && iKind < 3)
    {
        const PetAttackWords& kWords = s_akPetAttackWords[iKind];
        PetWindowInts("DID_PET_ATTACK", "%d ~ %d", m_aiStats[kWords.m_iMin], m_aiStats[kWords.m_iMax]);
        PetWindowInts("DID_PET_HITRATE", "%d", m_aiStats[kWords.m_iHit]);
        // Speed 1500 shows as "1.50sec", and below, range 250 shows as "2.5m".
        PetWindowFormat("DID_PET_ATK_SPD", "%0.2fsec", m_aiStats[kWords.m_iSpeed] / 1000.0);
        PetWindowInts("DID_PET_CRI_RATE", "%d", m_aiStats[kWords.m_iCritical]);
        PetWindowFormat("DID_PET_ATK_RANGE", "%.1fm", m_aiStats[kWords.m_iRange] / 100.0);
    }
    PetWindowInts("DID_PET_DP", "%d", m_aiStats[28]);
    PetWindowInts("DID_PET_MD", "%d", m_aiStats[25]);
    PetWindowInts("DID_PET_EVA_RATE", "%d", m_aiStats[29]);
}

// The grade comes from m_iSatisfaction, not from the record; the record only decides whether the
// pet is a combat pet. An unknown grade blanks the text but leaves the picture.
void CAppPetSystem::UpdateSatisfactionDisplay()
{
    if (!CombatPetRecord())
        return;
    static const char* const apcTexts[] = {"PET_VERY_BAD", "PET_BAD", "PET_NORMAL", "PET_GOOD", "PET_VERY_GOOD"};
    const bool bKnown = m_iSatisfaction >= 0 && m_iSatisfaction <= 4;
    PetWindowKeyText("DID_PET_SATISFY", bKnown ? apcTexts[m_iSatisfaction] : nullptr);
    if (bKnown)
        if (CAppPetWindowServices* pkWindow = GetWindowServices())
            pkWindow->SetControlState("UID_PET_MV_TENDENCY", 4 - m_iSatisfaction);
}

// Takes a whole replacement record behind an 8-byte head: the kind at 0 and two 16-bit words at 4
// and 6. Kinds 3 and 4 go to the bank, kinds 0 and 1 to ReplacePetItemRecord, and other kinds are
// ignored.
void CAppPetSystem::OnPetItemData(const char* pcBody, std::uint32_t uiLength)
{
    constexpr std::uint32_t HEAD = 8, PET_SLOT = 12;
    if (!pcBody || uiLength < HEAD + CAppPetRecord::SIZE)
        return;
    const std::int32_t iKind = PetBodyValue<std::int32_t>(pcBody, 0);
    CAppPetWindowServices* pkWindow = GetWindowServices();
    // Points into the message body, without a copy and without any promise of alignment, so its
    // fields are read through PetBodyValue.
    const auto* pucRecord = reinterpret_cast<const std::uint8_t*>(pcBody + HEAD);
    // Kinds 3 and 4: a pet item of the personal or the shared bank storage, by its slot.
    if ((iKind == 3 || iKind == 4) && pkWindow)
        pkWindow->ReplaceBankPetRecord(iKind - 3, PetBodyValue<std::uint16_t>(pcBody, 4), pucRecord);
    if (iKind != 0 && iKind != 1)
        return;
    // Nothing is redrawn unless the record was really replaced.
    if (!pkWindow || !pkWindow->ReplacePetItemRecord(PetBodyValue<std::uint16_t>(pcBody, 6), pucRecord))
        return;
    CAppPetServices& kServices = CAppPetServices::Get();
    kServices.RefreshPetItem();
    // The pet window is redrawn only when the word at 4 is the pet slot and the new record, as
    // received, says the pet is summoned.
    if (PetBodyValue<std::uint16_t>(pcBody, 4) == PET_SLOT &&
        PetBodyValue<std::int32_t>(pucRecord, RECORD_CONDITION) == CAppPetRecord::CONDITION_SUMMONED)
    {
        RefreshAll();
        kServices.RefreshPetSkills();
    }
}

// Keeps the full name in m_kGivenName and a shortened UTF-16 copy at the start of the record. An
// empty name zeroes the record's name, but the actor is not renamed.
void CAppPetSystem::OnRenamed(const char* pcName)
{
    m_kGivenName = pcName ? pcName : "";
    // The record holds 27 UTF-16 units with the terminating zero.
    std::uint16_t ausWide[256] = {};
    // The limit of 255 leaves the last unit of the zeroed buffer as a terminator. The cast works
    // because wchar_t has 16 bits on Windows.
    if (!m_kGivenName.empty())
        MultiByteToWideChar(CP_ACP, 0, m_kGivenName.c_str(), -1, reinterpret_cast<LPWSTR>(ausWide), 255);
    std::uint16_t ausName[27] = {};
    // Only 26 units are copied, so the 27th stays zero: a name of 30 units is stored as its first
    // 26.
    std::memcpy(ausName, ausWide, 26 * sizeof(std::uint16_t));
    CAppPetServices& kServices = CAppPetServices::Get();
    kServices.WriteEquippedPetRecord(0, ausName, sizeof ausName);
    UpdatePetNameUI();
    kServices.RefreshPetItem();
    CAppPetWindowServices* pkWindow = GetWindowServices();
    if (pkWindow && m_uiPetID != NO_PET && !m_kGivenName.empty())
        pkWindow->RenamePetActor(m_uiPetID, m_kGivenName.c_str());
}

// Resets only what is displayed; the record and the stats array keep their values. Texts are
// blanked before the window services are tested, because they need only the data registry.
void CAppPetSystem::ClearUI()
{
    static const char* const apcTexts[] = {
        NAME_ITEM,           CLASS_ITEM,          "DID_PET_TYPE",      "DID_PET_STATE",   "DID_PET_LEVEL",
        "DID_PET_SATISFY",   "DID_PET_MV_HP_STR", "DID_PET_MV_MP_STR", "DID_PET_HP_CUR",  "DID_PET_MP_CUR",
        "DID_PET_EXP",       "DID_PET_ATTACK",    "DID_PET_HITRATE",   "DID_PET_ATK_SPD", "DID_PET_CRI_RATE",
        "DID_PET_ATK_RANGE", "DID_PET_DP",        "DID_PET_MD",        "DID_PET_EVA_RATE"};
    for (const char* pcItem : apcTexts)
        PetWindowText(pcItem, "");
    // Lets the next pet report a missing resource row again.
    m_bFaceErrorShown = false;
    CAppPetWindowServices* pkWindow = GetWindowServices();
    if (!pkWindow)
        return;
    pkWindow->SetControlImage("UID_PET_FACE", "");
    pkWindow->SetControlImage("UID_PET_MINIVIEW_FACE", "");
    pkWindow->SetControlAlpha("UID_PET_MV_HP_TEXT", 0.6f);
    pkWindow->SetControlAlpha("UID_PET_MV_MP_TEXT", 0.6f);
    // A maximum of 1 with a current value of 0 draws an empty bar without handing over a maximum
    // of 0.
    for (const char* pcBar : {"UID_PET_MINIVIEW_HP_BAR", "UID_PET_MINIVIEW_MP_BAR", "UID_PET_HP_BAR", "UID_PET_MP_BAR",
                              "UID_PET_EXP_BAR", "UID_PET_COURAGE_BAR", "UID_PET_PATIENCE_BAR", "UID_PET_WISDOM_BAR"})
        pkWindow->SetBar(pcBar, 1.0f, 0.0f);
    pkWindow->SetControlState("UID_PET_MV_STATE", 4);
    pkWindow->SetControlState("UID_PET_MV_TENDENCY", 1);
    pkWindow->ShowControl("UID_PET_GRADE", false);
    for (std::int32_t iTrait = 0; iTrait < 3; ++iTrait)
    {
        pkWindow->ShowControl(s_apcPetTraitBars[iTrait], false);
        for (const char* pcGrade : s_apcPetTraitGrades[iTrait])
            pkWindow->ShowControl(pcGrade, false);
    }
    // No object has the id NO_PET: both lists are left empty.
    pkWindow->FillBuffIcons(NO_PET, BUFF_LIST, DEBUFF_LIST, BUFF_ICON_SLOTS);
}

// Needs the pet's id to have been set before. The buff lists are filled separately because
// RefreshAll leaves them out.
void CAppPetSystem::OnPetAppeared()
{
    if (m_uiPetID == NO_PET)
        return;
    RefreshAll();
    UpdateBuffLists(m_uiPetID);
}

// The counterpart of SetPetMP: the record is written first, since UpdateHPDisplay reads it back.
void CAppPetSystem::SetPetHP(std::int32_t iHP)
{
    CAppPetServices::Get().WriteEquippedPetRecord(RECORD_HP, &iHP, sizeof iHP);
    UpdateHPDisplay();
}

// May be called with the id of any object; only the held pet's id refills the lists. The test for
// NO_PET comes first because, with no pet held, an incoming NO_PET would otherwise match.
void CAppPetSystem::UpdateBuffLists(std::uint32_t uiPetID)
{
    if (m_uiPetID == NO_PET || uiPetID != m_uiPetID)
        return;
    if (CAppPetWindowServices* pkWindow = GetWindowServices())
        pkWindow->FillBuffIcons(uiPetID, BUFF_LIST, DEBUFF_LIST, BUFF_ICON_SLOTS);
}
