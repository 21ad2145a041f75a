// Replays the seed corpus (every file of a directory) through the fuzz
// target, then a fixed number of seeded mutations of it, so that the reader
// of console messages meets malformed input in every build.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
void readmidiFuzzShutdown();

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes that matter to the reader: framing, the maker and class bytes, the
// index coding's escape, its largest field, status bytes.
constexpr std::uint8_t kInteresting[] = {0x00, 0x01, 0x7E, 0x7F, 0x80, 0xF0, 0xF7, 0xFF, 0x7D, 0x10, 0x2A, 0x0B};

Bytes mutate(const Bytes& seed, std::mt19937& rng)
{
    Bytes b = seed;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < edits; ++i) {
        const std::size_t n = b.size();
        const std::size_t at = n ? rng() % n : 0;
        switch (rng() % 7) {
        case 0: // flip one bit
            if (n)
                b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
            break;
        case 1: // an interesting byte
            if (n)
                b[at] = kInteresting[rng() % std::size(kInteresting)];
            break;
        case 2: // a byte more
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng() & 0x7F));
            break;
        case 3: // a byte less
            if (n)
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        case 4: // cut short
            b.resize(at);
            break;
        case 5: // a run repeated
            if (n) {
                const std::size_t len = 1 + rng() % std::min<std::size_t>(n - at, 16);
                const Bytes run(b.begin() + static_cast<std::ptrdiff_t>(at),
                                b.begin() + static_cast<std::ptrdiff_t>(at + len));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
            }
            break;
        default: // a random data byte
            if (n)
                b[at] = static_cast<std::uint8_t>(rng() & 0x7F);
            break;
        }
    }
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-dir [mutations]\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(argv[1]))
        if (e.is_regular_file())
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<Bytes> seeds;
    for (const auto& p : files) {
        std::ifstream in(p, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds in %s\n", argv[1]);
        return 1;
    }
    for (const Bytes& s : seeds)
        LLVMFuzzerTestOneInput(s.data(), s.size());

    const long mutations = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1000;
    std::mt19937 rng(0x52583843u); // fixed: the same inputs in every run
    for (long i = 0; i < mutations; ++i) {
        const Bytes input = mutate(seeds[rng() % seeds.size()], rng);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    readmidiFuzzShutdown();
    std::printf("replayed %zu seeds and %ld mutations\n", seeds.size(), mutations);
    return 0;
}
