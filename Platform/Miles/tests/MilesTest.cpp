// The sound-system stand-in on its loopback device: file images, decoding, and what the mixer plays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MilesDetail.h"
#include "MilesTestTones.h"
#include "mss.h"

using milestest::ToneBytes;
using milestest::ToneFormat;

namespace
{

// Gives a test a running loopback output, the first enumerated 3D provider opened, the digital
// driver handle, and a listener at the origin. Handles that a test allocates itself are its own to
// release, as TearDown closes just the listener and the provider.
class MilesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(milestest::StartLoopback()); }

    void SetUp() override
    {
        ASSERT_TRUE(milestest::StartLoopback());
        // Enumeration starts from HPROENUM_FIRST and one call is made, so m_provider is the first
        // provider in the list.
        HPROENUM next = HPROENUM_FIRST;
        char* name = nullptr;
        ASSERT_TRUE(AIL_enumerate_3D_providers(&next, &m_provider, &name));
        ASSERT_EQ(M3D_NOERR, AIL_open_3D_provider(m_provider));
        AIL_quick_handles(&m_driver, nullptr, nullptr);
        ASSERT_NE(nullptr, m_driver);
        m_listener = AIL_open_3D_listener(m_provider);
        ASSERT_NE(nullptr, m_listener);
        // The engine's identity: face +y, up +z, handed over with z negated.
        AIL_set_3D_position(m_listener, 0, 0, 0);
        // Front is (0, 1, 0) and up is (0, 0, -1). By the left-handed rule this puts the
        // listener's right at +x; a right-handed reading would put it at -x and swap the channels
        // that the panning test compares.
        AIL_set_3D_orientation(m_listener, 0, 1, 0, 0, 0, -1);
    }

    void TearDown() override
    {
        // The listener was opened on the provider, so it is closed first.
        AIL_close_3D_listener(m_listener);
        AIL_close_3D_provider(m_provider);
        milestest::Render(milestest::Frames(0.05)); // let anything left die away
    }

    // An image the layer owns (as AIL_file_read gives it).
    void* Image(const std::string& bytes)
    {
        // Successive calls in a test overwrite the same tone.bin, so the file on disk matches the
        // latest image. The caller frees the returned block with AIL_mem_free_lock.
        const std::string path = m_dir.Child("tone.bin");
        EXPECT_TRUE(milestest::WriteFile(path, bytes));
        return AIL_file_read(path.c_str(), nullptr);
    }

    // Returns a handle with its file set and its position given, but not started, so a caller can
    // still set distances before playing. The checks are EXPECT because gtest's ASSERT macros need
    // a function returning void.
    H3DSAMPLE Sample3D(void* image, float x, float y, float z)
    {
        H3DSAMPLE sample = AIL_allocate_3D_sample_handle(m_provider);
        EXPECT_NE(nullptr, sample);
        EXPECT_EQ(1, AIL_set_3D_sample_file(sample, image));
        AIL_set_3D_position(sample, x, y, z);
        return sample;
    }

    milestest::TempDir m_dir;
    HPROVIDER m_provider = 0;
    HDIGDRIVER m_driver = nullptr;
    H3DPOBJECT m_listener = nullptr;
};

TEST_F(MilesTest, FileTypesAndWavInfoOfEachFormat)
{
    struct Case
    {
        ToneFormat format;
        S32 type;
        // Compared for the two WAV formats alone; the MP3 row's 0 is never read, as that branch
        // checks the decoded image for 16 bits.
        S32 bits;
    };
    for (const Case& c :
         {Case{ToneFormat::Pcm16, AILFILETYPE_PCM_WAV, 16}, Case{ToneFormat::ImaAdpcm, AILFILETYPE_ADPCM_WAV, 4},
          Case{ToneFormat::Mp3, AILFILETYPE_MPEG_L3_AUDIO, 0}})
    {
        const std::string bytes = ToneBytes(c.format, 0.25, 22050);
        ASSERT_FALSE(bytes.empty());
        void* image = Image(bytes);
        ASSERT_NE(nullptr, image);
        // Image has just written tone.bin from these bytes, so the size on disk must equal the
        // size in memory.
        EXPECT_EQ(S32(bytes.size()), AIL_file_size(m_dir.Child("tone.bin").c_str()));
        EXPECT_EQ(c.type, AIL_file_type(image, S32(bytes.size())));
        AILSOUNDINFO info{};
        if (c.format == ToneFormat::Mp3)
        {
            // An MP3 image has no WAV header to describe, so the call returns 0. After decoding,
            // the result is itself a WAV image and the same call succeeds on it.
            EXPECT_EQ(0, AIL_WAV_info(image, &info));
            void* pcm = nullptr;
            U32 pcmSize = 0;
            ASSERT_EQ(1, AIL_decompress_ASI(image, U32(bytes.size()), "tone.mp3", &pcm, &pcmSize, nullptr));
            ASSERT_EQ(1, AIL_WAV_info(pcm, &info));
            EXPECT_EQ(16, info.bits);
            // The encoder's delay and padding make the decoded tone a little longer.
            EXPECT_NEAR(0.25, double(info.samples) / info.rate, 0.1);
            // The decoded block is a separate allocation from the source image, so both are freed.
            AIL_mem_free_lock(pcm);
        }
        else
        {
            ASSERT_EQ(1, AIL_WAV_info(image, &info));
            EXPECT_EQ(22050u, info.rate);
            EXPECT_EQ(c.bits, info.bits);
            EXPECT_EQ(1, info.channels);
            // 0.25 s at 22050 Hz is about 5512 samples; the margin of 1100 is roughly 50 ms.
            EXPECT_NEAR(0.25 * 22050, double(info.samples), 1100);
            if (c.format == ToneFormat::ImaAdpcm)
            {
                void* pcm = nullptr;
                U32 pcmSize = 0;
                // The ADPCM decoder takes the filled-in info instead of the image, so AIL_WAV_info
                // has to succeed first.
                ASSERT_EQ(1, AIL_decompress_ADPCM(&info, &pcm, &pcmSize));
                AILSOUNDINFO out{};
                ASSERT_EQ(1, AIL_WAV_info(pcm, &out));
                // The decoder's output carries its own WAV header, which is why it can be typed
                // and described like a file image.
                EXPECT_EQ(AILFILETYPE_PCM_WAV, AIL_file_type(pcm, S32(pcmSize)));
                EXPECT_EQ(16, out.bits);
                EXPECT_NEAR(double(info.samples), double(out.samples), 1100);
                AIL_mem_free_lock(pcm);
            }
        }
        AIL_mem_free_lock(image);
    }
}

TEST_F(MilesTest, DamagedImagesAreRefused)
{
    const std::string pcm = ToneBytes(ToneFormat::Pcm16, 0.1);
    // The third entry declares a RIFF size of 0x7fffffff in a 12-byte file, and the fourth ends
    // inside the 44 bytes of a plain PCM header. The last needs its explicit length of 24, because
    // a string built from the bare literal would end at the first zero byte, after five
    // characters.
    const std::string cases[] = {
        "",
        "RIFF",
        "RIFF\xff\xff\xff\x7fWAVE",
        pcm.substr(0, 30),
        "not a sound file at all",
        std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x09\0", 24), // nine channels, cut short
    };
    for (const std::string& bytes : cases)
    {
        void* image = Image(bytes);
        ASSERT_NE(nullptr, image);
        AILSOUNDINFO info{};
        EXPECT_EQ(0, AIL_WAV_info(image, &info)) << bytes.size();
        H3DSAMPLE sample = AIL_allocate_3D_sample_handle(m_provider);
        // The 3D path hands out a handle first and refuses the image when it is set, returning 0.
        // The 2D path below takes the image while allocating, so its refusal is a null handle.
        EXPECT_EQ(0, AIL_set_3D_sample_file(sample, image));
        AIL_start_3D_sample(sample); // nothing to play: ignored
        // A handle without an accepted file reads SMP_FREE, unlike a loaded sample not yet
        // started, which reads SMP_DONE.
        EXPECT_EQ(U32(SMP_FREE), AIL_3D_sample_status(sample));
        AIL_release_3D_sample_handle(sample);
        EXPECT_EQ(nullptr, AIL_allocate_file_sample(m_driver, image, 0));
        AIL_mem_free_lock(image);
    }
    EXPECT_EQ(nullptr, AIL_file_read(m_dir.Child("missing.wav").c_str(), nullptr));
    EXPECT_EQ(-1, AIL_file_size(m_dir.Child("missing.wav").c_str()));
}

TEST_F(MilesTest, VolumeLevelsScaleThe2DSample)
{
    void* image = Image(ToneBytes(ToneFormat::Pcm16, 0.5));
    double rms[2] = {};
    const float levels[2] = {1.0f, 0.5f};
    for (int i = 0; i < 2; ++i)
    {
        // A new handle on the same image for each level makes both renders start at the beginning
        // of the tone, so their levels can be compared.
        HSAMPLE sample = AIL_allocate_file_sample(m_driver, image, 0);
        ASSERT_NE(nullptr, sample);
        AIL_set_sample_volume_levels(sample, levels[i], levels[i]);
        AIL_start_sample(sample);
        EXPECT_EQ(U32(SMP_PLAYING), AIL_sample_status(sample));
        const std::vector<float> out = milestest::Render(milestest::Frames(0.2));
        // Measured from 0.05 s on, which keeps the start of playback out of the level.
        rms[i] = milestest::Rms(out, 2, milestest::Frames(0.05));
        float left = 0, right = 0;
        AIL_sample_volume_levels(sample, &left, &right);
        EXPECT_EQ(levels[i], left);
        AIL_release_sample_handle(sample);
    }
    // Guards the division below: two silent renders would otherwise give 0 / 0. The levels act as
    // linear amplitude, so 0.5 against 1.0 must give a ratio of 0.5.
    ASSERT_GT(rms[0], 0.05);
    EXPECT_NEAR(0.5, rms[1] / rms[0], 0.02);
    AIL_mem_free_lock(image);
}

TEST_F(MilesTest, LoopCountsPlayEveryCopyThenStop)
{
    void* image = Image(ToneBytes(ToneFormat::Pcm16, 0.010));
    struct Case
    {
        S32 loops;
        double audibleSeconds; // 0: still playing after the render
    };
    // The count is the total number of plays, not of repeats: 2 gives 2 x 10 ms = 20 ms. A count
    // of 0 loops without end.
    for (const Case& c : {Case{1, 0.010}, Case{2, 0.020}, Case{5, 0.050}, Case{0, 0.0}})
    {
        HSAMPLE sample = AIL_allocate_file_sample(m_driver, image, 0);
        AIL_set_sample_loop_count(sample, c.loops);
        AIL_start_sample(sample);
        // 8 ms is less than one 10 ms copy, so even the sample with a count of 1 must still be
        // playing here.
        const std::vector<float> first = milestest::Render(milestest::Frames(0.008));
        EXPECT_EQ(U32(SMP_PLAYING), AIL_sample_status(sample)) << c.loops;
        const std::vector<float> rest = milestest::Render(milestest::Frames(0.1));
        // Both renders are joined so that AudibleEnd counts from the start of playback. Together
        // they last 108 ms, well past the longest finite case of 50 ms.
        std::vector<float> out = first;
        out.insert(out.end(), rest.begin(), rest.end());
        if (c.audibleSeconds > 0)
        {
            EXPECT_NEAR(milestest::Frames(c.audibleSeconds), milestest::AudibleEnd(out), milestest::Frames(0.001))
                << c.loops;
            EXPECT_EQ(U32(SMP_DONE), AIL_sample_status(sample)) << c.loops;
        }
        else
        {
            // The output is interleaved stereo, so half its size is the number of frames. An
            // endless loop must be heard to within 1 ms of the render's end.
            EXPECT_GT(milestest::AudibleEnd(out), int(out.size() / 2) - milestest::Frames(0.001));
            EXPECT_EQ(U32(SMP_PLAYING), AIL_sample_status(sample));
        }
        AIL_release_sample_handle(sample);
    }
    AIL_mem_free_lock(image);
}

TEST_F(MilesTest, PositionsArePannedAndAttenuatedInTheLeftHandedSpace)
{
    void* image = Image(ToneBytes(ToneFormat::Pcm16, 0.5));
    // A source to the listener's right.
    H3DSAMPLE right = Sample3D(image, 5, 0, 0);
    // The far distance comes first and the near distance second. At x = 5 the source sits exactly
    // at the near distance, so panning is tested without attenuation.
    AIL_set_3D_sample_distances(right, 1000, 5);
    AIL_start_3D_sample(right);
    std::vector<float> out = milestest::Render(milestest::Frames(0.1));
    AIL_release_3D_sample_handle(right);
    // Channel 1 is the right and channel 0 the left; the right must be more than twice as strong.
    EXPECT_GT(milestest::Rms(out, 1, milestest::Frames(0.02)), 2.0 * milestest::Rms(out, 0, milestest::Frames(0.02)));

    // In front at the near distance and at twice it: half the gain (inverse distance, clamped).
    double rms[2] = {};
    // Gain is near distance over distance: 5 / 5 = 1 for the first and 5 / 10 = 0.5 for the
    // second, hence the expected ratio of 0.5.
    const float distance[2] = {5, 10};
    for (int i = 0; i < 2; ++i)
    {
        H3DSAMPLE sample = Sample3D(image, 0, distance[i], 0);
        AIL_set_3D_sample_distances(sample, 1000, 5);
        float maxDist = 0, minDist = 0;
        AIL_3D_sample_distances(sample, &maxDist, &minDist);
        EXPECT_EQ(1000.0f, maxDist);
        EXPECT_EQ(5.0f, minDist);
        AIL_start_3D_sample(sample);
        out = milestest::Render(milestest::Frames(0.1));
        rms[i] = milestest::Rms(out, 2, milestest::Frames(0.02));
        AIL_release_3D_sample_handle(sample);
    }
    ASSERT_GT(rms[0], 0.02);
    EXPECT_NEAR(0.5, rms[1] / rms[0], 0.02);
    AIL_mem_free_lock(image);
}

TEST_F(MilesTest, PositionalSamplesDecodeAdpcmAndMp3AndPlayStereoAsMono)
{
    for (ToneFormat format : {ToneFormat::ImaAdpcm, ToneFormat::Mp3})
    {
        void* image = Image(ToneBytes(format, 0.2, 44100, 2));
        void* pcm = nullptr;
        U32 size = 0;
        if (format == ToneFormat::ImaAdpcm)
        {
            AILSOUNDINFO info{};
            ASSERT_EQ(1, AIL_WAV_info(image, &info));
            ASSERT_EQ(1, AIL_decompress_ADPCM(&info, &pcm, &size));
        }
        else
        {
            // The image's length is found by making the same tone again, so these arguments must
            // stay equal to those given to Image above.
            ASSERT_EQ(1, AIL_decompress_ASI(image, U32(ToneBytes(format, 0.2, 44100, 2).size()), "a.mp3", &pcm, &size,
                                            nullptr));
        }
        // Decoding has finished and the sample plays from pcm, so the source can go now. The pcm
        // block is kept until the sample has been released.
        AIL_mem_free_lock(image);
        H3DSAMPLE sample = Sample3D(pcm, 0, 1, 0);
        AIL_start_3D_sample(sample);
        const std::vector<float> out = milestest::Render(milestest::Frames(0.1));
        EXPECT_GT(milestest::Rms(out, 2, milestest::Frames(0.03)), 0.05);
        AIL_release_3D_sample_handle(sample);
        AIL_mem_free_lock(pcm);
    }
}

TEST_F(MilesTest, StreamsPlayFromTheFileAndLoop)
{
    // Written with capitals and a forward slash, then opened in lower case with backslashes, so
    // the lookup has to bridge both differences.
    const std::string path = m_dir.Child("Music/Theme.WAV");
    ASSERT_TRUE(milestest::WriteFile(path, ToneBytes(ToneFormat::Pcm16, 0.2, 48000, 2)));
    // Names resolve case-insensitively with either separator.
    HSTREAM stream = AIL_open_stream(m_driver, (m_dir.Path() + "\\music\\theme.wav").c_str(), 0);
    ASSERT_NE(nullptr, stream);
    S32 total = 0, current = 0;
    AIL_stream_ms_position(stream, &total, &current);
    EXPECT_EQ(200, total);
    // Two passes of 200 ms make 400 ms of sound in all.
    AIL_set_stream_loop_count(stream, 2);
    AIL_set_stream_volume_levels(stream, 0.8f, 0.8f);
    AIL_start_stream(stream);
    std::vector<float> out = milestest::Render(milestest::Frames(0.3));
    EXPECT_EQ(SMP_PLAYING, AIL_stream_status(stream));
    AIL_stream_ms_position(stream, &total, &current);
    // After 300 ms the position reads about 100, not 300: it counts within the current pass.
    EXPECT_NEAR(100, current, 30); // second pass
    const std::vector<float> rest = milestest::Render(milestest::Frames(0.2));
    out.insert(out.end(), rest.begin(), rest.end());
    // 0.5 s has been rendered by now, so the sound must end at 0.4 s and leave silence after it.
    EXPECT_NEAR(milestest::Frames(0.4), milestest::AudibleEnd(out), milestest::Frames(0.002));
    EXPECT_EQ(SMP_DONE, AIL_stream_status(stream));
    // Pausing a stream that has already finished must do no harm before the close.
    AIL_pause_stream(stream, 1);
    AIL_close_stream(stream);
    EXPECT_EQ(nullptr, AIL_open_stream(m_driver, m_dir.Child("none.wav").c_str(), 0));
}

TEST_F(MilesTest, StopKeepsThePlaceAndOffsetsMoveIt)
{
    void* image = Image(ToneBytes(ToneFormat::Pcm16, 1.0, 48000));
    H3DSAMPLE sample = Sample3D(image, 0, 1, 0);
    // A loaded sample that was never started already reads SMP_DONE.
    EXPECT_EQ(U32(SMP_DONE), AIL_3D_sample_status(sample));
    AIL_start_3D_sample(sample);
    milestest::Render(milestest::Frames(0.25));
    AIL_stop_3D_sample(sample);
    EXPECT_EQ(U32(SMP_STOPPED), AIL_3D_sample_status(sample));
    // Offsets are in bytes: 0.25 s x 48000 frames x 2 bytes = 24000. The margin of 600 bytes is
    // 300 frames, or about 6 ms.
    EXPECT_NEAR(0.25 * 48000 * 2, double(AIL_3D_sample_offset(sample)), 2 * 300);
    AIL_set_3D_sample_offset(sample, 48000); // half a second of 16-bit mono
    EXPECT_EQ(48000u, AIL_3D_sample_offset(sample));
    // Resuming goes on from the offset just set. With 0.5 s of the 1 s tone skipped, 0.5 s is
    // left, and the 0.6 s render runs past its end to SMP_DONE.
    AIL_resume_3D_sample(sample);
    const std::vector<float> out = milestest::Render(milestest::Frames(0.6));
    EXPECT_NEAR(milestest::Frames(0.5), milestest::AudibleEnd(out), milestest::Frames(0.002));
    EXPECT_EQ(U32(SMP_DONE), AIL_3D_sample_status(sample));
    AIL_release_3D_sample_handle(sample);
    AIL_mem_free_lock(image);
}

TEST(MilesCapture, WhatTheLoopbackPlaysAsTimePassesGoesToTheCaptureFile)
{
    milestest::TempDir dir;
    const std::string capture = dir.Child("capture.wav");
    const std::string tone = dir.Child("tone.wav");
    ASSERT_TRUE(milestest::WriteFile(tone, ToneBytes(ToneFormat::Pcm16, 0.1)));
    ASSERT_TRUE(milestest::StartLoopback());
    // The output is closed so that the start-up below happens with the capture variable set. The
    // variable is cleared straight after, so later start-ups do not capture.
    AIL_quick_shutdown();
    setenv("TALUVESTA_SOUND_CAPTURE", capture.c_str(), 1);
    ASSERT_EQ(1, AIL_quick_startup(1, 0, 48000, 16, 2));
    unsetenv("TALUVESTA_SOUND_CAPTURE");
    HDIGDRIVER driver = nullptr;
    AIL_quick_handles(&driver, nullptr, nullptr);
    void* image = AIL_file_read(tone.c_str(), nullptr);
    ASSERT_NE(nullptr, image);

    // Advancing the layer's time is what fills the capture: 0.05 s of silence here, then 0.2 s in
    // which the 0.1 s tone plays.
    detail::MilesAdvance(0.05f); // silence first
    HSAMPLE sample = AIL_allocate_file_sample(driver, image, 0);
    ASSERT_NE(nullptr, sample);
    AIL_start_sample(sample);
    detail::MilesAdvance(0.2f);
    milestest::Render(milestest::Frames(0.1)); // rendered for the caller: not part of the capture
    AIL_release_sample_handle(sample);
    AIL_mem_free_lock(image);
    AIL_quick_shutdown(); // closes the file

    // The output is closed now; its rate was 48000.
    const auto at = [](double seconds) { return int(std::lround(seconds * 48000)); };
    const std::vector<float> frames = milestest::ReadStereoFile(capture);
    // 0.05 + 0.2 = 0.25 s, which is 12000 frames or 24000 interleaved values. The further 0.1 s
    // from Render would show up here if it were captured.
    ASSERT_EQ(size_t(at(0.25)) * 2, frames.size());
    EXPECT_EQ(0.0, milestest::Rms(frames, 2, 0, at(0.05)));
    // The tone lies between 0.05 s and 0.15 s; the window stays 10 ms inside both ends.
    EXPECT_GT(milestest::Rms(frames, 2, at(0.06), at(0.14)), 0.05);
    EXPECT_NEAR(at(0.15), milestest::AudibleEnd(frames), at(0.002));

    // Without the switch nothing is written.
    std::remove(capture.c_str());
    // The old capture has just been deleted, so anything read back below would have to come from
    // this run, started with the variable unset.
    ASSERT_TRUE(milestest::StartLoopback());
    detail::MilesAdvance(0.05f);
    AIL_quick_shutdown();
    EXPECT_TRUE(milestest::ReadStereoFile(capture).empty());
    ASSERT_TRUE(milestest::StartLoopback());
}

TEST(MilesCapture, ServingMixesTheTimePassedOnTheLayersClock)
{
    milestest::TempDir dir;
    const std::string capture = dir.Child("capture.wav");
    double now = 100.0;
    // The clock holds a reference to the local now, so it must be put back with an empty function
    // before this test returns.
    detail::MilesSetClock([&now] { return now; });
    ASSERT_TRUE(milestest::StartLoopback());
    AIL_quick_shutdown();
    setenv("TALUVESTA_SOUND_CAPTURE", capture.c_str(), 1);
    ASSERT_EQ(1, AIL_quick_startup(1, 0, 48000, 16, 2));
    unsetenv("TALUVESTA_SOUND_CAPTURE");

    AIL_serve(); // no time passed since start-up
    now += 0.1;
    // The first call mixes the 0.1 s that passed; the second finds no time gone by and adds
    // nothing.
    AIL_serve();
    AIL_serve();
    now += 20.0; // a stopped process: the gap is skipped, not mixed
    AIL_serve();
    now += 0.05;
    AIL_serve();
    AIL_quick_shutdown();
    detail::MilesSetClock({});

    // 0.1 s + 0.05 s = 0.15 s, or 7200 stereo frames. The 20 s jump adds nothing, and the time
    // after it counts from the jump's end.
    EXPECT_EQ(size_t(std::lround(0.15 * 48000)) * 2, milestest::ReadStereoFile(capture).size());
    ASSERT_TRUE(milestest::StartLoopback());
}

TEST(MilesProviders, ListSpeakerTypesRoomsAndFailedStartups)
{
    ASSERT_TRUE(milestest::StartLoopback());
    AIL_quick_shutdown();
    // The provider list is replaced while the layer is shut down, and the next successful start-up
    // enumerates it in the order given.
    detail::MilesSetProviders({{"Dolby Surround Test", 0x4, true}, {"Plain", 0x3, false}});
    // Makes just the next start-up fail, so the first call returns 0 with an error text and the
    // second succeeds.
    detail::MilesFailNextStartups(1);
    EXPECT_EQ(0, AIL_quick_startup(1, 0, 0, 0, 0));
    EXPECT_NE(std::string(), AIL_last_error());
    ASSERT_EQ(1, AIL_quick_startup(1, 0, 0, 0, 0));
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER providers[2] = {};
    char* name = nullptr;
    ASSERT_TRUE(AIL_enumerate_3D_providers(&next, &providers[0], &name));
    EXPECT_STREQ("Dolby Surround Test", name);
    ASSERT_TRUE(AIL_enumerate_3D_providers(&next, &providers[1], &name));
    EXPECT_STREQ("Plain", name);
    // Both entries have been handed out, so the enumeration ends by returning false.
    EXPECT_FALSE(AIL_enumerate_3D_providers(&next, &providers[1], &name));

    ASSERT_EQ(M3D_NOERR, AIL_open_3D_provider(providers[0]));
    AIL_set_3D_speaker_type(providers[0], AIL_3D_71_SPEAKER);
    // The 7.1 request is not taken by this provider, which reads back two speakers; the surround
    // request below is.
    EXPECT_EQ(AIL_3D_2_SPEAKER, AIL_3D_speaker_type(providers[0]));
    AIL_set_3D_speaker_type(providers[0], AIL_3D_SURROUND);
    EXPECT_EQ(AIL_3D_SURROUND, AIL_3D_speaker_type(providers[0]));
    AIL_set_3D_room_type(providers[0], 7);
    EXPECT_EQ(7, AIL_3D_room_type(providers[0]));
    // The second provider was never opened, so it has no room type and the query gives -1.
    EXPECT_EQ(-1, AIL_3D_room_type(providers[1]));
    EXPECT_EQ(nullptr, AIL_allocate_3D_sample_handle(providers[1])); // not open
    AIL_close_3D_provider(providers[0]);

    // Shut-down calls may repeat.
    HDIGDRIVER driver = nullptr;
    AIL_quick_handles(&driver, nullptr, nullptr);
    EXPECT_EQ(1, AIL_waveOutClose(driver));
    // The first close returns 1 and the repeat returns 0, and both shutdown calls must still cope
    // with the driver already closed.
    EXPECT_EQ(0, AIL_waveOutClose(driver));
    AIL_quick_shutdown();
    AIL_shutdown();
    // An empty list brings back the built-in providers, as the enumeration below confirms. Without
    // this the test's own list would stay in place for tests run later in the process.
    detail::MilesSetProviders({});
    ASSERT_TRUE(milestest::StartLoopback());
    next = HPROENUM_FIRST;
    ASSERT_TRUE(AIL_enumerate_3D_providers(&next, &providers[0], &name));
    EXPECT_STREQ("Miles Fast 2D Positional Audio", name);
}

} // namespace
