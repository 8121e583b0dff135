# One place for compiler flags, sanitizers and the helpers that declare libraries and tests.

find_program(BRELO_CCACHE ccache)
if(BRELO_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${BRELO_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${BRELO_CCACHE}")
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

add_library(brelo_warnings INTERFACE)
target_compile_options(brelo_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

if(BRELO_SANITIZE)
  add_compile_options(-fsanitize=${BRELO_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${BRELO_SANITIZE})
endif()

if(BRELO_FUZZ)
  # Coverage for every library a fuzz target reaches; the targets add the fuzzer driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Frames of the framework's own back-traces need the symbols of the executable.
add_link_options(-rdynamic)

# brelo_library(<target> [SOURCES...] [DEPS...]): an area library. Sources default to
# every .cpp beside the calling CMakeLists.txt, so parallel work on one area does not
# collide in a hand-kept list.
function(brelo_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE brelo_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# brelo_test(<target> [DATA] [SOURCES...] DEPS... [LABELS...]): one GoogleTest program per
# tested area, registered with ctest as one test so that a sanitizer run does not start a
# process per case. LABELS thread puts it into the ThreadSanitizer run. DATA gives the
# program the run-time data folder that the executable finds beside itself ("data/" next to
# it): a link to the source tree's data/, so tests read the files that ship.
function(brelo_test target)
  cmake_parse_arguments(ARG "DATA" "" "SOURCES;DEPS;ENV;LABELS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} brelo_test_support GTest::gtest GTest::gmock brelo_warnings)
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "BRELO_SOURCE_DIR=${PROJECT_SOURCE_DIR};${ARG_ENV}")
  if(ARG_DATA)
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/data" "${CMAKE_CURRENT_BINARY_DIR}/data" SYMBOLIC)
  endif()
  if(ARG_LABELS)
    set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
