#include <gtest/gtest.h>

#include "automation/ax_element_access.hpp"
#include "automation/ax_names.hpp"
#include "platform/simulated/simulated_accessibility.hpp"
#include "platform/simulated/simulated_workspace.hpp"

namespace velora {
namespace {

constexpr std::int32_t pid = 300;

constexpr const char* model = R"({"name": "Vocabulary", "application": {
    "role": "AXApplication",
    "children": [{"id": "window", "role": "AXWindow", "attributes": {
        "AXTitle": "Develop", "AXMain": true, "AXValue": 1, "AXMinValue": -100,
        "AXTop": {"ref": "slider"}, "AXLinked": [{"ref": "slider"}]},
        "children": [{"id": "slider", "role": "AXSlider", "attributes": {"AXValue": 0.5}}]}],
    "windows": ["window"]}})";

// The answer of a read that must not fail: the value or absent.
template <class T>
std::optional<T> answered(const AXRead<T>& read) {
    EXPECT_TRUE(read) << read.error().text();
    return read ? *read : std::nullopt;
}

class AXElementAccessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ax.loadApplicationJson(pid, model));
        window = *ax.element(pid, "window");
        slider = *ax.element(pid, "slider");
    }

    SimulatedAccessibility ax;
    AXElement window;
    AXElement slider;
};

// The read kinds, each reading the attribute of the window that holds its kind of value.
enum class ReadKind { text, boolean, number, element, elements, count };

struct Outcome {
    bool absent = false;
    std::optional<AXErrorCode> failure;  // none: neither absent nor failed
};

Outcome readWith(ReadKind kind, Accessibility& ax, const AXElement& element) {
    const auto judge = [](const auto& read) {
        if (!read) return Outcome{false, read.error().code};
        return Outcome{!read->has_value(), std::nullopt};
    };
    switch (kind) {
        case ReadKind::text:
            return judge(readText(ax, element, "AXTitle"));
        case ReadKind::boolean:
            return judge(readBoolean(ax, element, "AXMain"));
        case ReadKind::number:
            return judge(readDouble(ax, element, "AXMinValue"));
        case ReadKind::element:
            return judge(readElement(ax, element, "AXTop"));
        case ReadKind::elements:
            return judge(readElements(ax, element, "AXChildren"));
        case ReadKind::count:
            return judge(countValues(ax, element, "AXChildren"));
    }
    return {};
}

const char* attributeOf(ReadKind kind) {
    switch (kind) {
        case ReadKind::text:
            return "AXTitle";
        case ReadKind::boolean:
            return "AXMain";
        case ReadKind::number:
            return "AXMinValue";
        case ReadKind::element:
            return "AXTop";
        case ReadKind::elements:
        case ReadKind::count:
            return "AXChildren";
    }
    return "";
}

constexpr ReadKind allReadKinds[] = {ReadKind::text,    ReadKind::boolean,  ReadKind::number,
                                     ReadKind::element, ReadKind::elements, ReadKind::count};

constexpr AXErrorCode allCodes[] = {axError::failure,
                                    axError::illegalArgument,
                                    axError::invalidUIElement,
                                    axError::cannotComplete,
                                    axError::attributeUnsupported,
                                    axError::actionUnsupported,
                                    axError::notImplemented,
                                    axError::apiDisabled,
                                    axError::noValue,
                                    axError::notEnoughPrecision,
                                    -1};

// Which codes a read kind takes as "absent"; every other code is a failure with that code.
bool isAbsent(ReadKind kind, AXErrorCode code) {
    if (kind == ReadKind::count) {
        return code == axError::attributeUnsupported || code == axError::illegalArgument;
    }
    return code == axError::noValue || code == axError::attributeUnsupported;
}

TEST_F(AXElementAccessTest, EveryErrorCodeIsAbsentOrAFailureByReadKind) {
    for (auto kind : allReadKinds) {
        for (auto code : allCodes) {
            ax.injectError(window, attributeOf(kind), code);
            const auto outcome = readWith(kind, ax, window);
            ax.clearError(window, attributeOf(kind));
            const auto context = ::testing::Message()
                                 << "read kind " << static_cast<int>(kind) << ", code " << code;
            if (isAbsent(kind, code)) {
                EXPECT_TRUE(outcome.absent) << context;
                EXPECT_FALSE(outcome.failure) << context;
            } else {
                EXPECT_EQ(outcome.failure, code) << context;
            }
        }
        const auto plain = readWith(kind, ax, window);
        EXPECT_FALSE(plain.absent || plain.failure)
            << "without error, kind " << static_cast<int>(kind);
    }
}

TEST_F(AXElementAccessTest, AnAttributeTheElementDoesNotExposeReadsAsAbsent) {
    EXPECT_EQ(answered(readText(ax, slider, axAttribute::title)), std::optional<std::string>());
    EXPECT_EQ(answered(readDouble(ax, slider, axAttribute::maxValue)), std::optional<double>());
    EXPECT_EQ(answered(readElements(ax, slider, axAttribute::windows)),
              std::optional<std::vector<AXElement>>());
    EXPECT_EQ(answered(countValues(ax, slider, "AXNothing")), std::optional<std::int64_t>())
        << "unsupported when counted";
}

TEST_F(AXElementAccessTest, AValueOfAnotherTypeIsAnIllegalArgumentFailure) {
    const AXFailure illegal{axError::illegalArgument};
    EXPECT_EQ(readText(ax, slider, "AXValue").error(), illegal) << "a number asked as text";
    EXPECT_EQ(readDouble(ax, window, "AXTitle").error(), illegal);
    EXPECT_EQ(readElement(ax, window, "AXLinked").error(), illegal)
        << "a list asked as one element";
    EXPECT_EQ(readElements(ax, window, "AXTop").error(), illegal) << "one element asked as a list";
    EXPECT_EQ(readBoolean(ax, slider, "AXValue").error(), illegal) << "0.5 is no Boolean";
    EXPECT_EQ(answered(countValues(ax, window, "AXTitle")), std::optional<std::int64_t>())
        << "counting what is no list is absent";
}

TEST_F(AXElementAccessTest, NumbersAndBooleansReadAsEachOther) {
    EXPECT_EQ(answered(readBoolean(ax, window, "AXValue")), std::optional<bool>(true))
        << "a checkbox's 1";
    EXPECT_EQ(answered(readDouble(ax, window, "AXMain")), std::optional<double>(1.0));
}

TEST_F(AXElementAccessTest, ReadsEveryValueType) {
    EXPECT_EQ(answered(readText(ax, window, "AXTitle")), std::optional<std::string>("Develop"));
    EXPECT_EQ(answered(readBoolean(ax, window, "AXMain")), std::optional<bool>(true));
    EXPECT_EQ(answered(readDouble(ax, slider, "AXValue")), std::optional<double>(0.5));
    EXPECT_EQ(answered(readElement(ax, window, "AXTop")), std::optional<AXElement>(slider));
    EXPECT_EQ(answered(readElements(ax, window, "AXLinked")),
              std::optional(std::vector<AXElement>{slider}));
    EXPECT_EQ(answered(countValues(ax, window, "AXChildren")), std::optional<std::int64_t>(1));
}

TEST_F(AXElementAccessTest, WritingPerformingAndAskingThePidFailOnEveryError) {
    for (auto code : {axError::noValue, axError::attributeUnsupported, axError::cannotComplete}) {
        ax.injectError(slider, "AXValue", code);
        EXPECT_EQ(writeAttribute(ax, slider, "AXValue", 1.0).error(), AXFailure{code});
        ax.injectError(slider, "AXPress", code);
        EXPECT_EQ(performElementAction(ax, slider, "AXPress").error(), AXFailure{code});
    }
    ax.clearError(slider, "AXValue");
    ax.clearError(slider, "AXPress");
    EXPECT_TRUE(writeAttribute(ax, slider, "AXValue", 1.0));
    EXPECT_TRUE(performElementAction(ax, slider, axAction::press));
    EXPECT_EQ(elementProcessIdentifier(ax, slider), pid);

    ASSERT_TRUE(ax.removeElement(slider));
    EXPECT_EQ(elementProcessIdentifier(ax, slider).error(), AXFailure{axError::invalidUIElement});
}

TEST(ApplicationElementTest, ExistsOnlyForARunningUnterminatedApplication) {
    SimulatedWorkspace workspace;
    SimulatedAccessibility ax;
    const auto lightroom = workspace.launch(
        {0, "com.adobe.LightroomClassicCC7", "Lightroom", "/LR.app", "14.3", false});

    const auto element = applicationElement(workspace, ax, lightroom);
    ASSERT_TRUE(element);
    EXPECT_EQ(elementProcessIdentifier(ax, *element), lightroom);
    EXPECT_FALSE(applicationElement(workspace, ax, lightroom + 1));

    workspace.markTerminated(lightroom);
    EXPECT_FALSE(applicationElement(workspace, ax, lightroom)) << "terminated but still listed";
    workspace.quit(lightroom);
    EXPECT_FALSE(applicationElement(workspace, ax, lightroom)) << "ended";
}

TEST(AXFailureTest, TextNamesTheCode) {
    EXPECT_EQ(AXFailure{axError::cannotComplete}.text(),
              "Accessibility failure -25204 (kAXErrorCannotComplete)");
    EXPECT_EQ(AXFailure{-1}.text(), "Accessibility failure -1");
}

}  // namespace
}  // namespace velora
