# Run by cpack -G DEB on the staged install, before the package is made
# (CPACK_PRE_BUILD_SCRIPTS): what Debian's own packaging tools do to a
# package's programs and dependencies, which CPack leaves undone.
#
# The programs lose the compiler's .comment and .note sections besides their
# symbols (CPack's strip keeps both). The dependencies are read from the
# shared libraries the programs link (dpkg-shlibdeps), and where the package
# asks a package at a version of its own (CPACK_DEBIAN_PACKAGE_DEPENDS), that
# takes the place of what dpkg-shlibdeps found: each package is listed once.

find_program(QUORIX_STRIP NAMES strip REQUIRED)
find_program(QUORIX_SHLIBDEPS NAMES dpkg-shlibdeps REQUIRED)

file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
set(programs "")
foreach(file ${staged})
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    list(APPEND programs "${file}")
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "debStage: no program in ${CPACK_TEMPORARY_DIRECTORY}")
endif()

foreach(program ${programs})
  execute_process(COMMAND "${QUORIX_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
    RESULT_VARIABLE stripped ERROR_VARIABLE why)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "debStage: strip ${program}: ${why}")
  endif()
endforeach()

# dpkg-shlibdeps wants a source package's debian/control beside it.
set(scratch "${CPACK_TEMPORARY_DIRECTORY}/../debStage")
file(REMOVE_RECURSE "${scratch}")
file(WRITE "${scratch}/debian/control" "")
execute_process(COMMAND "${QUORIX_SHLIBDEPS}" -O ${programs}
  WORKING_DIRECTORY "${scratch}"
  OUTPUT_VARIABLE found ERROR_VARIABLE why RESULT_VARIABLE read
  OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${scratch}")
if(NOT read EQUAL 0 OR NOT found MATCHES "shlibs:Depends=(.+)$")
  message(FATAL_ERROR "debStage: dpkg-shlibdeps: ${why}")
endif()
string(REPLACE ", " ";" found "${CMAKE_MATCH_1}")

string(REPLACE ", " ";" asked "${CPACK_DEBIAN_PACKAGE_DEPENDS}")
set(askedNames "")
foreach(entry ${asked})
  string(REGEX REPLACE "[ (].*" "" name "${entry}")
  list(APPEND askedNames "${name}")
endforeach()
set(depends ${asked})
foreach(entry ${found})
  string(REGEX REPLACE "[ (].*" "" name "${entry}")
  # (list(FIND): CPack runs this without the policies of the project.)
  list(FIND askedNames "${name}" at)
  if(at EQUAL -1)
    list(APPEND depends "${entry}")
  endif()
endforeach()
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
