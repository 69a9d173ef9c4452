// CAppClientSkillCursorLinks: the client's answers to what the skills ask of the cursors of skills waiting for a ground
// click (the avatar's and the pet's area cursors) and the mouse cursor (CAppSkillCursorServices): the input
// controller's area cursors (through the object skill-window links for the avatar's) and the system cursor. Installed
// with the other skill links (CAppClientSkillLinks). Main thread only.
#pragma once

#include "CAppSkillCursorServices.h"

class CAppClientSkillCursorLinks : public CAppSkillCursorServices
{
public:
    void SetAreaCursor(bool bOn, float fRange) override;
    bool IsAreaCursorOn() override;
    void SetMouseCursor(uint32_t uiCursor) override;
    void SetPetAreaCursor(bool bOn, float fRange) override;
    bool IsPetAreaCursorOn() override;
};
