# Runs `bench --smoke` and checks that its output ends with the six figure
# lines in order and in form. The figures themselves are not judged, only
# that the kit's picture matched drawing in call order.
execute_process(COMMAND ${BENCH} --smoke
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "bench --smoke failed (${result}):\n${output}\n${errors}")
endif()
set(number "[0-9]+(\\.[0-9]+)?")
set(tail
  "pass-ms 0 ${number}\n"
  "pass-ms 1000 ${number}\n"
  "pass-ms 10000 ${number}\n"
  "pass-ms 50000 ${number}\n"
  "draw-speedup-vs-sdl 10000 ${number}\n"
  "draw-identical 10000 yes\n$")
string(CONCAT pattern "(^|\n)" ${tail})
if(NOT output MATCHES "${pattern}")
  message(FATAL_ERROR "bench --smoke output does not end with the figure lines:\n${output}\n${errors}")
endif()
