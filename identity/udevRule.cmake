# Writes the udev rule that lets the logged-in user open the keyboards' vendor
# interface, from the template packaging/60-quorix.rules.in and the ids and
# interface number of keyboardIdentity.h, so the rule can never name another
# device or interface than the program opens.
# Included by the build (identity/CMakeLists.txt) and run on its own by
# scripts/install-udev-rule.sh, which needs the rule before any build exists:
#   cmake -DQUORIX_UDEV_RULE_OUTPUT=<file> -P identity/udevRule.cmake

set(QUORIX_IDENTITY_DIR "${CMAKE_CURRENT_LIST_DIR}")

# Sets <out_var> to the text constant <name> of keyboardIdentity.h; stops the
# run when the line is not found, as a rule without ids must never be written.
function(quorix_identity_text name out_var)
  file(STRINGS "${QUORIX_IDENTITY_DIR}/keyboardIdentity.h" lines
    REGEX "constexpr char ${name}\\[\\] = \"[0-9A-Fa-f]+\";")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "keyboardIdentity.h: expected one line `constexpr char ${name}[] = \"<hex>\";`")
  endif()
  string(REGEX REPLACE ".*\"([0-9A-Fa-f]+)\".*" "\\1" value "${lines}")
  set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

# Sets <out_var> to the integer constant <name> of keyboardIdentity.h, under
# the same rule.
function(quorix_identity_number name out_var)
  file(STRINGS "${QUORIX_IDENTITY_DIR}/keyboardIdentity.h" lines
    REGEX "constexpr int ${name} = [0-9]+;")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "keyboardIdentity.h: expected one line `constexpr int ${name} = <decimal>;`")
  endif()
  string(REGEX REPLACE ".*= ([0-9]+).*" "\\1" value "${lines}")
  set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

function(quorix_write_udev_rule output)
  quorix_identity_text(vendorIdText QUORIX_VENDOR_ID)
  quorix_identity_text(productIdText QUORIX_PRODUCT_ID)
  # udev compares the sysfs attributes as text, and sysfs writes them in lower case.
  string(TOLOWER "${QUORIX_VENDOR_ID}" QUORIX_VENDOR_ID)
  string(TOLOWER "${QUORIX_PRODUCT_ID}" QUORIX_PRODUCT_ID)
  # sysfs writes an interface's number as two hex digits.
  quorix_identity_number(vendorInterfaceNumber interface)
  if(interface GREATER 255)
    message(FATAL_ERROR "keyboardIdentity.h: vendorInterfaceNumber ${interface} is no USB interface number")
  endif()
  math(EXPR QUORIX_INTERFACE_NUMBER "${interface}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" QUORIX_INTERFACE_NUMBER "${QUORIX_INTERFACE_NUMBER}")
  string(LENGTH "${QUORIX_INTERFACE_NUMBER}" digits)
  if(digits LESS 2)
    set(QUORIX_INTERFACE_NUMBER "0${QUORIX_INTERFACE_NUMBER}")
  endif()
  configure_file("${QUORIX_IDENTITY_DIR}/../packaging/60-quorix.rules.in" "${output}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT QUORIX_UDEV_RULE_OUTPUT)
    message(FATAL_ERROR "usage: cmake -DQUORIX_UDEV_RULE_OUTPUT=<file> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  quorix_write_udev_rule("${QUORIX_UDEV_RULE_OUTPUT}")
endif()
