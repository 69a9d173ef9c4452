#include "CAppDevItemPanel.h"

#include <new>

#include "AppDataItemUtil.h"
#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppAvatarActor.h"
#include "CAppDataItem.h"
#include "CAppEquipAppearance.h"

class CAppDevItemPanel::ScaleObserver : public CAppDataObserver
{
public:
    explicit ScaleObserver(CAppFloatData* pkItem) : m_pkItem(pkItem) {}
    void OnNotify(int32_t, uint32_t, void*) override { ApplyItemScale(m_pkItem->GetFloat()); }

private:
    CAppFloatData* m_pkItem;
};

CAppDevItemPanel* CAppDevItemPanel::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new (std::nothrow) CAppDevItemPanel;
    return ms_pkInstance;
}

CAppDevItemPanel::CAppDevItemPanel()
    : m_pkItemScale(AppDataItemUtil::MakeFloat(ITEM_SCALE_NAME, 1.0f, 0.1f, 2.0f, 0.01f))
{
    if (m_pkItemScale)
    {
        m_pkObserver = std::make_unique<ScaleObserver>(m_pkItemScale);
        m_pkItemScale->AddObserver(m_pkObserver.get());
    }
}

CAppDevItemPanel::~CAppDevItemPanel()
{
    // The observer detaches from the item as it goes; then the item leaves the registry.
    m_pkObserver.reset();
    const char* pcName = ITEM_SCALE_NAME;
    const CAppDataItem* pkItem = m_pkItemScale;
    AppDataItemUtil::RemoveItems(&pcName, &pkItem, 1);
}

bool CAppDevItemPanel::ApplyItemScale(float fScale)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!pkAvatar || !pkAvatar->IsObjectType(obj_tbl_player) || !pkAvatar->GetEquipAppearance())
        return false;
    pkAvatar->GetEquipAppearance()->SetHandNodeScale(fScale);
    return true;
}
