// Animation-set files: both forms of every version read from the fixture writer's files (served from memory), the
// version-dependent binary fields, refused and hostile files, and the editing operations the readers build on.
#include "NiKfmDefinition.h"
#include "KfmFileWriter.h"
#include "MemoryFileTable.h"
#include "NiEngineAlloc.h"
#include "NiRefPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
// Puts the first part into the highest byte, so comparing two packed numbers compares the
// versions: V(1, 2, 1, 0) is 0x01020100 and lies below V(1, 2, 2, 0), which is 0x01020200. Each
// part must stay below 256, or it spills into the part to its left.
constexpr std::uint32_t V(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

// A string that does not exist is written as "-", which keeps it apart from one that exists but is
// empty and prints as nothing.
std::string Name(const NiInternedString& kText)
{
    return kText.Exists() ? kText.GetString() : "-";
}

// Everything a definition holds, as text in a fixed order (ids and destinations sorted).
std::string Describe(const NiKfmDefinition& kKfm)
{
    std::string kText = "model " + Name(kKfm.GetModelFile()) + " root " + Name(kKfm.GetModelRootName()) + "\n";
    kText += "sync " + std::to_string(kKfm.GetDefaultSync()->m_uiKind) + " " +
             std::to_string(kKfm.GetDefaultSync()->m_fDuration) + " plain " +
             std::to_string(kKfm.GetDefaultPlain()->m_uiKind) + " " +
             std::to_string(kKfm.GetDefaultPlain()->m_fDuration) + "\n";
    std::uint32_t* puiIds = nullptr;
    std::uint32_t uiCount = 0;
    kKfm.GetSequenceIds(puiIds, uiCount);
    // GetSequenceIds hands over an array that the caller must free with NiEngineFree. The ids are
    // copied first; with no sequences the pointer is null, the count is 0 and the copy is empty.
    std::vector<std::uint32_t> kIds(puiIds, puiIds + uiCount);
    NiEngineFree(puiIds);
    std::sort(kIds.begin(), kIds.end());
    for (std::uint32_t uiId : kIds)
    {
        const NiKfmSequenceEntry* pkEntry = kKfm.FindSequence(uiId);
        kText += "seq " + std::to_string(uiId) + " " + Name(pkEntry->m_kAnimFile) + " " +
                 std::to_string(pkEntry->m_uiAnimIndex) + "\n";
        std::vector<std::uint32_t> kDests;
        // The walk only gathers the destinations. The records are looked up again after sorting,
        // so the order in which the table happens to store them does not reach the text.
        auto kPos = pkEntry->m_kTransitions.GetFirstPos();
        while (kPos)
        {
            std::uint32_t uiDest = 0;
            NiKfmTransitionSpec* pkSpec = nullptr;
            pkEntry->m_kTransitions.GetNext(kPos, uiDest, pkSpec);
            kDests.push_back(uiDest);
        }
        std::sort(kDests.begin(), kDests.end());
        for (std::uint32_t uiDest : kDests)
        {
            const NiKfmTransitionSpec* pkSpec = kKfm.FindTransition(uiId, uiDest);
            kText += " -> " + std::to_string(uiDest) + " kind " + std::to_string(pkSpec->m_uiKind) + " " +
                     std::to_string(pkSpec->m_fDuration) + " class " + std::to_string(pkSpec->m_uiStorageClass);
            // Key pairs and chain steps are written in their stored order, unlike ids and
            // destinations, because their order is part of the definition. A reader that reversed
            // them would give a different text.
            for (const NiKfmKeyPair& kPair : pkSpec->m_kKeyPairs)
                kText += " pair " + Name(kPair.m_kSourceKey) + ">" + Name(kPair.m_kDestKey);
            for (const NiKfmChainStep& kStep : pkSpec->m_kChainSteps)
                kText += " step " + std::to_string(kStep.m_uiSequenceId) + "/" + std::to_string(kStep.m_fDuration);
            kText += "\n";
        }
    }
    // Groups are found by trying the ids 0 to 15, so a definition described here must keep its
    // group ids in that range to have them compared.
    for (std::uint32_t uiGroupId = 0; uiGroupId < 16; uiGroupId++)
    {
        const NiKfmLayerGroup* pkGroup = kKfm.FindLayerGroup(uiGroupId);
        if (!pkGroup)
            continue;
        kText += "group " + std::to_string(uiGroupId) + " " + Name(pkGroup->m_kName);
        // The synchronise-to id is written as a signed number, so the default 0xFFFFFFFE appears
        // as -2.
        for (const NiKfmLayerEntry& kEntry : pkGroup->m_kEntries)
            kText += " " + std::to_string(kEntry.m_uiSequenceId) + "/" + std::to_string(kEntry.m_uiPriority) + "/" +
                     std::to_string(std::int32_t(kEntry.m_uiSyncId));
        kText += "\n";
    }
    return kText;
}
} // namespace

// Serves definition files from memory under a file name and opens them through a path in the
// folder "Chars". GoogleTest builds a new fixture object for each test, so the files of one test
// are not there in the next.
class NiKfmDefinitionTest : public ::testing::Test
{
protected:
    // Each call puts a new definition into spKfm, so nothing read earlier can help a later file
    // pass. After a failed load spKfm still holds what was read up to the error. A name may be
    // used again within a test; the bytes added last are the ones read.
    NiKfmResult Load(NiRefPtr<NiKfmDefinition>& spKfm, const std::string& kName, std::vector<std::uint8_t> kBytes)
    {
        m_kFiles.Add(kName, std::move(kBytes));
        spKfm = new NiKfmDefinition;
        return spKfm->LoadFromFile(("Chars\\" + kName).c_str());
    }

    MemoryFileTable m_kFiles;
};

// Every fixture gives its code; every well-formed form reads the same definition as the text file with the current
// header (the folder variants the same as each other), and a big-endian file is not the bytes of its twin.
TEST_F(NiKfmDefinitionTest, EveryFormAndVersionReadsTheSameDefinition)
{
    NiRefPtr<NiKfmDefinition> spReference;
    ASSERT_EQ(KFM_OK, Load(spReference, "reference.kfm", KfmTextFile(KfmSampleSpec(), KfmTextHeader::CURRENT)));
    const std::string kReference = Describe(*spReference);
    // Pins down parts of the reference text itself. Comparing the forms with each other would also
    // succeed if every reader dropped the same transitions.
    EXPECT_NE(std::string::npos, kReference.find("-> 2 kind 0 0.250000 class 6 pair end>start"));
    EXPECT_NE(std::string::npos, kReference.find("-> 3 kind 3 0.000000 class 6 step 2/-1.000000"));

    std::string kFolderReference;
    for (const KfmFixture& kFixture : KfmFixtureFiles())
    {
        SCOPED_TRACE(kFixture.m_kName);
        NiRefPtr<NiKfmDefinition> spKfm;
        ASSERT_EQ(kFixture.m_uiResult, Load(spKfm, kFixture.m_kName, kFixture.m_kFile));
        const std::string& kName = kFixture.m_kName;
        const bool bFolders = kName.find("folders") != std::string::npos;
        // rfind with position 0 can match only at the very start, so this is a prefix test. Files
        // that are not part of the sample are checked for their result code alone.
        const bool bSample = kName.rfind("binary_", 0) == 0 || kName == "text_legacy_2.1.kfm";
        if (bSample && kFixture.m_uiResult == 0 && !bFolders)
        {
            EXPECT_EQ(kReference, Describe(*spKfm));
        }
        // This branch does not look at the result code, so a fixture with "folders" in its name
        // has to load and has to contain sequence 2.
        if (bFolders)
        {
            EXPECT_EQ("Models\\Figure.nif", Name(spKfm->GetModelFile()));
            EXPECT_EQ("Anims\\Figure.kf", Name(spKfm->FindSequence(2)->m_kAnimFile));
            // The first folder file becomes the reference for the ones after it; its own
            // comparison is trivially equal.
            if (kFolderReference.empty())
                kFolderReference = Describe(*spKfm);
            EXPECT_EQ(kFolderReference, Describe(*spKfm));
        }
    }
    const KfmSpec kSpec = KfmSampleSpec();
    // The last argument selects the byte order. If the writer ignored it, the big-endian fixtures
    // would repeat the little-endian ones and test nothing more.
    EXPECT_NE(KfmBinaryFile(kSpec, V(1, 2, 6, 0), false), KfmBinaryFile(kSpec, V(1, 2, 6, 0), true));
}

// The older tool's header at 1.5: each transition line ends in one key pair without keywords, and "DEFAULTPATHS"
// is ignored below 2.1.
TEST_F(NiKfmDefinitionTest, LegacyFifteenReadsOneKeyPairPerTransition)
{
    KfmSpec kSpec = KfmSampleSpec();
    NiRefPtr<NiKfmDefinition> spKfm;
    ASSERT_EQ(KFM_OK, Load(spKfm, "legacy.kfm", KfmTextFile(kSpec, KfmTextHeader::LEGACY_15)));
    const NiKfmTransitionSpec* pkBlend = spKfm->FindTransition(1, 2);
    ASSERT_TRUE(pkBlend);
    // The size is asserted before the pair is read, as indexing an empty vector is undefined.
    ASSERT_EQ(1u, pkBlend->m_kKeyPairs.size());
    EXPECT_EQ("end", Name(pkBlend->m_kKeyPairs[0].m_kSourceKey));
    EXPECT_EQ("start", Name(pkBlend->m_kKeyPairs[0].m_kDestKey));
    EXPECT_TRUE(spKfm->FindTransition(3, 2)->m_kKeyPairs.empty());     // "NULL#NULL" adds nothing
    EXPECT_EQ(KFM_TRANS_BLEND, spKfm->FindTransition(1, 3)->m_uiKind); // no chain fields in this form

    const std::string kBody = ";Dorvaleth Version 1.5\nDEFAULTPATHS#1\nMODEL#Figure.nif#Figure\nEND_KFM_FILE\n";
    // This load puts another definition into spKfm and releases the first one, so pkBlend must not
    // be used from here on.
    ASSERT_EQ(KFM_OK, Load(spKfm, "paths15.kfm", std::vector<std::uint8_t>(kBody.begin(), kBody.end())));
    EXPECT_EQ("Figure.nif", Name(spKfm->GetModelFile()));
}

// The binary fields that depend on the version: the layer's synchronise-to id (1.2.1.0), the shared default
// records (1.2.2.0), and the sequence names (before 1.2.5.0) that are read and dropped.
TEST_F(NiKfmDefinitionTest, BinaryFieldsFollowTheirVersions)
{
    KfmSpec kSpec = KfmSampleSpec();
    // The version-dependent fields get values that differ from the defaults: sync id 2 instead of
    // 0xFFFFFFFE, crossfade instead of morph, 0.5 instead of 0.25. A reader that skips a field and
    // one that reads it therefore give different results.
    kSpec.m_kGroups[0].m_kLayers[0].m_uiSyncId = 2;
    kSpec.m_uiSyncKind = KFM_TRANS_CROSSFADE;
    kSpec.m_fSyncDuration = 0.5f;
    kSpec.m_kSequences[0].m_kTransitions.push_back({3, KFM_TRANS_DEFAULT_SYNC, 0.0f, {}, {}});
    for (std::uint32_t uiVersion : KfmBinaryVersions())
    {
        SCOPED_TRACE(uiVersion);
        NiRefPtr<NiKfmDefinition> spKfm;
        ASSERT_EQ(KFM_OK, Load(spKfm, "fields.kfm", KfmBinaryFile(kSpec, uiVersion)));
        const std::uint32_t uiSync = spKfm->FindLayerGroup(7)->m_kEntries[0].m_uiSyncId;
        EXPECT_EQ(uiVersion >= V(1, 2, 1, 0) ? 2u : 0xFFFFFFFEu, uiSync);
        const NiKfmTransitionSpec* pkShared = spKfm->FindTransition(1, 3);
        // Compares the addresses, not the contents: the transition has to be the shared record
        // itself and not a copy with equal values. The duration of 0 given with the transition in
        // the spec therefore does not show up below.
        EXPECT_EQ(spKfm->GetDefaultSync(), pkShared);
        EXPECT_EQ(uiVersion >= V(1, 2, 2, 0) ? KFM_TRANS_CROSSFADE : KFM_TRANS_MORPH, pkShared->m_uiKind);
        EXPECT_FLOAT_EQ(uiVersion >= V(1, 2, 2, 0) ? 0.5f : 0.25f, pkShared->m_fDuration);
        // The sequence names in the earlier versions stand between fields that are kept. If one
        // were not read past, the data behind it would be taken from the wrong place and this file
        // name would not match.
        EXPECT_EQ("Figure.kf", Name(spKfm->FindSequence(3)->m_kAnimFile));
    }
}

// Reading stops at the first error; what was read before stays. A missing file is a file error.
TEST_F(NiKfmDefinitionTest, ErrorsKeepWhatWasReadBefore)
{
    NiRefPtr<NiKfmDefinition> spKfm;
    // Picks two fixtures out of the list by name. If the fixture writer renames one, the name has
    // to change here as well, since an unmatched name is simply passed over.
    for (const KfmFixture& kFixture : KfmFixtureFiles())
    {
        if (kFixture.m_kName == "text_long_line.kfm")
        {
            ASSERT_EQ(KFM_PARSE_ERROR, Load(spKfm, kFixture.m_kName, kFixture.m_kFile));
            EXPECT_TRUE(spKfm->FindSequence(1));
        }
        if (kFixture.m_kName == "binary_truncated.kfm")
        {
            ASSERT_EQ(KFM_PARSE_ERROR, Load(spKfm, kFixture.m_kName, kFixture.m_kFile));
            // The model name and the first sequence come before the point where the file is cut
            // off, so they must be present in spite of the error.
            EXPECT_EQ("Figure.nif", Name(spKfm->GetModelFile()));
            EXPECT_TRUE(spKfm->FindSequence(1));
        }
    }
    // The Load helper is not used here because it would register the file that has to be missing.
    spKfm = new NiKfmDefinition;
    EXPECT_EQ(KFM_FILE_ERROR, spKfm->LoadFromFile("Chars\\nothing.kfm"));
    EXPECT_EQ(KFM_FILE_ERROR, spKfm->LoadFromFile(nullptr));
}

// On disk: a path with backslashes, a drive letter and another letter case finds the file, and the base folder is
// the path's folder.
TEST(NiKfmDefinitionDiskTest, BackslashPathsDrivesAndAnyCaseOpenTheFile)
{
    // This test does without the fixture class and its memory table, so the file is written to and
    // opened from the real file system.
    const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "kfm_disk_test" / "Chars";
    std::filesystem::create_directories(kFolder);
    const std::vector<std::uint8_t> kBytes = KfmTextFile(KfmSampleSpec(), KfmTextHeader::CURRENT);
    // The stream is a temporary that is destroyed at the end of the statement, which closes the
    // file and writes out all bytes before the definition is loaded.
    std::ofstream(kFolder / "Figure.kfm", std::ios::binary)
        .write(reinterpret_cast<const char*>(kBytes.data()), std::streamsize(kBytes.size()));
    // The folder and the file name both differ in case from what was created, so each of these
    // path parts has to be matched without regard to case.
    std::string kPath = (kFolder.parent_path() / "CHARS" / "figure.KFM").string();
    std::replace(kPath.begin(), kPath.end(), '/', '\\');
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    EXPECT_EQ(KFM_OK, spKfm->LoadFromFile(kPath.c_str()));
    // The expected folder is the path as the caller spelled it, less the 10 characters of
    // "figure.KFM". It keeps "CHARS" in capitals and ends in a backslash.
    EXPECT_EQ(kPath.substr(0, kPath.size() - std::string("figure.KFM").size()), Name(spKfm->GetBaseFolder()));
    spKfm = new NiKfmDefinition;
    EXPECT_EQ(KFM_OK, spKfm->LoadFromFile(("C:" + kPath).c_str())); // a drive letter names the one file system
    std::filesystem::remove_all(kFolder.parent_path());
}

// The transitions of kinds 4 and 5 are the two shared records: a changed duration shows in every transition that
// uses one. Replacing an own record frees it; replacing a shared one leaves it.
TEST(NiKfmEditingTest, SharedDefaultRecords)
{
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    for (std::uint32_t uiId = 1; uiId <= 3; uiId++)
        ASSERT_EQ(KFM_OK, spKfm->SetSequence(uiId, "a.kf", uiId));
    // The duration of 9 has no effect for the default kinds: the shared record keeps its 0.25, as
    // checked below.
    ASSERT_EQ(KFM_OK, spKfm->SetTransition(1, 2, KFM_TRANS_DEFAULT_SYNC, 9.0f));
    ASSERT_EQ(KFM_OK, spKfm->SetTransition(3, 2, KFM_TRANS_DEFAULT_SYNC, 9.0f));
    ASSERT_EQ(KFM_OK, spKfm->SetTransition(2, 1, KFM_TRANS_DEFAULT_PLAIN, 9.0f));
    NiKfmTransitionSpec* pkOne = spKfm->FindTransition(1, 2);
    ASSERT_EQ(pkOne, spKfm->FindTransition(3, 2));
    // The kind read back is that of the shared record, so code that looks for
    // KFM_TRANS_DEFAULT_SYNC in a stored transition will not find it.
    EXPECT_EQ(KFM_TRANS_MORPH, pkOne->m_uiKind);
    EXPECT_FLOAT_EQ(0.25f, pkOne->m_fDuration);
    pkOne->m_fDuration = 0.75f;
    EXPECT_FLOAT_EQ(0.75f, spKfm->FindTransition(3, 2)->m_fDuration);
    EXPECT_EQ(spKfm->GetDefaultPlain(), spKfm->FindTransition(2, 1));
    EXPECT_EQ(KFM_TRANS_CROSSFADE, spKfm->GetDefaultPlain()->m_uiKind);
    // The first call replaces the shared record with an own one, the second replaces that own
    // record. The check on 3 -> 2 afterwards shows that the shared record survived both with its
    // changed duration.
    ASSERT_EQ(KFM_OK, spKfm->SetTransition(1, 2, KFM_TRANS_BLEND, 0.1f));
    ASSERT_EQ(KFM_OK, spKfm->SetTransition(1, 2, KFM_TRANS_MORPH, 0.2f));
    EXPECT_FLOAT_EQ(0.75f, spKfm->FindTransition(3, 2)->m_fDuration);
    EXPECT_EQ(KFM_STORE_OWN, spKfm->FindTransition(1, 2)->m_uiStorageClass);
}

// The editing operations' refusals.
TEST(NiKfmEditingTest, RefusalCodes)
{
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    spKfm->SetSequence(1, "a.kf", 0);
    spKfm->SetSequence(2, "a.kf", 1);
    spKfm->SetTransition(1, 2, KFM_TRANS_MORPH, 0.5f);
    // Starts as true so that the check after the loop proves that the refused HasTransition call
    // set it to false.
    bool bHas = true;
    // All the calls run while the array is being filled, from top to bottom, and the loop only
    // compares their results. The cases share one definition, so a new case that succeeds would
    // alter it for the ones below.
    const struct
    {
        const char* pcWhat;
        NiKfmResult eResult;
        NiKfmResult eExpected;
    } akCases[] = {
        {"transition from an unknown source", spKfm->SetTransition(9, 1, KFM_TRANS_BLEND, 1.0f), KFM_NO_SEQUENCE},
        {"key pair on an unknown source", spKfm->AddKeyPair(9, 1, "a", "b"), KFM_NO_SEQUENCE},
        {"key pair without transition", spKfm->AddKeyPair(2, 1, "a", "b"), KFM_NO_TRANSITION},
        {"key pair on a morph", spKfm->AddKeyPair(1, 2, "a", "b"), KFM_WRONG_KIND},
        {"chain step on a morph", spKfm->AddChainStep(1, 2, 1, -1.0f), KFM_WRONG_KIND},
        {"chain step without transition", spKfm->AddChainStep(2, 1, 1, -1.0f), KFM_NO_TRANSITION},
        {"layer entry without group", spKfm->AddLayerEntry(4, NiKfmLayerEntry{}), KFM_NO_LAYER_GROUP},
        {"renumbering an unknown id", spKfm->RenumberSequence(9, 10), KFM_NO_SEQUENCE},
        {"transition test from an unknown id", spKfm->HasTransition(9, 1, bHas), KFM_NO_SEQUENCE},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(kCase.eExpected, kCase.eResult) << kCase.pcWhat;
    EXPECT_FALSE(bHas);
    // Added only now because two cases above need 2 -> 1 to be absent. It has to be a blend, since
    // a key pair on a morph is refused.
    spKfm->SetTransition(2, 1, KFM_TRANS_BLEND, 0.5f);
    // A null key counts as an empty one. A pair is refused only when both sides are empty; one
    // named key is enough.
    EXPECT_EQ(KFM_EMPTY_KEY_PAIR, spKfm->AddKeyPair(2, 1, "", nullptr));
    EXPECT_EQ(KFM_OK, spKfm->AddKeyPair(2, 1, "", "start"));
    EXPECT_EQ(KFM_OK, spKfm->HasTransition(2, 1, bHas));
    EXPECT_TRUE(bHas);
    // Sequence 7 does not exist, yet this is no error: an unknown destination just means that
    // there is no transition, while an unknown source is refused.
    EXPECT_EQ(KFM_OK, spKfm->HasTransition(2, 7, bHas));
    EXPECT_FALSE(bHas);
}

// A chain that would expand, through its nested chains, to more than 1000 entries refuses the step and stays as
// it was; a chain that leads back into itself counts as too long.
TEST(NiKfmEditingTest, ChainsStopAtAThousandEntries)
{
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    for (std::uint32_t uiId = 1; uiId <= 4; uiId++)
        spKfm->SetSequence(uiId, "a.kf", uiId);
    spKfm->SetTransition(2, 3, KFM_TRANS_CHAIN, 0.0f);
    ASSERT_EQ(KFM_OK, spKfm->AddChainStep(2, 3, 4, -1.0f)); // 2 -> 3 expands to 2 entries
    spKfm->SetTransition(1, 3, KFM_TRANS_CHAIN, 0.0f);
    for (int i = 0; i < 998; i++)
        ASSERT_EQ(KFM_OK, spKfm->AddChainStep(1, 3, 2, 0.0f)) << i;
    // The 998 steps count one entry each and the nested chain 2 -> 3 adds its 2 entries, which
    // gives exactly the 1000 that are still allowed. One more step would make 1001.
    EXPECT_EQ(1000u, spKfm->ExpandedChainLength(1, 3));
    EXPECT_EQ(KFM_CHAIN_TOO_LONG, spKfm->AddChainStep(1, 3, 2, 0.0f));
    // The refused step must not remain in the list, so both the stored steps and the expanded
    // length are compared with their values from before.
    EXPECT_EQ(998u, spKfm->FindTransition(1, 3)->m_kChainSteps.size());
    EXPECT_EQ(1000u, spKfm->ExpandedChainLength(1, 3));

    spKfm->SetTransition(4, 3, KFM_TRANS_CHAIN, 0.0f);
    EXPECT_EQ(KFM_CHAIN_TOO_LONG, spKfm->AddChainStep(4, 3, 2, 0.0f)); // 4 -> 2 -> 3 -> (2 -> 4 -> 3) ...
    EXPECT_TRUE(spKfm->FindTransition(4, 3)->m_kChainSteps.empty());
}

// FinishChains turns a stay "until the end key" into 0 only where the onward transition is a blend of the single
// pair whose source key is "end".
TEST(NiKfmEditingTest, FinishChainsOnlyBeforeAnEndKeyBlend)
{
    const struct
    {
        const char* pcWhat;
        std::uint32_t uiKind;
        std::vector<std::pair<const char*, const char*>> kPairs;
        float fExpected;
    } akCases[] = {
        {"blend at end", KFM_TRANS_BLEND, {{"end", "start"}}, 0.0f},
        {"blend at end, no destination key", KFM_TRANS_BLEND, {{"end", ""}}, 0.0f},
        {"blend at another key", KFM_TRANS_BLEND, {{"hit", "start"}}, -1.0f},
        {"blend of two pairs", KFM_TRANS_BLEND, {{"end", "start"}, {"hit", "start"}}, -1.0f},
        {"blend at once", KFM_TRANS_BLEND, {}, -1.0f},
        {"morph", KFM_TRANS_MORPH, {}, -1.0f},
    };
    // Each case starts from a new definition because FinishChains changes the stored durations in
    // place.
    for (const auto& kCase : akCases)
    {
        NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
        for (std::uint32_t uiId = 1; uiId <= 3; uiId++)
            spKfm->SetSequence(uiId, "a.kf", uiId);
        spKfm->SetTransition(1, 3, KFM_TRANS_CHAIN, 0.0f);
        // A duration of -1 means staying until the end key. The step goes through sequence 2, so
        // its onward transition is 2 -> 3, the one that each case sets up differently.
        spKfm->AddChainStep(1, 3, 2, -1.0f);
        spKfm->SetTransition(2, 3, kCase.uiKind, 0.2f);
        for (const auto& kPair : kCase.kPairs)
            spKfm->AddKeyPair(2, 3, kPair.first, kPair.second);
        // Has to run after the onward transition and its key pairs are complete, because they
        // decide whether the -1 becomes 0.
        spKfm->FinishChains();
        EXPECT_FLOAT_EQ(kCase.fExpected, spKfm->FindTransition(1, 3)->m_kChainSteps[0].m_fDuration) << kCase.pcWhat;
    }
}

TEST(NiKfmEditingTest, SequenceIdsAndRenumbering)
{
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    // The pointer and the count start with wrong values on purpose, so the checks pass only if the
    // call overwrites both when there are no sequences.
    std::uint32_t* puiIds = reinterpret_cast<std::uint32_t*>(&spKfm);
    std::uint32_t uiCount = 5;
    spKfm->GetSequenceIds(puiIds, uiCount);
    EXPECT_EQ(0u, uiCount);
    EXPECT_EQ(nullptr, puiIds);

    for (std::uint32_t uiId : {5u, 42u, 79u})
        spKfm->SetSequence(uiId, "a.kf", uiId);
    // The setup uses the ids in each place that renumbering has to reach: 79 as a chain step and
    // as a source, 42 as a destination, as a layer's sequence and as its synchronise-to id.
    spKfm->SetTransition(5, 42, KFM_TRANS_CHAIN, 0.0f);
    spKfm->AddChainStep(5, 42, 79, -1.0f);
    spKfm->SetTransition(79, 42, KFM_TRANS_BLEND, 0.3f);
    spKfm->SetLayerGroup(1, "g");
    spKfm->AddLayerEntry(1, {42, 1, 1.0f, 0.0f, 0.0f, 42});
    spKfm->GetSequenceIds(puiIds, uiCount);
    ASSERT_EQ(3u, uiCount);
    // A set is used because the call promises no order for the ids; the size is asserted first so
    // that a duplicate cannot hide in it.
    std::set<std::uint32_t> kIds(puiIds, puiIds + uiCount);
    NiEngineFree(puiIds);
    EXPECT_EQ((std::set<std::uint32_t>{5, 42, 79}), kIds);

    ASSERT_EQ(KFM_OK, spKfm->RenumberSequence(79, 80));
    ASSERT_EQ(KFM_OK, spKfm->RenumberSequence(42, 43));
    EXPECT_FALSE(spKfm->FindSequence(79));
    // The entry stores its own id besides being filed under it, and both have to change together.
    EXPECT_EQ(80u, spKfm->FindSequence(80)->m_uiSequenceId);
    EXPECT_TRUE(spKfm->FindTransition(5, 43));
    EXPECT_FALSE(spKfm->FindTransition(5, 42));
    EXPECT_EQ(80u, spKfm->FindTransition(5, 43)->m_kChainSteps[0].m_uiSequenceId);
    EXPECT_FLOAT_EQ(0.3f, spKfm->FindTransition(80, 43)->m_fDuration);
    EXPECT_EQ(43u, spKfm->FindLayerGroup(1)->m_kEntries[0].m_uiSequenceId);
    EXPECT_EQ(43u, spKfm->FindLayerGroup(1)->m_kEntries[0].m_uiSyncId);
}

// Relative names join the base folder with dot segments resolved; an empty base folder means the current folder;
// absolute names (separator or drive first) stay as they are.
TEST(NiKfmEditingTest, ResolvedPaths)
{
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    spKfm->SetBaseFolder("C:\\Game\\Chars\\");
    // Joined, this gives C:\Game\Chars\..\Models\.\Figure.nif. The ".." takes away "Chars" and the
    // single dot disappears.
    spKfm->SetModelFile("..\\Models\\.\\Figure.nif");
    EXPECT_STREQ("C:\\Game\\Models\\Figure.nif", spKfm->ResolveModelPath());
    spKfm->SetSequence(1, "Anims/Walk.kf", 0);
    // The forward slash in the relative name comes out as a backslash. An unknown sequence gives a
    // string that does not exist.
    EXPECT_EQ("C:\\Game\\Chars\\Anims\\Walk.kf", Name(spKfm->ResolveSequenceFile(1)));
    EXPECT_FALSE(spKfm->ResolveSequenceFile(2).Exists());
    for (const char* pcAbsolute : {"D:\\Abs\\m.nif", "\\Abs\\m.nif", "/abs/m.nif"})
    {
        // Absolute names come back character for character, so even the forward slashes of
        // "/abs/m.nif" are kept.
        spKfm->SetModelFile(pcAbsolute);
        EXPECT_STREQ(pcAbsolute, spKfm->ResolveModelPath());
    }
    spKfm->SetBaseFolder("");
    spKfm->SetModelFile("Figure.nif");
    std::string kCurrent = std::filesystem::current_path().string();
    std::replace(kCurrent.begin(), kCurrent.end(), '/', '\\');
    EXPECT_EQ(kCurrent + "\\Figure.nif", std::string(spKfm->ResolveModelPath()));
    spKfm->SetModelFile(nullptr);
    // Without a model file the result is an empty string, neither a null pointer nor the bare
    // folder.
    EXPECT_STREQ("", spKfm->ResolveModelPath());
}
