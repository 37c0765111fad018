/*
 * Computes SHA-256 digests in one pass over the whole input held in memory. Sha256 feeds each full
 * 64-byte block to Compress, then builds one or two tail blocks holding the leftover bytes, a 0x80
 * byte, zeros and the 64-bit bit length, and finally writes the eight state words out high byte
 * first. Sha256Hex formats that digest as text. No state is kept between calls; each call's state
 * lives in its own local array.
 */
#include "platform/Sha256.h"

#include <cstring>

namespace fento::platform {

namespace {

// One constant per round of Compress, picked by the round number t from 0 to 63.
constexpr std::uint32_t RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Callers pass n only between 2 and 25, so neither shift reaches 32, which would be undefined for
// a 32-bit value.
constexpr std::uint32_t RotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Mixes one 64-byte block into hash: it expands the block into a 64-word schedule, runs 64 rounds
// on copies of the eight words, then adds the results back, so each block builds on the state the
// one before left.
void Compress(std::uint32_t (&hash)[8], const std::uint8_t* block) {
    std::uint32_t w[64];
    // Four bytes make one word, read big-endian: the bytes 00 00 01 02 give the word 0x102.
    for (int t = 0; t < 16; ++t)
        w[t] = std::uint32_t(block[4 * t]) << 24 | std::uint32_t(block[4 * t + 1]) << 16 |
               std::uint32_t(block[4 * t + 2]) << 8 | std::uint32_t(block[4 * t + 3]);
    // Each later word mixes four earlier ones; all sums wrap modulo 2^32 through unsigned
    // overflow.
    for (int t = 16; t < 64; ++t) {
        const std::uint32_t s0 = RotateRight(w[t - 15], 7) ^ RotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
        const std::uint32_t s1 = RotateRight(w[t - 2], 17) ^ RotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    std::uint32_t a = hash[0], b = hash[1], c = hash[2], d = hash[3], e = hash[4], f = hash[5],
                  g = hash[6], h = hash[7];
    for (int t = 0; t < 64; ++t) {
        const std::uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t temp1 = h + sum1 + choice + RoundConstants[t] + w[t];
        const std::uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        // The eight working words move down by one place each round; only a and e take newly
        // computed values.
        h = g, g = f, f = e, e = d + temp1, d = c, c = b, b = a, a = temp1 + sum0 + majority;
    }
    hash[0] += a, hash[1] += b, hash[2] += c, hash[3] += d;
    hash[4] += e, hash[5] += f, hash[6] += g, hash[7] += h;
}

}  // namespace

std::array<std::uint8_t, 32> Sha256(std::string_view bytes) {
    std::uint32_t hash[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // full is the size rounded down to whole blocks: 130 bytes give full 128, two blocks
    // compressed here, and rest 2 left for the tail.
    std::size_t full = bytes.size() / 64 * 64;
    for (std::size_t offset = 0; offset < full; offset += 64) Compress(hash, data + offset);

    // The tail, a 1 bit, zeros and the length in bits fill one or two last blocks.
    std::uint8_t tail[128] = {};
    const std::size_t rest = bytes.size() - full;
    if (rest != 0) std::memcpy(tail, data + full, rest);
    // rest is at most 63, so the 0x80 marker always fits inside the tail.
    tail[rest] = 0x80;
    // The length fills the last 8 bytes of the tail; from rest 56 on, the marker leaves no room
    // for it in one block: rest 2 uses 64 bytes, rest 60 uses 128.
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    const std::uint64_t bits = std::uint64_t(bytes.size()) * 8;
    // The bit count goes in big-endian: 130 bytes are 1040 bits, 0x410, so the tail ends in the
    // bytes 04 10.
    for (int i = 0; i < 8; ++i) tail[tailSize - 1 - i] = std::uint8_t(bits >> (8 * i));
    for (std::size_t offset = 0; offset < tailSize; offset += 64) Compress(hash, tail + offset);

    std::array<std::uint8_t, 32> digest{};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j) digest[4 * i + j] = std::uint8_t(hash[i] >> (24 - 8 * j));
    return digest;
}

std::string Sha256Hex(std::string_view bytes) {
    static const char Digits[] = "0123456789abcdef";
    std::string text;
    // Two digits per byte, high half first: 0xA7 gives "a7", so the text always has 64 characters.
    for (const std::uint8_t byte : Sha256(bytes)) {
        text += Digits[byte >> 4];
        text += Digits[byte & 15];
    }
    return text;
}

}  // namespace fento::platform
