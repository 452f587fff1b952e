#pragma once

// Binary property lists built byte by byte, for tests that need files libplist would choke
// on: shared references that double at every level, cycles, references out of the file.

#include <cstdint>
#include <string>
#include <vector>

namespace velora::test_files {

// A binary property list built by hand: objects laid out from their markers, then the
// offset table and trailer, with one-byte offsets widened to two when needed.
inline std::string binaryList(const std::vector<std::string>& objects, std::uint64_t top = 0) {
    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(bytes.size());
        bytes += object;
    }
    const std::uint64_t table = bytes.size();
    for (const auto offset : offsets) {
        bytes += static_cast<char>(offset >> 8);
        bytes += static_cast<char>(offset & 0xff);
    }
    std::string trailer(32, '\0');
    trailer[6] = 2;  // offset size
    trailer[7] = 2;  // reference size
    const auto put = [&](std::size_t at, std::uint64_t value) {
        for (int i = 7; i >= 0; --i, value >>= 8) trailer[at + i] = static_cast<char>(value & 0xff);
    };
    put(8, objects.size());
    put(16, top);
    put(24, table);
    return bytes + trailer;
}

inline std::string reference(std::uint16_t index) {
    return {static_cast<char>(index >> 8), static_cast<char>(index & 0xff)};
}

// Object i is an array holding object i + 1 twice; the last is a piece of data.
inline std::vector<std::string> doublingArrays(std::size_t levels, std::size_t dataSize) {
    std::vector<std::string> objects;
    for (std::size_t i = 0; i < levels; ++i) {
        const auto next = reference(static_cast<std::uint16_t>(i + 1));
        objects.push_back("\xA2" + next + next);
    }
    objects.push_back("\x4F\x11" + reference(static_cast<std::uint16_t>(dataSize)) +
                      std::string(dataSize, 'x'));
    return objects;
}

}  // namespace velora::test_files
