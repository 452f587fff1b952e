#pragma once

// Thread-safety: the thread that makes the calls: the main thread (the focus check) or the
// automation thread (a key's job); nothing here is shared between them.
//
// The small vocabulary the automation layer speaks to Lightroom's accessibility tree, and
// the rule that tells an attribute that is absent from a call that failed:
//
//   reading a value      absent: kAXErrorNoValue, kAXErrorAttributeUnsupported
//                        failure: a value of another type (as kAXErrorIllegalArgument),
//                                 every other error with its code
//   counting values      absent: kAXErrorAttributeUnsupported, kAXErrorIllegalArgument
//                        failure: every other error
//   writing, performing, process identifier: every error is a failure

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/ax_failure.hpp"
#include "platform/accessibility.hpp"
#include "platform/workspace.hpp"
#include "support/result.hpp"

namespace velora {

// A read answers the value, nothing (absent) or a failure.
template <class T>
using AXRead = Result<std::optional<T>, AXFailure>;

// The value types Velora reads: text, Boolean, double, element, list of elements.
template <class T>
concept AXReadable =
    std::same_as<T, std::string> || std::same_as<T, bool> || std::same_as<T, double> ||
    std::same_as<T, AXElement> || std::same_as<T, std::vector<AXElement>>;

// The application element of a process, only while the workspace lists a running
// application with that identifier that has not terminated.
[[nodiscard]] std::optional<AXElement> applicationElement(const Workspace& workspace,
                                                          Accessibility& accessibility,
                                                          std::int32_t processIdentifier);

// Reads an attribute as T. Numbers and Booleans are one kind of value to the system (a
// checkbox answers its state as the number 0 or 1): a Boolean is read from a number that is
// exactly 0 or 1, and a double from a Boolean as 0 or 1. Nothing else converts.
template <AXReadable T>
[[nodiscard]] AXRead<T> readAttribute(Accessibility& accessibility, const AXElement& element,
                                      std::string_view name);

[[nodiscard]] inline AXRead<std::string> readText(Accessibility& accessibility,
                                                  const AXElement& element, std::string_view name) {
    return readAttribute<std::string>(accessibility, element, name);
}
[[nodiscard]] inline AXRead<bool> readBoolean(Accessibility& accessibility,
                                              const AXElement& element, std::string_view name) {
    return readAttribute<bool>(accessibility, element, name);
}
[[nodiscard]] inline AXRead<double> readDouble(Accessibility& accessibility,
                                               const AXElement& element, std::string_view name) {
    return readAttribute<double>(accessibility, element, name);
}
[[nodiscard]] inline AXRead<AXElement> readElement(Accessibility& accessibility,
                                                   const AXElement& element,
                                                   std::string_view name) {
    return readAttribute<AXElement>(accessibility, element, name);
}

// What one copyMultipleAttributeValues trip answered about an element: each attribute read
// as T by exactly the rules of readAttribute, so a batched read decides as single reads
// would. A caller that looks at the answers in the order it would have made the single
// reads gets the outcome those reads would have given.
class AXAttributeValues final {
  public:
    AXAttributeValues(std::vector<std::string_view> names,
                      std::vector<Result<AXValue, AXErrorCode>> answers);

    // An attribute the trip did not ask for reads as a failure (kAXErrorIllegalArgument).
    template <AXReadable T>
    [[nodiscard]] AXRead<T> read(std::string_view name) const;

    [[nodiscard]] AXRead<std::string> text(std::string_view name) const {
        return read<std::string>(name);
    }
    [[nodiscard]] AXRead<std::vector<AXElement>> elements(std::string_view name) const {
        return read<std::vector<AXElement>>(name);
    }

  private:
    std::vector<std::string_view> names_;
    std::vector<Result<AXValue, AXErrorCode>> answers_;
};

// Several attributes of one element in one round trip. When the element cannot answer at
// all (it is gone, or its application does not answer), every attribute reads as that
// failure, as the first single read would have failed.
[[nodiscard]] AXAttributeValues readAttributes(Accessibility& accessibility,
                                               const AXElement& element,
                                               std::vector<std::string_view> names);

// A list attribute such as AXChildren or AXWindows.
[[nodiscard]] AXRead<std::vector<AXElement>> readElements(Accessibility& accessibility,
                                                          const AXElement& element,
                                                          std::string_view name);

// The number of values of a list attribute.
[[nodiscard]] AXRead<std::int64_t> countValues(Accessibility& accessibility,
                                               const AXElement& element, std::string_view name);

[[nodiscard]] Result<void, AXFailure> writeAttribute(Accessibility& accessibility,
                                                     const AXElement& element,
                                                     std::string_view name, const AXValue& value);

[[nodiscard]] Result<void, AXFailure> performElementAction(Accessibility& accessibility,
                                                           const AXElement& element,
                                                           std::string_view name);

[[nodiscard]] Result<std::int32_t, AXFailure> elementProcessIdentifier(Accessibility& accessibility,
                                                                       const AXElement& element);

}  // namespace velora
