// The maker of a build without Sparkle.
#include "platform/macos/services.hpp"
#include "platform/null_services.hpp"

namespace velora::macos {

std::unique_ptr<Updater> makeUpdater(const ServiceSettings&) {
    return std::make_unique<NullUpdater>();
}

}  // namespace velora::macos
