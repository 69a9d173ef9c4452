// CAppSkillRow: the neutral view of a skill-action row that the actors read (CAppObjectResourceServices::FindSkillRow
// fills it from the data tables). Plain data.
#pragma once

#include <cstdint>

// A skill-action row: its code text, range, target kind (3 ground, 4 self), type letters ("M", "O", "P"), flag word,
// and the cast and release sequences of its animation.
struct CAppSkillRow
{
    char m_acCode[12] = {};
    float m_fRange = 0.0f;
    int32_t m_iTargetKind = 0;
    char m_acTypeLetters[8] = {};
    int32_t m_iFlag = 0;
    int32_t m_iCastSequence = -1;
    int32_t m_iReleaseSequence = -1;
    // Hits of one use (a count above 1 splits its results into that many parts).
    int32_t m_iHitCount = 1;
    // The time of one use's motion in milliseconds (a ship's multi-hit replay spreads its hits over it).
    int32_t m_iTotalMs = 0;
    // The skill's first and second action codes (-1 none); some tell the server when the skill ends.
    int32_t m_aiActionCodes[2] = {-1, -1};
};
