// UIDescriptorManager: the registry of class descriptors, by class name for reading layouts and by the object's
// type record for writing them. Built completely on first use from a table of descriptor factories (the 33
// layout classes in their registration order); a class whose factory is absent or fails is simply not
// registered. The registry owns the descriptors and never changes after it is built; the UI manager creates it
// and deletes it. Tests and tools may install a table of their own before the registry is built.
// Main thread only; unknown names give null.
#pragma once

#include <cstdint>
#include <new>

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "NiTStringMap.h"

class UIClassDescriptor;
class UIObjectBase;

struct UIDescriptorFactory
{
    const char* m_pcClassName;
    // A new descriptor, or null (absent or out of memory).
    UIClassDescriptor* (*m_pfnCreate)();
};

// The factory of a descriptor class: a new descriptor, null when the allocation fails.
template <class T> UIClassDescriptor* NewUIDescriptor()
{
    return new (std::nothrow) T;
}

class UIDescriptorManager : public AppSingletonBase<UIDescriptorManager>
{
public:
    static constexpr std::uint32_t GAME_CLASS_COUNT = 33;

    // The registry, built on first use from the installed factory table.
    static UIDescriptorManager* GetInstance();
    // The table the next registry is built from; null restores the game's table. The table must outlive the
    // registry.
    static void SetFactoryTable(const UIDescriptorFactory* pkTable, std::uint32_t uiCount);
    // The game's table: the 33 layout classes in registration order (absent factories are null).
    static const UIDescriptorFactory* GetGameFactoryTable(std::uint32_t& uiCount);

    ~UIDescriptorManager() override;

    // Exact class name; null when it is not registered.
    UIClassDescriptor* FindDescriptor(const char* pcClassName) const;
    // The descriptor registered under the name of the object's own type record; null for a null object.
    UIClassDescriptor* FindDescriptorOf(const UIObjectBase* pkObject) const;
    // out = a new default object of the named class, or null for an unregistered class.
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcClassName, std::int32_t iID,
                           const char* pcName) const;
    // out = a hidden copy, with id -1, of the loaded form whose id is that of "UID_MENUBAR" (respectively
    // "UID_POPUPMENU"); null when the name is unregistered or no such form is loaded.
    void CloneMenuBarTemplate(NiRefPtr<UIObjectBase>& spOut) const;
    void ClonePopupMenuTemplate(NiRefPtr<UIObjectBase>& spOut) const;

    std::uint32_t GetCount() const { return m_kDescriptors.GetCount(); }

private:
    UIDescriptorManager(const UIDescriptorFactory* pkTable, std::uint32_t uiCount);

    void CloneTemplateForm(NiRefPtr<UIObjectBase>& spOut, const char* pcUID) const;

    NiTStringMap<UIClassDescriptor*> m_kDescriptors;
    // FindDescriptorOf's recent answers by type record, direct-mapped: the table does not change after
    // construction, so an answer stays right for the manager's life.
    struct TypeCacheEntry
    {
        const void* m_pvRecord = nullptr;
        UIClassDescriptor* m_pkDescriptor = nullptr;
    };
    static constexpr std::uint32_t TYPE_CACHE_SIZE = 32;
    mutable TypeCacheEntry m_akTypeCache[TYPE_CACHE_SIZE];

    static const UIDescriptorFactory* ms_pkFactories;
    static std::uint32_t ms_uiFactoryCount;
};
