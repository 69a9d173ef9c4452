/*
 * Sets up an orthographic camera and manages two reference-holding object lists beside the
 * inherited camera data. The camera state itself goes through NiCamera for cloning, loading and
 * comparing; the code here adds what happens to the lists in each case. They take no part in
 * equality, and loading reads nothing for them.
 */
#include "NiScreenSpaceCamera.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"

NiScreenSpaceCamera::NiScreenSpaceCamera()
{
    for (NiTArray<NiRefPtr<NiObject>>& kList : m_akLists)
    {
        kList.SetSize(5);
        kList.SetGrowBy(5);
    }
    // The frustum is changed in a local copy and set back, so apart from the projection kind it
    // keeps the values NiCamera gave it.
    NiViewFrustum kFrustum = GetViewFrustum();
    kFrustum.m_bOrtho = true;
    SetViewFrustum(kFrustum);
    Update(0.0f);
}

NiScreenSpaceCamera::~NiScreenSpaceCamera() = default;

NiTArray<NiRefPtr<NiObject>>& NiScreenSpaceCamera::GetObjectList(std::uint32_t uiList)
{
    // An index past the end is clamped rather than reported: 7 gives list 1, the same as index 1.
    return m_akLists[uiList < LIST_COUNT ? uiList : LIST_COUNT - 1];
}

const NiTArray<NiRefPtr<NiObject>>& NiScreenSpaceCamera::GetObjectList(std::uint32_t uiList) const
{
    return m_akLists[uiList < LIST_COUNT ? uiList : LIST_COUNT - 1];
}

NiObject* NiScreenSpaceCamera::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiScreenSpaceCamera;
    CopyMembers(pkClone, kCloning);
    // Each object of the lists is cloned with its second pass; empty places stay empty.
    for (std::uint32_t uiList = 0; uiList < LIST_COUNT; uiList++)
    {
        const NiTArray<NiRefPtr<NiObject>>& kList = m_akLists[uiList];
        NiTArray<NiRefPtr<NiObject>>& kCloneList = pkClone->m_akLists[uiList];
        kCloneList.RemoveAll();
        for (std::uint16_t i = 0; i < kList.GetSize(); i++)
        {
            NiObject* pkObject = kList.GetAt(i);
            NiObject* pkObjectClone = nullptr;
            if (pkObject)
            {
                pkObjectClone = pkObject->MakeCloneCopy(kCloning);
                pkObject->FinishClone(kCloning);
            }
            kCloneList.Add(pkObjectClone);
        }
    }
    return pkClone;
}

void NiScreenSpaceCamera::ReadFromStream(NiObjectStream& kStream)
{
    NiCamera::ReadFromStream(kStream);
    for (NiTArray<NiRefPtr<NiObject>>& kList : m_akLists)
        kList.RemoveAll();
}

bool NiScreenSpaceCamera::EqualsObject(const NiObject* pkObject) const
{
    // The cast turns down objects of another type; two cameras whose lists differ can still be
    // equal.
    return NiCastTo<NiScreenSpaceCamera>(pkObject) && NiCamera::EqualsObject(pkObject);
}

void NiScreenSpaceCamera::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiCamera::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiScreenSpaceCamera"));
}
