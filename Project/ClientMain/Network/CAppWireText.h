// Wire texts of the social and trade families: names, titles and texts travel as UTF-16 code units in fixed fields
// (or behind a fixed part), with apostrophes sent as U+FEFE. Reading stays inside the field it is given; writing
// zero-fills the field and cuts the text to leave its terminator. Main thread only (the code-page conversions
// share their result buffers).
#pragma once

#include <cstdint>
#include <string>

// The text of a field of uiUnits code units as multi-byte text: read up to the first zero unit, at most
// uiUnits - 1 units (the field's last unit is its terminator), apostrophes restored. A null field reads as empty.
std::string ReadWireText(const char* pcField, std::uint32_t uiUnits);
// The text as UTF-16 code units with apostrophes escaped, without a terminator.
std::u16string ToWireUnits(const char* pcText);
// Writes the units into a field of uiUnits code units, zero-filled; at most uiUnits - 1 units are written.
void WriteWireUnits(std::uint8_t* pucField, std::uint32_t uiUnits, const std::u16string& kUnits);
