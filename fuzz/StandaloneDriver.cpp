// The fuzz targets' own driver, for builds without libFuzzer (the test build, which gcc
// compiles): runs every seed, then, for the time given, inputs made from the seeds by a
// few random edits each, drawn from a generator of a fixed seed so that a run repeats.
// No coverage guides the edits; tools/fuzz.sh fuzzes with libFuzzer. The command line is
// a part of libFuzzer's, so that its command lines run here too:
//   fuzz_<target> [-max_total_time=<s>] [-seed=<n>] [-timeout=<s>] [-artifact_prefix=<path>]
//                 <seed folder or file>...
// Other "-" flags are ignored. An input that fails (a sanitizer's report, an abort, a
// timeout) is written to <artifact prefix>failure first; run it alone by naming it.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// Present in builds with a sanitizer: called when it reports an error and ends the process.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace {

using Bytes = std::vector<uint8_t>;

// The input running now and where it goes when the process dies of it; read by the
// signal handlers, so plain globals set before each run.
volatile std::sig_atomic_t g_running = 0;
const uint8_t* g_input = nullptr;
size_t g_inputSize = 0;
char g_artifact[4096];

// Standard error from a signal handler; nothing more can be done when it fails.
void Say(const char* text) {
    if (::write(2, text, std::strlen(text)) < 0)
        return;
}

void WriteFailingInput() {
    if (!g_running)
        return;
    g_running = 0; // once
    int fd = ::open(g_artifact, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        for (size_t done = 0; done < g_inputSize;) {
            ssize_t n = ::write(fd, g_input + done, g_inputSize - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        ::close(fd);
    }
    Say("fuzz: the failing input is in ");
    Say(g_artifact);
    Say("\n");
}

void OnFatalSignal(int signal) {
    WriteFailingInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnTimeout(int) {
    Say("fuzz: an input ran past its time\n");
    WriteFailingInput();
    std::_Exit(1);
}

bool ReadFile(const std::filesystem::path& path, Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A folder's regular files by name, or the one file named.
void ReadSeeds(const std::string& where, std::vector<Bytes>& seeds) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(where, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(where, ec))
            if (entry.is_regular_file(ec))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    } else if (std::filesystem::is_regular_file(where, ec)) {
        files.push_back(where);
    }
    for (const auto& file : files) {
        Bytes bytes;
        if (ReadFile(file, bytes))
            seeds.push_back(std::move(bytes));
    }
}

// Random edits of the kinds that break readers of data files: bits, bytes and numbers
// changed, pieces cut out, doubled or moved in from another seed, ends cut off.
class Mutator {
public:
    Mutator(const std::vector<Bytes>& seeds, uint64_t seed, size_t maxSize)
        : seeds_(seeds), random_(seed), maxSize_(maxSize) {}

    Bytes Next() {
        Bytes input = seeds_.empty() ? Bytes() : seeds_[Below(seeds_.size())];
        for (size_t edits = 1 + Below(4); edits > 0; --edits)
            Edit(input);
        if (input.size() > maxSize_)
            input.resize(maxSize_);
        return input;
    }

private:
    size_t Below(size_t n) { return n == 0 ? 0 : size_t(random_() % n); }

    // A piece of some seed, up to 64 bytes.
    Bytes PieceOfASeed() {
        if (seeds_.empty())
            return Bytes();
        const Bytes& seed = seeds_[Below(seeds_.size())];
        size_t at = Below(seed.size() + 1);
        size_t length = std::min(seed.size() - at, 1 + Below(64));
        return Bytes(seed.begin() + long(at), seed.begin() + long(at + length));
    }

    void Edit(Bytes& input) {
        static const char* const kNumbers[] = {"0",          "-1",         "1",          "255",
                                               "256",        "65535",      "65536",      "2147483647",
                                               "2147483648", "-2147483648", "4294967296", "99999999999999999999",
                                               "1e308",      "nan",        "0x7fffffff", "-0"};
        static const uint8_t kBytes[] = {0, 1, 0x7F, 0x80, 0xFF, '<', '>', '/', '"', '=', '&', ';', '\n', ' '};
        const size_t at = Below(input.size() + 1);
        switch (Below(9)) {
        case 0: // a bit
            if (!input.empty())
                input[Below(input.size())] ^= uint8_t(1u << Below(8));
            break;
        case 1: // a byte
            if (!input.empty())
                input[Below(input.size())] = Below(2) ? uint8_t(random_()) : kBytes[Below(sizeof kBytes)];
            break;
        case 2: { // a few random bytes in
            Bytes bytes(1 + Below(8));
            for (uint8_t& b : bytes)
                b = uint8_t(random_());
            input.insert(input.begin() + long(at), bytes.begin(), bytes.end());
            break;
        }
        case 3: // a piece out
            input.erase(input.begin() + long(at), input.begin() + long(at + std::min(input.size() - at, 1 + Below(64))));
            break;
        case 4: { // a piece of itself again
            if (input.empty())
                break;
            size_t from = Below(input.size());
            Bytes piece(input.begin() + long(from),
                        input.begin() + long(from + std::min(input.size() - from, 1 + Below(64))));
            input.insert(input.begin() + long(Below(input.size() + 1)), piece.begin(), piece.end());
            break;
        }
        case 5: { // a piece of a seed in
            Bytes piece = PieceOfASeed();
            input.insert(input.begin() + long(at), piece.begin(), piece.end());
            break;
        }
        case 6: { // the end of another seed after this one's beginning
            Bytes tail = seeds_.empty() ? Bytes() : seeds_[Below(seeds_.size())];
            tail.erase(tail.begin(), tail.begin() + long(Below(tail.size() + 1)));
            input.resize(at);
            input.insert(input.end(), tail.begin(), tail.end());
            break;
        }
        case 7: { // a number in the text made another
            size_t start = at;
            while (start < input.size() && !(input[start] >= '0' && input[start] <= '9'))
                ++start;
            size_t end = start;
            while (end < input.size() && input[end] >= '0' && input[end] <= '9')
                ++end;
            const char* number = kNumbers[Below(std::size(kNumbers))];
            input.erase(input.begin() + long(start), input.begin() + long(end));
            input.insert(input.begin() + long(start), number, number + std::strlen(number));
            break;
        }
        default: // cut off
            input.resize(at);
            break;
        }
    }

    const std::vector<Bytes>& seeds_;
    std::mt19937_64 random_;
    size_t maxSize_;
};

} // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    uint64_t seed = 1;
    unsigned timeout = 10;
    std::string artifactPrefix;
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&arg](const char* flag) { return arg.substr(std::strlen(flag)); };
        if (arg.rfind("-max_total_time=", 0) == 0)
            seconds = std::atof(value("-max_total_time=").c_str());
        else if (arg.rfind("-seed=", 0) == 0)
            seed = std::strtoull(value("-seed=").c_str(), nullptr, 10);
        else if (arg.rfind("-timeout=", 0) == 0)
            timeout = unsigned(std::atoi(value("-timeout=").c_str()));
        else if (arg.rfind("-artifact_prefix=", 0) == 0)
            artifactPrefix = value("-artifact_prefix=");
        else if (arg.empty() || arg[0] != '-')
            ReadSeeds(arg, seeds);
    }
    const std::string program = std::filesystem::path(argv[0]).filename().string();
    std::snprintf(g_artifact, sizeof g_artifact, "%s%s-failure", artifactPrefix.c_str(), program.c_str());
    if (!artifactPrefix.empty())
        std::filesystem::create_directories(std::filesystem::path(g_artifact).parent_path());
    std::signal(SIGABRT, OnFatalSignal);
    std::signal(SIGALRM, OnTimeout);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(WriteFailingInput);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    size_t runs = 0;
    static const uint8_t kNothing = 0; // an empty input's address, never null
    auto run = [&](const Bytes& input) {
        g_input = input.empty() ? &kNothing : input.data();
        g_inputSize = input.size();
        g_running = 1;
        ::alarm(timeout);
        LLVMFuzzerTestOneInput(g_input, g_inputSize);
        ::alarm(0);
        g_running = 0;
        ++runs;
    };
    run(Bytes());
    size_t largest = 0;
    for (const Bytes& input : seeds) {
        run(input);
        largest = std::max(largest, input.size());
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Mutator mutator(seeds, seed, std::max<size_t>(4096, 2 * largest));
    while (std::chrono::steady_clock::now() < end)
        run(mutator.Next());
    std::printf("fuzz: %zu inputs from %zu seeds in %g s\n", runs, seeds.size(), seconds);
    return 0;
}
