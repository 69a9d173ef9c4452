// SkillMessageDriver: runs a byte string of decoded skill messages (learnt skills, level-ups, removals, resets with
// their 4-byte entries, cooldowns, toggles, uses, level-up and reset requests, list modes, frames) against the
// skill window and its lists over generated skill tables with the demo class groups' codes. Shared by
// fuzz_skillmessages and the test that replays its seeds. Tests and fuzzing only; main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class ItemTableTree;
class TestFolder;

class SkillMessageDriver
{
public:
    SkillMessageDriver();
    ~SkillMessageDriver();
    SkillMessageDriver(const SkillMessageDriver&) = delete;
    SkillMessageDriver& operator=(const SkillMessageDriver&) = delete;

    bool IsReady() const { return m_bReady; }
    // One run: a fresh window, the input's messages in order, then the window goes. False when after some
    // message the window still named a skill its lists had freed (a selection that is none of their objects, an
    // armed slot no list holds).
    bool Run(const uint8_t* pucData, std::size_t uiSize);

private:
    std::unique_ptr<TestFolder> m_spFolder;
    std::unique_ptr<ItemTableTree> m_spTables;
    bool m_bReady = false;
};
