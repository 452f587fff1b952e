#pragma once

// Expected failures are values: a Result holds either the answer or the error.
#include <tl/expected.hpp>

namespace velora {

template <class T, class E>
using Result = tl::expected<T, E>;

template <class E>
[[nodiscard]] constexpr tl::unexpected<std::decay_t<E>> fail(E&& error) {
    return tl::unexpected<std::decay_t<E>>(std::forward<E>(error));
}

}  // namespace velora
