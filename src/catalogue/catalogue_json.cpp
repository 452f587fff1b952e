/*
 * Builds one JSON document that describes the whole catalogue. Each kind is visited in
 * allActionableKinds order and written with its name, storage key prefix and every case. A case's
 * record holds its raw value and title, then the fields its kind has: locations, help texts, step,
 * key code or command. The four slider lists follow as arrays of raw values. Keys are inserted in
 * a fixed order in each object.
 */
#include "catalogue/catalogue_json.hpp"

#include <string>

#include "catalogue/all_actionable_kinds.hpp"
#include "catalogue/menu_location.hpp"
#include "catalogue/panel_location.hpp"
#include "catalogue/slider_lists.hpp"

namespace velora {
namespace {

// {"position": "right", "isInsideScrollPanel": true, "name": "..."}
OrderedJson locationJson(const LRPanelLocation& location) {
    OrderedJson json = OrderedJson::object();
    json["position"] = std::string(rawValue(location.position));
    json["isInsideScrollPanel"] = location.isInsideScrollPanel;
    json["name"] = std::string(location.name);
    return json;
}

// {"menuPath": [...], "name": "...", "searchStrategy": "first", "matchStrategy": "exact"}
OrderedJson locationJson(const LRMenuLocation& location) {
    OrderedJson path = OrderedJson::array();
    // The menu path comes from the item the location belongs to, not from the location itself.
    for (const auto title : menuPath(location.item)) path.push_back(std::string(title));
    OrderedJson json = OrderedJson::object();
    json["menuPath"] = std::move(path);
    json["name"] = std::string(location.name);
    json["searchStrategy"] = std::string(rawValue(location.searchStrategy));
    json["matchStrategy"] = std::string(rawValue(location.matchStrategy));
    return json;
}

// Every case record starts with these two keys, and the kind-specific fields are added after them.
template <class Kind>
OrderedJson caseHeader(Kind kind) {
    OrderedJson json = OrderedJson::object();
    json["rawValue"] = std::string(rawValue(kind));
    json["title"] = std::string(title(kind));
    return json;
}

template <LRControl Kind>
OrderedJson locationsJson(Kind kind) {
    OrderedJson list = OrderedJson::array();
    // Locations are listed in the order the lookup tries them. The locationJson overload depends
    // on the kind's location type: panel or menu.
    for (const auto& location : locations(kind)) list.push_back(locationJson(location));
    return list;
}

OrderedJson caseJson(LRSlider slider) {
    OrderedJson json = caseHeader(slider);
    json["defaultStep"] = defaultStep(slider);
    json["locations"] = locationsJson(slider);
    return json;
}

OrderedJson caseJson(LRCheckbox checkbox) {
    OrderedJson json = caseHeader(checkbox);
    json["locations"] = locationsJson(checkbox);
    OrderedJson helpTexts = OrderedJson::array();
    // The checkbox's accepted help texts are written as an array, which may be empty.
    for (const auto text : acceptedHelpTexts(checkbox)) helpTexts.push_back(std::string(text));
    json["acceptedHelpTexts"] = std::move(helpTexts);
    return json;
}

OrderedJson caseJson(LRButton button) {
    OrderedJson json = caseHeader(button);
    json["locations"] = locationsJson(button);
    // Exactly one of the two keys is written. So a reader can tell "must carry no help text" apart
    // from a field that is simply absent.
    if (const auto helpText = requiredHelpText(button)) {
        json["requiredHelpText"] = std::string(*helpText);
    } else {
        json["requiresNoHelpText"] = true;
    }
    return json;
}

OrderedJson caseJson(LRMenuItem item) {
    OrderedJson json = caseHeader(item);
    json["locations"] = locationsJson(item);
    return json;
}

OrderedJson caseJson(LRKey key) {
    OrderedJson json = caseHeader(key);
    json["keyCode"] = keyCode(key);
    return json;
}

OrderedJson caseJson(LRPluginBasicCommand command) {
    OrderedJson json = caseHeader(command);
    json["commandPath"] = std::string(commandPath(command));
    OrderedJson items = OrderedJson::array();
    for (const PluginQueryItem& item : queryItems(command)) {
        OrderedJson entry = {{"name", item.name}};
        // A query item without a value is written with its name only. It does not get a null
        // value.
        if (item.value) entry["value"] = *item.value;
        items.push_back(std::move(entry));
    }
    json["queryItems"] = std::move(items);
    return json;
}

OrderedJson caseJson(LRDevelopPreset slot) {
    OrderedJson json = caseHeader(slot);
    json["commandPath"] = std::string(commandPath(slot));
    return json;
}

// Called once per kind. The caseJson overload is picked by the case's type, so any kind without an
// overload fails to compile.
template <class Kind>
OrderedJson kindJson() {
    OrderedJson json = OrderedJson::object();
    json["kind"] = std::string(ActionableTraits<Kind>::kindName);
    json["storageKeyPrefix"] = std::string(ActionableTraits<Kind>::storageKeyPrefix);
    OrderedJson cases = OrderedJson::array();
    // Cases follow declaration order, as allCases lists them.
    for (const Kind kind : allCases<Kind>()) cases.push_back(caseJson(kind));
    json["cases"] = std::move(cases);
    return json;
}

// Templated on the array size so each of the slider lists, whatever its length, goes through the
// same code.
template <std::size_t count>
OrderedJson sliderListJson(const std::array<LRSlider, count>& sliders) {
    OrderedJson list = OrderedJson::array();
    for (const LRSlider slider : sliders) list.push_back(std::string(rawValue(slider)));
    return list;
}

}  // namespace

OrderedJson catalogueJson() {
    OrderedJson kinds = OrderedJson::array();
    // The kinds appear in a fixed order: button, checkbox, develop preset, key, menu item, plug-in
    // command, slider.
    forEachKind([&]<class Kind>(std::type_identity<Kind>) { kinds.push_back(kindJson<Kind>()); });
    OrderedJson lists = OrderedJson::object();
    lists["basicDevelopSliders"] = sliderListJson(basicDevelopSliders);
    lists["otherBasicSliders"] = sliderListJson(otherBasicSliders);
    lists["maskSliders"] = sliderListJson(maskSliders);
    lists["transformSliders"] = sliderListJson(transformSliders);
    OrderedJson json = OrderedJson::object();
    json["kinds"] = std::move(kinds);
    json["sliderLists"] = std::move(lists);
    return json;
}

}  // namespace velora
