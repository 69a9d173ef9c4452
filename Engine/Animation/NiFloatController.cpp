/*
 * Keeps one reference to shared float key data and carries it through cloning, streaming and
 * comparison. The key hint belongs to the current data, so SetFloatData resets it whenever the
 * data is set. Loading takes two steps: ReadFromStream reads the link id, and ResolveLinks later
 * fetches the object in the same order, base class first.
 */
#include "NiFloatController.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiTimedKey* NiFloatController::GetKeys(std::uint32_t& uiCount, std::uint32_t& uiKind, std::uint8_t& ucSize) const
{
    if (!m_spFloatKeys)
    {
        uiCount = uiKind = 0;
        ucSize = 0;
        return nullptr;
    }
    return m_spFloatKeys->GetKeys(uiCount, uiKind, ucSize);
}

void NiFloatController::CopyFloatMembers(NiFloatController* pkClone, NiCloningProcess& kCloning)
{
    CopyMembers(pkClone, kCloning);
    // The clone shares the key data, so the hint copied next still refers to the same keys.
    pkClone->m_spFloatKeys = m_spFloatKeys;
    pkClone->m_uiKeyHint = m_uiKeyHint;
}

void NiFloatController::ReadFromStream(NiObjectStream& kStream)
{
    NiTimeController::ReadFromStream(kStream);
    kStream.ReadLinkId();
}

void NiFloatController::ResolveLinks(NiObjectStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    SetFloatData(kStream.GetNextLinkedObjectAs<NiFloatData>());
}

bool NiFloatController::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiTimeController::RegisterWithStream(kStream))
        return false;
    if (m_spFloatKeys)
        m_spFloatKeys->RegisterWithStream(kStream);
    return true;
}

void NiFloatController::WriteToStream(NiObjectStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    kStream.WriteLinkId(m_spFloatKeys);
}

bool NiFloatController::EqualsObject(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiFloatController*>(pkObject);
    // Two controllers without data match and one without never matches one with; past this test
    // both pointers can be followed.
    if (!m_spFloatKeys || !pkOther->m_spFloatKeys)
        return !m_spFloatKeys && !pkOther->m_spFloatKeys;
    return m_spFloatKeys->EqualsObject(pkOther->m_spFloatKeys);
}

void NiFloatController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTimeController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiFloatController"));
}
