# quorix_library(<name> GLOBS <patterns relative to this folder> [PUBLIC_LIBS ...])
# One static library per component, made from the files its patterns find, so a
# component that is half written never breaks the build of another one.
# A component without sources yet is an interface library carrying its links.
function(quorix_library name)
  cmake_parse_arguments(L "" "" "GLOBS;PUBLIC_LIBS" ${ARGN})
  set(srcs)
  foreach(g ${L_GLOBS})
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${g}")
    list(APPEND srcs ${found})
  endforeach()
  list(REMOVE_DUPLICATES srcs)
  set(incdirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(f ${srcs})
    get_filename_component(d "${f}" DIRECTORY)
    list(APPEND incdirs "${d}")
  endforeach()
  list(REMOVE_DUPLICATES incdirs)
  set(compiled ${srcs})
  list(FILTER compiled INCLUDE REGEX "\\.(c|cpp|ui|qrc)$")
  if(compiled)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${incdirs})
    target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${incdirs})
    target_link_libraries(${name} INTERFACE ${L_PUBLIC_LIBS})
  endif()
endfunction()

# quorix_register_test(<test name> <executable target> [LABEL ..] [TIMEOUT ..]
#                      [WRAPPER <command...>] [ARGS <arguments...>])
# Registers one run of a test executable, with the environment every test gets.
function(quorix_register_test name target)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "WRAPPER;ARGS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${target}> ${T_ARGS})
  set(home "${CMAKE_BINARY_DIR}/test-home/${name}")
  set_tests_properties(${name} PROPERTIES
    LABELS ${T_LABEL}
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/run")
  # Qt wants its runtime folder private.
  file(MAKE_DIRECTORY "${home}/run")
  file(CHMOD "${home}/run" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# quorix_add_test(<name> LABEL <unit|gui|x11|audio|e2e> SOURCES ... [LIBS ...]
#                 [QTEST] [WRAPPER <command...>] [TIMEOUT <s>] [ARGS <arguments...>])
# GoogleTest unless QTEST is given. Every test runs offscreen with its own
# XDG folders under the build tree, never the user's.
function(quorix_add_test name)
  cmake_parse_arguments(T "QTEST" "LABEL;TIMEOUT" "SOURCES;LIBS;WRAPPER;ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt5::Core Threads::Threads)
  if(T_QTEST)
    target_link_libraries(${name} PRIVATE Qt5::Test)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
    if(NOT "gtest_main" IN_LIST T_LIBS)
      target_link_libraries(${name} PRIVATE quorix_gtest_main)
    endif()
  endif()
  quorix_register_test(${name} ${name} LABEL "${T_LABEL}" TIMEOUT "${T_TIMEOUT}" WRAPPER ${T_WRAPPER} ARGS ${T_ARGS})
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
