// The effect commands and the floating-number routines of combat. The commands ("CID_CREATEEFFECT",
// "CID_CREATETARGETEFFECT", "CID_NUMBEREFFECT", "CID_FONTEFFECT", "CID_LEVELUP") are fired by layouts, hot keys and
// developer tools with comma-separated arguments; a refused argument leaves the command without effect. The
// routines show a damage or heal number or a caption (the critical-hit lettering) over a character for the
// combat commands, the combat results and the ship handlers.
//
// Numbers and captions go to characters only: the player side (player characters, player ships and, in the
// routines, pets) and the opponents (monsters, monster ships, NPCs); other objects (merchant and NPC ships, ground
// items) get nothing. They hang on the character's attach node 0 (numbers fall back to the scene node's "top"
// child) and are drawn 2.5 times as large at sea. The effects themselves are CAppEffectManager's.
//
// Main thread, or the loader thread under the global lock for the combat commands posted there; every Execute
// returns 0.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"
#include "NiVector3.h"

class CAppObjectBase;

// "+%d" for styles 2 and 3, "%d" otherwise; the style becomes 2 (a heal or the player's own, for styles 1 and 3)
// or 0 on the player side and 1 for opponents. Nothing for a hidden character. True when a number was shown.
bool ShowFloatingNumber(std::uint32_t uiObjectID, std::int32_t iNumber, std::int32_t iStyle);
// The same for an object at hand; a character whose model is not ready gets nothing.
bool ShowFloatingNumberOn(CAppObjectBase* pkObject, std::int32_t iNumber, std::int32_t iStyle, std::int32_t iExtra);
// A caption of the kind (0 critical, 1 other) on the character's attach node 0; nothing for a hidden character
// or one whose model is not ready. True when shown.
bool ShowFontEffectOn(std::uint32_t uiObjectID, std::int32_t iFontKind);

// "name,x,y,z,flag": all five required.
class CmdCreateEffect : public CAppCommandBase
{
    AppDeclareCommand(CmdCreateEffect, CAppCommandBase) public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    NiVector3 m_kPosition = NiVector3(0.0f, 0.0f, 0.0f);
    std::string m_kName;
    std::uint8_t m_ucFlag = 0;
};

// "target,name,flag": the target "avatar" in any letter case (the local player, the default) or an object id.
class CmdCreateTargetEffecet : public CAppCommandBase
{
    AppDeclareCommand(CmdCreateTargetEffecet, CAppCommandBase) public
        : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::string m_kName;
    std::uint32_t m_uiObjectID = 0xFFFFFFFFu;
    std::uint8_t m_ucFlag = 0;
};

// "text,id": the text as it stands over the character (style 0 for the player side, 1 for opponents; no pets, no
// hidden test).
class CmdNumberEffect : public CAppCommandBase
{
    AppDeclareCommand(CmdNumberEffect, CAppCommandBase) public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiObjectID = 0;
    std::string m_kText;
};

// "word,id": exactly "critical" is kind 0, any other word kind 1 (no hidden test).
class CmdFontEffect : public CAppCommandBase
{
    AppDeclareCommand(CmdFontEffect, CAppCommandBase) public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::int32_t GetFontKind() const { return m_iFontKind; }

private:
    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iFontKind = 1;
};

// "name,id": the effect on a character's scene node while the character is ready and shown.
class CmdLevelUpEffect : public CAppCommandBase
{
    AppDeclareCommand(CmdLevelUpEffect, CAppCommandBase) public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiObjectID = 0;
    std::string m_kName;
};
