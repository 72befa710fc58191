#pragma once
// Every random draw of the game goes through here so that a seed reproduces a whole run.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void seed(std::uint64_t s) { rng().seed(s); }
    // a .. b-1, each with equal chance; a when b <= a.
    static int range(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(rng());
    }
    // a .. b inclusive.
    static float range(float a, float b) {
        if (b <= a) return a;
        float u = float(rng()() - std::mt19937_64::min()) / float(std::mt19937_64::max() - std::mt19937_64::min());
        return a + (b - a) * u;
    }
    static std::mt19937_64& rng() {
        static std::mt19937_64 r(0x7469766f6c616eULL);
        return r;
    }
};

}  // namespace engine
