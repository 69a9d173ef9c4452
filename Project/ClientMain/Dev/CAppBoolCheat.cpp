/*
 * Ties a named bool data item to callbacks. The constructor makes the item, Attach hangs an
 * observer on it, and each notification passes the item's current value to that observer's
 * callback. Observers keep a raw pointer to the item, so they must be gone before it is.
 */
#include "CAppBoolCheat.h"

#include "AppDataItemUtil.h"
#include "CAppDataItem.h"
#include "CAppScalarData.h"

class CAppBoolCheat::Observer : public CAppDataObserver
{
public:
    Observer(CAppBoolData* pkItem, Callback kCallback) : m_pkItem(pkItem), m_kCallback(std::move(kCallback)) {}
    void OnNotify(int32_t, uint32_t, void*) override
    {
        // Calling an empty std::function would throw, so an observer without a callback stays
        // silent.
        if (m_kCallback)
            m_kCallback(m_pkItem->GetValue());
    }

private:
    CAppBoolData* m_pkItem;
    Callback m_kCallback;
};

CAppBoolCheat::CAppBoolCheat(const char* pcName, bool bValue)
    : m_pcName(pcName), m_pkItem(AppDataItemUtil::MakeBool(pcName, bValue))
{
}

CAppBoolCheat::~CAppBoolCheat()
{
    // The observers detach from the item as they go; then the item leaves the registry.
    m_kObservers.clear();
    const CAppDataItem* pkItem = m_pkItem;
    AppDataItemUtil::RemoveItems(&m_pcName, &pkItem, 1);
}

bool CAppBoolCheat::Attach(Callback kCallback)
{
    if (!m_pkItem)
        return false;
    m_kObservers.push_back(std::make_unique<Observer>(m_pkItem, std::move(kCallback)));
    m_pkItem->AddObserver(m_kObservers.back().get());
    return true;
}
