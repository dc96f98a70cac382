// veldrox-icons OUTPUT_DIR NAME SIZE...: the game's icon, drawn by the game's own
// drawing code on the game's page, written as OUTPUT_DIR/<n>x<n>/apps/NAME.png for
// each size n.
// veldrox-icons --ico FILE SIZE...: the same icon in those sizes as one Windows icon
// file, for the Windows exe's icon resource.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "icons/ico.h"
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

// One Windows icon file of every size.
int writeIco(const std::string& path, const std::vector<int>& sizes) {
    std::vector<std::vector<std::uint8_t>> drawn;
    for (int size : sizes) drawn.push_back(veldrox::gameIconPixels(size));
    std::vector<veldrox::icons::IcoPicture> pictures;
    for (std::size_t i = 0; i < sizes.size(); ++i) pictures.push_back({sizes[i], drawn[i]});
    if (!writeFile(path, veldrox::icons::encodeIco(pictures))) {
        std::cerr << "veldrox-icons: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    if (argc < 4 || !parseSizes(argc - 3, argv + 3, sizes)) {
        std::cerr << "usage: veldrox-icons OUTPUT_DIR NAME SIZE...\n"
                     "       veldrox-icons --ico FILE SIZE...\n";
        return 2;
    }
    if (std::string(argv[1]) == "--ico") {
        for (int size : sizes)
            if (size > 256) {
                std::cerr << "veldrox-icons: a Windows icon is at most 256 pixels\n";
                return 2;
            }
        return writeIco(argv[2], sizes);
    }
    const std::filesystem::path root = argv[1];
    for (int size : sizes) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const auto directory = root / square / "apps";
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        const auto pixels = veldrox::gameIconPixels(size);
        const auto path = directory / (std::string(argv[2]) + ".png");
        if (error || !writeFile(path, veldrox::icons::encodePng(size, size, pixels))) {
            std::cerr << "veldrox-icons: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    return 0;
}
