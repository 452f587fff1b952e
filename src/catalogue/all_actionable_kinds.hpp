#pragma once

// Thread-safety: compile-time lists; any thread.
//
// The seven actionable kinds in the fixed order in which everything that visits every kind
// goes through them: the table merge of the mapping (later kinds win a shared shortcut),
// the mapping file import, the legacy migration and the recorder's in-use test.

#include <type_traits>
#include <utility>
#include <variant>

#include "catalogue/actionable.hpp"
#include "catalogue/button.hpp"
#include "catalogue/checkbox.hpp"
#include "catalogue/develop_preset.hpp"
#include "catalogue/key.hpp"
#include "catalogue/menu_item.hpp"
#include "catalogue/plugin_basic_command.hpp"
#include "catalogue/slider.hpp"

namespace velora {

template <class... Kinds>
struct KindList final {
    static constexpr std::size_t size = sizeof...(Kinds);

    // Calls `visit(std::type_identity<Kind>{})` for every kind, in order.
    template <class Visitor>
    static constexpr void forEach(Visitor&& visit) {
        (visit(std::type_identity<Kinds>{}), ...);
    }

    // The kinds as the alternatives of another template, for example std::variant.
    template <template <class...> class Target>
    using Apply = Target<Kinds...>;
};

using AllActionableKinds = KindList<LRButton, LRCheckbox, LRDevelopPreset, LRKey, LRMenuItem,
                                    LRPluginBasicCommand, LRSlider>;

inline constexpr AllActionableKinds allActionableKinds{};

// Visits every kind of allActionableKinds in order:
//   forEachKind([&]<class Kind>(std::type_identity<Kind>) { ... allCases<Kind>() ... });
template <class Visitor>
constexpr void forEachKind(Visitor&& visit) {
    AllActionableKinds::forEach(std::forward<Visitor>(visit));
}

// Any one case of any kind.
using AnyActionable = AllActionableKinds::Apply<std::variant>;

namespace detail {
template <class... Kinds>
constexpr bool allAreActionable(KindList<Kinds...>) {
    return (LRActionable<Kinds> && ...);
}
}  // namespace detail

static_assert(detail::allAreActionable(allActionableKinds));
static_assert(LRControl<LRSlider> && LRControl<LRCheckbox> && LRControl<LRButton> &&
              LRControl<LRMenuItem> && !LRControl<LRKey> && !LRControl<LRPluginBasicCommand> &&
              !LRControl<LRDevelopPreset>);
static_assert(LRShortcutActionable<LRCheckbox> && LRShortcutActionable<LRButton> &&
              LRShortcutActionable<LRMenuItem> && LRShortcutActionable<LRKey> &&
              LRShortcutActionable<LRPluginBasicCommand> && !LRShortcutActionable<LRSlider> &&
              !LRShortcutActionable<LRDevelopPreset>);
static_assert(LRPluginCommand<LRPluginBasicCommand> && LRPluginCommand<LRDevelopPreset> &&
              !LRPluginCommand<LRMenuItem>);

}  // namespace velora
