// The updater over Sparkle 2's standard controller, fed from the setting.
#import <Sparkle/Sparkle.h>

#include "platform/macos/objc_support.hpp"
#include "platform/macos/services.hpp"
#include "platform/null_services.hpp"

// Answers the feed address from the setting; the bundle carries none of its own.
@interface VeloraUpdaterDelegate : NSObject <SPUUpdaterDelegate>
- (instancetype)initWithFeed:(NSString*)feed;
@end

@implementation VeloraUpdaterDelegate {
    NSString* feed_;
}

- (instancetype)initWithFeed:(NSString*)feed {
    self = [super init];
    if (self != nil) feed_ = [feed copy];
    return self;
}

- (nullable NSString*)feedURLStringForUpdater:(SPUUpdater*)updater {
    (void)updater;
    return feed_;
}

@end

namespace velora::macos {
namespace {

class SparkleUpdater final : public Updater {
  public:
    SparkleUpdater(VeloraUpdaterDelegate* delegate, SPUStandardUpdaterController* controller)
        : delegate_(delegate), controller_(controller) {}

    [[nodiscard]] bool isAvailable() const override { return true; }
    void checkForUpdates() override { [controller_ checkForUpdates:nil]; }

  private:
    // The controller holds its delegate weakly; this keeps it.
    [[maybe_unused]] VeloraUpdaterDelegate* delegate_;
    SPUStandardUpdaterController* controller_;
};

}  // namespace

std::unique_ptr<Updater> makeUpdater(const ServiceSettings& settings) {
    if (!settings.updateFeedURL) return std::make_unique<NullUpdater>();
    NSString* feed = nsStringOf(*settings.updateFeedURL);
    if (feed == nil) return std::make_unique<NullUpdater>();
    VeloraUpdaterDelegate* delegate = [[VeloraUpdaterDelegate alloc] initWithFeed:feed];
    SPUStandardUpdaterController* controller =
        [[SPUStandardUpdaterController alloc] initWithStartingUpdater:NO
                                                      updaterDelegate:delegate
                                                   userDriverDelegate:nil];
    NSError* error = nil;
    // Sparkle refuses to start without the bundle's public signing key (SUPublicEDKey), so no
    // update it cannot verify is ever installed.
    if (controller == nil || ![controller.updater startUpdater:&error]) {
        NSLog(@"Velora: the updater did not start: %@", error.localizedDescription);
        return std::make_unique<NullUpdater>();
    }
    return std::make_unique<SparkleUpdater>(delegate, controller);
}

}  // namespace velora::macos
