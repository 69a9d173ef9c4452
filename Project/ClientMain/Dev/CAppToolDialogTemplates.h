// CAppToolDialogTemplates: the developer tool dialogs' templates, built in code (there are no resource files): the
// "Effect Tool" (101), the ship effect dialog (107), the "Skill Effect Tool" (108) and the effect key dialog (109).
// Each keeps its caption, font, control numbers, kinds, styles and texts; the positions are this layout's own. Labels
// and group boxes carry the number 0xFFFF (no number), as resource labels do.
//
// RegisterToolDialogTemplates registers all of them with the dialog layer once; it is called by the developer
// states before they create a dialog (and by tests). Main thread.
#pragma once

#include <cstdint>

namespace nsToolDialog
{
constexpr int32_t IDD_EFFECT_TOOL = 101;
constexpr int32_t IDD_SHIP_EFFECT = 107;
constexpr int32_t IDD_SKILL_EFFECT_TOOL = 108;
constexpr int32_t IDD_EFFECT_KEY = 109;
// The number of labels and group boxes.
constexpr uint16_t IDC_LABEL = 0xFFFF;
} // namespace nsToolDialog

// Registers (again) the templates of 101, 107, 108 and 109.
void RegisterToolDialogTemplates();
