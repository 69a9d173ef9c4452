/*
 * Plays one model clone under a root node of its own for the length of its animation. The
 * constructor finds the length and builds the root, SetTransform places it, Start runs the
 * controllers, and Update moves the animation on until it returns false. SetTransform and Start
 * share m_bPlaced, so that Start updates the root only if nothing has placed it before. Without a
 * model there is no root, and the methods that need one do nothing.
 */
#include "CAppEffectObject.h"

#include <cmath>

#include "CAppEffectInstance.h"
#include "CAppFrameTimer.h"
#include "NiFloatExtraData.h"
#include "NiNode.h"
#include "NiSpatialTransform.h"
#include "NiTimeController.h"

CAppEffectObject::CAppEffectObject(NiAVObject* pkModel)
{
    if (!pkModel)
        return;
    // A stored length is preferred, since it spares the walk over the model's controllers.
    if (NiFloatExtraData* pkLength = NiCastTo<NiFloatExtraData>(pkModel->FindExtraData("AnimLength")))
    {
        m_fAnimLength = pkLength->GetValue();
    }
    else
    {
        CAppEffectInstance kInstance(pkModel);
        m_fAnimLength = kInstance.GetAnimLength();
    }
    m_spRoot = new NiNode;
    m_spRoot->AddChildNode(pkModel);
}

CAppEffectObject::~CAppEffectObject() = default;

const char* CAppEffectObject::GetName() const
{
    return m_spRoot ? static_cast<const char*>(m_spRoot->GetName()) : nullptr;
}

void CAppEffectObject::SetName(const char* pcName)
{
    if (m_spRoot)
        m_spRoot->SetName(pcName);
}

void CAppEffectObject::Start()
{
    if (!m_spRoot)
        return;
    const float fNow = CAppFrameTimer::GetGlobal().GetAccumTime();
    NiTimeController::StartControllersInTree(m_spRoot, fNow);
    if (!m_bPlaced)
        m_spRoot->Update(fNow, true);
    m_bPlaced = true;
    // The states are built once here, under the root's new parent, rather than on every frame: nothing the
    // effect does while it plays changes its properties or lights.
    m_spRoot->RebuildPropertyState();
    m_spRoot->RebuildEffectState();
}

void CAppEffectObject::Destroy()
{
    // The object must come from new, and no member may be touched after this call.
    delete this;
}

void CAppEffectObject::StopControllers()
{
    if (m_spRoot)
        NiTimeController::StopControllersInTree(m_spRoot);
}

bool CAppEffectObject::Update(float fTime, float /*fDeltaTime*/)
{
    // 0 stands for "not started", so the clock begins at the first update and not at construction
    // or Start.
    if (m_fStartTime == 0.0f)
        m_fStartTime = fTime;
    // With a length of 2 and a first update at 10, the effect still plays at 12.0 and ends at the
    // first update after that. A rootless object has length 0, so it survives its first update and
    // ends at the next later one.
    if (!m_bLoop && m_fStartTime + m_fAnimLength < fTime)
    {
        StopControllers();
        return false;
    }
    if (m_spRoot)
        m_spRoot->Update(fTime, true);
    return true;
}

void CAppEffectObject::SetTransform(const NiSpatialTransform& kSource, bool bCopyRotation, bool bCopyScale)
{
    // Stored before the root test, so the choice is remembered even for an object without a root.
    m_bCopyRotation = bCopyRotation;
    if (!m_spRoot)
        return;
    m_spRoot->SetTranslate(kSource.m_kTranslate);
    if (bCopyRotation)
        m_spRoot->SetRotate(kSource.m_kRotate);
    if (bCopyScale)
        m_spRoot->SetScale(std::fabs(kSource.m_fScale));
    m_spRoot->Update(CAppFrameTimer::GetGlobal().GetAccumTime(), true);
    m_bPlaced = true;
}
