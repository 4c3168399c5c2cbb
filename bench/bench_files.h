#pragma once
// Data files the benchmarks open, and numpy.loadtxt timed on them for scale.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "analysis/platform_file.h"

namespace morvik::bench {

// Writes count normally distributed points along a slanted line, 17 significant digits per
// number ("%.17g"), as a student's exported data might be. Synced to disk before it returns,
// so no write-back runs beside a reading.
inline void WriteWalkFile(const std::string& path, long count) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::mt19937_64 random(42);
    std::normal_distribution<double> along(0.0, 10.0), across(0.0, 2.0);
    char line[96];
    for (long i = 0; i < count; ++i) {
        const double a = along(random), b = across(random);
        const int n = std::snprintf(line, sizeof line, "%.17g %.17g\n", 3 + 0.8 * a - 0.6 * b,
                                    -1 + 0.6 * a + 0.8 * b);
        std::fwrite(line, 1, static_cast<std::size_t>(n), file);
    }
    std::fclose(file);
    morvik::platform::SyncToDisk(path);
}

// Seconds numpy.loadtxt takes to read the file of lines X Y lines (negative when numpy cannot
// be run or reads something else).
inline double NumpyLoadtxtSeconds(const std::string& path, std::int64_t lines) {
    const std::string command =
        "/usr/bin/python3 -c \"import sys, time, numpy\n"
        "t = time.perf_counter(); a = numpy.loadtxt(sys.argv[1]); "
        "t = time.perf_counter() - t\n"
        "print(t if a.shape == (" +
        std::to_string(lines) + ", 2) else -1)\" '" + path + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    double seconds = -1;
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
    pclose(pipe);
    return seconds;
}

}  // namespace morvik::bench
