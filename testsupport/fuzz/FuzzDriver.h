// The driver of the stored-file fuzz programs: a program of one reader runs a
// set count of inputs, each made from a file the product wrote by the
// reader's own mutations (which know the file's records and tags) mixed with
// byte-level ones, and stops at the first crash, hang or broken rule with the
// input saved beside it.
//
//   <program> [--count N] [--seed S] [--out folder] [--hang-ms N] [--replay file]
//
// It ends by printing "fuzz <name>: N inputs (R read, F refused), no crash, no
// hang" and exit code 0; a crash, a hang (an input taking longer than the
// hang time, 10 s unless told) or a failed rule prints "FUZZ CRASH", "FUZZ
// HANG" or "FUZZ FAILED" with the input's number and the file it was saved to
// ("<name>-<what>-<number>.bin" in the out folder, the current one unless
// told), and exit code 1. --replay runs one saved input and nothing else.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

using Input = std::vector<BYTE>;

class Random {
public:
    explicit Random(uint64_t seed) : m_engine(seed) {}
    uint64_t Next() { return m_engine(); }
    // A number in [0, n); 0 for n of 0.
    size_t Below(size_t n) { return n ? static_cast<size_t>(m_engine() % n) : 0; }
    bool OneIn(size_t n) { return Below(n) == 0; }
    // 0, 1, -1, the edges of 8, 16, 32 and 64 bits and small sizes.
    uint64_t Extreme();

private:
    std::mt19937_64 m_engine;
};

// What the reader made of an input.
enum class Outcome { Read, Refused };

struct Target {
    std::string name;
    // Files the product wrote, each as its bytes.
    std::vector<Input> seeds;
    // One mutation that knows the format; may be empty (bytes only).
    std::function<void(Input&, Random&)> mutate;
    // Reads the input as the product does and checks what it accepted; a
    // broken rule calls Fail.
    std::function<Outcome(const Input&)> run;
    // Mutants that grow past this (or twice the largest seed) are cut back.
    size_t largest = 64 * 1024;
};

// Byte-level mutations: bytes flipped, cut, inserted, a run copied from
// another seed, a 1-8 byte number set to an extreme.
void MutateBytes(Input& input, Random& random, const std::vector<Input>& seeds);

// Writes a little-endian number of width bytes at offset, where it fits.
void Poke(Input& input, size_t offset, uint64_t value, size_t width);

// A broken rule: saves the input, prints why and ends the program with 1.
[[noreturn]] void Fail(const std::string& why);

// The program's wmain: runs the target as the command line says.
int Main(int argc, wchar_t** argv, Target target);

} // namespace fuzz
