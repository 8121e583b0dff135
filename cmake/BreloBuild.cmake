# One place for compiler flags, sanitizers and the helpers that declare libraries and tests.

find_program(BRELO_CCACHE ccache)
if(BRELO_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${BRELO_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${BRELO_CCACHE}")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Lets ccache reuse results of files compiled against a precompiled header.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()

# The plain build is optimised without debug information: parsing is most of a source's cost,
# and debug information adds about a quarter on top of the rest; the sanitizer builds keep line
# tables for their reports.
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()

# Linking dozens of test and fuzz programs is a large share of a build: lld is several
# times faster than the default linker.
find_program(BRELO_LLD ld.lld)
if(BRELO_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_library(brelo_warnings INTERFACE)
target_compile_options(brelo_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

if(BRELO_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "BRELO_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()
if(BRELO_FUZZ AND NOT BRELO_SANITIZE)
  set(BRELO_SANITIZE address,undefined)
endif()

if(BRELO_SANITIZE)
  # A finding stops the program, so that tests and fuzz runs fail instead of printing it.
  add_compile_options(-fsanitize=${BRELO_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${BRELO_SANITIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Reports need file and line only; full debug information triples object sizes.
    add_compile_options(-gline-tables-only)
  endif()
endif()

# Coverage for every library a fuzz target reaches; only the fuzz targets link the fuzzer
# driver, so the same library objects serve the test programs of the same build. Test objects
# go without: nothing reads their coverage, and it costs compile and run time.
set(BRELO_FUZZ_COVERAGE)
if(BRELO_FUZZ)
  set(BRELO_FUZZ_COVERAGE -fsanitize=fuzzer-no-link)
endif()

# Frames of the framework's own back-traces need the symbols of the executable.
add_link_options(-rdynamic)

# Unity builds compile a folder's sources in a few batches: shared headers are parsed once
# per batch instead of once per file. File-local names must then be unique in their folder.
# Test programs are not batched: their cost is the code of the test bodies, not headers.
option(BRELO_UNITY "Compile libraries in unity batches" OFF)

# The sanitizer builds link about 160 programs (tests, fuzz targets, benchmarks). Against
# static archives of unity batches each of them pulls in nearly the whole tree (about 180 MB
# apiece with instrumentation), so linking was most of a build with a warm compiler cache.
# BRELO_SHARED makes every area library a shared library, linked once; the programs then link
# only their own objects. The plain build stays static, as users build it.
option(BRELO_SHARED "Build the area libraries as shared libraries (the check and TSan builds)" OFF)

# brelo_library(<target> [SOURCES...] [DEPS...]): an area library. Sources default to
# every .cpp beside the calling CMakeLists.txt, so parallel work on one area does not
# collide in a hand-kept list.
function(brelo_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  if(BRELO_SHARED)
    add_library(${target} SHARED ${ARG_SOURCES})
    # No <target>_EXPORTS definition: the objects stay those of the static build, so both
    # share the compiler cache.
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  else()
    add_library(${target} STATIC ${ARG_SOURCES})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${BRELO_UNITY})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE brelo_warnings ${ARG_PRIVATE_DEPS})
  if(BRELO_SHARED)
    # Programs link what they would link against the static library (whose private
    # dependencies reach them): tests use some of them directly.
    foreach(dep ${ARG_PRIVATE_DEPS})
      target_link_libraries(${target} INTERFACE "$<LINK_ONLY:${dep}>")
    endforeach()
  endif()
  target_compile_options(${target} PRIVATE ${BRELO_FUZZ_COVERAGE})
  brelo_own_headers(${target} ${target} ${ARG_PRIVATE_DEPS})
endfunction()

# Every header must compile alone, included first in a translation unit of its own: a unity
# batch or a source that happens to include something earlier hides a missing include.
# BRELO_HEADER_CHECK adds one such translation unit per header to the build, compiled with the
# flags of the library (or test program) whose folder holds it. A header whose own source (the
# same name, .cpp) is built one file at a time and includes it first is checked by that
# compile already, which leaves about one header in five: most headers draw in tens of
# thousands of lines, so a unit of their own would cost as much as their source. The units
# are compiled to small objects without optimisation or debug information (as fast as syntax
# only with g++), so that the compiler cache keeps them and ninja recompiles only what changed.
option(BRELO_HEADER_CHECK "Compile every header alone in a translation unit of its own" OFF)

# brelo_own_headers(<name> <link items...>): the headers of the calling folder (and of its
# subfolders that declare no target of their own) are checked in <name>_header_check, with the
# flags that the link items give (the folder's library, or a test program's dependencies).
function(brelo_own_headers target)
  string(MAKE_C_IDENTIFIER "${CMAKE_CURRENT_SOURCE_DIR}" id)
  set_property(GLOBAL APPEND PROPERTY BRELO_HEADER_FOLDERS "${CMAKE_CURRENT_SOURCE_DIR}")
  set_property(GLOBAL PROPERTY BRELO_HEADER_OWNER_${id} ${target} ${ARGN})
endfunction()

# Called once after every folder is added.
function(brelo_add_header_check)
  if(NOT BRELO_HEADER_CHECK)
    return()
  endif()
  get_property(folders GLOBAL PROPERTY BRELO_HEADER_FOLDERS)
  set(roots compat brelo veskpaint)
  if(BRELO_TESTS)
    list(APPEND roots tests)
  endif()
  set(patterns)
  foreach(root ${roots})
    list(APPEND patterns "${root}/*.h")
  endforeach()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" ${patterns})
  set(ids)
  foreach(header ${headers})
    get_filename_component(folder "${PROJECT_SOURCE_DIR}/${header}" DIRECTORY)
    while(NOT folder IN_LIST folders AND NOT folder STREQUAL PROJECT_SOURCE_DIR)
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
    if(folder STREQUAL PROJECT_SOURCE_DIR)
      continue()  # left out of this configuration (for example the tests of a missing library)
    endif()
    string(MAKE_C_IDENTIFIER "${folder}" id)
    get_property(owner GLOBAL PROPERTY BRELO_HEADER_OWNER_${id})
    list(GET owner 0 target)
    string(REGEX REPLACE "\\.h$" ".cpp" source "${PROJECT_SOURCE_DIR}/${header}")
    get_target_property(target_sources ${target} SOURCES)
    get_target_property(target_unity ${target} UNITY_BUILD)
    if(NOT target_unity AND source IN_LIST target_sources)
      file(STRINGS "${source}" first_include REGEX "^#include " LIMIT_COUNT 1)
      if(first_include STREQUAL "#include \"${header}\"")
        continue()
      endif()
    endif()
    set(unit "${PROJECT_BINARY_DIR}/header-check/${header}.cpp")
    file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${header}\"\n")
    list(APPEND units_${id} "${unit}")
    list(APPEND ids ${id})
  endforeach()
  list(REMOVE_DUPLICATES ids)
  foreach(id ${ids})
    get_property(owner GLOBAL PROPERTY BRELO_HEADER_OWNER_${id})
    list(POP_FRONT owner target)
    add_library(${target}_header_check OBJECT ${units_${id}})
    target_link_libraries(${target}_header_check PRIVATE ${owner} brelo_warnings)
    target_compile_options(${target}_header_check PRIVATE -O0 -g0)
    set_target_properties(${target}_header_check PROPERTIES UNITY_BUILD OFF)
  endforeach()
endfunction()

# Every test program that is labelled thread, so that the ThreadSanitizer build compiles
# only what it runs: cmake --build <dir> --target brelo_thread_labelled_tests.
add_custom_target(brelo_thread_labelled_tests)

# A test that hangs fails after this many seconds instead of stalling the run.
set(BRELO_TEST_TIMEOUT 300 CACHE STRING "Seconds one test program may run")

# brelo_test(<target> [DATA] [XVFB] [SHARDS n] [SOURCES...] DEPS... [LABELS...]): one GoogleTest program per
# tested area, registered with ctest as one test so that a sanitizer run does not start a
# process per case. LABELS thread puts it into the ThreadSanitizer run. DATA gives the
# program the run-time data folder that the executable finds beside itself ("data/" next to
# it): a link to the source tree's data/, so tests read the files that ship. XVFB runs the
# program on a virtual X display of its own (tests/support/run-on-xvfb), for tests of native windows.
find_program(BRELO_XVFB Xvfb)
function(brelo_test target)
  cmake_parse_arguments(ARG "DATA;XVFB" "SHARDS" "SOURCES;DEPS;ENV;LABELS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} brelo_test_support GTest::gtest GTest::gmock brelo_warnings)
  brelo_own_headers(${target} ${ARG_DEPS} brelo_test_support GTest::gtest GTest::gmock)
  # Built like the support library, whose precompiled GoogleTest headers it reuses.
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  if(TARGET brelo_test_pch_file)
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -include-pch -Xclang ${BRELO_TEST_PCH}")
    add_dependencies(${target} brelo_test_pch_file)
    # The compiler lists no precompiled header among a source's dependencies.
    set_property(SOURCE ${ARG_SOURCES} APPEND PROPERTY OBJECT_DEPENDS "${BRELO_TEST_PCH}.sum")
  else()
    target_precompile_headers(${target} REUSE_FROM brelo_test_support)
  endif()
  set(command ${target} --gtest_brief=1)
  if(ARG_XVFB AND BRELO_XVFB)
    set(command ${CMAKE_SOURCE_DIR}/tests/support/run-on-xvfb $<TARGET_FILE:${target}> --gtest_brief=1)
  endif()
  # SHARDS n splits a long program into n ctest entries that run side by side, each taking
  # every n-th test case.
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(name ${target})
    # Mesa's software rasterizer draws on the calling thread: its worker threads, torn down
    # while LeakSanitizer's exit check stops the world, made that check crash now and then
    # ("Tracer caught signal 11") after every test had passed.
    set(environment "BRELO_SOURCE_DIR=${PROJECT_SOURCE_DIR};LP_NUM_THREADS=0;${ARG_ENV}")
    if(ARG_SHARDS GREATER 1)
      set(name ${target}_${shard})
      list(APPEND environment GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${shard})
    endif()
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${BRELO_TEST_TIMEOUT})
    if(ARG_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  endforeach()
  if(ARG_DATA)
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/data" "${CMAKE_CURRENT_BINARY_DIR}/data" SYMBOLIC)
  endif()
  if("thread" IN_LIST ARG_LABELS)
    add_dependencies(brelo_thread_labelled_tests ${target})
  endif()
endfunction()
