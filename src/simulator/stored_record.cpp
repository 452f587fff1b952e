#include "simulator/stored_record.hpp"

#include <optional>

#include "catalogue/all_actionable_kinds.hpp"
#include "storage/configuration_store.hpp"
#include "storage/settings.hpp"

namespace velora {

namespace {

template <JsonCodable T>
Result<std::string, DecodeError> reencoded(const Json& json) {
    auto decoded = fromJson<T>(json);
    if (!decoded) return fail(decoded.error());
    auto text = toJsonText(*decoded);
    if (!text) return fail(DecodeError{text.error().path, text.error().message});
    return std::move(*text);
}

Result<std::string, DecodeError> settingsText(const Json& json) {
    if (!json.is_object()) {
        return fail(DecodeError{"", "expected an object, found " + describeJson(json)});
    }
    auto defaults = toJson(Settings{});
    if (!defaults) return fail(DecodeError{"", defaults.error().text()});
    Json merged = *defaults;
    merged.merge_patch(json);
    return reencoded<Settings>(merged);
}

}  // namespace

Result<std::string, DecodeError> storedRecordText(std::string_view key, const Json& record) {
    if (key == StorageKey::settings) return settingsText(record);
    std::optional<Result<std::string, DecodeError>> answer;
    forEachKind([&]<class Kind>(std::type_identity<Kind>) {
        constexpr std::string_view prefix = ActionableTraits<Kind>::storageKeyPrefix;
        if (answer || !key.starts_with(prefix)) return;
        if (!fromRawValue<Kind>(key.substr(prefix.size()))) return;
        answer = reencoded<ConfigurationOf<Kind>>(record);
    });
    if (!answer) {
        return fail(
            DecodeError{"", "\"" + std::string(key) + "\" is not the key of a stored record"});
    }
    return std::move(*answer);
}

bool assignStoredRecord(ConfigurationStore& store, std::string_view key, std::string_view text) {
    if (key == StorageKey::settings) {
        auto settings = fromJsonText<Settings>(text);
        if (settings) store.sharedSettings().setValue(*settings);
        return settings.has_value();
    }
    bool assigned = false;
    forEachKind([&]<class Kind>(std::type_identity<Kind>) {
        constexpr std::string_view prefix = ActionableTraits<Kind>::storageKeyPrefix;
        if (assigned || !key.starts_with(prefix)) return;
        const auto kind = fromRawValue<Kind>(key.substr(prefix.size()));
        if (!kind) return;
        auto record = fromJsonText<ConfigurationOf<Kind>>(text);
        if (!record) return;
        store.registrar(*kind).setValue(std::move(*record));
        assigned = true;
    });
    return assigned;
}

}  // namespace velora
