// HudShot's pet part of the skill window: a summoned combat pet of level PET_LEVEL whose record names demo pet
// skills in slots 0 and 2, with its item name, its face picture and the slot buttons its record opens. The pet's
// answers come from a small stand-in of the skill window's services, installed when the shot is first drawn.
#include "HudShot.h"

#include "CAppSkillServicesStub.h"
#include "CAppSkillWindow.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>

class HudShotPetServices : public CAppSkillServicesStub
{
public:
    explicit HudShotPetServices(std::string kFolder) : m_kFolder(std::move(kFolder))
    {
        std::copy(std::begin(HudShot::PET_SKILL_SLOTS), std::end(HudShot::PET_SKILL_SLOTS), m_ausSlots);
    }

    bool GetPetSkillSlot(int32_t iSlot, uint16_t& usPosition) override
    {
        if (iSlot < 0 || iSlot >= 5)
            return false;
        usPosition = m_ausSlots[iSlot];
        return true;
    }
    bool GetPetInfo(int32_t& iType, int32_t& iKind, int32_t& iLevel) override
    {
        iType = 1;
        iKind = 2;
        iLevel = HudShot::PET_LEVEL;
        return true;
    }
    void SetPetSkillSlot(int32_t iSlot, uint16_t usPosition) override
    {
        if (iSlot >= 0 && iSlot < 5)
            m_ausSlots[iSlot] = usPosition;
    }
    bool GetPetItemName(std::string& kName) override
    {
        kName = HudShot::PET_ITEM_NAME;
        return true;
    }
    int32_t GetPetFaceName(std::string& kFace) override
    {
        kFace = HudShot::PET_FACE;
        return 1;
    }
    std::string GetPetImageFolder() override { return m_kFolder + "/Pet/"; }
    bool FileExists(const char* pcPath) override { return pcPath && std::filesystem::exists(Slashed(pcPath)); }
    void ShowPetFace(const char* pcFile) override
    {
        CAppSkillWindow::ShowPetFaceControl(pcFile ? Slashed(pcFile).c_str() : nullptr);
    }
    bool GetPetSlotRule(int32_t iSlot, int32_t& iLevel, int32_t& iOpen) override
    {
        if (iSlot < 1 || iSlot > 5)
            return false;
        iLevel = HudShot::PET_SLOT_LEVELS[iSlot - 1];
        iOpen = HudShot::PET_SLOT_OPEN[iSlot - 1];
        return true;
    }
    void ShowPetSlotButton(int32_t iSlot, bool bShow) override { CAppSkillWindow::ShowPetSlotControl(iSlot, bShow); }

private:
    static std::string Slashed(std::string kPath)
    {
        std::replace(kPath.begin(), kPath.end(), '\\', '/');
        return kPath;
    }

    std::string m_kFolder;
    uint16_t m_ausSlots[5] = {};
};

void HudShot::PetServicesDeleter::operator()(HudShotPetServices* pkServices) const
{
    delete pkServices;
}

void HudShot::ShowPetPart()
{
    CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer();
    if (!pkSkills)
        return;
    if (!m_spPetServices)
    {
        // The face picture "<pet folder><face>\<face>.png", a solid PET_FACE_COLOR square.
        const std::filesystem::path kFace =
            std::filesystem::path(m_kFolder) / "Pet" / PET_FACE / (std::string(PET_FACE) + ".png");
        std::filesystem::create_directories(kFace.parent_path());
        if (!WriteBlocks(kFace, PET_FACE_SIZE, PET_FACE_SIZE, {PET_FACE_COLOR}))
            return;
        m_spPetServices.reset(new HudShotPetServices(m_kFolder));
        m_spPetServices->Install();
    }
    pkSkills->RefreshPetView();
}

void HudShot::StopPet()
{
    if (m_spPetServices)
        CAppSkillServicesStub::Uninstall();
    m_spPetServices.reset();
}
