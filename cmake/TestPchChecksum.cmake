# Writes <PCH>.sum for ccache's pch_external_checksum: a checksum of what the precompiled header
# holds that does not depend on the checkout's folder. The header itself records absolute paths,
# so hashing its bytes would make every clone miss the cache for every test object; instead the
# checksum covers the compile command (with the checkout and build folders named relatively) and
# the preprocessed text of the header, which changes with every header, define or flag that does.
# Also copies the compiled header from its object file to PCH, whose name ccache recognises.
#   cmake -DROOT=<checkout> -DBUILD=<build folder> -DSOURCE=<header source> -DOBJECT=<object>
#         -DPCH=<pch file> -P TestPchChecksum.cmake
file(READ "${BUILD}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(command "")
foreach(index RANGE ${last})
  string(JSON file GET "${commands}" ${index} file)
  if(file STREQUAL SOURCE)
    string(JSON command GET "${commands}" ${index} command)
    break()
  endif()
endforeach()
if(command STREQUAL "")
  message(FATAL_ERROR "no compile command for ${SOURCE} in ${BUILD}/compile_commands.json")
endif()

separate_arguments(arguments UNIX_COMMAND "${command}")
set(preprocess)
set(skip_next FALSE)
foreach(argument ${arguments})
  if(skip_next)
    set(skip_next FALSE)
  elseif(argument MATCHES "^-(o|MT|MF)$")
    set(skip_next TRUE)
  elseif(NOT argument MATCHES "^-(c|MD)$" AND NOT argument STREQUAL SOURCE)
    list(APPEND preprocess "${argument}")
  endif()
endforeach()
execute_process(COMMAND ${preprocess} -E -P "${SOURCE}" WORKING_DIRECTORY "${BUILD}"
  OUTPUT_VARIABLE text RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "preprocessing ${SOURCE} failed")
endif()

string(REPLACE "${BUILD}" "<build>" command "${command}")
string(REPLACE "${ROOT}" "<root>" command "${command}")
string(SHA256 checksum "${command}\n${text}")
file(COPY_FILE "${OBJECT}" "${PCH}" ONLY_IF_DIFFERENT)
set(old "")
if(EXISTS "${PCH}.sum")
  file(READ "${PCH}.sum" old)
endif()
if(NOT old STREQUAL "${checksum}\n")
  file(WRITE "${PCH}.sum" "${checksum}\n")
endif()
