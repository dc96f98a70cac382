// The PNG writer: its checksums, its zlib stream read back by an inflater of its own
// (canonical Huffman codes built from the code lengths deflate gives), and the chunks.
#include "icons/png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veldrox::icons {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Reads four bytes, the highest first. The checked at() throws when the bytes end too early, so a
// truncated stream or chunk fails the test instead of reading past the vector.
std::uint32_t bigEndianAt(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes.at(at)} << 24 | std::uint32_t{bytes.at(at + 1)} << 16 |
           std::uint32_t{bytes.at(at + 2)} << 8 | bytes.at(at + 3);
}

// ---- A small inflater: stored and fixed-Huffman blocks ----

class BitReader {
  public:
    BitReader(const Bytes& bytes, std::size_t start) : bytes_(&bytes), byte_(start) {}
    int bit() {
        // Running out of input throws, so a stream with no end-of-block symbol cannot keep the
        // decoding loop in inflate() going.
        if (byte_ >= bytes_->size()) throw std::runtime_error("past the end of the stream");
        const int b = ((*bytes_)[byte_] >> bit_) & 1;
        if (++bit_ == 8) {
            bit_ = 0;
            ++byte_;
        }
        return b;
    }
    int bits(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i) value |= bit() << i;
        return value;
    }
    // Skips what is left of a partly read byte. On a byte boundary it moves nothing, so no whole
    // byte gets lost.
    void toByte() {
        if (bit_ != 0) {
            bit_ = 0;
            ++byte_;
        }
    }
    std::size_t byte() const { return byte_; }

  private:
    // A pointer and not a reference, which keeps the reader assignable: inflate() replaces its
    // reader after a stored block.
    const Bytes* bytes_;
    std::size_t byte_;
    int bit_ = 0;
};

struct Huffman {
    std::array<int, 16> counts{};
    std::vector<int> symbols;
};

// Sorts the symbols by code length and, within one length, by symbol number, which is the order
// canonical codes are handed out in. Lengths {2, 1, 0, 2} give symbols 1, 0, 3; symbol 2 has no
// code and is left out. A length must be 0 to 15, the range of the counts array.
Huffman huffmanOf(const std::vector<int>& lengths) {
    Huffman h;
    for (int length : lengths) ++h.counts[length];
    h.counts[0] = 0;
    std::array<int, 16> offsets{};
    for (int len = 1; len < 15; ++len) offsets[len + 1] = offsets[len] + h.counts[len];
    h.symbols.resize(lengths.size());
    for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s] != 0) h.symbols[offsets[lengths[s]]++] = static_cast<int>(s);
    return h;
}

// Reads one bit at a time until the code falls among those of its length. `first` is the lowest
// code of that length and `index` the place of its symbol. With the fixed literals the 24
// seven-bit codes are 0 to 23, so eight-bit codes start at (0 + 24) << 1 = 48, and code 48 gives
// symbols[24], which is symbol 0.
int decodeSymbol(BitReader& in, const Huffman& h) {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= 15; ++len) {
        code |= in.bit();
        const int count = h.counts[len];
        if (code - first < count) return h.symbols[index + code - first];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    throw std::runtime_error("no such code");
}

// The fixed codes as RFC 1951 gives them, by their lengths.
const Huffman& fixedLiterals() {
    static const Huffman h = [] {
        std::vector<int> lengths(288);
        for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        return huffmanOf(lengths);
    }();
    return h;
}
const Huffman& fixedDistances() {
    static const Huffman h = huffmanOf(std::vector<int>(30, 5));
    return h;
}

// Length codes 0-28 (symbols 257-285) and distance codes 0-29 with their extra bits.
int lengthOf(BitReader& in, int code) {
    if (code < 8) return code + 3;
    // The longest match has a code to itself without extra bits; the formula below would not give
    // 258 for it.
    if (code == 28) return 258;
    const int extra = (code - 4) / 4;
    // Code 8 has one extra bit: (4 << 1) + 3 = 11, so it covers lengths 11 and 12.
    return ((4 + (code & 3)) << extra) + 3 + in.bits(extra);
}

int distanceOf(BitReader& in, int code) {
    if (code < 4) return code + 1;
    const int extra = (code - 2) / 2;
    // Code 4 has one extra bit: (2 << 1) + 1 = 5, so it covers distances 5 and 6. Code 29 has 13
    // and reaches 32768.
    return ((2 + (code & 1)) << extra) + 1 + in.bits(extra);
}

// The data of a zlib stream; its header and Adler-32 are checked on the way.
Bytes inflate(const Bytes& stream) {
    EXPECT_EQ(stream.at(0) & 0x0F, 8) << "deflate";
    EXPECT_EQ((stream.at(0) * 256 + stream.at(1)) % 31, 0) << "header check bits";
    BitReader in(stream, 2);
    Bytes out;
    for (bool last = false; !last;) {
        last = in.bit() == 1;
        const int type = in.bits(2);
        if (type == 0) {
            // A stored block's length fields start on a byte boundary, so the bits left after the
            // block type are dropped.
            in.toByte();
            const std::size_t at = in.byte();
            // The length and its complement are stored lowest byte first, unlike the big-endian
            // Adler-32 at the end of the stream.
            const int length = stream.at(at) | stream.at(at + 1) << 8;
            const int complement = stream.at(at + 2) | stream.at(at + 3) << 8;
            EXPECT_EQ(length ^ 0xFFFF, complement);
            out.insert(out.end(), stream.begin() + at + 4, stream.begin() + at + 4 + length);
            in = BitReader(stream, at + 4 + length);
        } else if (type == 1) {
            // Symbol 256 ends the block, those below it are literal bytes, and those above it
            // start a length and distance pair.
            for (int symbol; (symbol = decodeSymbol(in, fixedLiterals())) != 256;) {
                if (symbol < 256) {
                    out.push_back(static_cast<std::uint8_t>(symbol));
                    continue;
                }
                const int length = lengthOf(in, symbol - 257);
                const int distance = distanceOf(in, decodeSymbol(in, fixedDistances()));
                if (distance > static_cast<int>(out.size()) || distance > 32768)
                    throw std::runtime_error("a distance beyond the window");
                // Copies byte by byte because a match may overlap the bytes it produces: distance
                // 1 with length 5 repeats the last byte five times.
                for (int i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
            }
        } else {
            throw std::runtime_error("a block type this reader does not know");
        }
    }
    in.toByte();
    // The last block may end inside a byte; after its padding exactly the four checksum bytes must
    // remain.
    EXPECT_EQ(in.byte() + 4, stream.size()) << "Adler-32 ends the stream";
    EXPECT_EQ(bigEndianAt(stream, in.byte()), adler32(out));
    return out;
}

// ---- The tests ----

TEST(Checksums, GiveTheKnownValues) {
    EXPECT_EQ(crc32(bytesOf("")), 0u);
    EXPECT_EQ(crc32(bytesOf("123456789")), 0xCBF43926u);
    // The checksum of a chunk type with no data after it, as in the closing chunk of a PNG.
    EXPECT_EQ(crc32(bytesOf("IEND")), 0xAE426082u);
    EXPECT_EQ(adler32(bytesOf("")), 1u);
    EXPECT_EQ(adler32(bytesOf("Wikipedia")), 0x11E60398u);
}

TEST(ZlibCompress, InflatesBackToItsInputAndShrinksWhatRepeats) {
    std::mt19937 random(12);
    Bytes noise(5000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    Bytes farRepeat = noise;  // the same bytes again 40000 bytes on: beyond the window
    farRepeat.resize(40000, 7);
    farRepeat.insert(farRepeat.end(), noise.begin(), noise.end());
    Bytes copies(noise);  // pieces copied from anywhere in the window: every distance code
    for (int i = 0; i < 3000; ++i) {
        // Distances run from 1 to the bytes written so far, capped at the window of 32768; the
        // lengths below run from 3 to 42.
        const std::size_t distance = 1 + random() % std::min<std::size_t>(copies.size(), 32768);
        const std::size_t length = 3 + random() % 40;
        for (std::size_t k = 0; k < length; ++k) copies.push_back(copies[copies.size() - distance]);
    }
    Bytes rows;  // rows of an icon: a pattern, a run, the pattern again a row later
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) rows.push_back(static_cast<std::uint8_t>(x < 40 ? x : 200));
    struct Case {
        std::string name;
        Bytes input;
        std::size_t largest;  // bytes of the stream at most
    };
    // The limits follow from the fixed codes. An empty input takes 2 header bytes, 3 + 7 bits
    // rounded up to 2 bytes, and 4 checksum bytes: 8. Noise costs 8 or 9 bits a byte, hence more
    // than 5000. The run of 100000 needs about 388 matches, mostly of 13 bits, some 640 bytes.
    const Case cases[] = {{"empty", {}, 8},
                          {"one byte", bytesOf("a"), 9},
                          {"noise", noise, 5400},
                          {"one byte 100000 times", Bytes(100000, 0xAB), 700},
                          {"far repeat", farRepeat, 11000},
                          {"copies", copies, 40000},
                          {"rows", rows, 1000}};
    for (const auto& c : cases) {
        const Bytes stream = zlibCompress(c.input);
        EXPECT_EQ(inflate(stream), c.input) << c.name;
        EXPECT_LE(stream.size(), c.largest) << c.name;
    }
}

TEST(EncodePng, WritesSignatureChunksWithTheirCrcsAndTheRowsOfThePicture) {
    constexpr int kWidth = 3, kHeight = 2;
    const Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    const Bytes png = encodePng(kWidth, kHeight, rgb);
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(png.size(), signature.size());
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));

    std::vector<std::string> types;
    Bytes header, data;
    for (std::size_t at = signature.size(); at < png.size();) {
        const std::uint32_t length = bigEndianAt(png, at);
        // The 12 bytes are the length, type and CRC fields. This must stop the test before the
        // slices below are taken, since a wrong length would carry them past the end.
        ASSERT_LE(at + 12 + length, png.size());
        // The CRC covers the type and the data but not the length field, so those two are cut out
        // together.
        const Bytes typeAndData(png.begin() + at + 4, png.begin() + at + 8 + length);
        EXPECT_EQ(bigEndianAt(png, at + 8 + length), crc32(typeAndData));
        types.emplace_back(typeAndData.begin(), typeAndData.begin() + 4);
        const Bytes body(typeAndData.begin() + 4, typeAndData.end());
        if (types.back() == "IHDR") header = body;
        // A zlib stream may be split over several IDAT chunks, so their bodies are joined before
        // inflating.
        if (types.back() == "IDAT") data.insert(data.end(), body.begin(), body.end());
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // Width, height, 8 bits, RGB, deflate, filter method 0, no interlace.
    EXPECT_EQ(header, (Bytes{0, 0, 0, kWidth, 0, 0, 0, kHeight, 8, 2, 0, 0, 0}));
    Bytes rows = {0};  // each row led by filter type 0
    rows.insert(rows.end(), rgb.begin(), rgb.begin() + 9);
    rows.push_back(0);
    rows.insert(rows.end(), rgb.begin() + 9, rgb.end());
    EXPECT_EQ(inflate(data), rows);
}

}  // namespace
}  // namespace veldrox::icons
