// DevCommandTarget: the face of the developer panels and the tool state that the developer commands drive: the
// item-link and parts panel, the skill test panel, the NPC batch panel with its save-file question, and the tool
// state's animation dialog. The client installs its link at start-up; tests install a recording double. Without an
// installed target nothing is asked, changed or saved. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class DevCommandTarget
{
public:
    virtual ~DevCommandTarget() = default;

    static DevCommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(DevCommandTarget* pkTarget);

    // The item-link panel: the item kind (0-7) its list shows, the chosen row, linking it; the parts list the same
    // with kinds 0-3 and equipping.
    virtual void SetLinkItemKind(std::int32_t iKind) = 0;
    virtual void SelectLinkItem(std::int32_t iIndex) = 0;
    virtual void LinkSelectedItem() = 0;
    virtual void SetPartsItemKind(std::int32_t iKind) = 0;
    virtual void SelectPartsItem(std::int32_t iIndex) = 0;
    virtual void EquipSelectedItem() = 0;
    // The skill test panel's chosen skill.
    virtual void SelectSkillAct(std::int32_t iIndex) = 0;
    // The save-file question of the NPC batch ("NPC더미.txt" offered, title "NPC 더미 정보 저장", overwrite
    // prompt): false when cancelled; then the panel writes the file (false when it could not).
    virtual bool AskNPCBatchFile(std::string& kPath) = 0;
    virtual bool SaveNPCBatch(const char* pcPath) = 0;
    // The tool state's animation dialog: whether it plays, play and pause, the selected text key moved by a step
    // (its new time, -1 when nothing moved), and the state's current key time.
    virtual bool IsToolPlaying() = 0;
    virtual void ToggleToolPlay() = 0;
    virtual float ShiftTextKeyTime(float fStep) = 0;
    virtual void SetToolKeyTime(float fTime) = 0;
};
