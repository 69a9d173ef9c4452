// UIIDRegistry: turns the "UID_" names of controls and the "TID_" names of layout templates into small integer
// ids, so that every later lookup compares integers.
//
// Two name tables: control names ("UID" prefix) get their table index, template names ("TID" prefix) their
// index with bit 31 set (so template ids are negative). "UID_INVALID" is -1 and "UID_STATIC" -2; neither is
// stored. Indices are never handed out twice: registering a name again gives it a new id, and a released index
// stays unused. Nothing fails loudly: unknown names give -1, unknown ids a null name.
// Created on first use, deleted by the UI teardown right after the UI manager. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "CAppNameIndexTable.h"

class UIIDRegistry : public AppSingletonBase<UIIDRegistry>
{
public:
    static constexpr std::int32_t INVALID_ID = -1;
    static constexpr std::int32_t STATIC_ID = -2;
    static constexpr std::uint32_t TEMPLATE_BIT = 0x80000000u;

    // The registry, created on first use.
    static UIIDRegistry* GetInstance();

    UIIDRegistry();
    ~UIIDRegistry() override;

    // A new id for a control or template name; -1 for "UID_INVALID" and any other name, -2 for "UID_STATIC".
    std::int32_t RegisterID(const char* pcName);
    // The present id of a registered control or template name; -1 otherwise (also for "UID_STATIC").
    std::int32_t GetID(const char* pcName) const;
    // The name of an id (-1 and ids >= 0 read the control table, other negative ids the template table); null
    // past the end of the table or for a released index.
    const char* GetName(std::int32_t iID) const;
    // Releases a control id whose index lies in the control table; any other id is ignored.
    void UnregisterID(std::int32_t iID);
    void UnregisterName(const char* pcName);

    std::int32_t GetTemplateID(const char* pcName) const;
    const char* GetTemplateName(std::int32_t iID) const;
    void UnregisterTemplateName(const char* pcName);

    const CAppNameIndexTable& GetControlTable() const { return m_kControls; }
    const CAppNameIndexTable& GetTemplateTable() const { return m_kTemplates; }

private:
    CAppNameIndexTable m_kControls;
    CAppNameIndexTable m_kTemplates;
};
