/*
 * Turns RGB pixels into a PNG held in memory. encodePng() puts a filter byte before each row, and
 * zlibCompress() packs the rows into one block of fixed Huffman codes, with repeats found through
 * hash chains and written as length and distance pairs. BitWriter appends to the same vector that
 * holds the zlib header, so the Adler-32 may only follow once the block is finished. appendChunk()
 * then frames each part with its length, type and CRC.
 */
#include "icons/png.h"

#include <array>
#include <string_view>

namespace veldrox::icons {
namespace {

// Entry n is the CRC remainder of the single byte n, worked out bit by bit at compile time. The
// polynomial is in its bit-reversed form, which is why the shifts go right.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = makeCrcTable();

// Deflate writes its bits from the lowest bit of each byte up.
class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            // A zero byte is added only when a bit needs it, so `used_` always refers to the last
            // byte of `out_`. Nothing else may append to the vector while a byte is partly filled;
            // unused high bits stay zero.
            if (used_ == 0) out_.push_back(0);
            out_.back() |= static_cast<std::uint8_t>(((value >> i) & 1u) << used_);
            used_ = (used_ + 1) % 8;
        }
    }
    // A Huffman code goes out from its highest bit down.
    void code(std::uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i) bits(value >> i, 1);
    }

  private:
    std::vector<std::uint8_t>& out_;
    int used_ = 0;
};

// The fixed literal/length code of deflate.
void writeSymbol(BitWriter& writer, int symbol) {
    // The four ranges have codes of 8, 9, 7 and 8 bits. Symbol 65 goes out as 0x30 + 65 = 0x71 in
    // 8 bits, and the end mark 256 as seven zero bits.
    if (symbol < 144)
        writer.code(0x30 + symbol, 8);
    else if (symbol < 256)
        writer.code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        writer.code(symbol - 256, 7);
    else
        writer.code(0xC0 + symbol - 280, 8);
}

// Indexed by length symbol minus 257. The extra bits count up from the base, and 258 has its own
// entry with none.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The last code whose base is at or below `value`.
template <std::size_t N>
int codeFor(const std::array<int, N>& bases, int value) {
    // Bases must ascend and `value` must not lie below the first. Length 20 gives code 12, as its
    // base 19 fits and the next, 23, does not.
    int code = 0;
    while (code + 1 < static_cast<int>(N) && bases[code + 1] <= value) ++code;
    return code;
}

void writeMatch(BitWriter& writer, int length, int distance) {
    const int lengthCode = codeFor(kLengthBase, length);
    writeSymbol(writer, 257 + lengthCode);
    writer.bits(length - kLengthBase[lengthCode], kLengthExtra[lengthCode]);
    const int distanceCode = codeFor(kDistanceBase, distance);
    // Length 20 at distance 100 is symbol 269 with extra value 1 in 2 bits, then distance code 13
    // with extra value 3 in 5 bits. The distance code goes out highest bit first, its extra bits
    // lowest first.
    writer.code(distanceCode, 5);
    writer.bits(distance - kDistanceBase[distanceCode], kDistanceExtra[distanceCode]);
}

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 15;
// Caps the candidates tried at each position, so input with many equal hashes stays affordable at
// the price of some longer matches.
constexpr int kMaxChain = 128;
constexpr int kNone = -1;

// Reads three bytes, so the caller must make sure at + 2 is inside the data. Keeping the top 15
// bits of the product gives an index within the 32768 entries of `head`.
int hashAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    const std::uint32_t v = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16;
    return static_cast<int>((v * 2654435761u) >> (32 - kHashBits));
}

// Repeats found through chains of earlier places with the same three-byte hash;
// the longest repeat within the window is taken, greedily.
void writeFixedBlock(BitWriter& writer, std::span<const std::uint8_t> bytes) {
    writer.bits(1, 1);  // the last block
    writer.bits(1, 2);  // fixed Huffman codes
    std::vector<int> head(1u << kHashBits, kNone);
    // A ring with one slot for each position modulo the window. A slot is reused 32768 bytes
    // later, so links are followed only from candidates still inside the window.
    std::vector<int> previous(kWindow, kNone);
    const int size = static_cast<int>(bytes.size());
    auto remember = [&](int at) {
        // The last two positions have no three bytes left to hash and cannot start a match.
        if (at + kMinMatch > size) return;
        const int h = hashAt(bytes, at);
        previous[at % kWindow] = head[h];
        head[h] = at;
    };
    int at = 0;
    while (at < size) {
        int bestLength = 0, bestDistance = 0;
        if (at + kMinMatch <= size) {
            const int limit = std::min(kMaxMatch, size - at);
            int candidate = head[hashAt(bytes, at)];
            for (int chain = 0;
                 candidate != kNone && at - candidate <= kWindow && chain < kMaxChain; ++chain) {
                // The comparison may run past `at` into the bytes being matched. In a run of equal
                // bytes, distance 1 therefore still gives a match of up to 258.
                int length = 0;
                while (length < limit && bytes[candidate + length] == bytes[at + length]) ++length;
                // Chains go from the nearest place to the farthest, so on equal lengths the
                // shorter distance is kept, which never needs more extra bits.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = at - candidate;
                    if (length == limit) break;
                }
                candidate = previous[candidate % kWindow];
            }
        }
        // Different bytes can share a hash, so a candidate may match for fewer than three bytes;
        // then a literal is written.
        if (bestLength >= kMinMatch) {
            writeMatch(writer, bestLength, bestDistance);
            // Positions inside the match are remembered too, so later repeats can start in the
            // middle of it. This comes after the search, which keeps a candidate exactly 32768
            // back from losing its slot too early.
            for (int i = 0; i < bestLength; ++i) remember(at + i);
            at += bestLength;
        } else {
            writeSymbol(writer, bytes[at]);
            remember(at);
            ++at;
        }
    }
    writeSymbol(writer, 256);  // end of block
}

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((value >> shift) & 0xFF);
}

void appendChunk(std::vector<std::uint8_t>& out, std::string_view type,
                 std::span<const std::uint8_t> data) {
    // The length field counts the data alone, while the CRC below runs from the type to the end of
    // the data.
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian(out, crc32(std::span(out).subspan(typeStart)));
}

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    // The final inversion undoes the starting value when there are no bytes, so empty input gives
    // 0.
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : bytes) {
        // Reducing at each byte keeps both sums below 65521, so each fits its 16-bit half. The
        // single byte 97 gives a = 98 and b = 98, which is 0x00620062.
        a = (a + byte) % kModulus;
        b = (b + a) % kModulus;
    }
    return b << 16 | a;
}

std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> bytes) {
    // Deflate with a 32 KiB window; the check bits make the header a multiple of 31.
    std::vector<std::uint8_t> out = {0x78, 0x01};
    BitWriter writer(out);
    writeFixedBlock(writer, bytes);
    // The block's last partial byte is already in `out`, padded with zeros, so the checksum starts
    // on a byte boundary. It covers the uncompressed bytes.
    appendBigEndian(out, adler32(bytes));
    return out;
}

std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgb) {
    constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());

    std::vector<std::uint8_t> header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits a sample, colour type 2 (RGB), deflate, the adaptive filters, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    appendChunk(out, "IHDR", header);

    // Each row is led by its filter type: 0, the bytes as they are.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> rows;
    // `rgb` must hold width * height * 3 bytes, as subspan does not check its range. A 3 x 2
    // picture takes (9 + 1) * 2 = 20 bytes here.
    rows.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        const auto row = rgb.subspan(y * rowBytes, rowBytes);
        rows.insert(rows.end(), row.begin(), row.end());
    }
    appendChunk(out, "IDAT", zlibCompress(rows));
    appendChunk(out, "IEND", {});
    return out;
}

}  // namespace veldrox::icons
