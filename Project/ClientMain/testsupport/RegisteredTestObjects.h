// World objects a client test owns and registers: each is registered under its id when added and unregistered and
// deleted by Clear (before the registry goes).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"

class RegisteredTestObjects
{
public:
    template <class T> T* Add(std::unique_ptr<T> spObject)
    {
        T* pkObject = spObject.get();
        CAppObjectRegistry::GetInstance()->Register(pkObject->GetObjectID(), pkObject);
        m_kObjects.emplace_back(std::move(spObject));
        return pkObject;
    }
    void Clear()
    {
        for (const std::unique_ptr<CAppObjectBase>& spObject : m_kObjects)
            CAppObjectRegistry::GetInstance()->Unregister(spObject->GetObjectID());
        m_kObjects.clear();
    }

private:
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
};
