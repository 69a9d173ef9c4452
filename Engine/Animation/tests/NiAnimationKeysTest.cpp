// The key table, the time scan with its hint, the clamped forms and the key utilities.
#include "NiAnimationKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
// A float array of one kind from (time, value) pairs; freed by the fixture's owner.
struct FloatKeys
{
    // The kind needs a row that allocates: AllocKeys of a PLAINKEY row returns null, and the loop
    // would write through it.
    FloatKeys(std::uint32_t uiKind, const std::vector<std::pair<float, float>>& kKeys) : m_uiKind(uiKind)
    {
        const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_FLOAT, uiKind);
        m_ucSize = pkRow->KeyStride;
        m_uiCount = static_cast<std::uint32_t>(kKeys.size());
        m_pkKeys = pkRow->AllocKeys(m_uiCount);
        for (std::uint32_t i = 0; i < m_uiCount; i++)
        {
            // Keys lie KeyStride bytes apart, and the stride depends on the kind, so elements are
            // reached through NiKeyAt and not by indexing a NiTimedFloat pointer.
            auto* pkKey = reinterpret_cast<NiTimedFloat*>(NiKeyAt(m_pkKeys, i, m_ucSize));
            pkKey->m_fKeyTime = kKeys[i].first;
            pkKey->m_fScalar = kKeys[i].second;
        }
    }
    // Frees whatever the members hold at the end, including an array that pinning has replaced. A
    // test that hands the array over must clear the pointer and the count first, and a FloatKeys
    // must not be copied, or two owners would free one array.
    ~FloatKeys() { NiFreeKeyArray(PAYLOAD_FLOAT, m_uiKind, m_pkKeys, m_uiCount); }
    std::vector<float> Times() const
    {
        std::vector<float> kTimes;
        for (std::uint32_t i = 0; i < m_uiCount; i++)
            kTimes.push_back(NiKeyAt(m_pkKeys, i, m_ucSize)->m_fKeyTime);
        return kTimes;
    }

    std::uint32_t m_uiKind;
    std::uint8_t m_ucSize = 0;
    std::uint32_t m_uiCount = 0;
    NiTimedKey* m_pkKeys = nullptr;
};
} // namespace

TEST(NiAnimationKeysTest, TableHasTwentyOneRowsAndRegistersEachOnce)
{
    // Six rows belong to each payload, and the remainder is the key kind: row 4 is AXISKEY of
    // payload 0 (float), and row 16 = 2 * 6 + 4 is AXISKEY of payload 2.
    const std::vector<std::uint32_t> kFilled = {0,  1,  2,  3,  5,  6,  7,  8,  9,  11, 12,
                                                13, 14, 15, 16, 17, 18, 19, 23, 30, 35};
    for (std::uint32_t uiRow = 0; uiRow < NI_KEY_ROW_COUNT; uiRow++)
    {
        const NiKeyRoutines& kRow = NiKeyRoutineTable[uiRow];
        const bool bFilled = std::find(kFilled.begin(), kFilled.end(), uiRow) != kFilled.end();
        // A stride of zero marks an empty row. Stride, matcher and evaluator must be present or
        // absent together, so a half-filled row fails here.
        EXPECT_EQ(kRow.KeyStride != 0, bFilled) << uiRow;
        EXPECT_EQ(kRow.KeysMatch != nullptr, bFilled) << uiRow;
        EXPECT_EQ(kRow.EvalSegment != nullptr, bFilled) << uiRow;
        // PLAINKEY rows neither read nor allocate; every other filled row has an inserter.
        const bool bPlain = uiRow % 6 == 0;
        if (bFilled && bPlain)
        {
            EXPECT_EQ(kRow.AllocKeys(3), nullptr) << uiRow;
            EXPECT_EQ(kRow.InsertAtTime, nullptr) << uiRow;
        }
        if (bFilled && !bPlain)
        {
            EXPECT_NE(kRow.InsertAtTime, nullptr) << uiRow;
        }
    }
    // The colour rows have no derived step; slope and bend exist for positions and the bool PLAINKEY row only.
    EXPECT_EQ(NiKeyRow(PAYLOAD_COLOR, LINKEY)->PrepareDerived, nullptr);
    EXPECT_NE(NiKeyRow(PAYLOAD_BOOL, PLAINKEY)->EvalSegmentBend, nullptr);
    EXPECT_EQ(NiKeyRow(PAYLOAD_FLOAT, BEZKEY)->EvalSegmentSlope, nullptr);
    // A payload outside the table gives null instead of a row.
    EXPECT_EQ(NiKeyRow(PAYLOAD_COUNT, LINKEY), nullptr);

    // The first call reports 1 only while row 7 is unregistered, so nothing earlier in the same
    // process may register it.
    EXPECT_EQ(NiRegisterKeyRow(7), 1);
    EXPECT_EQ(NiRegisterKeyRow(7), 0);
    EXPECT_EQ(NiRegisterKeyRow(4), 0); // float AXISKEY has no row
    EXPECT_STREQ(NiKeyKindName(TCBKEY), "TCBKEY");
    // HOLDKEY has rows and is evaluated in the tests below, yet it has no name of its own.
    EXPECT_STREQ(NiKeyKindName(HOLDKEY), "Unknown");
}

TEST(NiAnimationKeysTest, ScanWithHintAndClampedForms)
{
    // The two segments rise by 10 and by 20 per second, so a wrong segment shows in the value: at
    // 1.5 the second gives 10 + 0.5 * 20 = 20, while the first extended would give 15.
    FloatKeys kKeys(LINKEY, {{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 30.0f}});
    const struct
    {
        float fTime;
        std::uint32_t uiHintIn;
        float fValue;
        std::uint32_t uiHintOut;
    } akCases[] = {
        {1.0f, 0, 10.0f, 0},   // exactly on key 1: u = 1 on segment 0
        {2.0f, 0, 30.0f, 1},   // exactly on the last key
        {1.5f, 1, 20.0f, 1},   // from the hint on
        {0.5f, 2, 5.0f, 0},    // back below the hint: the scan restarts at key 0
        {-1.0f, 0, -10.0f, 0}, // before the first key: the first segment extrapolates
        {5.0f, 0, 30.0f, 2},   // past the last key: the last key's value
        {1.5f, 7, 20.0f, 1},   // a hint beyond the array starts at key 0
    };
    for (const auto& kCase : akCases)
    {
        // The hint goes in and comes back changed. It returns as the index of the key that opens
        // the segment used; only past the end does it become the last key's index, 2, whereas a
        // time exactly on the last key still leaves 1.
        std::uint32_t uiHint = kCase.uiHintIn;
        EXPECT_FLOAT_EQ(NiEvalFloatKeys(kCase.fTime, kKeys.m_pkKeys, LINKEY, 3, uiHint, kKeys.m_ucSize), kCase.fValue)
            << kCase.fTime;
        EXPECT_EQ(uiHint, kCase.uiHintOut) << kCase.fTime;
    }
    // The clamped form takes no hint and holds the end values: at -1 it gives 0, where the scan
    // above extrapolated to -10.
    EXPECT_FLOAT_EQ(NiEvalFloatKeysClamped(-1.0f, kKeys.m_pkKeys, LINKEY, 3, kKeys.m_ucSize), 0.0f);
    EXPECT_FLOAT_EQ(NiEvalFloatKeysClamped(9.0f, kKeys.m_pkKeys, LINKEY, 3, kKeys.m_ucSize), 30.0f);
    EXPECT_FLOAT_EQ(NiEvalFloatKeysClamped(0.5f, kKeys.m_pkKeys, LINKEY, 3, kKeys.m_ucSize), 5.0f);

    // One key gives its value at any time.
    std::uint32_t uiHint = 0;
    // A count of 1 hides the other two keys of the same array; with them, -4 would extrapolate to
    // -40.
    EXPECT_FLOAT_EQ(NiEvalFloatKeys(-4.0f, kKeys.m_pkKeys, LINKEY, 1, uiHint, kKeys.m_ucSize), 0.0f);

    // Keys sharing a time: the last of them at that time, whatever lookup came before (every hint, and the hint
    // that each earlier time leaves), in the middle, at the start and at the end of the array; never a division by
    // zero.
    struct TwinCase
    {
        std::uint32_t uiKind;
        std::vector<std::pair<float, float>> kKeys;
        float fTime;
        float fValue;
    };
    // A lone key at the asked time may be answered by the segment that ends on it, as in the first
    // case above. With twins that would give 5, so the scan has to go on to 7. The triple has 6 in
    // the middle to catch a scan that steps over just one twin.
    const TwinCase akTwins[] = {
        {HOLDKEY, {{0.0f, 1.0f}, {1.0f, 5.0f}, {1.0f, 7.0f}, {2.0f, 9.0f}}, 1.0f, 7.0f},
        {LINKEY, {{0.0f, 1.0f}, {1.0f, 5.0f}, {1.0f, 7.0f}, {2.0f, 9.0f}}, 1.0f, 7.0f},
        {LINKEY, {{0.0f, 1.0f}, {1.0f, 5.0f}, {1.0f, 6.0f}, {1.0f, 7.0f}, {2.0f, 9.0f}}, 1.0f, 7.0f},
        {LINKEY, {{1.0f, 5.0f}, {1.0f, 7.0f}, {2.0f, 9.0f}}, 1.0f, 7.0f},
        {LINKEY, {{0.0f, 1.0f}, {1.0f, 5.0f}, {1.0f, 7.0f}}, 1.0f, 7.0f},
        {LINKEY, {{1.0f, 5.0f}, {1.0f, 7.0f}}, 1.0f, 7.0f},
    };
    for (const TwinCase& kCase : akTwins)
    {
        FloatKeys kTwins(kCase.uiKind, kCase.kKeys);
        const auto uiCount = static_cast<std::uint32_t>(kCase.kKeys.size());
        // The last round uses the count itself as the hint, one beyond the last valid index.
        for (std::uint32_t uiStart = 0; uiStart <= uiCount; uiStart++)
        {
            uiHint = uiStart;
            EXPECT_EQ(NiEvalFloatKeys(kCase.fTime, kTwins.m_pkKeys, kCase.uiKind, uiCount, uiHint, kTwins.m_ucSize),
                      kCase.fValue)
                << "hint " << uiStart << " keys " << uiCount;
        }
        for (float fBefore : {-1.0f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f})
        {
            uiHint = 0;
            // Called only for the hint it leaves behind, which the next call takes over without a
            // reset; the value is ignored.
            NiEvalFloatKeys(fBefore, kTwins.m_pkKeys, kCase.uiKind, uiCount, uiHint, kTwins.m_ucSize);
            EXPECT_EQ(NiEvalFloatKeys(kCase.fTime, kTwins.m_pkKeys, kCase.uiKind, uiCount, uiHint, kTwins.m_ucSize),
                      kCase.fValue)
                << "after " << fBefore << " keys " << uiCount;
        }
    }

    // Count 0: the defaults.
    NiVector3 kPoint(9, 9, 9);
    NiQuat kQuat(9, 9, 9, 9);
    NiColorA kColor(9, 9, 9, 9);
    EXPECT_EQ(NiEvalFloatKeysClamped(1.0f, nullptr, LINKEY, 0, 8), 0.0f);
    NiEvalPoint3KeysClamped(kPoint, 1.0f, nullptr, LINKEY, 0, 16);
    NiEvalQuatKeysClamped(kQuat, 1.0f, nullptr, LINKEY, 0, 20);
    NiEvalColorKeysClamped(kColor, 1.0f, nullptr, LINKEY, 0, 20);
    EXPECT_EQ(kPoint, NiVector3(0, 0, 0));
    EXPECT_EQ(kQuat, NiQuat(1, 0, 0, 0));
    EXPECT_EQ(kColor, NiColorA(0, 0, 0, 1));
    EXPECT_FALSE(NiEvalBoolKeysClamped(1.0f, nullptr, HOLDKEY, 0, 8));
}

TEST(NiAnimationKeysTest, StepKeysChangeOnTheLaterKey)
{
    FloatKeys kKeys(HOLDKEY, {{0.0f, 1.0f}, {1.0f, 2.0f}});
    std::uint32_t uiHint = 0;
    // Nothing is blended: a linear segment would give about 1.999 here.
    EXPECT_EQ(NiEvalFloatKeys(0.999f, kKeys.m_pkKeys, HOLDKEY, 2, uiHint, kKeys.m_ucSize), 1.0f);
    EXPECT_EQ(NiEvalFloatKeys(1.0f, kKeys.m_pkKeys, HOLDKEY, 2, uiHint, kKeys.m_ucSize), 2.0f);
}

TEST(NiAnimationKeysTest, InsertIndexCopySpanAndPin)
{
    FloatKeys kKeys(LINKEY, {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}});
    const struct
    {
        float fTime;
        bool bNew;
        std::uint32_t uiIndex;
    } akCases[] = {{1.0f, false, 1}, {1.5f, true, 2}, {5.0f, true, 3}, {-1.0f, true, 0}};
    // The result tells whether the time is new. The index is the matching key's when it is not,
    // otherwise the place to insert: 1.5 goes before the key at 2.0, and 5.0 gets 3, the count,
    // which means appending.
    for (const auto& kCase : akCases)
    {
        std::uint32_t uiIndex = 99;
        EXPECT_EQ(NiFindKeyInsertIndex(kCase.fTime, kKeys.m_pkKeys, 3, uiIndex, kKeys.m_ucSize), kCase.bNew);
        EXPECT_EQ(uiIndex, kCase.uiIndex) << kCase.fTime;
    }

    FloatKeys kSpan(LINKEY, {{0.0f, 0.0f}, {0.5f, 5.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}});
    const struct
    {
        float fStart, fEnd;
        // Both ends of a span are inclusive, and copied times are counted from its start: 0.5 to
        // 1.5 takes the keys at 0.5 and 1.0 and stores them at 0.0 and 0.5. No key is made for the
        // end at 1.5. A span without keys gives a null array and a count of 0.
        std::vector<std::pair<float, float>> kExpected;
    } akSpans[] = {
        {0.5f, 1.5f, {{0.0f, 5.0f}, {0.5f, 10.0f}}}, {0.5f, 1.0f, {{0.0f, 5.0f}, {0.5f, 10.0f}}}, {3.0f, 4.0f, {}}};
    for (const auto& kCase : akSpans)
    {
        NiTimedKey* pkNew = nullptr;
        std::uint32_t uiNew = 77;
        NiCopyKeySpan(PAYLOAD_FLOAT, LINKEY, kSpan.m_pkKeys, kSpan.m_uiCount, kCase.fStart, kCase.fEnd, pkNew, uiNew);
        // This has to stop the test on a mismatch, because the loop below indexes the expected
        // pairs by the returned count.
        ASSERT_EQ(uiNew, kCase.kExpected.size()) << kCase.fStart << " " << kCase.fEnd;
        EXPECT_EQ(pkNew == nullptr, kCase.kExpected.empty());
        for (std::uint32_t i = 0; i < uiNew; i++)
        {
            const auto* pkKey = reinterpret_cast<const NiTimedFloat*>(NiKeyAt(pkNew, i, kSpan.m_ucSize));
            EXPECT_EQ(pkKey->m_fKeyTime, kCase.kExpected[i].first);
            EXPECT_EQ(pkKey->m_fScalar, kCase.kExpected[i].second);
        }
        NiFreeKeyArray(PAYLOAD_FLOAT, LINKEY, pkNew, uiNew);
    }

    FloatKeys kOne(LINKEY, {{0.5f, 3.0f}});
    // A lone key is left alone: no key appears at 4.0, and the array is constant anyway.
    NiPinKeyTimes(PAYLOAD_FLOAT, LINKEY, kOne.m_pkKeys, kOne.m_uiCount, 0.5f, 4.0f);
    EXPECT_EQ(kOne.m_uiCount, 1u);

    // Pinning inserts at both ends with the clamped values; an existing time inserts nothing.
    NiPinKeyTimes(PAYLOAD_FLOAT, LINKEY, kKeys.m_pkKeys, kKeys.m_uiCount, -1.0f, 1.0f);
    // Only -1.0 is added, since 1.0 already has a key. Its value is the clamped 0; extending the
    // first segment would have given -1.
    EXPECT_EQ(kKeys.Times(), (std::vector<float>{-1.0f, 0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(NiEvalFloatKeysClamped(-1.0f, kKeys.m_pkKeys, LINKEY, kKeys.m_uiCount, kKeys.m_ucSize), 0.0f);
    EXPECT_FALSE(NiKeyRow(PAYLOAD_FLOAT, LINKEY)->InsertAtTime(2.0f, kKeys.m_pkKeys, kKeys.m_uiCount));
    EXPECT_EQ(kKeys.m_uiCount, 4u);
}

TEST(NiAnimationKeysTest, EulerAxesCopySpanAndClear)
{
    // An AXISKEY key holds three float key arrays, one per axis, each with its own count, kind and
    // stride. Here only the last axis is keyed; the empty ones get a stride of 0.
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_ROTATION, AXISKEY);
    NiTimedKey* pkKeys = pkRow->AllocKeys(1);
    auto& kKey = *reinterpret_cast<NiTimedEulerAxes*>(pkKeys);
    FloatKeys kZ(LINKEY, {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}});
    const std::uint32_t auiCount[3] = {0, 0, 3};
    const std::uint32_t auiKind[3] = {0, 0, LINKEY};
    NiTimedKey* const apkAxes[3] = {nullptr, nullptr, kZ.m_pkKeys};
    NiSetEulerAxes(kKey, auiCount, auiKind, apkAxes);
    // Both members are cleared because the destructor of kZ still runs at the end of the test and
    // would free the axis a second time.
    kZ.m_pkKeys = nullptr; // the key owns the axis now
    kZ.m_uiCount = 0;
    EXPECT_EQ(kKey.m_aucAxisKeySize[2], NiKeyStride(PAYLOAD_FLOAT, LINKEY));
    EXPECT_EQ(kKey.m_aucAxisKeySize[0], 0);

    NiTimedKey* pkSpan = nullptr;
    std::uint32_t uiSpan = 0;
    NiCopyKeySpan(PAYLOAD_ROTATION, AXISKEY, pkKeys, 1, 1.0f, 2.0f, pkSpan, uiSpan);
    // The outer count stays 1 because the span is cut inside the axes: the last one keeps its keys
    // at 1.0 and 2.0.
    ASSERT_EQ(uiSpan, 1u);
    const auto& kSpanKey = *reinterpret_cast<const NiTimedEulerAxes*>(pkSpan);
    EXPECT_EQ(kSpanKey.m_auiAxisKeyCount[2], 2u);
    EXPECT_EQ(kSpanKey.m_auiAxisKeyCount[0], 0u);

    // A copy is deep and matches; an insertion reaches the keyed axis only.
    NiTimedKey* pkCopy = pkRow->AllocKeys(1);
    pkRow->CopyOneKey(pkCopy, pkKeys);
    EXPECT_TRUE(pkRow->KeysMatch(pkCopy, pkKeys));
    std::uint32_t uiCount = 1;
    // The new key goes into the copy's axis array, 3 keys becoming 4, while uiCount counts outer
    // keys. The mismatch that follows shows that the original did not change along with it.
    EXPECT_TRUE(pkRow->InsertAtTime(1.5f, pkCopy, uiCount));
    EXPECT_EQ(reinterpret_cast<NiTimedEulerAxes*>(pkCopy)->m_auiAxisKeyCount[2], 4u);
    EXPECT_FALSE(pkRow->KeysMatch(pkCopy, pkKeys));

    NiFreeKeyArray(PAYLOAD_ROTATION, AXISKEY, pkCopy, 1);
    NiFreeKeyArray(PAYLOAD_ROTATION, AXISKEY, pkSpan, uiSpan);
    // kKey refers into pkKeys, so clearing the axes and checking them must come before FreeKeys
    // releases that memory.
    NiClearEulerAxes(kKey);
    EXPECT_EQ(kKey.m_apkAxisKeys[2], nullptr);
    EXPECT_EQ(kKey.m_auiAxisKeyCount[2], 0u);
    pkRow->FreeKeys(pkKeys);
}
