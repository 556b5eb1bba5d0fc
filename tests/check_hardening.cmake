# Checks that a built program carries the hardening of the build: a
# position-independent executable, relocations read-only after start-up and
# bound at once, and stack protection. Run as
#   cmake -DPROGRAM=<file> -P check_hardening.cmake
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -W --file-header --program-headers --dynamic --dyn-syms ${PROGRAM}
  OUTPUT_VARIABLE elf RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf cannot read ${PROGRAM}")
endif()
set(wanted
  "Type: +DYN"            "position-independent executable"
  "GNU_RELRO"             "read-only relocations (-z relro)"
  "FLAGS_1\\).*NOW"       "immediate binding (-z now)"
  "FLAGS_1\\).*PIE"       "PIE flag"
  "__stack_chk_fail"      "stack protection")
set(missing "")
list(LENGTH wanted count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET wanted ${i} pattern)
  list(GET wanted ${j} what)
  if(NOT elf MATCHES "${pattern}")
    string(APPEND missing "\n  ${what}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${PROGRAM} lacks:${missing}")
endif()
message(STATUS "${PROGRAM} is hardened")
