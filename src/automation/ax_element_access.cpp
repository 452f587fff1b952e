#include "automation/ax_element_access.hpp"

#include <algorithm>

namespace velora {

namespace {

bool isAbsentOnRead(AXErrorCode code) {
    return code == axError::noValue || code == axError::attributeUnsupported;
}

bool isAbsentOnCount(AXErrorCode code) {
    return code == axError::attributeUnsupported || code == axError::illegalArgument;
}

// The value as T, or none when it is of another type.
template <class T>
std::optional<T> valueAs(const AXValue& value) {
    if (const auto* exact = std::get_if<T>(&value)) return *exact;
    if constexpr (std::same_as<T, bool>) {
        if (const auto* number = std::get_if<double>(&value);
            number && (*number == 0 || *number == 1)) {
            return *number == 1;
        }
    }
    if constexpr (std::same_as<T, double>) {
        if (const auto* boolean = std::get_if<bool>(&value)) return *boolean ? 1.0 : 0.0;
    }
    return std::nullopt;
}

// A single answer read as T: absent, failure or the value.
template <class T>
AXRead<T> typedAnswer(const Result<AXValue, AXErrorCode>& answer) {
    if (!answer) {
        if (isAbsentOnRead(answer.error())) return std::optional<T>();
        return fail(AXFailure{answer.error()});
    }
    auto typed = valueAs<T>(*answer);
    if (!typed) return fail(AXFailure{axError::illegalArgument});
    return typed;
}

}  // namespace

std::optional<AXElement> applicationElement(const Workspace& workspace,
                                            Accessibility& accessibility,
                                            std::int32_t processIdentifier) {
    const auto applications = workspace.runningApplications();
    const bool running = std::ranges::any_of(applications, [&](const RunningApplication& app) {
        return app.processIdentifier == processIdentifier && !app.terminated;
    });
    if (!running) return std::nullopt;
    return accessibility.createApplicationElement(processIdentifier);
}

template <AXReadable T>
AXRead<T> readAttribute(Accessibility& accessibility, const AXElement& element,
                        std::string_view name) {
    return typedAnswer<T>(accessibility.copyAttributeValue(element, std::string(name)));
}

template AXRead<std::string> readAttribute<std::string>(Accessibility&, const AXElement&,
                                                        std::string_view);
template AXRead<bool> readAttribute<bool>(Accessibility&, const AXElement&, std::string_view);
template AXRead<double> readAttribute<double>(Accessibility&, const AXElement&, std::string_view);
template AXRead<AXElement> readAttribute<AXElement>(Accessibility&, const AXElement&,
                                                    std::string_view);
template AXRead<std::vector<AXElement>> readAttribute<std::vector<AXElement>>(Accessibility&,
                                                                              const AXElement&,
                                                                              std::string_view);

AXAttributeValues::AXAttributeValues(std::vector<std::string_view> names,
                                     std::vector<Result<AXValue, AXErrorCode>> answers)
    : names_(std::move(names)), answers_(std::move(answers)) {}

template <AXReadable T>
AXRead<T> AXAttributeValues::read(std::string_view name) const {
    const auto found = std::ranges::find(names_, name);
    const auto index = static_cast<std::size_t>(found - names_.begin());
    if (found == names_.end() || index >= answers_.size()) {
        return fail(AXFailure{axError::illegalArgument});
    }
    return typedAnswer<T>(answers_[index]);
}

template AXRead<std::string> AXAttributeValues::read<std::string>(std::string_view) const;
template AXRead<bool> AXAttributeValues::read<bool>(std::string_view) const;
template AXRead<double> AXAttributeValues::read<double>(std::string_view) const;
template AXRead<AXElement> AXAttributeValues::read<AXElement>(std::string_view) const;
template AXRead<std::vector<AXElement>> AXAttributeValues::read<std::vector<AXElement>>(
    std::string_view) const;

AXAttributeValues readAttributes(Accessibility& accessibility, const AXElement& element,
                                 std::vector<std::string_view> names) {
    const std::vector<std::string> attributes(names.begin(), names.end());
    auto answers = accessibility.copyMultipleAttributeValues(element, attributes);
    if (!answers) {
        const Result<AXValue, AXErrorCode> failed = fail(answers.error());
        return AXAttributeValues(
            std::move(names), std::vector<Result<AXValue, AXErrorCode>>(attributes.size(), failed));
    }
    return AXAttributeValues(std::move(names), std::move(*answers));
}

AXRead<std::vector<AXElement>> readElements(Accessibility& accessibility, const AXElement& element,
                                            std::string_view name) {
    return readAttribute<std::vector<AXElement>>(accessibility, element, name);
}

AXRead<std::int64_t> countValues(Accessibility& accessibility, const AXElement& element,
                                 std::string_view name) {
    auto count = accessibility.attributeValueCount(element, std::string(name));
    if (!count) {
        if (isAbsentOnCount(count.error())) return std::optional<std::int64_t>();
        return fail(AXFailure{count.error()});
    }
    return std::optional<std::int64_t>(*count);
}

Result<void, AXFailure> writeAttribute(Accessibility& accessibility, const AXElement& element,
                                       std::string_view name, const AXValue& value) {
    auto written = accessibility.setAttributeValue(element, std::string(name), value);
    if (!written) return fail(AXFailure{written.error()});
    return {};
}

Result<void, AXFailure> performElementAction(Accessibility& accessibility, const AXElement& element,
                                             std::string_view name) {
    auto performed = accessibility.performAction(element, std::string(name));
    if (!performed) return fail(AXFailure{performed.error()});
    return {};
}

Result<std::int32_t, AXFailure> elementProcessIdentifier(Accessibility& accessibility,
                                                         const AXElement& element) {
    auto pid = accessibility.processIdentifier(element);
    if (!pid) return fail(AXFailure{pid.error()});
    return *pid;
}

}  // namespace velora
