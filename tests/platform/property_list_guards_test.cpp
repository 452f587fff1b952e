/*
 * Tests checkPropertyListShape, which screens raw property-list bytes before libplist sees them.
 * It covers a nesting limit for XML and binary lists, refusal of binary lists whose shared
 * references expand exponentially, checks on object references, dictionary keys and the top
 * object, and a size limit given through options. Binary cases are built with binaryList and
 * reference from test_files.
 */
#include <gtest/gtest.h>

#include <plist/plist.h>

#include <cstdlib>

#include "../helpers/binary_plist.hpp"
#include "platform/plist/property_list_guards.hpp"

namespace velora {
namespace {

using namespace test_files;

std::string nestedXml(std::size_t depth) {
    std::string xml = R"(<?xml version="1.0"?><!-- <array> --><plist version="1.0">)";
    // Even levels open an array and odd levels a dictionary with key "k", so both container kinds
    // count toward the depth; the commented-out tag and "<dict >" with a space are part of every
    // input.
    for (std::size_t i = 0; i < depth; ++i) xml += i % 2 ? "<dict ><key>k</key>" : "<array>";
    xml += "<array/><dict/>";
    // Counts i down from depth-1 to 0, closing the tags in reverse order of opening.
    for (std::size_t i = depth; i-- > 0;) xml += i % 2 ? "</dict>" : "</array>";
    return xml + "</plist>";
}

TEST(PropertyListGuardsTest, XmlPropertyListNesting) {
    EXPECT_TRUE(checkPropertyListShape(nestedXml(64)));
    EXPECT_FALSE(checkPropertyListShape(nestedXml(65)));
    EXPECT_FALSE(checkPropertyListShape(nestedXml(200'000)));
}

TEST(PropertyListGuardsTest, BinaryPropertyListSharedValuesMayNotExplode) {
    // A list that libplist reads: shared data a few times over is fine.
    const auto modest = binaryList(doublingArrays(2, 100));
    // Two levels of sharing over 100 bytes must pass the guard, and libplist must then parse it.
    EXPECT_TRUE(checkPropertyListShape(modest));
    plist_t parsed = nullptr;
    plist_from_memory(modest.data(), static_cast<std::uint32_t>(modest.size()), &parsed);
    EXPECT_NE(parsed, nullptr);
    plist_free(parsed);

    // 2^40 copies out of a few hundred bytes.
    const auto exploding = binaryList(doublingArrays(40, 100));
    // Forty levels must be refused, with "shared values" in the reason.
    const auto checked = checkPropertyListShape(exploding);
    ASSERT_FALSE(checked);
    EXPECT_NE(checked.error().find("shared values"), std::string::npos) << checked.error();
}

TEST(PropertyListGuardsTest, BinaryPropertyListStructure) {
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
        {"a dictionary key that is a number",
         {"\xD1" + reference(1) + reference(1), "\x10\x01"},
         0,
         false},
        {"a dictionary key that is an array",
         {"\xD1" + reference(1) + reference(2), "\xA0", "\x09"},
         0,
         false},
        {"a UTF-16 dictionary key",
         {"\xD1" + reference(1) + reference(2), std::string("\x61\0k", 3), "\x09"},
         0,
         true},
        {"an ASCII dictionary key holding a NUL",
         {"\xD1" + reference(1) + reference(2), std::string("\x53k\0y", 4), "\x09"},
         0,
         false},
        {"a UTF-16 dictionary key holding a NUL",
         {"\xD1" + reference(1) + reference(2), std::string("\x62\x00k\0\0", 5), "\x09"},
         0,
         false},
        {"a dictionary key running past the objects",
         {"\xD1" + reference(1) + reference(2), "\x55k", "\x09"},
         0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // top is the index of the top object, passed to binaryList.
        EXPECT_EQ(static_cast<bool>(checkPropertyListShape(binaryList(c.objects, c.top))),
                  c.accepted);
    }
    // The "bplist00" header alone, or followed by 32 bytes of 0xff, must be refused rather than
    // read past.
    EXPECT_FALSE(checkPropertyListShape("bplist00"));
    EXPECT_FALSE(checkPropertyListShape("bplist00" + std::string(32, '\xff')));
}

TEST(PropertyListGuardsTest, RefusesFilesLargerThanTheLimit) {
    const std::string xml = R"(<?xml version="1.0"?><plist version="1.0"><dict/></plist>)";
    // The limit includes its bound: a size equal to maximumBytes passes and one byte over is
    // refused.
    EXPECT_TRUE(checkPropertyListShape(xml, {.maximumBytes = xml.size()}));
    const auto refused = checkPropertyListShape(xml, {.maximumBytes = xml.size() - 1});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("larger than"), std::string::npos) << refused.error();
}

TEST(PropertyListGuardsTest, BinaryPropertyListNesting) {
    const auto nested = [](std::size_t depth) {
        std::vector<std::string> objects;
        // Object i refers to i+1, giving depth-1 one-element arrays ending in an empty one, so
        // `depth` counts every container: 64 passes and 65 is refused.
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

}  // namespace
}  // namespace velora
