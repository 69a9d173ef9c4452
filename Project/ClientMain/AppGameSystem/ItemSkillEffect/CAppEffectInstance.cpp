/*
 * Walks a model depth first, holds a reference to every time controller it meets and applies one
 * setting to all of them in a loop. Collect fills the list and may be called again to add another
 * object; the setters and GetAnimLength work on whatever has been collected so far. With an empty
 * list the setters do nothing.
 */
#include "CAppEffectInstance.h"

#include "NiAVObject.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiProperty.h"

CAppEffectInstance::CAppEffectInstance(NiObjectNET* pkObject)
{
    m_kControllers.reserve(10);
    Collect(pkObject);
}

CAppEffectInstance::~CAppEffectInstance() = default;

void CAppEffectInstance::Collect(NiObjectNET* pkObject)
{
    CollectObject(pkObject, 0);
}

void CAppEffectInstance::CollectObject(NiObjectNET* pkObject, unsigned int uiDepth)
{
    // A loaded scene is never deeper than the stream allows; a built one deeper than that is not walked further.
    if (!pkObject || uiDepth > NiObjectStream::MAX_SCENE_DEPTH)
        return;
    unsigned int uiChain = 0;
    // The chain limit also ends the walk if a chain loops back on itself. It counts per object,
    // not for the whole model.
    for (NiTimeController* pkController = pkObject->GetControllers();
         pkController && uiChain < NiObjectStream::MAX_CONTROLLER_CHAIN; pkController = pkController->GetNext())
    {
        m_kControllers.emplace_back(pkController);
        uiChain++;
    }
    NiAVObject* pkAV = NiCastTo<NiAVObject>(pkObject);
    if (!pkAV)
        return;
    const NiAVObject::PropertyList& kProperties = pkAV->GetPropertyList();
    for (NiAVObject::PropertyList::Pos kPos = kProperties.GetHeadPos(); kPos;)
    {
        NiProperty* pkProperty = kProperties.GetNext(kPos);
        // A property goes through the same function: its chain is collected and the cast to
        // NiAVObject then ends that branch. One shared by several objects is collected once for
        // each, which is harmless as the setters only repeat the same value.
        if (pkProperty && pkProperty->GetControllers())
            CollectObject(pkProperty, uiDepth + 1);
    }
    if (NiNode* pkNode = NiCastTo<NiNode>(pkAV))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
        {
            if (NiAVObject* pkChild = pkNode->GetAt(i))
                CollectObject(pkChild, uiDepth + 1);
        }
    }
}

void CAppEffectInstance::SetAnimType(int iType)
{
    for (NiTimeController* pkController : m_kControllers)
    {
        // Any value other than 0 is treated as 1.
        pkController->SetAnimType(iType ? NiTimeController::APP_INIT : NiTimeController::APP_TIME);
        pkController->SetActive(iType == 0);
    }
}

void CAppEffectInstance::SetCycleType(int iType)
{
    // An unknown cycle type is ignored and the controllers keep the one they have.
    if (iType < 0 || iType >= NiTimeController::MAX_CYCLE_TYPES)
        return;
    for (NiTimeController* pkController : m_kControllers)
        pkController->SetCycleType(static_cast<NiTimeController::CycleType>(iType));
}

float CAppEffectInstance::GetAnimLength() const
{
    float fLength = 0.0f;
    for (NiTimeController* pkController : m_kControllers)
    {
        if (pkController->GetEndKeyTime() > fLength)
            fLength = pkController->GetEndKeyTime();
    }
    return fLength;
}

void CAppEffectInstance::SetFrequencyAndPhase(float fFrequency, float fPhase)
{
    // 0 and 1 both mean "leave the frequency as loaded", so this call cannot set a controller
    // running at 2 back to 1.
    const bool bFrequency = fFrequency != 0.0f && fFrequency != 1.0f;
    const bool bPhase = fPhase != 0.0f;
    for (NiTimeController* pkController : m_kControllers)
    {
        if (bFrequency)
            pkController->SetFrequency(fFrequency);
        if (bPhase)
            pkController->SetPhase(fPhase);
    }
}

void CAppEffectInstance::ApplyFrequencyAndPhase(float fFrequency, float fPhase)
{
    SetFrequencyAndPhase(fFrequency, fPhase);
    // The list is empty from here on, so later setter calls have no effect until Collect runs
    // again.
    m_kControllers.clear();
}
