// NiKeyframeManager: an older container of legacy clips (NiSequence), read from old animation files and filed by
// sequence name. It animates nothing: its update does nothing, and a clone is the manager itself.
//
// A file entry names either a sequence of this file (a link) or one of another animation file (a name, a file name
// and an index). Such a file name is taken only as a path relative to the folder of the file being loaded, without
// ".." parts, and the files so named are loaded at most MAX_FILE_NESTING deep, so that no file can reach outside
// its folder or name itself without end. The manager saves only its time-controller part and an empty entry list.
// Main thread.
#pragma once

#include "NiSequence.h"
#include "NiTimeController.h"

#include <cstdint>
#include <map>
#include <string>

class NiKeyframeManager : public NiTimeController
{
    NiDeclareTypeRecord(NiKeyframeManager, NiTimeController)

public:
    static constexpr std::uint32_t MAX_FILE_NESTING = 4;

    NiKeyframeManager() = default;

    // Loads the uiIndex-th sequence of the animation file, renames it to pcName when given and files it under its
    // name (replacing a sequence of that name); false when the file yields no sequence.
    bool AddSequenceFromFile(const char* pcName, const char* pcPath, std::uint32_t uiIndex);
    // The sequence filed under that name, or null.
    NiSequence* GetSequence(const char* pcName) const;
    std::uint32_t GetSequenceCount() const { return static_cast<std::uint32_t>(m_kSequences.size()); }

    void Update(float fTime) override;
    bool HasRequiredTarget() const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

private:
    void FileSequence(NiSequence* pkSequence);

    std::map<std::string, NiRefPtr<NiSequence>> m_kSequences;
    std::uint32_t m_uiLinkedSequences = 0;
};
