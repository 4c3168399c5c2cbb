// Speed of the data file reader on large files: bytes per second and nanoseconds per line,
// for 17-significant-digit numbers and for short numbers such as "2.5 -0.75". For scale,
// numpy.loadtxt reads the same files once before the benchmarks; its figures and the ratios
// are printed at the end.

#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/data_reader.h"
#include "analysis/reader_parallel.h"
#include "analysis/reader_scanner.h"
#include "analysis/reader_wide_line.h"
#include "bench/bench_files.h"

namespace {

using morvik::ReadDataFile;
using morvik::ReadOutcome;
using morvik::TVectors;

// Long lines hold two numbers written by AppendLongNumber; Short lines have the form "d.d -0.dd",
// e.g. "4.7 -0.35".
enum class NumberKind { Long, Short };

// One generated input file: lines is the count of vectors a correct reading must return, and bytes
// the file size used for throughput figures.
struct DataFile {
    std::string path;
    std::int64_t lines = 0;
    std::int64_t bytes = 0;
};

// Precision 16 in scientific form gives one digit before the point and sixteen after, e.g.
// "-1.2345678901234567e+02"; 40 characters hold this with room to spare, and only the characters
// up to result.ptr are appended, with no terminator.
void AppendLongNumber(std::string& out, double value) {
    char text[40];
    // 17 significant digits: one before the point, 16 after.
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16);
    out.append(text, result.ptr);
}

// Writes the file unless an earlier run left it in /tmp.
DataFile MakeFile(NumberKind kind, std::int64_t lines) {
    const char* kindName = kind == NumberKind::Long ? "long17" : "short";
    DataFile file;
    // The name carries the kind and the line count, e.g. /tmp/morvik_bench_short_1000000.txt, so
    // each pair has its own file that later runs can find again.
    file.path = "/tmp/morvik_bench_" + std::string(kindName) + "_" + std::to_string(lines) + ".txt";
    file.lines = lines;

    std::error_code error;
    const std::uintmax_t existing = std::filesystem::file_size(file.path, error);
    // Only existence and a nonzero size are checked; an empty file is written anew.
    if (!error && existing > 0) {
        file.bytes = static_cast<std::int64_t>(existing);
        return file;
    }
    // A fixed seed makes every newly written file of a given kind and count identical.
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> wide(-1000.0, 1000.0);
    std::uniform_int_distribution<int> digit(0, 9);
    // Writing to a side file and renaming it only when complete means an interrupted run never
    // leaves a half-written file at the final path for the check above to reuse.
    const std::string partial = file.path + ".partial";
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    std::string block;
    for (std::int64_t i = 0; i < lines; ++i) {
        if (kind == NumberKind::Long) {
            AppendLongNumber(block, wide(random));
            block += ' ';
            AppendLongNumber(block, wide(random));
        } else {  // "d.d -0.dd"
            block += static_cast<char>('0' + digit(random));
            block += '.';
            block += static_cast<char>('0' + digit(random));
            block += " -0.";
            // '1' plus a digit modulo 9 gives 1 to 9, so the first digit after "-0." is never
            // zero.
            block += static_cast<char>('1' + digit(random) % 9);
            block += static_cast<char>('0' + digit(random));
        }
        block += '\n';
        // The text is flushed after each mebibyte, so memory stays bounded even for ten million
        // lines.
        if (block.size() > (1 << 20)) {
            out << block;
            block.clear();
        }
    }
    out << block;
    out.close();
    std::filesystem::rename(partial, file.path);
    // The size is measured after writing rather than computed from the line count.
    file.bytes = static_cast<std::int64_t>(std::filesystem::file_size(file.path));
    return file;
}

const DataFile& FileFor(NumberKind kind, std::int64_t lines) {
    // Caches each (kind, lines) pair for the life of the process, so MakeFile runs at most once
    // per pair; std::map never moves its nodes, so the returned references stay valid as more
    // files are added.
    static std::map<std::pair<NumberKind, std::int64_t>, DataFile> files;
    auto found = files.find({kind, lines});
    if (found == files.end())
        found = files.emplace(std::pair{kind, lines}, MakeFile(kind, lines)).first;
    return found->second;
}

// Bytes of the vectors' storage that are resident in memory.
std::size_t ResidentBytes(const TVectors& vectors) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Only whole pages are counted: a trailing partial page of the capacity is left out, and a
    // capacity below one page reports 0, as a failing mincore does.
    const std::size_t pages = vectors.CapacityBytes() / page;
    std::vector<unsigned char> resident(pages);
    if (pages == 0 || mincore(const_cast<morvik::DataVector*>(vectors.begin()), pages * page,
                              resident.data()) != 0) {
        return 0;
    }
    std::size_t count = 0;
    // mincore sets the lowest bit of a page's byte when that page is resident.
    for (unsigned char r : resident) count += r & 1;
    return count * page;
}

void BM_ReadDataFile(benchmark::State& state, NumberKind kind) {
    const DataFile& file = FileFor(kind, state.range(0));
    // The reading is timed here separately from the benchmark's own timer, so ns/line covers
    // ReadDataFile alone, without the residency check that follows it.
    std::chrono::duration<double, std::nano> reading{0};
    double residentRatio = 0;
    for (auto _ : state) {
        TVectors vectors;
        const auto start = std::chrono::steady_clock::now();
        const morvik::ReadResult result = ReadDataFile(file.path, vectors);
        reading += std::chrono::steady_clock::now() - start;
        // A wrong outcome or a vector count different from the file's line count stops the
        // benchmark instead of timing a broken reading.
        if (result.Outcome != ReadOutcome::Ok ||
            vectors.Size() != static_cast<std::size_t>(file.lines)) {
            state.SkipWithError("reading failed");
            break;
        }
        benchmark::DoNotOptimize(vectors.begin());
        // Overwritten each iteration, so the counter reports the last reading; a capacity larger
        // than the stored vectors can push the ratio above 1.
        residentRatio = static_cast<double>(ResidentBytes(vectors)) /
                        static_cast<double>(vectors.Size() * sizeof(morvik::DataVector));
        // Releasing the vectors is not part of the reading.
        state.PauseTiming();
        vectors.Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
    // Example: 10,000,000 lines read in 500 ms per iteration give 50 ns/line.
    state.counters["ns/line"] =
        reading.count() / static_cast<double>(state.iterations() * file.lines);
    // Memory the vectors hold after the reading, against 16 bytes per vector.
    state.counters["resident/stored"] = residentRatio;
}

// Registered runs are named from the capture name, the argument and UseRealTime, e.g.
// "BM_ReadDataFile/long17/1000000/real_time", the form main compares against.
BENCHMARK_CAPTURE(BM_ReadDataFile, long17, NumberKind::Long)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadDataFile, short, NumberKind::Short)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Baseline of the two-thread reading: the same reader on one thread (no file is split).
void BM_ReadDataFileOneThread(benchmark::State& state, NumberKind kind) {
    const DataFile& file = FileFor(kind, state.range(0));
    morvik::reader::ReadSettings oneThread;
    // All bits set is the largest 64-bit value, which no file size reaches.
    oneThread.SplitThreshold = ~std::uint64_t{0};
    for (auto _ : state) {
        TVectors vectors;
        // The file is opened inside the timed loop, so opening counts as part of each reading.
        const morvik::platform::ReadOnlyFile opened(file.path);
        if (!opened.IsOpen() ||
            morvik::reader::ReadOpenFile(opened, vectors, oneThread).Outcome != ReadOutcome::Ok ||
            vectors.Size() != static_cast<std::size_t>(file.lines)) {
            state.SkipWithError("reading failed");
            break;
        }
        benchmark::DoNotOptimize(vectors.begin());
        state.PauseTiming();
        vectors.Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
}
BENCHMARK_CAPTURE(BM_ReadDataFileOneThread, long17, NumberKind::Long)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Baseline of the reader's number fast path: the whole file read at once, every number by
// std::from_chars (correctly rounded, no fast path), on one thread, the vectors in a
// std::vector.
void BM_ReadFromCharsBaseline(benchmark::State& state, NumberKind kind) {
    const DataFile& file = FileFor(kind, state.range(0));
    for (auto _ : state) {
        // The buffer is sized from the recorded file size; a short read leaves read false and the
        // benchmark fails.
        std::string text(static_cast<std::size_t>(file.bytes), '\0');
        FILE* in = std::fopen(file.path.c_str(), "rb");
        const bool read =
            in != nullptr && std::fread(text.data(), 1, text.size(), in) == text.size();
        if (in != nullptr) std::fclose(in);
        std::vector<morvik::DataVector> vectors;
        const char* p = text.data();
        const char* const end = p + text.size();
        const auto skipBlanks = [&] {
            while (p < end && (*p == ' ' || *p == '\t')) ++p;
        };
        bool valid = read;
        // Each line is parsed as blanks, X, blanks, Y, then everything up to the newline is
        // skipped.
        while (valid && p < end) {
            morvik::DataVector v{};
            skipBlanks();
            const auto x = std::from_chars(p, end, v.X);
            p = x.ptr;
            skipBlanks();
            const auto y = std::from_chars(p, end, v.Y);
            p = y.ptr;
            // Any failed conversion ends the loop; the vector is still pushed, but the check after
            // the loop rejects the reading.
            valid = x.ec == std::errc() && y.ec == std::errc();
            while (p < end && *p != '\n') ++p;
            ++p;
            vectors.push_back(v);
        }
        if (!valid || vectors.size() != static_cast<std::size_t>(file.lines)) {
            state.SkipWithError("reading failed");
            break;
        }
        benchmark::DoNotOptimize(vectors.data());
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
}
BENCHMARK_CAPTURE(BM_ReadFromCharsBaseline, long17, NumberKind::Long)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The numbers the reader's fast paths leave to its general case, one by one from memory:
// 17 significant digits with a power of ten far beyond 27, and 25 significant digits. The
// reader's whole number path (ParseNumber), and the two conversions its general case can
// call, std::from_chars (libstdc++'s) and fast_float.
const std::vector<std::string>& GeneralCaseNumbers() {
    // Built once on first use. Odd indices get 25 significant digits (precision 24) with any
    // binary exponent from -1000 to 1000; even ones get 17 digits with a binary exponent of 200 to
    // 1000 of either sign, e.g. ldexp(1.5, 200), about 2.4e60.
    static const std::vector<std::string> numbers = [] {
        std::mt19937_64 random(99);
        std::uniform_real_distribution<double> significand(1.0, 2.0);
        std::uniform_int_distribution<int> farExponent(200, 1000);
        std::uniform_int_distribution<int> anyExponent(-1000, 1000);
        std::vector<std::string> texts;
        char text[64];
        for (int i = 0; i < 100000; ++i) {
            const bool longMantissa = i % 2 == 1;
            const int exponent = longMantissa        ? anyExponent(random)
                                 : random() % 2 == 0 ? farExponent(random)
                                                     : -farExponent(random);
            // A significand in [1, 2) scaled by 2 to a power within ±1000 always gives a finite,
            // normal double.
            const double value = std::ldexp(significand(random), exponent);
            const auto end = std::to_chars(text, text + sizeof text, value,
                                           std::chars_format::scientific, longMantissa ? 24 : 16);
            texts.emplace_back(text, end.ptr);
        }
        return texts;
    }();
    return numbers;
}

// Success needs no error and the whole text consumed; trailing characters count as a failure.
bool ConvertWithStdFromChars(const char* begin, const char* end, double& value) {
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end;
}
bool ConvertWithFastFloat(const char* begin, const char* end, double& value) {
    const auto result = fast_float::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Each conversion is a template argument with this exact signature, so ParseNumber and the two
// library wrappers get benchmarks of their own.
template <bool (*Convert)(const char*, const char*, double&)>
void BM_GeneralCaseNumbers(benchmark::State& state) {
    const std::vector<std::string>& numbers = GeneralCaseNumbers();
    for (auto _ : state) {
        for (const std::string& text : numbers) {
            double value = 0;
            // The first number that fails to convert ends the benchmark with an error.
            if (!Convert(text.data(), text.data() + text.size(), value)) {
                state.SkipWithError("a number did not convert");
                return;
            }
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(numbers.size()));
}
BENCHMARK_TEMPLATE(BM_GeneralCaseNumbers, morvik::reader::ParseNumber);
BENCHMARK_TEMPLATE(BM_GeneralCaseNumbers, ConvertWithStdFromChars);
BENCHMARK_TEMPLATE(BM_GeneralCaseNumbers, ConvertWithFastFloat);

// The vector loop alone, on one thread from bytes in memory (no file, no page cache): lines
// read 64 bytes at a time where the processor can (BM_ScanLines), against the byte-by-byte scan
// alone (its baseline). The two give the same vectors.
void ScanLines(benchmark::State& state, NumberKind kind, bool wide) {
    if (wide && !morvik::reader::WideLineReadingAvailable()) {
        state.SkipWithError("no wide line reading on this processor");
        return;
    }
    const DataFile& file = FileFor(kind, state.range(0));
    std::string text(static_cast<std::size_t>(file.bytes), '\0');
    // The file is loaded into memory once, outside the timed loop, so no file access is measured.
    std::ifstream(file.path, std::ios::binary).read(text.data(), file.bytes);
    for (auto _ : state) {
        TVectors vectors;
        // The source and the scanner are built anew each iteration over the same bytes.
        morvik::reader::MemorySource source(text.data(), text.data() + text.size());
        morvik::reader::VectorScanner scanner(source, text.data(), wide);
        if (scanner.ReadAll(vectors).Outcome != ReadOutcome::Ok ||
            vectors.Size() != static_cast<std::size_t>(file.lines)) {
            state.SkipWithError("reading failed");
            break;
        }
        benchmark::DoNotOptimize(vectors.begin());
        state.PauseTiming();
        vectors.Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
}
void BM_ScanLines(benchmark::State& state, NumberKind kind) {
    ScanLines(state, kind, true);
}
void BM_ScanLinesByteByByteBaseline(benchmark::State& state, NumberKind kind) {
    ScanLines(state, kind, false);
}
BENCHMARK_CAPTURE(BM_ScanLines, long17, NumberKind::Long)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanLinesByteByByteBaseline, long17, NumberKind::Long)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanLines, short, NumberKind::Short)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanLinesByteByByteBaseline, short, NumberKind::Short)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// Keeps the real time of every benchmark for the comparison printed at the end: the median
// when runs are repeated (and perhaps only their aggregates reported), else the one run.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // Only plain iteration runs and the median aggregate are used; means, standard
            // deviations and other aggregates are skipped.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = run.run_name.str();
            // An iteration run fills only an empty slot, so the first repetition is kept, while a
            // median always replaces what is stored.
            if (!median && secondsByName.count(name) != 0) continue;  // a repetition
            // Accumulated real time divided by iterations gives seconds per iteration.
            secondsByName[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        // The console output is printed as usual after recording.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> secondsByName;
};

}  // namespace

int main(int argc, char** argv) {
    // --skip_numpy: only the reader, for quick runs.
    bool runNumpy = true;
    // Index 0 keeps the program name; --skip_numpy is removed before benchmark::Initialize,
    // because ReportUnrecognizedArguments would reject it and main would return 1.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--skip_numpy") {
            runNumpy = false;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    struct Comparison {
        const char* name;
        NumberKind kind;
        std::int64_t lines;
        double numpySeconds = -1;
    };
    // These names must match the registered run names exactly; any that matches nothing is left
    // out of the final comparison.
    std::vector<Comparison> comparisons = {
        {"BM_ReadDataFile/long17/1000000/real_time", NumberKind::Long, 1000000},
        {"BM_ReadDataFile/long17/10000000/real_time", NumberKind::Long, 10000000},
        {"BM_ReadDataFile/short/1000000/real_time", NumberKind::Short, 1000000},
        {"BM_ReadDataFile/short/10000000/real_time", NumberKind::Short, 10000000},
    };
    if (runNumpy) std::printf("numpy.loadtxt, once per file:\n");
    // numpy runs before any benchmark, and FileFor here also creates any missing files, so they
    // exist before timing starts.
    for (Comparison& c : comparisons) {
        if (!runNumpy) break;
        const DataFile& file = FileFor(c.kind, c.lines);
        // A negative result means numpy could not run or read a different shape.
        c.numpySeconds = morvik::bench::NumpyLoadtxtSeconds(file.path, file.lines);
        if (c.numpySeconds > 0) {
            std::printf("  %-50s %8.3f s %8.1f MB/s %8.1f ns/line\n", file.path.c_str(),
                        c.numpySeconds, static_cast<double>(file.bytes) / c.numpySeconds / 1e6,
                        c.numpySeconds * 1e9 / static_cast<double>(file.lines));
        } else {
            std::printf("  %-50s numpy.loadtxt not available\n", file.path.c_str());
        }
    }
    // Flushed so the numpy lines appear before the reporter's output.
    std::fflush(stdout);

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nReadDataFile against numpy.loadtxt (time ratio numpy / ReadDataFile):\n");
    for (const Comparison& c : comparisons) {
        const auto found = reporter.secondsByName.find(c.name);
        // Comparisons are skipped for benchmarks that did not run, were filtered out or failed,
        // and when numpy gave no time.
        if (found == reporter.secondsByName.end() || c.numpySeconds <= 0) continue;
        const DataFile& file = FileFor(c.kind, c.lines);
        // MB/s is bytes divided by seconds and then by 1e6; a ratio above 1 means the reader was
        // faster, e.g. 2.0 s for numpy against 0.1 s gives 20.0.
        std::printf("  %-45s %8.1f MB/s vs %8.1f MB/s  ratio %6.1f\n", c.name,
                    static_cast<double>(file.bytes) / found->second / 1e6,
                    static_cast<double>(file.bytes) / c.numpySeconds / 1e6,
                    c.numpySeconds / found->second);
    }
    benchmark::Shutdown();
    return 0;
}
