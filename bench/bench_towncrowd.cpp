// The town's frame with a crowd, as a player runs it: the installed client against demoserver --crowd N (N other
// players and monsters walking and fighting, with names, HP bars and shadows) for N = 10, 100 and 300, each run
// timing five pairs of 100 of the client's town frames and 100 frames of the same scene's geometry drawn directly
// through the same camera (the demo script's "measure" steps). Each figure is the median over the pairs, and each
// pair's ratio is taken side by side, so a machine's load that comes and goes moves both halves of a pair alike.
// "ratio" is the client's frame against that bare reference (goal at most 2 with 100 actors), with "ratio_low" and
// "ratio_high" the pairs' least and greatest; "frames_per_s" the client's rate; "cpu_ms" the process's CPU time per
// frame (the GL device's threads included). BM_TownCrowdCpuGrowth runs N = 10 and 100 and reports the CPU per frame
// of 100 against 10 ("cpu_ratio"; growing at most linearly means at most 10, and "per_actor_ratio" is that over
// the actor ratio, at most 1). Wall time of whole program runs: the figures are reported as counters and the
// benchmark's own time is the client's frame time. A run that fails (no server, no town, no measure line) fails
// the benchmark with the program's output.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string ReadText(const fs::path& kPath)
{
    std::ifstream kIn(kPath, std::ios::binary);
    std::stringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

struct Figures
{
    double dClientMs = 0.0;
    double dClientCpuMs = 0.0;
    double dBareMs = 0.0;
    double dBareCpuMs = 0.0;
    double dRatio = 0.0;
    double dRatioLow = 0.0;
    double dRatioHigh = 0.0;
};

// Every "measure <what>" line of the output, in order, as (ms, cpu ms) per frame.
std::vector<std::pair<double, double>> ReadMeasures(const std::string& kOut, const char* pcWhat)
{
    const std::string kTag = std::string("gameclient: measure ") + pcWhat + " ";
    std::vector<std::pair<double, double>> kFound;
    for (std::size_t stAt = kOut.find(kTag); stAt != std::string::npos; stAt = kOut.find(kTag, stAt + 1))
    {
        unsigned uiFrames = 0;
        double dMs = 0.0;
        double dCpuMs = 0.0;
        if (std::sscanf(kOut.c_str() + stAt + kTag.size(), "%u frames %lf ms %lf cpu ms", &uiFrames, &dMs, &dCpuMs) ==
                3 &&
            uiFrames > 0)
            kFound.emplace_back(dMs, dCpuMs);
    }
    return kFound;
}

double Median(std::vector<double> kValues)
{
    std::sort(kValues.begin(), kValues.end());
    const std::size_t stHalf = kValues.size() / 2;
    return kValues.size() % 2 ? kValues[stHalf] : (kValues[stHalf - 1] + kValues[stHalf]) / 2.0;
}

// The medians over the run's client and bare pairs; false when a pair is missing or a bare time is zero.
bool ReadFigures(const std::string& kOut, Figures& kFigures)
{
    const auto kClient = ReadMeasures(kOut, "client");
    const auto kBare = ReadMeasures(kOut, "bare");
    if (kClient.empty() || kClient.size() != kBare.size())
        return false;
    std::vector<double> kClientMs, kClientCpu, kBareMs, kBareCpu, kRatios;
    for (std::size_t i = 0; i < kClient.size(); ++i)
    {
        if (kBare[i].first <= 0.0)
            return false;
        kClientMs.push_back(kClient[i].first);
        kClientCpu.push_back(kClient[i].second);
        kBareMs.push_back(kBare[i].first);
        kBareCpu.push_back(kBare[i].second);
        kRatios.push_back(kClient[i].first / kBare[i].first);
    }
    kFigures.dClientMs = Median(kClientMs);
    kFigures.dClientCpuMs = Median(kClientCpu);
    kFigures.dBareMs = Median(kBareMs);
    kFigures.dBareCpuMs = Median(kBareCpu);
    kFigures.dRatio = Median(kRatios);
    kFigures.dRatioLow = *std::min_element(kRatios.begin(), kRatios.end());
    kFigures.dRatioHigh = *std::max_element(kRatios.begin(), kRatios.end());
    return true;
}

// One run of the server with the crowd and the client with the measuring script; false with the reason.
bool RunCrowd(unsigned uiCrowd, Figures& kFigures, std::string& kError)
{
    const fs::path kScratch = fs::temp_directory_path() / ("bench_towncrowd_" + std::to_string(getpid()));
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    const std::string kServer = "cd '" + kScratch.string() +
                                "' && ('" TALUVESTA_DEMOSERVER_PATH "' --login-port 0 --log-folder logs --crowd " +
                                std::to_string(uiCrowd) + " >server.txt 2>&1 & echo $! >server.pid)";
    if (std::system(kServer.c_str()) != 0)
    {
        kError = "demoserver did not start";
        return false;
    }
    std::string kPort;
    for (int i = 0; i < 200 && kPort.empty(); ++i)
    {
        const std::string kText = ReadText(kScratch / "server.txt");
        const std::size_t stAt = kText.find("login port ");
        const std::size_t stEnd = kText.find('\n', stAt);
        if (stAt != std::string::npos && stEnd != std::string::npos)
            kPort = kText.substr(stAt + 11, stEnd - stAt - 11);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    bool bGood = !kPort.empty();
    std::string kOut;
    if (bGood)
    {
        const std::string kClient =
            "cd '" + kScratch.string() + "' && env -u SDL_VIDEODRIVER TALUVESTA_HEADLESS=1 XDG_RUNTIME_DIR='" +
            (kScratch / "run").string() + "' TALUVESTA_FRAMES=20000 TALUVESTA_LOGIN_PORT=" + kPort +
            " TALUVESTA_DEMO_SCRIPT='" TALUVESTA_CROWD_SCRIPT_PATH "' '" +
            TALUVESTA_GAMECLIENT_PATH "' >out.txt 2>err.txt";
        const int iStatus = std::system(kClient.c_str());
        kOut = ReadText(kScratch / "out.txt");
        bGood = iStatus == 0 && ReadFigures(kOut, kFigures);
        if (!bGood)
            kError = "the client's run gave no measure (exit " + std::to_string(iStatus) +
                     "): " + kOut.substr(kOut.size() > 2000 ? kOut.size() - 2000 : 0) + ReadText(kScratch / "err.txt");
    }
    else
        kError = "demoserver printed no login port: " + ReadText(kScratch / "server.txt");
    const std::string kPid = ReadText(kScratch / "server.pid");
    if (!kPid.empty())
        kill(std::atoi(kPid.c_str()), SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    fs::remove_all(kScratch);
    return bGood;
}

void BM_TownCrowdFrameAgainstBareDraws(benchmark::State& kState)
{
    const unsigned uiCrowd = static_cast<unsigned>(kState.range(0));
    Figures kFigures;
    for (auto _ : kState)
    {
        std::string kError;
        if (!RunCrowd(uiCrowd, kFigures, kError))
        {
            kState.SkipWithError(kError.c_str());
            return;
        }
        kState.SetIterationTime(kFigures.dClientMs / 1000.0);
    }
    kState.counters["client_ms"] = kFigures.dClientMs;
    kState.counters["bare_ms"] = kFigures.dBareMs;
    kState.counters["ratio"] = kFigures.dRatio;
    kState.counters["ratio_low"] = kFigures.dRatioLow;
    kState.counters["ratio_high"] = kFigures.dRatioHigh;
    kState.counters["frames_per_s"] = kFigures.dClientMs > 0.0 ? 1000.0 / kFigures.dClientMs : 0.0;
    kState.counters["cpu_ms"] = kFigures.dClientCpuMs;
    kState.counters["bare_cpu_ms"] = kFigures.dBareCpuMs;
}
BENCHMARK(BM_TownCrowdFrameAgainstBareDraws)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_TownCrowdCpuGrowth(benchmark::State& kState)
{
    Figures kTen;
    Figures kHundred;
    for (auto _ : kState)
    {
        std::string kError;
        if (!RunCrowd(10, kTen, kError) || !RunCrowd(100, kHundred, kError) || kTen.dClientCpuMs <= 0.0)
        {
            kState.SkipWithError(kError.empty() ? "no CPU time measured" : kError.c_str());
            return;
        }
        kState.SetIterationTime(kHundred.dClientMs / 1000.0);
    }
    // The town's own NPCs, walker and monster stand beside the crowd: 14 actors against 104.
    const double dActorRatio = 104.0 / 14.0;
    kState.counters["cpu_ratio"] = kHundred.dClientCpuMs / kTen.dClientCpuMs;
    kState.counters["per_actor_ratio"] = kHundred.dClientCpuMs / kTen.dClientCpuMs / dActorRatio;
}
BENCHMARK(BM_TownCrowdCpuGrowth)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
