#include <gtest/gtest.h>

#include "CDownloadSpeedMeter.h"

TEST(CDownloadSpeedMeterTest, TwoKilobytesInHalfASecondShowFourKilobytesPerSecond)
{
    CDownloadSpeedMeter kMeter;
    std::string kText;
    EXPECT_FALSE(kMeter.OnProgress(1000, 5000, kText)); // the first report only remembers
    ASSERT_TRUE(kMeter.OnProgress(1000 + 2048, 5500, kText));
    EXPECT_EQ(kText, "  4.0 KB/S");
    // Within a second of the last text nothing is written; the same millisecond adds no sample.
    EXPECT_FALSE(kMeter.OnProgress(1000 + 4096, 6000, kText));
    EXPECT_FALSE(kMeter.OnProgress(1000 + 8192, 6000, kText));
    EXPECT_DOUBLE_EQ(kMeter.Average(), 4.0);
}

TEST(CDownloadSpeedMeterTest, ResetKeepsTheSamplesAndZeroSamplesDoNotCount)
{
    CDownloadSpeedMeter kMeter;
    std::string kText;
    kMeter.OnProgress(0, 1000, kText);
    kMeter.OnProgress(1024, 2000, kText); // 1.0 KB/s
    kMeter.Reset();
    kMeter.OnProgress(0, 3000, kText);
    kMeter.OnProgress(0, 3500, kText); // a zero sample
    EXPECT_DOUBLE_EQ(kMeter.Average(), 1.0);
}

TEST(CDownloadSpeedMeterTest, FilePositionIsTruncatedAndSafeForUnknownTotals)
{
    EXPECT_EQ(CDownloadSpeedMeter::FilePosition(3, 1), 33);
    EXPECT_EQ(CDownloadSpeedMeter::FilePosition(0, 0), 0);
    EXPECT_EQ(CDownloadSpeedMeter::FilePosition(200, 200), 100);
}
