#include "catalogue/panel_location.hpp"

namespace velora {

std::string_view rawValue(LRPanelLocation::Position position) {
    switch (position) {
        case LRPanelLocation::Position::left:
            return "left";
        case LRPanelLocation::Position::right:
            return "right";
    }
    return {};
}

}  // namespace velora
