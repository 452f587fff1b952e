# velora_macos_bundle(target): makes the executable Velora.app with our Info.plist, the
# companion plug-in in Contents/Resources (where the installer looks for it) and, when the
# build has them, Sparkle.framework in Contents/Frameworks and sentry-native's
# crashpad_handler in Contents/MacOS. Signing and Qt's frameworks are the job of
# scripts/macos/.
set(VELORA_UPDATE_FEED_URL "" CACHE STRING "Sparkle appcast address written into Info.plist (https only; empty: none)")
set(VELORA_CRASH_REPORTER_DSN "" CACHE STRING "sentry DSN written into Info.plist (https only; empty: none)")
set(VELORA_SPARKLE_PUBLIC_KEY "" CACHE STRING "Sparkle's SUPublicEDKey; without it Sparkle installs nothing")

function(velora_macos_bundle target)
  set(plist ${CMAKE_CURRENT_BINARY_DIR}/Info.plist)
  configure_file(${PROJECT_SOURCE_DIR}/resources/macos/Info.plist.in ${plist} @ONLY)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME Velora
    MACOSX_BUNDLE TRUE
    MACOSX_BUNDLE_INFO_PLIST ${plist}
    BUILD_WITH_INSTALL_RPATH TRUE
    INSTALL_RPATH "@executable_path/../Frameworks")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -rf
            $<TARGET_BUNDLE_CONTENT_DIR:${target}>/Resources/velora-plugin.lrplugin
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources/velora-plugin.lrplugin
            $<TARGET_BUNDLE_CONTENT_DIR:${target}>/Resources/velora-plugin.lrplugin
    COMMENT "Velora.app: the companion plug-in into Contents/Resources")
  get_property(sparkle GLOBAL PROPERTY VELORA_SPARKLE_FRAMEWORK)
  if(sparkle)
    # ditto keeps the framework's symbolic links (Versions/Current, the top-level links);
    # cmake -E copy_directory would turn them into copies, and code signing then fails.
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E rm -rf
              $<TARGET_BUNDLE_CONTENT_DIR:${target}>/Frameworks/Sparkle.framework
      COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_BUNDLE_CONTENT_DIR:${target}>/Frameworks
      COMMAND ditto ${sparkle}
              $<TARGET_BUNDLE_CONTENT_DIR:${target}>/Frameworks/Sparkle.framework
      COMMENT "Velora.app: Sparkle.framework into Contents/Frameworks, links kept")
  endif()
  get_property(handler GLOBAL PROPERTY VELORA_CRASHPAD_HANDLER)
  if(handler)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ditto ${handler} $<TARGET_BUNDLE_CONTENT_DIR:${target}>/MacOS/crashpad_handler
      COMMENT "Velora.app: crashpad_handler into Contents/MacOS")
  endif()
endfunction()
