#include "NiCollisionData.h"

#include "NiAVObject.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiCollisionData::NiCollisionData()
    : m_uiCollisionMode(0), m_kWorldPosition(NiVector3::ZERO), m_bWorldDataCurrent(false),
      m_bUnreadBoundingVolume(false)
{
}

NiCollisionData::~NiCollisionData() = default;

void NiCollisionData::UpdateWorldData()
{
    if (m_pkSceneObject)
        m_kWorldPosition = m_pkSceneObject->GetWorldTranslate();
    m_bWorldDataCurrent = true;
}

void NiCollisionData::ModelDataChanging() {}

bool NiCollisionData::LoadOldCollisionData(NiAVObject* pkSceneObject, NiObjectStream& kStream, bool bHasBoundingVolume,
                                           std::uint16_t usCollisionMode)
{
    SetSceneObject(pkSceneObject);
    m_uiCollisionMode = usCollisionMode;
    if (!bHasBoundingVolume)
        return true;
    // The bounding volume's stored form belongs to the collision library; reading on without it would take its
    // bytes for the next fields.
    m_bUnreadBoundingVolume = true;
    kStream.SetMalformed();
    return false;
}

void NiCollisionData::ConvertCollisionMode(std::uint32_t uiFileVersion, std::uint32_t)
{
    if (uiFileVersion > OLD_MODE_LAST_VERSION)
        return;
    switch (m_uiCollisionMode)
    {
    case 0:
    case 1:
        m_uiCollisionMode = 3;
        break;
    case 2:
        m_uiCollisionMode = 0;
        break;
    case 3:
    case 4:
        m_uiCollisionMode = 2;
        break;
    default:
        break;
    }
}

NiObject* NiCollisionData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiCollisionData;
    CopyMembers(pkClone, kCloning);
    pkClone->m_uiCollisionMode = m_uiCollisionMode;
    return pkClone;
}

void NiCollisionData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    // A collision data block of a file carries the collision library's fields, which this class does not know.
    m_bUnreadBoundingVolume = true;
    kStream.SetMalformed();
}

bool NiCollisionData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiCollisionObject::EqualsObject(pkObject))
        return false;
    const NiCollisionData* pkOther = NiCastTo<NiCollisionData>(pkObject);
    return pkOther && m_uiCollisionMode == pkOther->m_uiCollisionMode;
}

void NiCollisionData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiCollisionObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiCollisionData"));
    pkStrings->Add(NiDebugUIntLine("m_eCollisionMode", m_uiCollisionMode));
    pkStrings->Add(m_kWorldPosition.GetViewerString("m_kWorldPosition"));
}
