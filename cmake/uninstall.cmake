# Removes what `cmake --install` put in place, as its install manifest lists
# it, and then the program's own folders once they are empty. Folders others
# share (bin, share/applications, the icon theme, rules.d) stay. The user's
# data is not touched. The manifest names the paths without the DESTDIR of
# the install: give the same DESTDIR here.
#   [DESTDIR=<root>] cmake -DQUORIX_INSTALL_MANIFEST=<build>/install_manifest.txt -P cmake/uninstall.cmake
# Also the build's `uninstall` target.

if(NOT QUORIX_INSTALL_MANIFEST)
  message(FATAL_ERROR "usage: cmake -DQUORIX_INSTALL_MANIFEST=<build folder>/install_manifest.txt -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
if(NOT EXISTS "${QUORIX_INSTALL_MANIFEST}")
  message(FATAL_ERROR "${QUORIX_INSTALL_MANIFEST} does not exist: nothing was installed from this build folder")
endif()

file(STRINGS "${QUORIX_INSTALL_MANIFEST}" installed)
set(failed "")
set(ownFolders "")
foreach(listed ${installed})
  set(path "$ENV{DESTDIR}${listed}")
  # A link is removed as a link, even when what it leads to is gone already.
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
      list(APPEND failed "${path} (a folder, not what was installed)")
      continue()
    endif()
    file(REMOVE "${path}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
      list(APPEND failed "${path}")
    else()
      message(STATUS "Removed: ${path}")
    endif()
  endif()
  # The program's own folders: lib/quorix (program, translations, pictures)
  # and share/doc/quorix, with the folders inside them.
  if(path MATCHES "^(.*/(lib|share/doc)/quorix)(/.*)?/[^/]+$")
    set(top "${CMAKE_MATCH_1}")
    get_filename_component(folder "${path}" DIRECTORY)
    while(NOT folder STREQUAL top)
      list(APPEND ownFolders "${folder}")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
    list(APPEND ownFolders "${top}")
  endif()
endforeach()

# Deepest first, so a folder is empty once its sub-folders are gone.
list(REMOVE_DUPLICATES ownFolders)
list(SORT ownFolders ORDER DESCENDING)
foreach(folder ${ownFolders})
  if(IS_DIRECTORY "${folder}")
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(NOT left)
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()

if(failed)
  string(REPLACE ";" "\n  " failed "${failed}")
  message(FATAL_ERROR "Could not remove:\n  ${failed}")
endif()
