// Damage numbers and captions: dummy models carry the animation and a camera-facing glyph node ("NUMBERROOT" or
// "FONTROOT"), which is filled with clones of one digit model per character or of a caption model.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CAppEffectManager.h"
#include "CAppFrameTimer.h"
#include "CAppNodeEffect.h"
#include "CAppPathManager.h"
#include "NiBillboardNode.h"
#include "NiMatrix3x3.h"
#include "NiSpatialTransform.h"
#include "NiTimeController.h"
#include "windows.h"

namespace
{
// LoadFontEffect fills one array of models, which has to happen before anything can be shown:
// digits in slots 0-32, captions in 33-38, dummies in 39-42. The two Show methods clone a dummy,
// find the glyph node inside that clone, hang cloned glyphs under it and pass the result to
// AddEffect as an effect that follows the node. Without a dummy nothing is shown; a missing glyph
// or caption is merely left out.
const char* const s_apcDigitSets[CAppEffectManager::DIGIT_SETS] = {"Font_SelfDNum", "Font_EnemyNum", "Font_SelfMNum"};
// Pairs of critical and miss per group, indexed by group * 2 + status: group 1 with status 1 is
// entry 3, "Font_EnemyMiss.nif". Group 2 uses the same files as group 0.
const char* const s_apcCaptions[CAppEffectManager::CAPTION_GROUPS * 2] = {
    "Font_SelfCritical.nif", "Font_SelfMiss.nif",     "Font_EnemyCritical.nif",
    "Font_EnemyMiss.nif",    "Font_SelfCritical.nif", "Font_SelfMiss.nif"};
// The order is fixed by the code below: the first two are for captions, the last two for numbers,
// and the second of each pair is the critical one.
const char* const s_apcDummies[CAppEffectManager::DUMMY_COUNT] = {
    "Font_dummy.nif", "Font_critical_dummy.nif", "damage_number_dummy.nif", "damage_number_critical_dummy.nif"};

std::string FontFolder()
{
    return g_pkAppPathManager ? g_pkAppPathManager->m_szEffectFontPath : "";
}

// "The dummy's name is not NUMBERROOT or FONTROOT, or it is not a billboard node", in the system code page.
const char* const s_pcNotBillboard =
    "\xB4\xF5\xB9\xCC \xC0\xCC\xB8\xA7\xC0\xCC NUMBERROOT\xB3\xAA FONTROOT\xB0\xA1 \xBE\xC6\xB4\xCF\xB0\xC5\xB3\xAA "
    "\xBA\xF4\xBA\xB8\xB5\xE5 \xB3\xEB\xB5\xE5\xB0\xA1 \xBE\xC6\xB4\xD5\xB4\xCF\xB4\xD9";

// Must agree with the order of s_apcDummies and with the names the Show methods search for.
const char* GlyphNodeName(uint32_t uiDummy)
{
    return uiDummy < 2 ? "FONTROOT" : "NUMBERROOT";
}

// A font file loaded with its animation length; a missing file is reported with the file name as caption.
NiRefPtr<NiAVObject> LoadFontFile(const char* pcFile)
{
    // Goes straight to the file and not through the model cache, so purging that cache does not
    // affect the font models.
    const std::string kPath = FontFolder() + pcFile;
    NiRefPtr<NiAVObject> spModel = CAppEffectManager::LoadEffectFile(kPath.c_str(), true);
    if (!spModel)
        MessageBoxA(nullptr, "CAppEffectManager::LoadFontEffect()", pcFile, MB_OK);
    return spModel;
}

// A glyph model lies in the glyph node's plane: turned a quarter about x, then updated.
NiRefPtr<NiAVObject> LoadGlyph(const char* pcFile)
{
    NiRefPtr<NiAVObject> spModel = LoadFontFile(pcFile);
    if (!spModel)
        return nullptr;
    NiMatrix3x3 kQuarter;
    kQuarter.MakeXRotation(1.5707964f);
    // Multiplied onto the file's own rotation, which is kept rather than replaced.
    spModel->SetRotate(spModel->GetRotate() * kQuarter);
    // SetRotate changes only the local transform; the update carries it into the world transforms.
    spModel->Update(CAppFrameTimer::GetGlobal().GetAccumTime(), true);
    return spModel;
}

// Null for a missing model, a missing name or an object that is not a node; the Show methods then
// add no glyphs.
NiNode* FindGlyphNode(NiAVObject* pkModel, const char* pcName)
{
    return pkModel ? NiCastTo<NiNode>(pkModel->FindObjectNamed(pcName)) : nullptr;
}
} // namespace

// A missing file is reported and loading goes on, so true does not mean that every slot is filled.
// False comes only from a dummy with an unsuitable glyph node, and then the remaining dummies, all
// captions and all digits are not loaded.
bool CAppEffectManager::LoadFontEffect()
{
    for (uint32_t i = 0; i < DUMMY_COUNT; i++)
    {
        NiRefPtr<NiAVObject> spDummy = LoadFontFile(s_apcDummies[i]);
        if (!spDummy)
            continue;
        NiAVObject* pkGlyphNode = spDummy->FindObjectNamed(GlyphNodeName(i));
        // A billboard node turns towards the camera; under any other node the glyphs would not
        // face the viewer.
        if (!NiIsKindOf(NiBillboardNode::ms_kTypeRecord, pkGlyphNode))
        {
            MessageBoxA(nullptr, s_pcNotBillboard, "Error", MB_OK);
            return false;
        }
        m_aspFontModels[FIRST_DUMMY + i] = spDummy;
    }
    for (uint32_t i = 0; i < CAPTION_GROUPS * 2; i++)
        m_aspFontModels[FIRST_CAPTION + i] = LoadGlyph(s_apcCaptions[i]);
    for (uint32_t uiSet = 0; uiSet < DIGIT_SETS; uiSet++)
    {
        for (uint32_t d = 0; d < DIGIT_MODELS; d++)
        {
            // Set 1 with d = 7 gives "Font_EnemyNum7.nif" in slot 18; d = 10 is the '+' of the
            // set, here "Font_EnemyNum10.nif" in slot 21.
            const std::string kFile = std::string(s_apcDigitSets[uiSet]) + std::to_string(d) + ".nif";
            m_aspFontModels[uiSet * DIGIT_MODELS + d] = LoadGlyph(kFile.c_str());
        }
    }
    return true;
}

// Empties the slots, so numbers and captions need another LoadFontEffect before they can appear
// again.
void CAppEffectManager::ReleaseFontModels()
{
    for (NiRefPtr<NiAVObject>& spModel : m_aspFontModels)
        spModel = nullptr;
}

NiAVObject* CAppEffectManager::GetFontModel(uint32_t uiIndex) const
{
    return uiIndex < FONT_MODEL_COUNT ? m_aspFontModels[uiIndex].Get() : nullptr;
}

bool CAppEffectManager::ShowDamageNumber(int32_t iSet, const char* pcText, NiAVObject* pkNode, uint32_t uiOwnerID,
                                         bool bLoop, float fScale, bool bCritical)
{
    if (!pkNode || !IsInView(pkNode->GetWorldTranslate(), VIEW_RADIUS))
        return false;
    NiRefPtr<NiAVObject> spDummy = CloneModel(m_aspFontModels[FIRST_DUMMY + (bCritical ? 3 : 2)]);
    if (!spDummy)
        return false;
    const float fNow = CAppFrameTimer::GetGlobal().GetAccumTime();
    NiNode* pkGlyphs = FindGlyphNode(spDummy, "NUMBERROOT");
    const bool bValidSet = iSet >= 0 && iSet < DIGIT_SETS;
    // With a null text or an invalid set the dummy still plays without digits, and the result is
    // true.
    if (pkGlyphs && pcText && bValidSet)
    {
        const int32_t iCount = int32_t(std::strlen(pcText));
        // Each character takes 20 units at scale 1, cut to a whole number.
        const int32_t iWidth = int32_t(fScale * 20.0f);
        // Starts half the text width to the left: "125" at scale 1 is 60 wide, so the glyphs sit
        // at -30, -10 and +10 from the dummy's x.
        float fX = spDummy->GetWorldTranslate().x - float((iWidth * iCount) / 2);
        for (int32_t i = 0; i < iCount; i++)
        {
            const char acDigit[2] = {pcText[i], '\0'};
            // A character that is neither a digit nor '+' makes atoi return 0 and shows as a 0, so
            // the index stays within the set's 11 models.
            const int32_t iIndex = pcText[i] == '+' ? 10 : std::atoi(acDigit);
            NiRefPtr<NiAVObject> spGlyph = CloneModel(m_aspFontModels[iSet * DIGIT_MODELS + iIndex]);
            if (spGlyph)
            {
                NiVector3 kAt = spGlyph->GetTranslate();
                kAt.x = fX;
                spGlyph->SetTranslate(kAt);
                spGlyph->SetScale(std::fabs(fScale));
                spGlyph->Update(fNow, true);
                pkGlyphs->AddChildNode(spGlyph);
                pkGlyphs->Update(fNow, true);
            }
            // Advances for a missing glyph as well, leaving a gap so that the other digits keep
            // their places.
            fX += float(iWidth);
        }
    }
    // fScale is already in the glyphs and their spacing, so no transform is set on this effect.
    CAppNodeEffect* pkEffect = new CAppNodeEffect(spDummy, pkNode, false, uiOwnerID, false);
    pkEffect->SetLoop(bLoop);
    AddEffect(pkEffect);
    return true;
}

bool CAppEffectManager::ShowFontEffect(int32_t iGroup, int32_t iStatus, NiAVObject* pkNode, uint32_t uiOwnerID,
                                       bool bLoop, float fScale)
{
    if (!pkNode || !IsInView(pkNode->GetWorldTranslate(), VIEW_RADIUS))
        return false;
    // The dummies are stored in the opposite order to the status: status 0 takes slot 40, any
    // other value slot 39.
    NiRefPtr<NiAVObject> spDummy = CloneModel(m_aspFontModels[FIRST_DUMMY + (iStatus == 0 ? 1 : 0)]);
    if (!spDummy)
        return false;
    const float fNow = CAppFrameTimer::GetGlobal().GetAccumTime();
    NiNode* pkGlyphs = FindGlyphNode(spDummy, "FONTROOT");
    // Runs before the caption is attached, so it reaches only the controllers of the dummy.
    NiTimeController::StartControllersInTree(spDummy, fNow);
    if (pkGlyphs && iGroup >= 0 && iGroup < CAPTION_GROUPS && (iStatus == 0 || iStatus == 1))
    {
        // Group 1 with status 1 reads slot 33 + 2 + 1 = 36.
        if (NiRefPtr<NiAVObject> spCaption = CloneModel(m_aspFontModels[FIRST_CAPTION + iGroup * 2 + iStatus]))
        {
            pkGlyphs->AddChildNode(spCaption);
            pkGlyphs->Update(fNow, true);
        }
    }
    CAppNodeEffect* pkEffect = new CAppNodeEffect(spDummy, pkNode, uiOwnerID, false);
    NiSpatialTransform kPlace = pkNode->GetWorldTransform();
    // Replaces the node's scale, so a model shown at twice its size does not double the caption.
    kPlace.m_fScale = fScale;
    pkEffect->SetTransform(kPlace, false, true);
    pkEffect->SetLoop(bLoop);
    AddEffect(pkEffect);
    return true;
}
