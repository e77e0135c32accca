# Shared compile settings for every Flipline target.

# Determinism: the same inputs must give the same trajectory bit for bit,
# so fused multiply-adds and fast-math are never allowed.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(FLIPLINE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# Every test binary links all of our libraries statically with sanitizer metadata: as position-
# independent executables each carried ~80 MB of relocations and ~200 MB in all, which filled the
# disk when a few trees were built side by side. Plain executables with compressed debug sections
# are about half the size and start faster; the code itself is unchanged (same objects).
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_link_options(-no-pie LINKER:--compress-debug-sections=zlib)
endif()
# A fuzzing build (clang): every target gets libFuzzer's coverage hooks, so the fuzzer sees the
# branches the loader takes; only the fuzz targets link libFuzzer itself (tools/fuzz).
if(FLIPLINE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(FLIPLINE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# flipline_warnings(target): our own code builds warning-free with these.
function(flipline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
  # GCC 12 reports -Wrestrict inside libstdc++'s own string code at -O2 (GCC bug 105651).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# flipline_library(name SOURCES... [DEPS ...]): one static library per subsystem.
function(flipline_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  flipline_warnings(${name})
endfunction()

# flipline_test(name SOURCES... DEPS ...): one GoogleTest binary, each case its own ctest entry.
function(flipline_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  flipline_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# flipline_bench(name SOURCES... DEPS ...): one Google Benchmark binary.
function(flipline_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  flipline_warnings(${name})
endfunction()
