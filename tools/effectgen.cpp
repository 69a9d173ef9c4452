// effectgen: the generated effect files.
//
//   effectgen DATA            writes the effect folder of a data folder (DATA/Effect/: demo effect models, the
//                             effect data and skill effect tables, the ground-effect file GroundEffect.txt, and
//                             Font/ with the 43 font models), DATA/Actor/Damage.xml and the demo skills' skill
//                             visual files in DATA/DataTable/SkillTableClient/
//   effectgen --seeds CORPUS  writes the seeds of fuzz_effectxml, fuzz_groundeffect and fuzz_skillvisual below
//                             CORPUS
//
// The models are the ones the tests load (EffectFixtures). Exit status 0 on success, 1 when a file cannot be
// written, 2 for a usage error.
#include "ToolUsage.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "EffectFixtures.h"
#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: effectgen DATA\n"
    "       effectgen --seeds CORPUS\n"
    "Writes the generated effect files of a data folder, or the effect fuzzers' seeds.\n"
    "  DATA              the data folder that receives Effect/, Actor/Damage.xml and the skill visual files\n"
    "  --seeds CORPUS    write the seeds of the effect fuzzers below CORPUS instead\n";

namespace
{
std::string Seed(char cKind, const std::string& kText)
{
    return std::string(1, cKind) + kText;
}

bool WriteSeeds(const std::string& kCorpus)
{
    using namespace EffectFixtures;
    const std::string kXml = kCorpus + "/fuzz_effectxml/";
    const std::string kGround = kCorpus + "/fuzz_groundeffect/";
    bool bOk = WriteText(kXml + "effectdata.bin", Seed(0, EffectDataTableXml()));
    bOk = WriteText(kXml + "landskill.bin", Seed(1, LandSkillEffectXml())) && bOk;
    bOk = WriteText(kXml + "seaskill.bin", Seed(2, SeaSkillEffectXml())) && bOk;
    bOk = WriteText(kXml + "damage.bin", Seed(3, DamageXml())) && bOk;
    bOk = WriteText(kXml + "damage_stop.bin",
                    Seed(3, "<class name=\"DamageBoneInfo\"><class Code=\"a\"/></class><class Code=\"b\"/>")) &&
          bOk;
    auto kSkillFiles = SkillVisualFiles();
    kSkillFiles.push_back(BrokenSkillVisualFile());
    for (const auto& [kCode, kText] : kSkillFiles)
        bOk = WriteText(kCorpus + "/fuzz_skillvisual/" + kCode + ".xml", kText) && bOk;
    bOk = WriteText(kGround + "pack.bin", Seed(0, GroundEffectText())) && bOk;
    bOk = WriteText(kGround + "text.bin", Seed(1, GroundEffectText())) && bOk;
    bOk = WriteText(kGround + "pack_truncated.bin", Seed(0, "a candle pos(1 2 3) scale(2) rot(0 0 9")) && bOk;
    return bOk;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE, {"--seeds"}); iExit >= 0)
        return iExit;
    const bool bSeeds = iArgc == 3 && std::strcmp(ppcArgv[1], "--seeds") == 0;
    if (!bSeeds && (iArgc != 2 || ppcArgv[1][0] == '-'))
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiEngineStartup();
    const bool bOk = bSeeds ? WriteSeeds(ppcArgv[2]) : EffectFixtures::WriteEffectFolder(ppcArgv[1]);
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    if (!bOk)
        std::fprintf(stderr, "effectgen: a file could not be written\n");
    return bOk ? 0 : 1;
}
