// CAppNPCActor: a non-player character on land (merchants, guards, citizens, objects, guild-war NPCs); never
// pooled. Main thread, or a loader thread under the global lock.
#pragma once

#include <string>

#include "CAppCallbackActor.h"

class CAppNPCActor : public CAppCallbackActor
{
    NiDeclareTypeRecord(CAppNPCActor, CAppCallbackActor)

public:
    CAppNPCActor(AppObjectID uiObjectID, int32_t iTableType) : CAppCallbackActor(uiObjectID, iTableType) {}

    // The greeting set-up text of the character-resource record.
    void SetResourceText(const char* pcText) { m_kResourceText = pcText ? pcText : ""; }
    const std::string& GetResourceText() const { return m_kResourceText; }

private:
    std::string m_kResourceText;
};
