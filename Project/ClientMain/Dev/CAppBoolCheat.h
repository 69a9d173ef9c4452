// CAppBoolCheat: an on/off switch of the condition cheat window: an eBOOL data item created by name (and removed
// again by the destructor), and the observers attached to it, each of which calls its callback with the item's
// current value on every notification of the item. Owned by its window; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

class CAppBoolData;

class CAppBoolCheat
{
public:
    using Callback = std::function<void(bool)>;

    // Creates the item with the value and notifies it once (before any callback is attached).
    CAppBoolCheat(const char* pcName, bool bValue);
    ~CAppBoolCheat();
    CAppBoolCheat(const CAppBoolCheat&) = delete;
    CAppBoolCheat& operator=(const CAppBoolCheat&) = delete;

    // Attaches an observer that calls the callback on every notification; false without the item.
    bool Attach(Callback kCallback);
    CAppBoolData* GetItem() const { return m_pkItem; }

private:
    class Observer;
    const char* m_pcName;
    CAppBoolData* m_pkItem;
    std::vector<std::unique_ptr<Observer>> m_kObservers;
};
