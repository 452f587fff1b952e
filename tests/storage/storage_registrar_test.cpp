/*
 * Exercises StorageRegistrar, which holds one record under one key, and ConfigurationStore, which
 * hands out registrars per kind and computes slider steps. A registrar loads its key's data from
 * the user defaults and uses the record type's default when the key is absent, not data or
 * undecodable, keeping such bytes until the first assignment. Each differing setValue is logged as
 * a set, or as a removal when the record cannot be encoded, in order. The defaults are
 * synchronized once at the end of the current queue work, or as the queue's next work when none is
 * running. The Storage handle reads and writes single members of a registrar's record and calls
 * its watchers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "recording_user_defaults.hpp"
#include "storage/configuration_store.hpp"
#include "storage/storage.hpp"
#include "support/manual_main_queue.hpp"

namespace velora {
namespace {

using testing::RecordingUserDefaults;
using Write = RecordingUserDefaults::Write;

// Key code 14 with modifierFlags 0x100000; the expected JSON below shows the flags as 1048576.
constexpr Shortcut commandE{14, 0x100000};
// The same key with 0x120000, that is 0x100000 plus 0x20000, which the JSON shows as 1179648.
constexpr Shortcut commandShiftE{14, 0x120000};

class StorageRegistrarTest : public ::testing::Test {
  protected:
    RecordingUserDefaults defaults;
    ManualMainQueue queue;
};

// A fresh store reports every registrar of every kind at its value-initialized record and the
// settings at Settings{}, yet after draining, the log and the defaults are both empty.
TEST_F(StorageRegistrarTest, FreshInstallationWritesNothingUntilARecordChanges) {
    ConfigurationStore store(defaults, queue);
    // forEachKind calls the generic lambda once per kind with a std::type_identity tag, so Kind
    // can name registrars<Kind>().
    forEachKind([&]<class Kind>(std::type_identity<Kind>) {
        store.registrars<Kind>().forEach([](Kind, const auto& registrar) {
            // std::decay_t strips reference and const from what value() returns, giving the record
            // type to value-initialize.
            EXPECT_EQ(registrar.value(), typename std::decay_t<decltype(registrar.value())>{});
        });
    });
    EXPECT_EQ(store.sharedSettings().value(), Settings{});
    queue.drain();
    EXPECT_TRUE(defaults.writes.empty());
    EXPECT_TRUE(defaults.allEntries().empty());
}

// With nothing stored the loaded value is the default, so both assignments equal it and are
// skipped: no log entry and no synchronization.
TEST_F(StorageRegistrarTest, AssigningTheCurrentValueWritesNothing) {
    StorageRegistrar<LRShortcutConfiguration> registrar("Key - return", {}, defaults, queue);
    registrar.setValue({});
    registrar.setValue({});
    queue.drain();
    EXPECT_TRUE(defaults.writes.empty());
    EXPECT_EQ(defaults.synchronizations, 0);
}

// Within one work the repeated value is dropped, but A, B and the return to the default are all
// logged in order, the empty record as {}, and one synchronization follows the work.
TEST_F(StorageRegistrarTest, EveryDifferingValueIsStoredInOrderAndTheTurnWrittenOnce) {
    StorageRegistrar<LRShortcutConfiguration> registrar("Key - return", {}, defaults, queue);
    queue.post([&] {
        registrar.setValue({commandE});
        registrar.setValue({commandShiftE});
        registrar.setValue({commandShiftE});  // equal to the one before: skipped
        registrar.setValue({});
        // The synchronization waits for the end of the work, so the count is still 0 here.
        EXPECT_EQ(defaults.synchronizations, 0) << "written before the turn ended";
    });
    queue.drain();
    const std::vector<Write> expected{
        {"Key - return", R"({"shortcut":{"keyCode":14,"modifierFlags":1048576}})"},
        {"Key - return", R"({"shortcut":{"keyCode":14,"modifierFlags":1179648}})"},
        {"Key - return", "{}"},
    };
    EXPECT_EQ(defaults.writes, expected);
    EXPECT_EQ(defaults.synchronizations, 1);
}

// The nested post runs only after the outer work ends; seeing 1 there shows the synchronization
// runs between the two works, not after the whole drain.
TEST_F(StorageRegistrarTest, TheTurnIsWrittenBeforeTheNextWorkRuns) {
    StorageRegistrar<LRShortcutConfiguration> registrar("Key - return", {}, defaults, queue);
    int writtenBeforeNextWork = -1;
    queue.post([&] {
        registrar.setValue({commandE});
        queue.post([&] { writtenBeforeNextWork = defaults.synchronizations; });
    });
    queue.drain();
    EXPECT_EQ(writtenBeforeNextWork, 1);
    // An assignment outside any work is written as the queue's next work.
    registrar.setValue({});
    // drain returns how many works ran; the 1 here is the work the assignment posted, and it
    // raises the count to 2.
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(defaults.synchronizations, 2);
}

// Setting a value and back within one turn is not collapsed: two sets are logged, the second
// carrying the old record, and the stored text ends equal to it.
TEST_F(StorageRegistrarTest, SettingAValueAndBackInOneTurnEndsWithTheOldValue) {
    defaults.setText("Menu Item - undo", R"({"shortcut":{"keyCode":6,"modifierFlags":1048576}})");
    StorageRegistrar<LRShortcutConfiguration> registrar("Menu Item - undo", {}, defaults, queue);
    const auto old = registrar.value();
    ASSERT_EQ(old.shortcut, (Shortcut{6, 0x100000}));

    registrar.setValue({commandE});
    registrar.setValue(old);
    queue.drain();
    ASSERT_EQ(defaults.writes.size(), 2u);
    EXPECT_EQ(defaults.writes[0].key, "Menu Item - undo");
    // writes[1].text can be dereferenced because a set of data is logged with its text, not as a
    // removal.
    EXPECT_EQ(fromJsonText<LRShortcutConfiguration>(*defaults.writes[1].text), old);
    EXPECT_EQ(fromJsonText<LRShortcutConfiguration>(*defaults.text("Menu Item - undo")), old);
}

// The stored record gives value and increment shortcut; the decrement shortcut it lacks reads as
// nullopt.
TEST_F(StorageRegistrarTest, LoadsTheStoredRecord) {
    defaults.setText("Slider - exposure",
                     R"({"value":0.2,"incrementShortcut":{"keyCode":14,"modifierFlags":1179648}})");
    ConfigurationStore store(defaults, queue);
    const auto& record = store.registrar(LRSlider::exposure).value();
    EXPECT_EQ(record.value, 0.2);
    EXPECT_EQ(record.incrementShortcut, commandShiftE);
    EXPECT_FALSE(record.decrementShortcut);
}

// Stored values that are not the record's JSON: the default is used and the bytes stay
// until the first assignment replaces them.
TEST_F(StorageRegistrarTest, UndecodableStoredDataFallsBackToTheDefaultAndIsKept) {
    // Not JSON, a shortcut without modifierFlags, a string keyCode, an array instead of an object,
    // and empty data.
    const std::vector<std::string> undecodable{
        "not json",
        R"({"shortcut":{"keyCode":14}})",
        R"({"shortcut":{"keyCode":"14","modifierFlags":0}})",
        R"([])",
        "",
    };
    // Each case gets its own RecordingUserDefaults so one case's key and log cannot reach the
    // next; the fixture queue is shared and drained in each case.
    for (const auto& text : undecodable) {
        SCOPED_TRACE(text);
        RecordingUserDefaults local;
        local.setText("Button - autoStraighten", text);
        StorageRegistrar<LRShortcutConfiguration> registrar("Button - autoStraighten", {}, local,
                                                            queue);
        EXPECT_EQ(registrar.value(), LRShortcutConfiguration{});
        queue.drain();
        // Draining after the load leaves the undecodable bytes as they were, so the store does not
        // rewrite them on its own.
        EXPECT_EQ(local.text("Button - autoStraighten"), text);

        registrar.setValue({commandE});
        queue.drain();
        EXPECT_EQ(fromJsonText<LRShortcutConfiguration>(*local.text("Button - autoStraighten")),
                  LRShortcutConfiguration{commandE});
    }
}

// Calling UserDefaultsStore::set directly stores the integer without a log entry; a value that is
// not data reads as the default.
TEST_F(StorageRegistrarTest, AStoredValueThatIsNotDataIsIgnored) {
    defaults.UserDefaultsStore::set("Key - return", PropertyValue(std::int64_t{5}));
    StorageRegistrar<LRShortcutConfiguration> registrar("Key - return", {}, defaults, queue);
    EXPECT_EQ(registrar.value(), LRShortcutConfiguration{});
}

// NaN and infinity have no JSON number form, so the record cannot be encoded; the key is removed
// instead, logged as one removal with one synchronization.
TEST_F(StorageRegistrarTest, ARecordThatCannotBeEncodedRemovesItsKey) {
    for (const double step :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        RecordingUserDefaults local;
        local.setText("Slider - exposure", R"({"value":0.2})");
        StorageRegistrar<LRSliderConfiguration> registrar("Slider - exposure", {}, local, queue);
        registrar.setValue({step, std::nullopt, commandE});
        queue.drain();
        EXPECT_EQ(local.writes, (std::vector<Write>{{"Slider - exposure", std::nullopt}}));
        EXPECT_FALSE(local.value("Slider - exposure"));
        EXPECT_EQ(local.synchronizations, 1);
    }
}

// Each setMember changes one member of the registrar's record and calls the watcher, giving two
// changes; the registrar holds the new record at once, while the defaults get it only after the
// drain.
TEST_F(StorageRegistrarTest, StorageHandleReadsWritesAndWatchesTheHolder) {
    ConfigurationStore store(defaults, queue);
    Storage storage(store.registrar(LRSlider::tint));
    int changes = 0;
    auto watching = storage.watch([&] { ++changes; });

    storage.setMember(&LRSliderConfiguration::value, std::optional<double>(4.0));
    storage.setMember(&LRSliderConfiguration::incrementShortcut, std::optional(commandE));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(storage.member(&LRSliderConfiguration::value), 4.0);
    EXPECT_EQ(store.registrar(LRSlider::tint).value(),
              (LRSliderConfiguration{4.0, std::nullopt, commandE}));

    queue.drain();
    EXPECT_EQ(fromJsonText<LRSliderConfiguration>(*defaults.text("Slider - tint")),
              (LRSliderConfiguration{4.0, std::nullopt, commandE}));
}

// The key is set on the defaults after the store is built and before this registrar is requested,
// and its value still shows.
TEST_F(StorageRegistrarTest, TablesReadTheUserDefaultsWhenFirstUsed) {
    ConfigurationStore store(defaults, queue);
    defaults.setText("CheckBox - Remove Chromatic Aberration",
                     R"({"shortcut":{"keyCode":0,"modifierFlags":0}})");
    EXPECT_EQ(store.registrar(LRCheckbox::removeChromaticAberration).value().shortcut,
              (Shortcut{0, 0}));
}

// personal sets shouldEnablePersonalizedChanges, value is the slider record's own value, and step
// is what sliderStep must return.
struct StepCase {
    const char* name;
    bool personal;
    std::optional<double> value;
    LRSlider slider;
    double step;
};

// With personalization off the own value is ignored and the slider's fallback applies, 0.1 for
// exposure and 100 for temperature; with it on, 0.3 and 7 come from the own value and tint without
// one falls back to 3.
TEST_F(StorageRegistrarTest, SliderStepUsesTheOwnValueOnlyWhenPersonalizedChangesAreOn) {
    const StepCase cases[] = {
        {"off, value set", false, 0.3, LRSlider::exposure, 0.1},
        {"off, no value", false, std::nullopt, LRSlider::temperature, 100},
        {"on, value set", true, 0.3, LRSlider::exposure, 0.3},
        {"on, no value", true, std::nullopt, LRSlider::tint, 3},
        {"on, value set, other default", true, 7, LRSlider::maskAmount, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUserDefaults local;
        ConfigurationStore store(local, queue);
        auto settings = store.sharedSettings().value();
        settings.sliderChangePreferences.shouldEnablePersonalizedChanges = c.personal;
        store.sharedSettings().setValue(settings);
        store.registrar(c.slider).setValue({c.value, std::nullopt, std::nullopt});
        // sliderStep is checked before the drain, so it uses the settings and record held in
        // memory, not the stored text.
        EXPECT_EQ(store.sliderStep(c.slider), c.step);
        queue.drain();
    }
}

}  // namespace
}  // namespace velora
