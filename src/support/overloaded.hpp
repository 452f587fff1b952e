#pragma once

// Overloaded{[](A) {...}, [](B) {...}}: one visitor for std::visit made of several lambdas.

namespace velora {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace velora
