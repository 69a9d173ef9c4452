/*
 * Translates the parameter family's skill messages into calls on the skill window, chosen by
 * subtype. The three numbers have no fixed meaning: each case gives them its own order and width,
 * so a change to one case says nothing about the others. Subtypes without a case are ignored.
 */
#include "CAppClientItemNetSkillWindowLinks.h"

#include "CAppSkillWindow.h"
#include "CAppTutorialSystem.h"

void CAppClientItemNetSkillWindowLinks::SkillWindowEvent(std::int32_t iSubtype, std::uint32_t uiA, std::uint32_t uiB,
                                                         std::uint32_t uiC, const char* pcBlock,
                                                         std::uint32_t uiBlockSize)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstance();
    switch (iSubtype)
    {
    // With a 10-byte block and a count of 5, 10 / 4 leaves 2 whole entries, so 2 is passed.
    // Dividing the size rather than multiplying the count keeps a huge count from overflowing the
    // check.
    case 37:
        // Side, points, entry count and the 4-byte entries; a count past the message is cut to what arrived.
        pkWindow->OnSkillReset(static_cast<std::int32_t>(uiA), static_cast<std::int32_t>(uiB),
                               uiC <= uiBlockSize / 4 ? uiC : uiBlockSize / 4,
                               reinterpret_cast<const std::uint8_t*>(pcBlock));
        break;
    case 38:
        pkWindow->SetResetPoints(0, static_cast<std::int32_t>(uiA));
        pkWindow->SetResetPoints(1, static_cast<std::int32_t>(uiB));
        break;
    case 40:
        // Here the second number comes first and the first one is narrowed to a byte, unlike
        // subtype 42, which passes them in order.
        pkWindow->OnSkillLearnt(static_cast<std::int32_t>(uiB), static_cast<std::uint8_t>(uiA),
                                static_cast<std::uint16_t>(uiC), nullptr);
        break;
    case 42:
        pkWindow->OnSkillLevelUp(static_cast<std::uint8_t>(uiA), static_cast<std::uint16_t>(uiB));
        break;
    case 43:
        // New skill points: the tutorials of the points gained (event 0).
        pkWindow->SetSkillPoints(static_cast<std::int32_t>(uiA), static_cast<std::int32_t>(uiB));
        if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
            pkTutorial->OnSkillEvent(0);
        break;
    case 72:
    case 73:
        // Both subtypes carry the same values; 72 switches the toggle on and 73 off.
        pkWindow->SetToggleFromServer(static_cast<std::int32_t>(uiA), static_cast<std::uint16_t>(uiB), iSubtype == 72);
        break;
    default:
        break;
    }
}

void CAppClientItemNetSkillWindowLinks::RefreshPetSkills()
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->RefreshPetSlotButtons();
}
