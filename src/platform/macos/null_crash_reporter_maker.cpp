// The maker of a build without sentry-native.
#include "platform/macos/services.hpp"
#include "platform/null_services.hpp"

namespace velora::macos {

std::unique_ptr<CrashReporter> makeCrashReporter(const ServiceSettings&, const std::string&,
                                                 const CrashReporterPaths&) {
    return std::make_unique<NullCrashReporter>();
}

}  // namespace velora::macos
