#pragma once
// A small PNG writer: 8-bit RGB pictures in a zlib stream of fixed-Huffman deflate
// blocks, enough for the icons and free of any library.
#include <cstdint>
#include <span>
#include <vector>

namespace veldrox::icons {

// The CRC-32 of PNG chunks (and of zip and gzip): polynomial 0xEDB88320, reflected.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);
// The Adler-32 checksum that ends a zlib stream.
std::uint32_t adler32(std::span<const std::uint8_t> bytes);
// `bytes` as a zlib stream: a header, deflate blocks with the fixed Huffman codes
// (repeats within the last 32 KiB found through a hash of three bytes) and Adler-32.
std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> bytes);

// A PNG file of a width x height picture, three bytes (red, green, blue) a pixel,
// row after row from the top left.
std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgb);

}  // namespace veldrox::icons
