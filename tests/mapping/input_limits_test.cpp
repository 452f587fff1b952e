#include <gtest/gtest.h>

#include <plist/plist.h>

#include <cstdlib>

#include "mapping/input_limits.hpp"
#include "mapping/keyed_archive_reader.hpp"
#include "platform/property_value.hpp"

namespace velora {
namespace {

std::string nestedJson(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(InputLimitsTest, JsonNesting) {
    EXPECT_TRUE(checkJsonNesting(nestedJson(64)));
    EXPECT_FALSE(checkJsonNesting(nestedJson(65)));
    EXPECT_FALSE(checkJsonNesting(std::string(1'000'000, '{')));
    // Brackets in strings, escaped quotes included, do not count.
    EXPECT_TRUE(checkJsonNesting(R"({"a": "[[[[\"[[[[", "b": [1]})", {.maximumDepth = 2}));
    EXPECT_FALSE(checkJsonNesting(R"({"a": "\\", "b": [[1]]})", {.maximumDepth = 2}));
}

std::string nestedXml(std::size_t depth) {
    std::string xml = R"(<?xml version="1.0"?><!-- <array> --><plist version="1.0">)";
    for (std::size_t i = 0; i < depth; ++i) xml += i % 2 ? "<dict ><key>k</key>" : "<array>";
    xml += "<array/><dict/>";
    for (std::size_t i = depth; i-- > 0;) xml += i % 2 ? "</dict>" : "</array>";
    return xml + "</plist>";
}

TEST(InputLimitsTest, XmlPropertyListNesting) {
    EXPECT_TRUE(checkPropertyListShape(nestedXml(64)));
    EXPECT_FALSE(checkPropertyListShape(nestedXml(65)));
    EXPECT_FALSE(checkPropertyListShape(nestedXml(200'000)));
}

// A binary property list built by hand: objects laid out from their markers, then the
// offset table and trailer, with one-byte offsets widened to two when needed.
std::string binaryList(const std::vector<std::string>& objects, std::uint64_t top = 0) {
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

std::string reference(std::uint16_t index) {
    return {static_cast<char>(index >> 8), static_cast<char>(index & 0xff)};
}

// Object i is an array holding object i + 1 twice; the last is a piece of data.
std::vector<std::string> doublingArrays(std::size_t levels, std::size_t dataSize) {
    std::vector<std::string> objects;
    for (std::size_t i = 0; i < levels; ++i) {
        const auto next = reference(static_cast<std::uint16_t>(i + 1));
        objects.push_back("\xA2" + next + next);
    }
    objects.push_back("\x4F\x11" + reference(static_cast<std::uint16_t>(dataSize)) +
                      std::string(dataSize, 'x'));
    return objects;
}

TEST(InputLimitsTest, BinaryPropertyListSharedValuesMayNotExplode) {
    // A list that libplist reads: shared data a few times over is fine.
    const auto modest = binaryList(doublingArrays(2, 100));
    EXPECT_TRUE(checkPropertyListShape(modest));
    plist_t parsed = nullptr;
    plist_from_memory(modest.data(), static_cast<std::uint32_t>(modest.size()), &parsed);
    EXPECT_NE(parsed, nullptr);
    plist_free(parsed);

    // 2^40 copies out of a few hundred bytes.
    const auto exploding = binaryList(doublingArrays(40, 100));
    const auto checked = checkPropertyListShape(exploding);
    ASSERT_FALSE(checked);
    EXPECT_NE(checked.error().find("shared values"), std::string::npos) << checked.error();
}

TEST(InputLimitsTest, BinaryPropertyListStructure) {
    const struct {
        const char* name;
        std::vector<std::string> objects;
        std::uint64_t top;
        bool accepted;
    } cases[] = {
        {"an empty array", {"\xA0"}, 0, true},
        {"a dictionary", {"\xD1" + reference(1) + reference(2), "\x51k", "\x09"}, 0, true},
        {"an array holding itself", {"\xA1" + reference(0)}, 0, false},
        {"a cycle through two arrays", {"\xA1" + reference(1), "\xA1" + reference(0)}, 0, false},
        {"a reference past the objects", {"\xA1" + reference(7)}, 0, false},
        {"a top object past the objects", {"\xA0"}, 3, false},
        {"members running into the offset table", {"\xAF\x10\x70"}, 0, false},
        {"an extended count that is not an integer", {"\xAF\x51" + reference(0)}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<bool>(checkPropertyListShape(binaryList(c.objects, c.top))),
                  c.accepted);
    }
    EXPECT_FALSE(checkPropertyListShape("bplist00"));
    EXPECT_FALSE(checkPropertyListShape("bplist00" + std::string(32, '\xff')));
}

TEST(InputLimitsTest, BinaryPropertyListNesting) {
    const auto nested = [](std::size_t depth) {
        std::vector<std::string> objects;
        for (std::size_t i = 0; i + 1 < depth; ++i) {
            objects.push_back("\xA1" + reference(static_cast<std::uint16_t>(i + 1)));
        }
        objects.push_back("\xA0");
        return binaryList(objects);
    };
    EXPECT_TRUE(checkPropertyListShape(nested(64)));
    EXPECT_FALSE(checkPropertyListShape(nested(65)));
    EXPECT_FALSE(checkPropertyListShape(nested(20'000)));
}

TEST(InputLimitsTest, TheArchiveReaderRefusesAnExplodingArchive) {
    const auto exploding = binaryList(doublingArrays(40, 100));
    EXPECT_FALSE(readArchivedShortcut(PropertyData(exploding.begin(), exploding.end())));
}

}  // namespace
}  // namespace velora
