# Shared compile settings for every Velora target.
add_library(velora_options INTERFACE)
target_compile_options(velora_options INTERFACE -Wall -Wextra -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC's flow analysis reports std::string concatenation as an overlapping memcpy at -O3 (its
  # bug 105651), and variants, optionals and expected values as maybe-uninitialized where they
  # are not, under the sanitizers and at -O3 alike. Clang checks the same code without them.
  target_compile_options(velora_options INTERFACE -Wno-restrict -Wno-maybe-uninitialized)
endif()
if(VELORA_SANITIZE AND VELORA_SANITIZE_THREAD)
  message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
endif()
if(VELORA_SANITIZE_THREAD)
  target_compile_options(velora_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(velora_options INTERFACE -fsanitize=thread)
endif()
if(VELORA_SANITIZE)
  target_compile_options(velora_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
  target_link_options(velora_options INTERFACE -fsanitize=address,undefined)
endif()

# velora_library(name SOURCES ... DEPS ...): one library target per folder of src/.
function(velora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC velora_options ${ARG_DEPS})
endfunction()

# velora_test(name SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
include(GoogleTest)
function(velora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velora_options GTest::gtest GTest::gtest_main GTest::gmock ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE VELORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()
