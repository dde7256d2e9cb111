// The layout of a Display file's body behind the common header: the
// settings section (its identifier, the settings buffer ended by the
// trailer), then per stored vector its header (identifier, 32 int32 words,
// checksum) and its data (identifier, complex float32 points).
#pragma once

#include <cstdint>

namespace trcLayout {
// Section identifiers, without terminator in the file.
constexpr char kSettingsId[] = "Settings Header:";
constexpr char kVecHeaderId[] = "Vector Header:";
constexpr char kVecDataId[] = "Vector Data:";

// The vector header: 32 int32 words; word 12 holds the average count.
constexpr int kVecHeaderWords = 32;
constexpr int kAvgWord = 12;
// Seed of both 16-bit XOR accumulators of the vector-header checksum.
constexpr uint16_t kVecHeaderSumSeed = 0xB1B1;

// The settings trailer: three float32 values, then two zero bytes.
constexpr float kTrailerValues[3] = {0.0f, 10.0f, 0.0f};
constexpr int kTrailerZeroBytes = 2;
}  // namespace trcLayout
