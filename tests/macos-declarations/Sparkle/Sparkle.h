// Velora's own declarations of the Sparkle 2 pieces it uses, from Sparkle's public
// documentation (see ../README.md). Objective-C++ only.
#pragma once

#import <Foundation/Foundation.h>

@class SPUUpdater;

@protocol SPUUpdaterDelegate <NSObject>
@optional
- (nullable NSString*)feedURLStringForUpdater:(SPUUpdater*)updater;
@end

@protocol SPUStandardUserDriverDelegate <NSObject>
@end

@interface SPUUpdater : NSObject
- (BOOL)startUpdater:(NSError* _Nullable* _Nullable)error;
@end

@interface SPUStandardUpdaterController : NSObject
- (instancetype)initWithStartingUpdater:(BOOL)startUpdater
                        updaterDelegate:(nullable id<SPUUpdaterDelegate>)updaterDelegate
                     userDriverDelegate:
                         (nullable id<SPUStandardUserDriverDelegate>)userDriverDelegate;
@property(readonly) SPUUpdater* updater;
- (void)checkForUpdates:(nullable id)sender;
@end
