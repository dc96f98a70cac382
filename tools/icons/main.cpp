// veldrox-icons OUTPUT_DIR NAME SIZE...: the game's icon, drawn by the game's own
// drawing code on the game's page, written as OUTPUT_DIR/<n>x<n>/apps/NAME.png for
// each size n.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "icons/png.h"
#include "screens/game_icon.h"

namespace {

constexpr int kLargestSize = 1024;

bool parseSizes(int count, char** texts, std::vector<int>& sizes) {
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        const long size = std::strtol(texts[i], &end, 10);
        // Refuses text with no digits, text with a tail such as "48px", and sizes outside 1 to
        // 1024. The range is tested on the long, before the narrowing to int; strtol clamps an
        // overflowing number, which then fails here too.
        if (end == texts[i] || *end != '\0' || size < 1 || size > kLargestSize) return false;
        sizes.push_back(static_cast<int>(size));
    }
    return true;
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened leaves the stream failed, so the write does nothing and this
    // returns false.
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    // Four arguments mean the program, directory, name and one size. Testing argc first keeps the
    // count argc - 3 positive.
    if (argc < 4 || !parseSizes(argc - 3, argv + 3, sizes)) {
        std::cerr << "usage: veldrox-icons OUTPUT_DIR NAME SIZE...\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (int size : sizes) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const auto directory = root / square / "apps";
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        const auto pixels = veldrox::gameIconPixels(size);
        const auto path = directory / (std::string(argv[2]) + ".png");
        // The directory's error is looked at only here, so both failures share one message. The
        // first failure ends the run; icons already written stay.
        if (error || !writeFile(path, veldrox::icons::encodePng(size, size, pixels))) {
            std::cerr << "veldrox-icons: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    return 0;
}
