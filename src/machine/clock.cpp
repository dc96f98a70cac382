/*
 * Turns the host's elapsed time into a tick-stepped time of day and runs a 24-bit random
 * generator. The polling reads call notePoll first, since that may run a frame and move the clock
 * on. The generator's state and seed override live in the machine's clock group, so a machine
 * reset clears both.
 */
#include "machine/clock.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "machine/machine.h"
#include "machine/machine_state.h"

namespace veldrox {
namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr std::uint32_t kRandomModulus = 1u << 24;

ClockState& clockState = machine.clock;

long long ticksToday(double elapsed) {
    const double t = std::fmod(host().startTimeOfDay() + elapsed, kSecondsPerDay);
    // Ticks are whole: one second past midnight is 18.2 ticks, floored to 18, which seconds()
    // gives as about 0.989.
    return static_cast<long long>(std::floor(t * kTicksPerSecond));
}

}  // namespace

void resetClock() {
    clockState = ClockState{};
}

float seconds() {
    notePoll();
    return static_cast<float>(static_cast<double>(ticksToday(machineElapsed())) / kTicksPerSecond);
}

float clockReading() {
    return static_cast<float>(static_cast<double>(ticksToday(lastElapsedReading())) /
                              kTicksPerSecond);
}

int tickCounterLow() {
    notePoll();
    return static_cast<int>(ticksToday(machineElapsed()) & 0xFF);
}

float randomUnit() {
    // The 32-bit product may wrap without harm, because the modulus 2^24 divides 2^32.
    clockState.randomSeed = (clockState.randomSeed * 16598013u + 12820163u) % kRandomModulus;
    return static_cast<float>(clockState.randomSeed) / static_cast<float>(kRandomModulus);
}

void overrideRandomSeed(double seed) {
    clockState.seedOverridden = true;
    clockState.seedOverride = seed;
}

void randomize(double seed) {
    if (clockState.seedOverridden) seed = clockState.seedOverride;
    // Mix the seed's bits into the middle of the generator's state.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    // Folding in the high half matters for small whole seeds, whose low half is zero: 1.0 gives
    // 0x3FF00000 here and a final state of 0xCFF03F.
    const auto mixed = static_cast<std::uint32_t>((bits >> 32) ^ bits);
    clockState.randomSeed = (mixed ^ (mixed >> 8) ^ (mixed >> 24)) % kRandomModulus;
}

int randomBelow(int n) {
    return static_cast<int>(randomUnit() * static_cast<float>(n));
}

}  // namespace veldrox
