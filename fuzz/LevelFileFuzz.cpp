// Feeds the level files' loader any bytes at all. Each input sits in a heap block of exactly its
// size, so the address sanitizer stops at a read past its end. The loader must never crash or
// throw, must finish in time proportional to the input, and what it returns must hold together.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "levels/LevelFileLoader.h"

namespace {

// Checks the level loader against rules that hold for any input, stopping the process at the first
// broken one so that the fuzzer or shell sees a crash. checkOne holds all the rules and serves two
// front ends, chosen when compiling: the libFuzzer entry point, or a main that makes its own
// inputs from a seed. In the second, Inputs mixes well-formed text, bent text and noise, and main
// also times each input.
void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "level file fuzz: %s\n", what);
    std::abort();
}

// Counts line breaks plus one, so empty text has one line and "a" followed by a break has two.
// This is the upper limit for the line numbers and levels checked below.
size_t lines(std::string_view s) {
    size_t n = 1;
    for (char c : s) n += c == '\n';
    return n;
}

void checkOne(const std::uint8_t* data, size_t size) {
    // Empty input still gets a block of one byte, so the view points at real memory.
    std::unique_ptr<char[]> exact(new char[size ? size : 1]);
    // memcpy may not be given a null pointer even for zero bytes, and empty input can arrive with
    // one.
    if (size) std::memcpy(exact.get(), data, size);
    // No zero byte follows the text, so a loader that looks for a terminator reads past the block.
    const std::string_view text(exact.get(), size);
    // The same bytes go through both families, as they differ in which pieces they keep.
    for (LEVEL_FROM family : {LEVEL_FROM::ORIGINAL, LEVEL_FROM::SKILL_SHOT}) {
        LevelFileResult r = LevelFileLoader::load(text, family, "fuzz");
        require(r.levels.size() <= lines(text), "more levels than lines");
        if (r.ok()) {
            require(r.errorLine == 0 && r.errorEntry == 0, "a fault placed without an error");
        } else {
            // Lines and entries count from 1, which leaves 0 to mean that there is no error.
            require(r.errorLine >= 1 && size_t(r.errorLine) <= lines(text) && r.errorEntry >= 1, "an error without its place");
            require(r.error.find('\n') == std::string::npos, "an error of more than one line");
            require(r.levels.size() < size_t(r.errorLine), "levels kept from the bad line or after it");
        }
        for (const LevelLayout& l : r.levels)
            for (const LevelPiece& p : l.pieces) {
                require(std::isfinite(p.x) && std::isfinite(p.z), "a position that is not a number");
                const bool man = p.type == LevelLayout::COIN_BLACK || p.type == LevelLayout::COIN_WHITE;
                // Men are accepted in both families, obstacles only in SKILL_SHOT; any other type
                // should have been dropped or refused.
                require(man || (family == LEVEL_FROM::SKILL_SHOT && LevelLayout::isObstacle(p.type)),
                        "a piece the family does not keep");
            }
    }
}

}  // namespace

#ifndef TIVOLAN_FUZZ_DRIVER

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    checkOne(data, size);
    // libFuzzer expects 0 here; failures are reported by aborting instead.
    return 0;
}

#else

namespace {

// Inputs that look like level files, then bent: pieces of the grammar, numbers of every shape,
// and bytes of every value, cut, repeated and flipped.
class Inputs {
public:
    explicit Inputs(std::uint64_t seed) : rng_(seed) {}

    std::string next() {
        // Half of the inputs are plain grammar, a quarter bent grammar and a quarter noise. Pure
        // noise seldom gets past the first field, so most of the effort goes to text that looks
        // right.
        switch (below(4)) {
            case 0: return noise();
            case 1: return mutate(grammar());
            default: return grammar();
        }
    }

private:
    // n must not be 0, as the remainder would then be undefined; callers check for empty strings
    // first.
    std::uint64_t below(std::uint64_t n) { return rng_() % n; }

    std::string number() {
        static const char* odd[] = {"", "-", "+", ".", "-.", "1e", "1e-", "1e40", "-1e-50", "nan", "inf", "-inf", "0x1p3",
                                    "99999999999", "-2147483649", "2147483647", "1.", ".5", "++1", "+-1", "1..2", " 1 ",
                                    "\t-0.0\r", "3,6", "1:2"};
        if (below(6) == 0) return odd[below(sizeof odd / sizeof *odd)];
        std::string s = below(2) ? "-" : "";
        s += std::to_string(below(10));
        if (below(2)) s += "." + std::to_string(below(100000000));
        // The cast comes before the subtraction because an unsigned value below 40 would wrap
        // round. Exponents run from -40 to 39, past what a float can hold at the top end.
        if (below(10) == 0) s += "e" + std::to_string(int(below(80)) - 40);
        return s;
    }

    std::string entry() {
        std::string e;
        // Seven entries in eight have four fields; the rest have anything from none to six.
        const int fields = below(8) == 0 ? int(below(7)) : 4;
        for (int f = 0; f < fields; ++f) {
            if (f) e += ':';
            // The fourth field is a whole number from -1 to 10 two times in three, so that both
            // known and unknown types turn up often.
            e += f == 3 && below(3) ? std::to_string(int(below(12)) - 1) : number();
        }
        return e;
    }

    std::string grammar() {
        std::string text;
        const int lineCount = int(below(12));
        for (int l = 0; l < lineCount; ++l) {
            const int entries = int(below(20));
            for (int e = 0; e < entries; ++e) {
                // One separator in fifteen is doubled, leaving an empty entry between two others.
                if (e) text += below(15) ? "," : ",,";
                text += entry();
            }
            if (below(6) == 0) text += ',';
            text += below(4) == 0 ? "\r\n" : "\n";
            if (below(8) == 0) text += "\n";
        }
        return text;
    }

    std::string noise() {
        std::string s(size_t(below(300)), '\0');
        for (char& c : s) c = char(below(256));
        return s;
    }

    std::string mutate(std::string s) {
        // A char array measured with sizeof, not a string, because it contains a zero byte that
        // would end one.
        static const char special[] = {',', ':', '\n', '\r', '-', '+', '.', 'e', '0', '9', ' ', '\0', char(0xff)};
        const int edits = 1 + int(below(8));
        for (int i = 0; i < edits; ++i) {
            // The position may be one past the last character, which suits inserting and cutting.
            // Erasing and overwriting need a real character and test for it.
            const size_t at = s.empty() ? 0 : size_t(below(s.size() + 1));
            switch (below(5)) {
                case 0: s.insert(s.begin() + long(at), special[below(sizeof special)]); break;
                case 1: if (at < s.size()) s.erase(at, 1 + size_t(below(4))); break;
                case 2: if (at < s.size()) s[at] = char(below(256)); break;
                case 3: s.resize(at); break;
                // Copies up to 39 characters from elsewhere in the text to this place, repeating
                // fields or whole entries.
                case 4: if (!s.empty()) s.insert(at, s.substr(size_t(below(s.size())), size_t(below(40)))); break;
            }
        }
        return s;
    }

    std::mt19937_64 rng_;
};

}  // namespace

int main(int argc, char** argv) {
    // The arguments are the number of runs and the seed; giving the printed seed again repeats the
    // same inputs.
    const long long runs = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20190811;
    Inputs inputs(seed);
    double slowest = 0;
    size_t longest = 0, bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long long i = 0; i < runs; ++i) {
        const std::string in = inputs.next();
        const auto t0 = std::chrono::steady_clock::now();
        checkOne(reinterpret_cast<const std::uint8_t*>(in.data()), in.size());
        // Covers both families' loads and the checks on them, not the making of the input.
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        slowest = std::max(slowest, t);
        longest = std::max(longest, in.size());
        bytes += in.size();
        // A loader that reads each byte a few times cannot take this long on these sizes.
        require(t < 1.0, "an input took more than a second");
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Reached only when every input passed, since a failed check ends the process.
    std::printf("level file fuzz: %lld inputs from seed %llu (%zu bytes, longest %zu) in %.1f s; slowest %.3f ms; "
                "no crash, no hang, no read past an input\n",
                runs, static_cast<unsigned long long>(seed), bytes, longest, total, slowest * 1000);
    return 0;
}

#endif
