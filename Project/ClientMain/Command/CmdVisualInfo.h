// The look messages of the position family, applied to objects that exist already: the handlers fill one of
// these commands with the message's fields (names already converted to multi-byte text) and post it to the
// low-priority lane of the loader threads' queue, where it runs under the global lock. An object that is not
// there (not yet made, or gone) makes a command do nothing (Execute 0). Argument texts are not taken.
//
// CmdRecvPlayerVisualInfo ("CID_RECVPLAYERVISUALINFO"): another player's class and body (rebuilt when they
// change), the face, hair and colours of its looks words, its guild line and name.
// CmdRecvShipVisualInfo: a player ship's HP, MP, hull and parts (through the ship's info) and guild.
// CmdRecvNPCVisualInfo: an NPC's (on land) or NPC ship's (at sea) two state values; its radar mark is renewed.
// CmdVisualInfoGuard: the quest system learns a guard's value (id -1: nothing).
// CmdVisualInfoPet: a pet's name and its owner line ("PET_NAME" with the owner's name) over its head.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

// A guild grade of 5 means the message carries no guild.
constexpr std::int32_t VISUAL_NO_GUILD = 5;

class CmdRecvPlayerVisualInfo : public CAppCommandBase
{
    AppDeclareCommand(CmdRecvPlayerVisualInfo, CAppCommandBase)

        public
        : void SetInfo(std::uint32_t uiObjectID, std::int16_t sValueA, std::int32_t iClass, std::int32_t iValueB,
                       std::int32_t iValueC, std::int32_t iValueD, std::int32_t iGrade, const char* pcGuildName,
                       std::int32_t iGuildValue, const char* pcName, std::uint32_t uiLooks1, std::uint32_t uiLooks2);
    std::int32_t Execute() override;

    std::uint32_t GetObjectID() const { return m_uiObjectID; }
    std::int32_t GetGrade() const { return m_iGrade; }
    const std::string& GetName() const { return m_kName; }
    const std::string& GetGuildName() const { return m_kGuildName; }

private:
    std::uint32_t m_uiObjectID = 0;
    std::int16_t m_sValueA = 0;
    std::int32_t m_iClass = 0;
    std::int32_t m_iValueB = 0;
    std::int32_t m_iValueC = 0;
    std::int32_t m_iValueD = 0;
    std::int32_t m_iGrade = VISUAL_NO_GUILD;
    std::string m_kGuildName;
    std::int32_t m_iGuildValue = 0;
    std::string m_kName;
    std::uint32_t m_uiLooks1 = 0;
    std::uint32_t m_uiLooks2 = 0;
};

class CmdRecvShipVisualInfo : public CAppCommandBase
{
    AppDeclareCommand(CmdRecvShipVisualInfo, CAppCommandBase)

        public : struct Info
    {
        std::uint32_t m_uiObjectID = 0;
        std::int16_t m_sValueA = 0; // the hull
        std::int16_t m_sValueB = 0; // the info key
        std::int32_t m_iMaxHP = 0;
        std::int32_t m_iHP = 0;
        std::int32_t m_iMP = 0;
        std::int32_t m_iValueC = 0;
        std::int32_t m_iGrade = VISUAL_NO_GUILD;
        std::string m_kGuildName;
        std::int32_t m_iValueD = 0;
        std::int32_t m_iValueE = 0;
        std::int32_t m_iGuildValue = 0;
    };
    void SetInfo(const Info& kInfo) { m_kInfo = kInfo; }
    const Info& GetInfo() const { return m_kInfo; }
    std::int32_t Execute() override;

private:
    Info m_kInfo;
};

class CmdRecvNPCVisualInfo : public CAppCommandBase
{
    AppDeclareCommand(CmdRecvNPCVisualInfo, CAppCommandBase)

        public : void SetInfo(std::uint32_t uiObjectID, std::int32_t iState, std::uint16_t usState)
    {
        m_uiObjectID = uiObjectID;
        m_iState = iState;
        m_usState = usState;
    }
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iState = 0;
    std::uint16_t m_usState = 0;
};

class CmdVisualInfoGuard : public CAppCommandBase
{
    AppDeclareCommand(CmdVisualInfoGuard, CAppCommandBase)

        public : void SetInfo(std::uint32_t uiObjectID, std::int32_t iValue)
    {
        m_uiObjectID = uiObjectID;
        m_iValue = iValue;
    }
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iValue = 0;
};

class CmdVisualInfoPet : public CAppCommandBase
{
    AppDeclareCommand(CmdVisualInfoPet, CAppCommandBase)

        public :
        // The pet's id, its name and the owner's name (each with the u16 its record carries behind it).
        void SetInfo(std::uint32_t uiObjectID, const char* pcPetName, std::uint16_t usPetValue, const char* pcOwnerName,
                     std::uint16_t usOwnerValue);
    std::int32_t Execute() override;

    const std::string& GetPetName() const { return m_kPetName; }
    const std::string& GetOwnerName() const { return m_kOwnerName; }

private:
    std::uint32_t m_uiObjectID = 0;
    std::string m_kPetName;
    std::uint16_t m_usPetValue = 0;
    std::string m_kOwnerName;
    std::uint16_t m_usOwnerValue = 0;
};
