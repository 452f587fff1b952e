#include <gtest/gtest.h>

#include "../helpers/binary_plist.hpp"
#include "keyed_archive_writer.hpp"
#include "mapping/keyed_archive_reader.hpp"

namespace velora {
namespace {

using testing::ArchivedShortcut;
using testing::ArchiveFormat;
using testing::keyedArchive;

struct ArchiveCase {
    const char* name;
    ArchivedShortcut spec;
    std::optional<Shortcut> expected;
};

ArchivedShortcut with(auto change) {
    ArchivedShortcut spec;
    change(spec);
    return spec;
}

TEST(KeyedArchiveReaderTest, ReadsTheRootShortcutInBothFormats) {
    const ArchiveCase cases[] = {
        {"Command-Shift-E", {}, Shortcut{14, 0x120000}},
        {"flags reduced to the four modifiers",
         with([](auto& s) { s.modifierFlags = 0x10000 | 0x800000 | 0x100000 | 0x108; }),
         Shortcut{14, 0x100000}},
        {"no modifier", with([](auto& s) { s.keyCode = 0, s.modifierFlags = 0; }), Shortcut{0, 0}},
        {"another class", with([](auto& s) { s.className = "NSObject"; }), std::nullopt},
        {"a subclass's name", with([](auto& s) { s.className += "Subclass"; }), std::nullopt},
        {"no root", with([](auto& s) { s.withRoot = false; }), std::nullopt},
        {"root is the class", with([](auto& s) { s.rootReference = 2; }), std::nullopt},
        {"root is \"$null\"", with([](auto& s) { s.rootReference = 0; }), std::nullopt},
        {"root out of range", with([](auto& s) { s.rootReference = 3; }), std::nullopt},
        {"root far out of range", with([](auto& s) { s.rootReference = 1ull << 40; }),
         std::nullopt},
        {"no key code", with([](auto& s) { s.withKeyCode = false; }), std::nullopt},
        {"no flags", with([](auto& s) { s.withModifierFlags = false; }), std::nullopt},
    };
    for (const auto format : {ArchiveFormat::binary, ArchiveFormat::xml}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (format == ArchiveFormat::binary ? " (binary)" : " (XML)"));
            EXPECT_EQ(readArchivedShortcut(keyedArchive(c.spec, format)), c.expected);
        }
    }
}

TEST(KeyedArchiveReaderTest, ReadsTheXmlSpellingOfReferences) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>$archiver</key><string>NSKeyedArchiver</string>
<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>
<key>$objects</key><array>
  <string>$null</string>
  <dict><key>$class</key><dict><key>CF$UID</key><integer>2</integer></dict>
        <key>KeyCode</key><integer>36</integer>
        <key>ModifierFlags</key><integer>262144</integer></dict>
  <dict><key>$classname</key><string>MASShortcut</string></dict>
</array></dict></plist>)";
    EXPECT_EQ(readArchivedShortcut(PropertyData(xml.begin(), xml.end())), (Shortcut{36, 0x40000}));
}

TEST(KeyedArchiveReaderTest, DataThatIsNoArchiveYieldsNoShortcut) {
    const std::vector<std::string> notArchives{
        "",
        "garbage",
        "bplist00",
        "bplist00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
        "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff",
        R"({"keyCode":14,"modifierFlags":0})",
        "<plist><array><integer>1</integer></array></plist>",
        "<plist><dict><key>$objects</key><string>x</string></dict></plist>",
    };
    for (const auto& text : notArchives) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(readArchivedShortcut(PropertyData(text.begin(), text.end())));
    }
    const auto truncated = keyedArchive({}, ArchiveFormat::binary);
    for (std::size_t length = 0; length < truncated.size(); length += 7) {
        const PropertyData part(truncated.begin(), truncated.begin() + length);
        EXPECT_FALSE(readArchivedShortcut(part)) << length;
    }
}

TEST(KeyedArchiveReaderTest, RefusesAnArchiveWhoseSharedValuesExplode) {
    const auto exploding = test_files::binaryList(test_files::doublingArrays(40, 100));
    EXPECT_FALSE(readArchivedShortcut(PropertyData(exploding.begin(), exploding.end())));
}

}  // namespace
}  // namespace velora
