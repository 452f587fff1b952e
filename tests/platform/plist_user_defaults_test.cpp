/*
 * Exercises PlistUserDefaults against real files in a fresh temporary folder per test. Values
 * round-trip through synchronize into a new instance, and writes happen only after a change and on
 * destruction. Corrupt or hostile files are moved aside next to the original and reported on
 * standard error, and several instances over one file merge only their own changes under a file
 * lock. Options hooks (beforeSetAside, beforeAsideRename, lockWait) let a test step in at exact
 * moments, and hostile inputs run in a memory-capped child process so a blown limit shows up as a
 * signal.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "../helpers/binary_plist.hpp"
#include "../helpers/child_process.hpp"
#include "platform/plist/plist_user_defaults.hpp"
#include "platform/plist/property_list_codec.hpp"
#include "support/file_lock.hpp"

namespace velora {
namespace {

namespace fs = std::filesystem;

// Reads raw bytes, so comparisons see embedded NULs exactly.
std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the bytes are on disk
// before the next step reads the file.
void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Sorted so a folder listing can be compared with a fixed vector whatever order the directory
// iterator yields.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class PlistUserDefaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, which is why the string's own buffer is passed and
        // then taken as the folder.
        auto pattern = (fs::temp_directory_path() / "velora-defaults-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The "velora" subfolder is not created here; some tests create it first, and the others
        // need PlistUserDefaults to create it when it writes.
        file = folder / "velora" / "com.velora.app.plist";
    }
    // Removes the plist, its lock file and any corrupt copies in one go.
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    fs::path file;
};

// All 256 byte values plus a trailing zero, so data must survive with no truncation at a NUL and
// no text conversion.
PropertyData everyByte() {
    PropertyData bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    bytes.push_back(0);
    return bytes;
}

TEST_F(PlistUserDefaultsTest, AFreshInstanceReadsBackEveryValueExactly) {
    // One entry per kind of value, plus edge cases: empty data and text, XML special characters
    // and a two-byte UTF-8 letter, a double near underflow, and nested containers, some of them
    // empty.
    const PropertyDictionary entries{
        {"Slider - exposure", PropertyData{'{', '"', 'v', '"', ':', '1', '}'}},
        {"bytes", everyByte()},
        {"empty data", PropertyData{}},
        {"SettingsTabSelection", 2},
        {"negative", -25212},
        {"modifierSmaller", 0x120000},
        {"real", 0.1},
        {"tiny", 1e-300},
        {"flag", true},
        {"text", "Constrain <to> & \"Image\" \xc3\xa9"},
        {"empty text", ""},
        {"date", PropertyDate{86400.0 * 365}},
        {"keyPairs", PropertyDictionary{{"list", PropertyArray{1, "two", PropertyArray{}}},
                                        {"nested", PropertyDictionary{}}}},
    };
    {
        // Scoped so this instance is destroyed before the file is read again.
        PlistUserDefaults defaults(file);
        for (const auto& [key, value] : entries) defaults.set(key, value);
        // Registered defaults are answered by this instance but never written, which the reread
        // below checks.
        defaults.registerDefaults({{"registered", true}});
        ASSERT_TRUE(defaults.synchronize());
    }
    PlistUserDefaults reread(file);
    // storedEntries must equal exactly what was set, with nothing registered mixed in.
    EXPECT_EQ(reread.storedEntries(), entries);
    EXPECT_EQ(reread.data("bytes"), everyByte());
    EXPECT_EQ(reread.value("registered"), std::nullopt) << "registered defaults are not stored";
    // A readable file is never set aside.
    EXPECT_FALSE(reread.movedAsideTo());
}

TEST_F(PlistUserDefaultsTest, WritesLeaveNoTemporaryFileBehind) {
    PlistUserDefaults defaults(file);
    for (int i = 0; i < 5; ++i) {
        defaults.set("n", i);
        ASSERT_TRUE(defaults.synchronize());
    }
    // Besides the plist only its ".lock" file may remain: five writes must leave nothing temporary
    // in the folder.
    EXPECT_EQ(namesIn(file.parent_path()),
              (std::vector<std::string>{"com.velora.app.plist", "com.velora.app.plist.lock"}));
    // The last write wins: the loop ends with 4.
    EXPECT_EQ(PlistUserDefaults(file).integer("n"), 4);
}

TEST_F(PlistUserDefaultsTest, WritesOnlyWhenSomethingChangedAndWhenDestroyed) {
    {
        PlistUserDefaults defaults(file);
        // With no change yet, synchronize succeeds without creating the file.
        ASSERT_TRUE(defaults.synchronize());
        EXPECT_FALSE(fs::exists(file)) << "nothing to write yet";
        defaults.set("a", 1);
        ASSERT_TRUE(defaults.synchronize());
        // Deleting the file behind the instance's back shows that the next synchronize does not
        // rewrite when nothing changed since the last write.
        fs::remove(file);
        ASSERT_TRUE(defaults.synchronize());
        EXPECT_FALSE(fs::exists(file)) << "no change since the last write";
        // These pending changes are stored only by the destructor, and the removal is stored too,
        // so just "b" remains.
        defaults.remove("a");
        defaults.set("b", 2);
    }
    EXPECT_EQ(PlistUserDefaults(file).storedEntries(), (PropertyDictionary{{"b", 2}}));
}

TEST_F(PlistUserDefaultsTest, ACorruptFileIsMovedAsideNeverOverwrittenAndReported) {
    fs::create_directories(file.parent_path());
    // Truncated XML: a key with no value and no closing tags.
    const std::string garbage = "<?xml version=\"1.0\"?><plist><dict><key>Settings</key>";
    writeFile(file, garbage);

    ::testing::internal::CaptureStderr();
    // The constructor finds the file unreadable, renames it and reports on standard error, so the
    // capture must surround it.
    PlistUserDefaults defaults(file);
    const auto message = ::testing::internal::GetCapturedStderr();

    ASSERT_TRUE(defaults.movedAsideTo());
    const auto aside = *defaults.movedAsideTo();
    EXPECT_EQ(aside.parent_path(), file.parent_path());
    // The copy keeps the file's name plus ".corrupt-" and a suffix, in the same folder, so the
    // original name is free for fresh settings.
    EXPECT_TRUE(aside.filename().string().starts_with("com.velora.app.plist.corrupt-"));
    EXPECT_EQ(contentsOf(aside), garbage);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(defaults.allEntries().empty());
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find(aside.string()), std::string::npos) << message;
    EXPECT_NE(message.find("empty defaults"), std::string::npos) << message;

    // Writing after a set-aside creates a new file and must leave the moved copy untouched.
    defaults.set("Settings", PropertyData{'{', '}'});
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(contentsOf(aside), garbage) << "the corrupt copy is kept as it was";
    EXPECT_EQ(PlistUserDefaults(file).data("Settings"), (PropertyData{'{', '}'}));
}

TEST_F(PlistUserDefaultsTest, ASecondCorruptFileGetsAnAsideNameOfItsOwn) {
    fs::create_directories(file.parent_path());
    writeFile(file, "first");
    ::testing::internal::CaptureStderr();
    PlistUserDefaults first(file);
    // A second damaged file at the same path must get a different aside name, or it would replace
    // the first copy.
    writeFile(file, "second");
    PlistUserDefaults second(file);
    (void)::testing::internal::GetCapturedStderr();

    ASSERT_TRUE(first.movedAsideTo() && second.movedAsideTo());
    EXPECT_NE(*first.movedAsideTo(), *second.movedAsideTo());
    EXPECT_EQ(contentsOf(*first.movedAsideTo()), "first");
    EXPECT_EQ(contentsOf(*second.movedAsideTo()), "second");
}

// Two starts over one damaged file: the other sets it aside and stores fresh settings while
// this one is about to set it aside too. This one reads the fresh file instead, and the
// damaged copy stays where the other put it.
TEST_F(PlistUserDefaultsTest, TwoStartsOverOneDamagedFileKeepBothFiles) {
    fs::create_directories(file.parent_path());
    writeFile(file, "damaged");
    std::optional<fs::path> otherAside;
    PlistUserDefaults::Options options;
    // Runs inside the constructor after it has judged the file damaged and before it renames it;
    // the nested instance sets the file aside and writes fresh settings in that gap.
    options.beforeSetAside = [&] {
        PlistUserDefaults other(file);
        otherAside = other.movedAsideTo();
        other.set("Settings", PropertyData{'{', '}'});
        EXPECT_TRUE(other.synchronize());
    };
    ::testing::internal::CaptureStderr();
    // Must notice that the file now reads fine and load it rather than move the fresh settings
    // aside.
    const PlistUserDefaults defaults(file, options);
    (void)::testing::internal::GetCapturedStderr();

    ASSERT_TRUE(otherAside);
    EXPECT_FALSE(defaults.movedAsideTo());
    EXPECT_EQ(defaults.data("Settings"), (PropertyData{'{', '}'}));
    EXPECT_EQ(contentsOf(*otherAside), "damaged");
}

// Whatever appears under the free name just before the rename (a writer that takes no lock)
// is never replaced: the next suffix is taken. A file that went, or was replaced by a
// readable one, in that moment is read again instead of being set aside.
TEST_F(PlistUserDefaultsTest, ASetAsideReplacesNothingAndRereadsAFileThatChanged) {
    fs::create_directories(file.parent_path());
    const struct {
        const char* name;
        std::function<void(const fs::path& asideName)> meanwhile;
        bool setAside;
        PropertyDictionary entries;
    } cases[] = {
        {"the name is taken", [](const fs::path& name) { writeFile(name, "kept"); }, true, {}},
        {"the file has gone", [&](const fs::path&) { fs::remove(file); }, false, {}},
        {"the file was replaced by a readable one",
         [&](const fs::path&) {
             // A valid file dropped in just before the rename must be read, not set aside.
             writeFile(file, xmlPropertyList({{"SettingsTabSelection", 2}}));
         },
         false,
         {{"SettingsTabSelection", 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from a damaged file, since earlier cases moved or removed it.
        writeFile(file, "damaged");
        std::optional<fs::path> first;
        PlistUserDefaults::Options options;
        // Receives each candidate aside name before the rename; the guard acts only on the first,
        // else "the name is taken" would fill every later candidate too.
        options.beforeAsideRename = [&](const fs::path& name) {
            if (first) return;
            first = name;
            c.meanwhile(name);
        };
        ::testing::internal::CaptureStderr();
        const PlistUserDefaults defaults(file, options);
        (void)::testing::internal::GetCapturedStderr();

        ASSERT_TRUE(first);
        EXPECT_EQ(defaults.movedAsideTo().has_value(), c.setAside);
        EXPECT_EQ(defaults.allEntries(), c.entries);
        if (c.setAside) {
            // When the first name was taken, the next suffix is used and the file written there is
            // left holding "kept".
            EXPECT_NE(*defaults.movedAsideTo(), *first);
            EXPECT_EQ(contentsOf(*defaults.movedAsideTo()), "damaged");
            EXPECT_EQ(contentsOf(*first), "kept");
        }
        // Clears the folder between cases; a corrupt copy may exist only in the case that expects
        // a set-aside.
        for (const auto& name : namesIn(file.parent_path())) {
            EXPECT_FALSE(name.find("corrupt") != std::string::npos && !c.setAside) << name;
            fs::remove(file.parent_path() / name);
        }
    }
}

// Two instances over one file (the application and velora-cli): each write puts in only what
// that instance changed, so neither undoes the other; the later change of a shared key wins.
TEST_F(PlistUserDefaultsTest, TwoWritersNeverUndoEachOther) {
    {
        // Its destructor stores both keys, so both later instances start from them.
        PlistUserDefaults before(file);
        before.set("shared", 0);
        before.set("gone", 0);
    }
    PlistUserDefaults application(file);
    // Both instances load before either writes.
    PlistUserDefaults tool(file);
    tool.set("imported", 1);
    tool.set("shared", 1);
    // The tool removes "gone" even though the application still holds it in memory.
    tool.remove("gone");
    ASSERT_TRUE(tool.synchronize());
    application.set("edited", 2);
    // The application writes only "edited", so it neither puts "gone" back nor resets "shared" to
    // 0.
    ASSERT_TRUE(application.synchronize());
    EXPECT_EQ(PlistUserDefaults(file).allEntries(),
              (PropertyDictionary{{"imported", 1}, {"shared", 1}, {"edited", 2}}));
    // The application keeps its loaded value while the file now holds the tool's 1.
    EXPECT_EQ(application.integer("shared"), 0) << "a running instance does not reload";
}

// A writer stuck holding the lock costs a bounded wait: the write gives up with a message and
// keeps its changes, which the next write stores.
TEST_F(PlistUserDefaultsTest, AWriteGivesUpOnAHeldLockAndKeepsItsChanges) {
    fs::create_directories(file.parent_path());
    // Only lockWait is set; 20 ms bounds how long the blocked write waits.
    PlistUserDefaults defaults(file, {.lockWait = std::chrono::milliseconds(20)});
    defaults.set("a", 1);
    {
        // A zero wait takes the lock at once or fails; it is held until the end of this scope.
        auto held = FileLock::acquire(file, std::chrono::milliseconds(0));
        ASSERT_TRUE(held);
        ::testing::internal::CaptureStderr();
        // After waiting lockWait, synchronize reports failure, names the other holder and says the
        // changes are kept; nothing reaches the file.
        EXPECT_FALSE(defaults.synchronize());
        const auto message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("another program"), std::string::npos) << message;
        EXPECT_NE(message.find("kept"), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(file));
    }
    // With the lock released, one write stores both the kept "a" and the new "b".
    defaults.set("b", 2);
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(PlistUserDefaults(file).allEntries(), (PropertyDictionary{{"a", 1}, {"b", 2}}));
}

TEST_F(PlistUserDefaultsTest, APropertyListThatIsNotADictionaryCountsAsCorrupt) {
    fs::create_directories(file.parent_path());
    // Well-formed XML whose root is an array, refused just like garbage.
    writeFile(file, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array><integer>1</integer></array></plist>)");
    ::testing::internal::CaptureStderr();
    PlistUserDefaults defaults(file);
    const auto message = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(defaults.movedAsideTo());
    EXPECT_NE(message.find("the root is not a dictionary"), std::string::npos) << message;
}

std::string deepXml(std::size_t depth) {
    // A dictionary with key "k" whose value is `depth` nested arrays.
    std::string xml = R"(<?xml version="1.0"?><plist version="1.0"><dict><key>k</key>)";
    for (std::size_t i = 0; i < depth; ++i) xml += "<array>";
    for (std::size_t i = 0; i < depth; ++i) xml += "</array>";
    return xml + "</dict></plist>";
}

// A dictionary whose one value is `depth` arrays, each holding the next.
std::string deepBinary(std::size_t depth) {
    using namespace test_files;
    // Each pushed array refers to the index one past its own, so the chain runs to the final empty
    // array; at 30 000 levels the indices still fit reference's 16-bit argument.
    std::vector<std::string> objects{"\xD1" + reference(1) + reference(2), "\x51k"};
    for (std::size_t i = 0; i < depth; ++i) {
        objects.push_back("\xA1" + reference(static_cast<std::uint16_t>(objects.size() + 1)));
    }
    objects.push_back("\xA0");
    return binaryList(objects);
}

// A dictionary whose one value doubles at each of `levels` levels of shared arrays.
std::string explodingBinary(std::size_t levels) {
    using namespace test_files;
    // Each level refers twice to the same next object, so expanding fully gives 2^levels copies of
    // the 100-character value; 40 levels from a file of a few hundred bytes.
    std::vector<std::string> objects{"\xD1" + reference(1) + reference(2), "\x51k"};
    for (std::size_t i = 0; i < levels; ++i) {
        const auto next = reference(static_cast<std::uint16_t>(objects.size() + 1));
        objects.push_back("\xA2" + next + next);
    }
    objects.push_back("\x4F\x10\x64" + std::string(100, 'x'));
    return binaryList(objects);
}

// Files that would exhaust the stack or the memory, or abort the process, once handed to
// libplist. Each is set aside at start like a corrupt file, in bounded memory, and the
// defaults start empty.
TEST_F(PlistUserDefaultsTest, HostileFilesAreSetAsideInBoundedMemory) {
    using namespace test_files;
    // Each case pairs its bytes with the text that must appear in the report saying why it was
    // refused.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"shared references doubling 40 times", explodingBinary(40), "shared values"},
        {"XML nested 200 000 deep", deepXml(200'000), "nested"},
        {"binary nested 30 000 deep", deepBinary(30'000), "nested"},
        {"a dictionary key that is a number",
         binaryList({"\xD1" + reference(1) + reference(1), "\x10\x01"}), "key is not text"},
        {"an array holding itself",
         binaryList({"\xD1" + reference(1) + reference(2), "\x51k", "\xA1" + reference(2)}),
         "contains itself"},
        {"a reference outside the file",
         binaryList({"\xD1" + reference(1) + reference(9), "\x51k"}), "out of range"},
        {"larger than the limit", std::string(5 * 1024 * 1024, ' '), "larger than"},
    };
    fs::create_directories(file.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file, c.bytes);
        ::testing::internal::CaptureStderr();
        // The child has a 256 MB memory cap and no file-size cap; the result says whether it
        // exited and with what status, or which signal killed it.
        const auto end = runInChild(
            [&] {
                PlistUserDefaults defaults(file);
                // Exit 0 only if the file was set aside and the defaults start empty.
                return defaults.movedAsideTo() && defaults.allEntries().empty() ? 0 : 1;
            },
            {.memoryMegabytes = 256, .fileSizeBytes = std::nullopt});
        const auto message = ::testing::internal::GetCapturedStderr();
        // A signal means the input reached code that ran out of memory or aborted, instead of
        // being refused first.
        ASSERT_TRUE(end.exited) << "killed by signal " << end.signal;
        EXPECT_EQ(end.status, 0);
        // The rename done in the child is visible here because both share the folder.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(message.find("was moved to"), std::string::npos) << message;
        // Removes the aside copy so the next case starts from an empty folder.
        for (const auto& name : namesIn(file.parent_path())) fs::remove(file.parent_path() / name);
    }
}

// libplist's copying text reader asserts on text holding a NUL character; the fuzzer found a
// defaults file with one. libplist does not read such text whole, so it is not offered, and
// the file keeps it.
TEST_F(PlistUserDefaultsTest, TextHoldingANulCharacterIsNotOfferedAndStaysInTheFile) {
    fs::create_directories(file.parent_path());
    // Three NUL bytes sit inside the string's text, within an otherwise valid file.
    writeFile(file, std::string(R"(<?xml version="1.0"?><plist version="1.0"><dict>)"
                                R"(<key>frame</key><string>10 1)") +
                        std::string(3, '\0') + "0 500</string></dict></plist>");
    {
        PlistUserDefaults defaults(file);
        // The file itself reads, so it stays in place.
        EXPECT_FALSE(defaults.movedAsideTo());
        ::testing::internal::CaptureStderr();
        // The value is withheld and the reason is printed only when the key is asked for.
        EXPECT_EQ(defaults.value("frame"), std::nullopt);
        const auto message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("NUL character"), std::string::npos) << message;
        // A change makes the destructor write, and the write must carry the file's own text
        // through.
        defaults.set("a", 1);
    }
    EXPECT_NE(contentsOf(file).find("<string>10 1"), std::string::npos);
}

TEST_F(PlistUserDefaultsTest, ReadsABinaryPropertyListToo) {
    fs::create_directories(file.parent_path());
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "SettingsTabSelection", plist_new_uint(1));
    char* bytes = nullptr;
    std::uint32_t length = 0;
    // Builds a real binary plist with libplist; its buffer must be freed with plist_to_bin_free.
    plist_to_bin(root, &bytes, &length);
    writeFile(file, std::string(bytes, length));
    plist_to_bin_free(bytes);
    plist_free(root);

    EXPECT_EQ(PlistUserDefaults(file).integer("SettingsTabSelection"), 1);
}

// A value libplist cannot hold exactly never keeps the other entries from being written, nor
// replaces what the file has under its key: the file keeps that, with one message however
// often the file is written.
TEST_F(PlistUserDefaultsTest, AValueThatCannotBeKeptLeavesTheFilesOwnAndTheOthersAreWritten) {
    {
        PlistUserDefaults before(file);
        before.set("label", "before");
        ASSERT_TRUE(before.synchronize());
    }
    PlistUserDefaults defaults(file);
    // The length argument keeps the embedded NUL, giving a three-character string.
    defaults.set("label", std::string("a\0b", 3));
    defaults.set("moment", PropertyDate{1e10 + 0.5});
    defaults.set("a", 1);
    ::testing::internal::CaptureStderr();
    // Values that cannot be kept do not make synchronize fail; the other entries are written.
    EXPECT_TRUE(defaults.synchronize());
    defaults.set("b", 2);
    // A second write with the same unkeepable values must not report them again, which the count
    // below checks across both writes.
    EXPECT_TRUE(defaults.synchronize());
    const auto message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("\"label\" cannot be kept"), std::string::npos) << message;
    EXPECT_NE(message.find("\"moment\" cannot be kept"), std::string::npos) << message;
    std::size_t reports = 0;
    for (auto at = message.find("cannot be kept"); at != std::string::npos;
         at = message.find("cannot be kept", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 2u) << "each reported once: " << message;

    const PlistUserDefaults reread(file);
    EXPECT_FALSE(reread.movedAsideTo());
    // "label" keeps the file's "before", "moment" is absent, and the ordinary entries are stored.
    EXPECT_EQ(reread.allEntries(), (PropertyDictionary{{"label", "before"}, {"a", 1}, {"b", 2}}));
}

TEST_F(PlistUserDefaultsTest, AnUnmovableCorruptFileIsLeftAloneAndNeverWritten) {
    // Root can rename inside a folder without write permission, so the set-aside would not fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root may rename in a read-only folder";
    fs::create_directories(file.parent_path());
    writeFile(file, "garbage");
    // Owner read and execute only: the file can be read but not renamed or replaced.
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);

    ::testing::internal::CaptureStderr();
    {
        PlistUserDefaults defaults(file);
        EXPECT_FALSE(defaults.movedAsideTo());
        defaults.set("a", 1);
        // With the damaged file still in place, synchronize refuses to write over it.
        EXPECT_FALSE(defaults.synchronize());
    }
    (void)::testing::internal::GetCapturedStderr();
    // Write permission is restored so TearDown can remove the folder.
    fs::permissions(file.parent_path(), fs::perms::owner_all);
    EXPECT_EQ(contentsOf(file), "garbage");
}

// What the file holds is read exactly or not at all: never a nearby value. A value that is
// not read answers nothing, says so once, and stays in the file as it was.
TEST_F(PlistUserDefaultsTest, ValuesAreReadExactlyOrNotAtAll) {
    const auto fixture = [](const char* name) {
        // Fixtures are read from the source tree through VELORA_SOURCE_DIR.
        return contentsOf(fs::path(VELORA_SOURCE_DIR) / "tests/fixtures/defaults" / name);
    };
    // Where dates are not 64-bit, every case built with date() expects nothing, including the two
    // 32-bit limits.
    const bool wideDates = propertyListDatesAre64Bit();
    const auto date = [&](double seconds) {
        return wideDates ? std::optional<PropertyValue>(PropertyDate{seconds}) : std::nullopt;
    };
    const struct {
        const char* fixture;
        const char* key;
        std::optional<PropertyValue> expected;
    } cases[] = {
        {"far-dates.xml", "old", date(-4165314208.0)},
        {"far-dates.bplist", "new", date(6268237811.0)},
        {"date-limits.xml", "low", date(-2147483648.0)},
        {"date-limits.xml", "high", date(2147483647.0)},
        {"date-limits-fractions.bplist", "half", PropertyDate{100.5}},
        {"date-limits-fractions.bplist", "beforeReference", PropertyDate{-100.25}},
        {"integers.xml", "signedMax", std::numeric_limits<std::int64_t>::max()},
        {"integers.xml", "signedMin", std::numeric_limits<std::int64_t>::min()},
        {"integers.xml", "minusOne", -1},
        {"integers.xml", "unsignedMax", std::nullopt},
        {"reals.xml", "infinity", std::numeric_limits<double>::infinity()},
        {"nul.xml", "data", PropertyData{'a', 0, 'b'}},
        {"nul.xml", "text", std::nullopt},  // libplist reads "a\0\0"
    };
    fs::create_directories(file.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.key);
        writeFile(file, fixture(c.fixture));
        ::testing::internal::CaptureStderr();
        const PlistUserDefaults defaults(file);
        // Reading twice checks that the answer is stable and that the report is printed only once.
        const auto first = defaults.value(c.key);
        const auto second = defaults.value(c.key);
        const auto message = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(defaults.movedAsideTo());
        EXPECT_EQ(first, c.expected) << (first ? describe(*first) : "nothing");
        EXPECT_EQ(second, first);
        const auto reports = message.find("cannot be read exactly");
        // A report appears exactly when no value is expected.
        EXPECT_EQ(reports != std::string::npos, !c.expected) << message;
        if (reports != std::string::npos) {
            EXPECT_EQ(message.find("cannot be read exactly", reports + 1), std::string::npos)
                << "reported once: " << message;
        }
    }
}

TEST_F(PlistUserDefaultsTest, NotANumberIsReadAsItself) {
    fs::create_directories(file.parent_path());
    writeFile(file, contentsOf(fs::path(VELORA_SOURCE_DIR) / "tests/fixtures/defaults/reals.xml"));
    const PlistUserDefaults defaults(file);
    const auto nan = defaults.value("notANumber");
    // NaN never equals itself, so it is checked by kind and with isnan instead of by comparison.
    ASSERT_TRUE(nan && nan->is<double>());
    EXPECT_TRUE(std::isnan(*nan->as<double>()));
}

// Saves a variable's value on construction and restores it, or unsets it if it was absent, on
// destruction.
class EnvironmentVariable final {
  public:
    explicit EnvironmentVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~EnvironmentVariable() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A null value unsets the variable.
    void set(const char* value) const {
        if (value) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Stored as given, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(PlistUserDefaultsPathTest, FollowsXdgConfigHomeAndFallsBackToDotConfig) {
    EnvironmentVariable xdg("XDG_CONFIG_HOME");
    EnvironmentVariable home("HOME");
    // HOME is fixed so the fallback path is predictable.
    home.set("/home/someone");

    xdg.set("/srv/config");
    EXPECT_EQ(PlistUserDefaults::defaultPath(), "/srv/config/velora/com.velora.app.plist");
    // A relative XDG_CONFIG_HOME is ignored, like an empty or unset one, and the path falls back
    // to HOME/.config.
    xdg.set("relative/config");
    EXPECT_EQ(PlistUserDefaults::defaultPath(),
              "/home/someone/.config/velora/com.velora.app.plist");
    xdg.set("");
    EXPECT_EQ(PlistUserDefaults::defaultPath(),
              "/home/someone/.config/velora/com.velora.app.plist");
    xdg.set(nullptr);
    EXPECT_EQ(PlistUserDefaults::defaultPath(),
              "/home/someone/.config/velora/com.velora.app.plist");
}

TEST(PropertyListCodecTest, RefusesWhatIsNotAPropertyList) {
    // Empty input and JSON text both get the same error.
    EXPECT_EQ(parsePropertyList("").error(), "not a property list");
    EXPECT_EQ(parsePropertyList("{\"json\": true}").error(), "not a property list");
}

}  // namespace
}  // namespace velora
