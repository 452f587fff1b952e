#include "automation/ax_read_memo.hpp"

#include <algorithm>

namespace velora {

const Result<AXValue, AXErrorCode>* AXReadMemo::known(const AXElement& element,
                                                      const std::string& attribute) const {
    const auto answers = answers_.find(element.id);
    if (answers == answers_.end()) return nullptr;
    const auto answer = answers->second.find(attribute);
    return answer == answers->second.end() ? nullptr : &answer->second;
}

Result<AXValue, AXErrorCode> AXReadMemo::copyAttributeValue(const AXElement& element,
                                                            const std::string& attribute) {
    if (const auto* answer = known(element, attribute)) return *answer;
    auto answer = inner().copyAttributeValue(element, attribute);
    answers_[element.id].insert_or_assign(attribute, answer);
    return answer;
}

Result<std::vector<Result<AXValue, AXErrorCode>>, AXErrorCode>
AXReadMemo::copyMultipleAttributeValues(const AXElement& element,
                                        const std::vector<std::string>& attributes) {
    const bool allKnown = std::ranges::all_of(
        attributes, [&](const std::string& attribute) { return known(element, attribute); });
    if (allKnown) {
        std::vector<Result<AXValue, AXErrorCode>> values;
        values.reserve(attributes.size());
        for (const auto& attribute : attributes) values.push_back(*known(element, attribute));
        return values;
    }
    auto values = inner().copyMultipleAttributeValues(element, attributes);
    if (!values) return values;
    auto& answers = answers_[element.id];
    for (std::size_t i = 0; i < attributes.size() && i < values->size(); ++i) {
        answers.insert_or_assign(attributes[i], (*values)[i]);
    }
    return values;
}

Result<std::int64_t, AXErrorCode> AXReadMemo::attributeValueCount(const AXElement& element,
                                                                  const std::string& attribute) {
    if (const auto* answer = known(element, attribute); answer && *answer) {
        if (const auto* list = std::get_if<std::vector<AXElement>>(&**answer)) {
            return static_cast<std::int64_t>(list->size());
        }
    }
    return inner().attributeValueCount(element, attribute);
}

Result<void, AXErrorCode> AXReadMemo::setAttributeValue(const AXElement& element,
                                                        const std::string& attribute,
                                                        const AXValue& value) {
    answers_.clear();
    return inner().setAttributeValue(element, attribute, value);
}

Result<void, AXErrorCode> AXReadMemo::performAction(const AXElement& element,
                                                    const std::string& action) {
    answers_.clear();
    return inner().performAction(element, action);
}

}  // namespace velora
