# Fails when a file of one core folder includes a header of a folder that
# its library does not link: the folders of the core are layered, and an
# include against the layers would tie them in a circle. Run by the build
# (see vexlume_core_library):
#   cmake -DFOLDER=model -DFILES="a.cpp;a.h" -DALLOWED="model;io"
#         -DSTAMP=out -P CheckIncludes.cmake
cmake_minimum_required(VERSION 3.25)
set(bad "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](core|desktop)/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([a-z]+)/([a-z_0-9]+)/.*" "\\1/\\2" target "${line}")
    string(REGEX REPLACE "/.*" "" library "${target}")
    string(REGEX REPLACE ".*/" "" folder "${target}")
    if(NOT library STREQUAL "core" OR NOT folder IN_LIST ALLOWED)
      list(APPEND bad "${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "core/${FOLDER} may include only core/{${ALLOWED}}; these includes run "
                      "against the layers:\n  ${text}")
endif()
file(TOUCH "${STAMP}")
