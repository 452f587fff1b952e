/*
 * Checks the catalogue document built by catalogueJson() against a fixture read from the source
 * tree. It compares kind by kind and case by case, so a mismatch reports the kind and index, and
 * then compares the whole document. Other tests pin the number of cases per kind and the exact
 * serialized form of a few kind-specific members. They rely on the kinds keeping a fixed order:
 * index 0 buttons, 4 menu items, 5 plugin basic commands and 6 sliders.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "catalogue/catalogue_json.hpp"
#include "catalogue/json_codec.hpp"

namespace velora {
namespace {

// The expected document is kept beside the tests, written from the catalogue tables
// independently of the code under test.
Json expectedCatalogue() {
    std::ifstream file(VELORA_SOURCE_DIR "/tests/catalogue/fixtures/catalogue.json");
    return Json::parse(file);
}

TEST(CatalogueJson, EveryCaseOfEveryKindMatchesTheTables) {
    const Json expected = expectedCatalogue();
    // Dumping and reparsing compares what a serialized document holds, not the in-memory value.
    const Json actual = Json::parse(catalogueJson().dump());

    // ASSERT stops the test here, so the loop below never indexes past the shorter kinds array.
    ASSERT_EQ(actual["kinds"].size(), expected["kinds"].size());
    for (std::size_t kind = 0; kind < expected["kinds"].size(); ++kind) {
        const Json& want = expected["kinds"][kind];
        const Json& got = actual["kinds"][kind];
        EXPECT_EQ(got["kind"], want["kind"]);
        EXPECT_EQ(got["storageKeyPrefix"], want["storageKeyPrefix"]);
        ASSERT_EQ(got["cases"].size(), want["cases"].size()) << want["kind"];
        for (std::size_t i = 0; i < want["cases"].size(); ++i) {
            EXPECT_EQ(got["cases"][i], want["cases"][i]) << want["kind"] << " case " << i;
        }
    }
    EXPECT_EQ(actual["sliderLists"], expected["sliderLists"]);
    // The whole-document check also catches top-level members other than kinds and sliderLists.
    EXPECT_EQ(actual, expected);
}

TEST(CatalogueJson, CountsPerKind) {
    const auto json = catalogueJson();
    std::vector<std::size_t> counts;
    for (const auto& kind : json["kinds"]) counts.push_back(kind["cases"].size());
    // The counts follow the fixed kind order and sum to 272.
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 4, 20, 1, 138, 22, 85}));
}

TEST(CatalogueJson, ShapesOfTheKindSpecificMembers) {
    const auto json = catalogueJson();
    const auto& buttons = json["kinds"][0]["cases"];
    EXPECT_EQ(buttons[0]["requiredHelpText"], "Automatically straighten the photo.");
    // A button carries exactly one of the two help-text members, never both.
    EXPECT_FALSE(buttons[0].contains("requiresNoHelpText"));
    EXPECT_EQ(buttons[1]["requiresNoHelpText"], true);
    EXPECT_FALSE(buttons[1].contains("requiredHelpText"));

    const auto& asShot = json["kinds"][5]["cases"][7];
    EXPECT_EQ(asShot["rawValue"], "aspectRatioAsShot");
    // A query item without a value serializes with only its name, with no null value member.
    EXPECT_EQ(asShot["queryItems"].dump(), R"([{"name":"asshot"}])");

    const auto& autoSettings = json["kinds"][4]["cases"][1];
    // The expected text is not in alphabetical member order, so this relies on Json keeping
    // members in the order they were added.
    EXPECT_EQ(autoSettings["locations"][0].dump(),
              R"({"menuPath":["Photo","Develop Settings"],"name":"Auto Settings",)"
              R"("searchStrategy":"first","matchStrategy":"exact"})");
    EXPECT_EQ(json["kinds"][6]["cases"][3].dump(),
              R"({"rawValue":"exposure","title":"Exposure","defaultStep":0.1,"locations":)"
              R"([{"position":"right","isInsideScrollPanel":true,"name":"Exposure2012"}]})");
}

}  // namespace
}  // namespace velora
