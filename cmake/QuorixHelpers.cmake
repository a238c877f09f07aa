# Compile options of every target of ours (this file is included before the
# components' folders are added). A store write returns whether the file took
# it ([[nodiscard]]): dropping that result fails the build, so no failed write
# can show as done.
add_compile_options(-Werror=unused-result)

# quorix_component(<name> SOURCES <files> [PUBLIC_LIBS ...] [PRIVATE_LIBS ...]
#                  [DIRECTORY <folder>])
# One static library per component, made from the files its folder's
# CMakeLists.txt lists (never a glob, so a file belongs to a component only by
# being named there). The component's folder is its one public include path:
# it holds the headers other components include. A component of headers only
# is an interface library carrying its links. DIRECTORY names the component's
# folder when it is not the folder of the calling CMakeLists.txt; SOURCES are
# then relative to it.
function(quorix_component name)
  cmake_parse_arguments(C "" "DIRECTORY" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}")
  if(C_DIRECTORY)
    get_filename_component(dir "${C_DIRECTORY}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(TRANSFORM C_SOURCES PREPEND "${dir}/")
  endif()
  set(compiled ${C_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.(c|cpp|ui|qrc)$")
  if(compiled)
    add_library(${name} STATIC ${C_SOURCES})
    target_include_directories(${name} PUBLIC "${dir}")
    target_link_libraries(${name} PUBLIC ${C_PUBLIC_LIBS} PRIVATE ${C_PRIVATE_LIBS})
  else()
    add_library(${name} INTERFACE ${C_SOURCES})
    target_include_directories(${name} INTERFACE "${dir}")
    target_link_libraries(${name} INTERFACE ${C_PUBLIC_LIBS})
  endif()
endfunction()

# The labels whose tests this tree builds and registers. A build for part of
# the tests only (the sanitized run: unit and e2e) leaves the others' programs
# out of its default build, which saves most of its build time.
set(QUORIX_TEST_LABELS "unit;gui;x11;audio;e2e" CACHE STRING "Labels of the tests to build and register")

# The wrapper that runs a test on an X server of its own, which no other test
# or test run shares (tests/support/ownDisplay.sh): such tests run side by
# side like all others.
set(QUORIX_OWN_DISPLAY "${CMAKE_SOURCE_DIR}/tests/support/ownDisplay.sh")

# quorix_register_test(<test name> <executable target> [LABEL ..] [TIMEOUT ..]
#                      [RESOURCE_LOCK <names...>] [WRAPPER <command...>]
#                      [ARGS <arguments...>])
# Registers one run of a test executable, with the environment every test gets.
# A test of a label this tree leaves out is not registered at all, so its
# further properties go in here (RESOURCE_LOCK) rather than in a
# set_tests_properties() of the caller, which would name a test that is not there.
function(quorix_register_test name target)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "WRAPPER;ARGS;RESOURCE_LOCK" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_LABEL IN_LIST QUORIX_TEST_LABELS)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${target}> ${T_ARGS})
  set(home "${CMAKE_BINARY_DIR}/test-home/${name}")
  set_tests_properties(${name} PROPERTIES
    LABELS ${T_LABEL}
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};QUORIX_TEST_HOME=${home};XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/run")
  if(T_RESOURCE_LOCK)
    set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  # Qt wants its runtime folder private.
  file(MAKE_DIRECTORY "${home}/run")
  file(CHMOD "${home}/run" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# quorix_add_test(<name> LABEL <unit|gui|x11|audio|e2e> SOURCES ... [LIBS ...]
#                 [QTEST] [WRAPPER <command...>] [TIMEOUT <s>] [ARGS <arguments...>]
#                 [RESOURCE_LOCK <names...>])
# GoogleTest unless QTEST is given. Every test runs offscreen with its own
# XDG folders under the build tree, never the user's, and each run of it makes
# a fresh home for itself inside them, whatever its main (tests/testRunHome.cpp).
function(quorix_add_test name)
  cmake_parse_arguments(T "QTEST" "LABEL;TIMEOUT" "SOURCES;LIBS;WRAPPER;ARGS;RESOURCE_LOCK" ${ARGN})
  # A test of a label left out is still defined (its folder's further settings
  # name it) but built only when asked for by name.
  set(excluded "")
  if(T_LABEL AND NOT T_LABEL IN_LIST QUORIX_TEST_LABELS)
    set(excluded EXCLUDE_FROM_ALL)
  endif()
  add_executable(${name} ${excluded} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} quorix_test_run_home Qt5::Core Threads::Threads)
  if(T_QTEST)
    target_link_libraries(${name} PRIVATE Qt5::Test)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
    if(NOT "gtest_main" IN_LIST T_LIBS AND NOT "quorix_gtest_gui_main" IN_LIST T_LIBS)
      target_link_libraries(${name} PRIVATE quorix_gtest_main)
    endif()
  endif()
  quorix_register_test(${name} ${name} LABEL "${T_LABEL}" TIMEOUT "${T_TIMEOUT}" WRAPPER ${T_WRAPPER} ARGS ${T_ARGS}
    RESOURCE_LOCK ${T_RESOURCE_LOCK})
endfunction()

# quorix_compiled_resources(<qrc files...>): notes resource files compiled into
# the program, for the test that holds the copyright file to what is built in.
function(quorix_compiled_resources)
  foreach(qrc ${ARGN})
    get_filename_component(qrc "${qrc}" ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY QUORIX_COMPILED_RESOURCES "${qrc}")
  endforeach()
endfunction()

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt.
function(quorix_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(e ${entries})
    if(IS_DIRECTORY "${e}" AND EXISTS "${e}/CMakeLists.txt")
      add_subdirectory("${e}")
    endif()
  endforeach()
endfunction()

# quorix_rfc2822_date(<yyyy-mm-dd> <out_var>): the day as a Debian changelog
# dates it, "Mon, 14 Dec 2026 00:00:00 +0000" (the weekday by Zeller's rule).
function(quorix_rfc2822_date iso out_var)
  if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "quorix_rfc2822_date: '${iso}' is not yyyy-mm-dd")
  endif()
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "1${CMAKE_MATCH_2} - 100")
  math(EXPR d "1${CMAKE_MATCH_3} - 100")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR mi "${m} - 1")
  list(GET months ${mi} month)
  # January and February count as months 13 and 14 of the year before.
  set(zy ${y})
  set(zm ${m})
  if(m LESS 3)
    math(EXPR zy "${y} - 1")
    math(EXPR zm "${m} + 12")
  endif()
  math(EXPR h "(${d} + (13 * (${zm} + 1)) / 5 + ${zy} + ${zy} / 4 - ${zy} / 100 + ${zy} / 400) % 7")
  # h: 0 Saturday .. 6 Friday
  set(days Sat Sun Mon Tue Wed Thu Fri)
  list(GET days ${h} weekday)
  set(${out_var} "${weekday}, ${CMAKE_MATCH_3} ${month} ${CMAKE_MATCH_1} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# quorix_write_component_map(<file> <folders...>)
# Writes, for every library target the given folders define, its folder, its
# files and the targets it links (public and private alike), as the build
# itself has them. The border test reads this file, so what a component may
# include is what its target links, never a second list that could drift.
function(quorix_write_component_map out)
  set(text "")
  set(folders ${ARGN})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "_LIBRARY$")
        continue()
      endif()
      get_target_property(dir ${target} SOURCE_DIR)
      string(APPEND text "component ${target} ${dir}\n")
      get_target_property(sources ${target} SOURCES)
      foreach(source IN LISTS sources)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
        string(APPEND text "file ${path}\n")
      endforeach()
      if(type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
      else()
        get_target_property(links ${target} LINK_LIBRARIES)
      endif()
      foreach(link IN LISTS links)
        if(link AND TARGET "${link}")
          # A link through an ALIAS is a link of the target it names: the
          # border test knows components by their own names only.
          get_target_property(aliased "${link}" ALIASED_TARGET)
          if(aliased)
            set(link "${aliased}")
          endif()
          string(APPEND text "link ${link}\n")
        endif()
      endforeach()
    endforeach()
  endwhile()
  file(CONFIGURE OUTPUT "${out}" CONTENT "${text}" @ONLY)
endfunction()
