/*
 * Binds command names to prototypes through two parallel stores: the name table hands out an
 * index, and the prototype sits at that index in the vector. Creating a command looks up the index
 * and clones the prototype there.
 */
#include "CAppCommandManager.h"

#include "AppLog.h"
#include "CAppCommandBase.h"

#include <string>

CAppCommandManager::CAppCommandManager()
{
    ms_pkInstance = this;
}

CAppCommandManager::~CAppCommandManager()
{
    for (CAppCommandBase* pkPrototype : m_kPrototypes)
        delete pkPrototype;
    m_kPrototypes.clear();
}

CAppCommandManager* CAppCommandManager::Create()
{
    if (!ms_pkInstance)
        new CAppCommandManager;
    return ms_pkInstance;
}

std::int32_t CAppCommandManager::Register(const char* pcName, CAppCommandBase* pkPrototype)
{
    // A null prototype never reaches the name table, so no index is used up without a vector entry
    // and both stay in step.
    const std::uint32_t uiIndex = pkPrototype ? m_kNames.Add(pcName) : CAppNameIndexTable::INVALID_INDEX;
    if (uiIndex == CAppNameIndexTable::INVALID_INDEX)
    {
        WriteLog((std::string("Command registration refused: ") + (pcName ? pcName : "(null)")).c_str());
        delete pkPrototype;
        return -1;
    }
    m_kPrototypes.push_back(pkPrototype);
    return static_cast<std::int32_t>(uiIndex);
}

std::int32_t CAppCommandManager::GetCommandID(const char* pcName) const
{
    return m_kNames.Find(pcName);
}

const char* CAppCommandManager::GetCommandName(std::int32_t iID) const
{
    return iID < 0 ? nullptr : m_kNames.GetName(static_cast<std::uint32_t>(iID));
}

CAppCommandBase* CAppCommandManager::CreateCommandByID(std::int32_t iID) const
{
    if (iID < 0 || static_cast<std::uint32_t>(iID) >= m_kPrototypes.size())
        return nullptr;
    // The clone starts with id -1, not iID, and belongs to the caller.
    return m_kPrototypes[static_cast<std::size_t>(iID)]->Clone();
}

CAppCommandBase* CAppCommandManager::CreateCommand(const char* pcName) const
{
    return CreateCommandByID(m_kNames.Find(pcName));
}

void RegisterCommand(const char* pcName, CAppCommandBase* pkPrototype)
{
    CAppCommandManager* pkManager = CAppCommandManager::GetInstance();
    if (!pkManager)
    {
        delete pkPrototype;
        return;
    }
    // After a refusal the prototype is already deleted, so it may be touched only when the id is
    // valid.
    const std::int32_t iID = pkManager->Register(pcName, pkPrototype);
    if (iID >= 0)
        pkPrototype->SetID(iID);
}
