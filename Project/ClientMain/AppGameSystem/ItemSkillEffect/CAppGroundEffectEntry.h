// CAppGroundEffectEntry: one placed model of a map's ground-effect file, and the two readers of such files: the
// text form, one entry a line ("torch candle pos(1 2 3) scale(2) rot(0 0 90) speed(1) start(0)"), and the pack
// form, entries read one after the other from a buffer taken out of a pack archive. Both take the numbers as
// decimal text; a number that does not read, or reads as infinite or not a number, is 0. Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct CAppGroundEffectEntry
{
    std::string m_kFirstWord; // read and not used
    std::string m_kName;      // the model is this name + ".nif" in the effect folder
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_fScale = 1.0f;                      // its absolute value is used
    float m_afRotation[3] = {0.0f, 0.0f, 0.0f}; // degrees
    float m_fSpeed = 1.0f;                      // animation frequency
    float m_fStart = 0.0f;                      // animation phase

    // Speed outside 0.0001-10 becomes 1, start outside 0.0001-1 becomes 0.
    void ClampAnimation();
};

// Reads one entry of the pack form from the text: the first word up to the first blank (line ends included), the
// name up to the next blank, then five groups, each skipped to its '(' and read up to its ')' with blanks between
// numbers: position (up to three), scale, rotation (up to three), speed, start. Returns the characters consumed up
// to and including the fifth ')', or 0 when the text ends before a needed blank, '(' or ')'.
std::size_t ParseGroundEffectLine(const char* pcText, std::size_t uiLength, CAppGroundEffectEntry& kEntry);

// Reads the text form: each line "<word> <name> pos(x y z) scale(s) rot(x y z) speed(f) start(p)" (blanks and
// line ends as separators). A line that does not have this form is skipped whole.
std::vector<CAppGroundEffectEntry> ParseGroundEffectText(const char* pcText, std::size_t uiLength);
