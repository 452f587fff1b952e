#include "catalogue/key.hpp"

#include "catalogue/shortcut.hpp"

namespace velora {

std::string_view rawValue(LRKey key) {
    switch (key) {
        case LRKey::returnKey:
            return "return";
    }
    return {};
}

std::string_view title(LRKey key) {
    switch (key) {
        case LRKey::returnKey:
            return "Enter";
    }
    return {};
}

std::int64_t keyCode(LRKey key) {
    switch (key) {
        case LRKey::returnKey:
            return KeyCode::returnKey;
    }
    return KeyCode::notFound;
}

}  // namespace velora
