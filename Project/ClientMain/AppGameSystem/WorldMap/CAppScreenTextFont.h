// Fonts of the screen messages (area name, battle countdowns): a face and a size read from a section of the
// region's font settings file. Main thread only.
#pragma once

#include <cstdint>

class UIStaticText;

// Gives the text the font named by the section's keys (names default "STRING_DEFAULT", sizes 0). A size that
// makes no font falls back to the font manager's default font, so the message is never left without letters.
// Returns the size of the font the text got (0 when it got none).
std::int32_t AppApplyScreenTextFont(UIStaticText& kText, const char* pcSection, const char* pcNameKey,
                                    const char* pcSizeKey);
