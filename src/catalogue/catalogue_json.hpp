#pragma once

// Thread-safety: pure functions over constant data; any thread.
//
// The whole catalogue as one JSON document, for `velora-cli catalogue` and for checking the
// tables against their source. docs/cli.md describes the shape.

#include <nlohmann/json.hpp>

namespace velora {

// Members keep the order they were added in, so the document reads rawValue, title, ...
using OrderedJson = nlohmann::ordered_json;

// {"kinds": [...every kind of allActionableKinds...], "sliderLists": {...}}
[[nodiscard]] OrderedJson catalogueJson();

}  // namespace velora
