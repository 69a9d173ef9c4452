/*
 * Runs as CAppTargetCamera's obstacle step. When the camera has moved, TestScene picks the scene
 * and sorts the hits: tagged scenery goes into the fade list, the rest shortens the distance
 * allowed. Objects left over from the former test go through EndFade, which turns their fade round
 * or restores them. Update then advances the listed fades, moved camera or not, and hands the
 * ratio found to the orbit update. The lists say which objects are being faded, while start time,
 * alphas and changed properties live in the record on the object itself.
 */
#include "CAppCameraBlockFader.h"

#include "AppMathUtil.h"
#include "CAppCameraBase.h"
#include "CAppCameraManager.h"
#include "CAppPickManager.h"
#include "CAppSceneDungeon.h"
#include "CAppSceneManager.h"
#include "CAppSceneOcean.h"
#include "CAppSceneTown.h"
#include "CAppTargetCamera.h"
#include "NiAlphaProperty.h"
#include "NiBinaryExtraData.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiRayPicker.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace
{
const char* const TAG_BLENDING = "blending";
const char* const TAG_NO_COLLISION = "nocollision";
// The town's and dungeon's ground picks run 50 units below the segment; the sea's wanted distance is 2 longer.
constexpr float GROUND_DROP = 50.0f;
constexpr float OCEAN_EXTRA_DISTANCE = 2.0f;
constexpr float OCEAN_CLIP_SCALE = 0.8f;

// Picks the segment under the group (the hits join the earlier ones); nothing for a missing group.
void PickGroupSegment(CAppSceneBase* pkScene, int32_t iGroup, const NiVector3& kStart, const NiVector3& kEnd)
{
    NiAVObject* pkGroup = pkScene->GetGroupNode(iGroup);
    if (!pkGroup)
        return;
    CAppPickManager* pkPick = CAppPickManager::GetInstance();
    pkPick->SetRoot(pkGroup);
    pkPick->PickSegment(kStart, kEnd, true);
}

template <class T> T* OwnedProperty(NiAVObject* pkObject, int iType)
{
    return static_cast<T*>(pkObject->FindProperty(iType));
}

// Gives the object its own copy of a property other objects share.
template <class T> T* UnshareProperty(NiAVObject* pkObject, T* pkProperty)
{
    // Pass a raw pointer: an extra NiRefPtr held by the caller would raise the count and force a
    // needless clone. Without the copy, a fade would change all objects sharing the property.
    if (pkProperty->GetRefCount() <= 1)
        return pkProperty;
    NiRefPtr<T> spClone = static_cast<T*>(pkProperty->Clone());
    pkObject->RemoveRenderProperty(pkProperty);
    pkObject->AddRenderProperty(spClone);
    return spClone;
}
} // namespace

CAppCameraBlockFader* CAppCameraBlockFader::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppCameraBlockFader;
    return ms_pkInstance;
}

CAppCameraBlockFader::CAppCameraBlockFader()
{
    // One alpha property serves the objects that have none of their own; StartFade adds it and
    // RestoreObject takes it off, so it must not be changed for a single object.
    m_spSharedAlpha = new NiAlphaProperty;
    m_spSharedAlpha->SetFlags(0x00ED);
    m_kLastRotation = NiMatrix3x3::IDENTITY;
    CAppTargetCamera::SetObstacleStep(&CAppCameraBlockFader::FrameStep);
}

CAppCameraBlockFader::~CAppCameraBlockFader()
{
    if (CAppTargetCamera::GetObstacleStep() == &CAppCameraBlockFader::FrameStep)
        CAppTargetCamera::SetObstacleStep(nullptr);
}

void CAppCameraBlockFader::FrameStep(float fAccumTime, float)
{
    if (ms_pkInstance)
        ms_pkInstance->Update(fAccumTime);
}

void CAppCameraBlockFader::ClearLists()
{
    m_kCurrent.clear();
    m_kPrevious.clear();
}

bool CAppCameraBlockFader::GetRecord(const NiAVObject* pkObject, FadeRecord& kRecord)
{
    const NiBinaryExtraData* pkData =
        pkObject ? NiCastTo<NiBinaryExtraData>(pkObject->FindExtraData(RECORD_NAME)) : nullptr;
    if (!pkData || pkData->GetSize() != sizeof(FadeRecord) || !pkData->GetValue())
        return false;
    std::memcpy(&kRecord, pkData->GetValue(), sizeof(FadeRecord));
    return true;
}

void CAppCameraBlockFader::SetRecord(NiAVObject* pkObject, const FadeRecord& kRecord)
{
    auto* pkBytes = reinterpret_cast<const uint8_t*>(&kRecord);
    if (NiBinaryExtraData* pkData = NiCastTo<NiBinaryExtraData>(pkObject->FindExtraData(RECORD_NAME)))
    {
        pkData->SetValue(sizeof(FadeRecord), pkBytes);
        return;
    }
    NiBinaryExtraData* pkData = new NiBinaryExtraData;
    pkData->SetValue(sizeof(FadeRecord), pkBytes);
    pkObject->AddExtraData(RECORD_NAME, pkData);
}

void CAppCameraBlockFader::AddCurrent(NiAVObject* pkObject)
{
    // Keeps the list free of duplicates, since a tagged object can be hit itself and also be
    // reached as a sibling of another hit.
    for (const NiRefPtr<NiAVObject>& spObject : m_kCurrent)
        if (spObject == pkObject)
            return;
    m_kCurrent.emplace_back(pkObject);
}

bool CAppCameraBlockFader::RemovePrevious(NiAVObject* pkObject)
{
    auto kIt = std::find(m_kPrevious.begin(), m_kPrevious.end(), pkObject);
    if (kIt == m_kPrevious.end())
        return false;
    m_kPrevious.erase(kIt);
    return true;
}

void CAppCameraBlockFader::Update(float fTime)
{
    float fRatio = 1.0f;
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    CAppCameraBase* pkCurrent = pkCameras ? pkCameras->GetCurrentCamera() : nullptr;
    NiNode* pkNode = pkCurrent ? pkCurrent->GetCameraNode() : nullptr;
    // A still camera skips the scene test, so fades turn round and finished ones are restored at
    // the next movement.
    if (pkNode && (pkNode != m_pkLastCameraNode || !(pkNode->GetTranslate() == m_kLastPosition) ||
                   !(pkNode->GetRotate() == m_kLastRotation)))
    {
        m_pkLastCameraNode = pkNode;
        m_kLastPosition = pkNode->GetTranslate();
        m_kLastRotation = pkNode->GetRotate();
        fRatio = TestScene(fTime);
    }
    // While the camera is pulled in or easing back out it holds the distance found (it must not ease out through
    // the obstacle between tests). Advancing neither adds to nor removes from the list, so it is walked as it is.
    for (std::size_t i = 0; i < m_kCurrent.size(); ++i)
        AdvanceFade(m_kCurrent[i], fTime);

    if (CAppTargetCamera* pkTarget = pkCameras ? pkCameras->GetTargetCamera() : nullptr)
        pkTarget->UpdateOrbitScaled(fRatio, fRatio != 1.0f || m_fBlockedTime != 0.0f, pkCameras->GetSmoothUpDown());
}

float CAppCameraBlockFader::TestScene(float fTime)
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    CAppTargetCamera* pkCamera = pkCameras ? pkCameras->GetTargetCamera() : nullptr;
    if (!pkScene || !pkCamera || !pkCamera->GetCameraNode())
        return 1.0f;
    // The kind must match exactly: a scene class derived from one of these three gets no test and
    // the ratio 1.
    const bool bTown = NiIsExactKindOf(CAppSceneTown::ms_kTypeRecord, pkScene);
    const bool bDungeon = NiIsExactKindOf(CAppSceneDungeon::ms_kTypeRecord, pkScene);
    const bool bOcean = NiIsExactKindOf(CAppSceneOcean::ms_kTypeRecord, pkScene);
    if (!bTown && !bDungeon && !bOcean)
        return 1.0f;

    NiVector3 kTarget;
    pkCamera->GetTargetPoint(kTarget);
    const NiVector3 kOffset = pkCamera->GetCameraNode()->GetWorldTranslate() - kTarget;
    const float fLength = kOffset.Length();
    if (fLength <= 0.0f)
        return 1.0f;
    // Stretches the present offset to the wanted length. At sea, with the camera 11 units out and
    // 20 desired, the wanted length is 22, the factor 2, and kWanted lies 22 units from the target
    // in the same direction. The length check above keeps the division from dividing by zero.
    const float fWanted = pkCamera->m_fDesiredDistance + (bOcean ? OCEAN_EXTRA_DISTANCE : 0.0f);
    const NiVector3 kWanted = kTarget + kOffset * (fWanted / fLength);
    const NiVector3 kDrop(0.0f, 0.0f, GROUND_DROP);

    CAppPickManager* pkPick = CAppPickManager::GetInstance();
    NiRefPtr<NiAVObject> spOldRoot = pkPick->GetRoot();
    pkPick->ClearResults();
    if (bTown)
    {
        PickGroupSegment(pkScene, CAppSceneBase::GROUP_GROUND, kTarget - kDrop, kWanted - kDrop);
        PickGroupSegment(pkScene, CAppSceneBase::GROUP_BUILDING, kTarget, kWanted);
        PickGroupSegment(pkScene, CAppSceneBase::GROUP_TREE, kTarget, kWanted);
    }
    else if (bDungeon)
        PickGroupSegment(pkScene, CAppSceneBase::GROUP_ROOM, kTarget - kDrop, kWanted - kDrop);
    else
    {
        PickGroupSegment(pkScene, CAppSceneBase::GROUP_NAVIGATION, kTarget, kWanted);
        PickGroupSegment(pkScene, CAppSceneBase::GROUP_GROUND, kTarget, kWanted);
    }

    // The former list becomes m_kPrevious. Tagged hits take their objects out of it and StartFade
    // lists them again, so what remains after the loop was not reached this time and goes to
    // EndFade.
    m_kPrevious.swap(m_kCurrent);
    m_kCurrent.clear();
    PickGroupSegment(pkScene, CAppSceneBase::GROUP_OBJECT, kTarget, kWanted);
    float fClip = fWanted;
    NiRayPickHitList& kHits = pkPick->GetResults();
    for (uint32_t i = 0; i < kHits.GetHitsInUse(); ++i)
        if (const NiRayPickHit* pkHit = kHits.GetAt(i); pkHit && pkHit->m_spObject)
            ProcessHit(*pkHit, fTime, fClip);
    pkPick->ClearResults();
    pkPick->SetRoot(spOldRoot);

    const std::vector<NiRefPtr<NiAVObject>> kPrevious = m_kPrevious;
    for (const NiRefPtr<NiAVObject>& spObject : kPrevious)
        EndFade(spObject, fTime);
    m_kPrevious.clear();

    // A blocked test restarts the ease-out clock and gives the allowed distance relative to the
    // present one. With a clip at 12 and the camera 16 out the ratio is 0.75, at sea 0.8 * 12 / 16
    // = 0.6. The cap at 1 keeps a blocked camera from being pushed outward: a clip at 18 would
    // otherwise give 1.125.
    if (fClip < fWanted)
    {
        m_fBlockedTime = fTime;
        return std::fmin((bOcean ? OCEAN_CLIP_SCALE : 1.0f) * fClip / fLength, 1.0f);
    }
    // A nonzero blocked time means the camera is still easing out. If 0.1 has passed since the
    // last blocked test, a camera 12 out with 20 wanted gets 0.1 * 40 + 12 = 16, a ratio of 1.33.
    // Once the sum passes fWanted it is cut to that, and the zero ends the easing.
    if (m_fBlockedTime != 0.0f)
    {
        float fOut = (fTime - m_fBlockedTime) * m_fExtendSpeed + fLength;
        if (fOut > fWanted)
        {
            fOut = fWanted;
            m_fBlockedTime = 0.0f;
        }
        return fOut / fLength;
    }
    return 1.0f;
}

void CAppCameraBlockFader::ProcessHit(const NiRayPickHit& kHit, float fTime, float& fClip)
{
    NiAVObject* pkObject = kHit.m_spObject;
    if (HasUserPropertyOrParent(pkObject, TAG_BLENDING))
    {
        // The hit object must leave m_kPrevious: its link is null, so EndFade would start fading
        // it back in during the same test.
        RemovePrevious(pkObject);
        StartFade(pkObject, fTime, nullptr);
        NiNode* pkParent = pkObject->GetParent();
        if (pkParent && HasUserPropertyOrParent(pkParent, TAG_BLENDING))
            for (unsigned int i = 0; i < pkParent->GetArrayCount(); ++i)
                if (NiAVObject* pkChild = pkParent->GetAt(i); pkChild && pkChild != pkObject)
                {
                    RemovePrevious(pkChild);
                    StartFade(pkChild, fTime, pkObject);
                }
        return;
    }
    // Taking the minimum makes the order of hits irrelevant: 15 then 9 and 9 then 15 both leave 9.
    if (!HasUserPropertyOrParent(pkObject, TAG_NO_COLLISION))
        fClip = std::fmin(fClip, kHit.m_fDistance);
}

void CAppCameraBlockFader::StartFade(NiAVObject* pkObject, float fTime, NiAVObject* pkLinkedTo)
{
    FadeRecord kRecord;
    if (GetRecord(pkObject, kRecord))
    {
        AddCurrent(pkObject);
        kRecord.m_pkLinkedTo = pkLinkedTo;
        // An object already fading out keeps its start time, or repeated hits would hold it at the
        // start of the fade. One that was fading in goes down from the m_fInAlpha last reached, so
        // its alpha does not jump.
        if (!(kRecord.m_ucFlags & FLAG_FADING_OUT))
        {
            kRecord.m_ucFlags |= FLAG_FADING_OUT;
            kRecord.m_fStartTime = fTime;
        }
        SetRecord(pkObject, kRecord);
    }
    else
    {
        NiMaterialProperty* pkMaterial = OwnedProperty<NiMaterialProperty>(pkObject, NiProperty::MATERIAL);
        // Without a material there is no alpha to lower: the object stays unlisted and gets no
        // record.
        if (!pkMaterial)
            return;
        AddCurrent(pkObject);
        if (NiAlphaProperty* pkAlpha = OwnedProperty<NiAlphaProperty>(pkObject, NiProperty::ALPHA))
        {
            pkAlpha = UnshareProperty(pkObject, pkAlpha);
            // The flags note which switches were flipped here, so that RestoreObject flips back
            // those alone and keeps blending the object had before.
            if (!pkAlpha->GetAlphaBlending())
            {
                pkAlpha->SetAlphaBlending(true);
                kRecord.m_ucFlags |= FLAG_BLEND_ON;
            }
            // Left on, the alpha test could discard pixels as the material's alpha sinks.
            if (pkAlpha->GetAlphaTesting())
            {
                pkAlpha->SetAlphaTesting(false);
                kRecord.m_ucFlags |= FLAG_TEST_OFF;
            }
        }
        else
        {
            pkObject->AddRenderProperty(m_spSharedAlpha);
            kRecord.m_ucFlags |= FLAG_SHARED_ALPHA;
        }
        pkMaterial = UnshareProperty(pkObject, pkMaterial);
        pkObject->RebuildPropertyState();
        // Read before any fading, as this is the value the object returns to. With a base of 1 the
        // first step drops straight to 0.8, and the floor is reached after 0.6, since 0.8 - 0.6 *
        // 0.5 = 0.5.
        kRecord.m_fBaseAlpha = pkMaterial->GetAlpha();
        kRecord.m_fLastAlpha = kRecord.m_fBaseAlpha;
        kRecord.m_fInAlpha = START_ALPHA;
        kRecord.m_fStartTime = fTime;
        kRecord.m_ucFlags |= FLAG_FADING_OUT;
        kRecord.m_pkLinkedTo = pkLinkedTo;
        SetRecord(pkObject, kRecord);
    }
    FadeRecord kLinked;
    // The back link holds one object, the last sibling processed. Other siblings are still
    // covered, because EndFade also follows their own m_pkLinkedTo.
    if (pkLinkedTo && GetRecord(pkLinkedTo, kLinked))
    {
        kLinked.m_pkLinked = pkObject;
        SetRecord(pkLinkedTo, kLinked);
    }
}

namespace
{
// One field of a fade record held as bytes, read or written where it lies (the bytes may be unaligned).
template <class T> T ReadField(const uint8_t* pucRecord, std::size_t uiOffset)
{
    T tValue;
    std::memcpy(&tValue, pucRecord + uiOffset, sizeof(T));
    return tValue;
}
template <class T> void WriteField(uint8_t* pucRecord, std::size_t uiOffset, T tValue)
{
    std::memcpy(pucRecord + uiOffset, &tValue, sizeof(T));
}
} // namespace

void CAppCameraBlockFader::AdvanceFade(NiAVObject* pkObject, float fTime)
{
    // The record is found once under the name interned at construction; only the fields the step changes are
    // rewritten in place.
    NiBinaryExtraData* pkData =
        pkObject ? NiCastTo<NiBinaryExtraData>(pkObject->FindExtraData(m_kRecordName)) : nullptr;
    uint8_t* pucRecord = pkData && pkData->GetSize() == sizeof(FadeRecord) ? pkData->GetWritableValue() : nullptr;
    if (!pucRecord)
        return;
    // Alpha is derived from the start time and a start value that the running phase does not
    // write, so the frame rate does not alter the course of a fade.
    const float fElapsed = (fTime - ReadField<float>(pucRecord, offsetof(FadeRecord, m_fStartTime))) * FADE_SPEED;
    float fAlpha;
    if (ReadField<uint8_t>(pucRecord, offsetof(FadeRecord, m_ucFlags)) & FLAG_FADING_OUT)
    {
        // A NaN time gives the floor, as fmax does.
        fAlpha = std::max(MIN_ALPHA, ReadField<float>(pucRecord, offsetof(FadeRecord, m_fInAlpha)) - fElapsed);
        WriteField(pucRecord, offsetof(FadeRecord, m_fOutAlpha), fAlpha);
    }
    else
    {
        // Fading in starts from the alpha the fade-out last wrote. From 0.5 with a base of 1, a
        // time of 0.4 later gives 0.5 + 0.2 = 0.7.
        fAlpha = std::min(ReadField<float>(pucRecord, offsetof(FadeRecord, m_fBaseAlpha)),
                          ReadField<float>(pucRecord, offsetof(FadeRecord, m_fOutAlpha)) + fElapsed);
        WriteField(pucRecord, offsetof(FadeRecord, m_fInAlpha), fAlpha);
    }
    // Skips the material when nothing changed; m_fLastAlpha also tells EndFade whether the fade-in
    // is complete.
    if (fAlpha != ReadField<float>(pucRecord, offsetof(FadeRecord, m_fLastAlpha)))
    {
        if (NiMaterialProperty* pkMaterial = OwnedProperty<NiMaterialProperty>(pkObject, NiProperty::MATERIAL))
            pkMaterial->SetAlpha(fAlpha);
        WriteField(pucRecord, offsetof(FadeRecord, m_fLastAlpha), fAlpha);
    }
}

// Handles an object the latest test did not reach. The first call turns a fade-out round, later
// ones keep the object listed while its alpha is still returning, and the last one restores it; an
// object not listed again is no longer advanced.
void CAppCameraBlockFader::EndFade(NiAVObject* pkObject, float fTime)
{
    FadeRecord kRecord;
    if (!GetRecord(pkObject, kRecord))
        return;
    if (kRecord.m_ucFlags & FLAG_FADING_OUT)
    {
        FadeRecord kLinkedTo;
        if (kRecord.m_pkLinkedTo && GetRecord(kRecord.m_pkLinkedTo, kLinkedTo) &&
            (kLinkedTo.m_ucFlags & FLAG_FADING_OUT))
        {
            // The group stays faded while its hit member does; it stays tested too.
            AddCurrent(pkObject);
            return;
        }
        kRecord.m_fStartTime = fTime;
        kRecord.m_ucFlags &= uint8_t(~FLAG_FADING_OUT);
        SetRecord(pkObject, kRecord);
        AddCurrent(pkObject);
        FadeRecord kLinked;
        // Turning the linked object here as well starts both fade-ins at the same time. If it is
        // still waiting in m_kPrevious, its own call finds the flag cleared and does not restart
        // its clock.
        if (kRecord.m_pkLinked && GetRecord(kRecord.m_pkLinked, kLinked) && (kLinked.m_ucFlags & FLAG_FADING_OUT))
        {
            kLinked.m_fStartTime = fTime;
            kLinked.m_ucFlags &= uint8_t(~FLAG_FADING_OUT);
            SetRecord(kRecord.m_pkLinked, kLinked);
            AddCurrent(kRecord.m_pkLinked);
        }
        return;
    }
    // The exact comparison works because the fade-in is capped with the base value itself.
    if (kRecord.m_fLastAlpha != kRecord.m_fBaseAlpha)
        AddCurrent(pkObject);
    else
        RestoreObject(pkObject, kRecord);
}

void CAppCameraBlockFader::RestoreObject(NiAVObject* pkObject, const FadeRecord& kRecord)
{
    if (kRecord.m_ucFlags & FLAG_SHARED_ALPHA)
        pkObject->RemoveRenderProperty(m_spSharedAlpha);
    else if (NiAlphaProperty* pkAlpha = OwnedProperty<NiAlphaProperty>(pkObject, NiProperty::ALPHA))
    {
        if (kRecord.m_ucFlags & FLAG_BLEND_ON)
            pkAlpha->SetAlphaBlending(false);
        if (kRecord.m_ucFlags & FLAG_TEST_OFF)
            pkAlpha->SetAlphaTesting(true);
    }
    if (NiMaterialProperty* pkMaterial = OwnedProperty<NiMaterialProperty>(pkObject, NiProperty::MATERIAL))
        pkMaterial->SetAlpha(kRecord.m_fBaseAlpha);
    pkObject->RebuildPropertyState();
    // Removing the record makes the next hit prepare the object from scratch; with it in place,
    // StartFade would skip the property changes just undone.
    pkObject->RemoveExtraData(RECORD_NAME);
}
