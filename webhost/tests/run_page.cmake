# Runs one page test: webhost with the given pages, then judges the result.
# Pages print "ok - name" or "not ok - name" per check and may announce
# their plan as "1..N". The test passes when the exit code is the expected
# one, no check failed, at least one passed (exactly N with a plan; none is
# needed when STDOUT is given), stdout matches STDOUT and stderr matches
# STDERR when given, and the run took at most WITHIN_MS milliseconds when
# given. Prints "N passed, N failed".
#
# -DWEBHOST=program -DPAGES=url|url... [-DARGS=arg|arg...] [-DEXIT=code]
# [-DSTDOUT=regex] [-DSTDERR=regex] [-DWITHIN_MS=ms]
string(REPLACE "|" ";" pages "${PAGES}")
string(REPLACE "|" ";" args "${ARGS}")
if(NOT DEFINED EXIT)
  set(EXIT 0)
endif()
set(command ${WEBHOST} --type=renderer)
foreach(page ${pages})
  list(APPEND command "--url=${page}")
endforeach()
if(NOT args MATCHES "--timeout-ms=")
  # A page that never ends fails with a clear exit code instead of hanging.
  list(APPEND command --timeout-ms=10000)
endif()
list(APPEND command ${args})

string(TIMESTAMP started "%s%f")
execute_process(COMMAND ${command} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(TIMESTAMP ended "%s%f")
math(EXPR elapsed_ms "(${ended} - ${started}) / 1000")
message("${out}")
if(err)
  message("stderr:\n${err}")
endif()

string(REGEX MATCHALL "(^|\n)ok - [^\n]*" passed_lines "${out}")
string(REGEX MATCHALL "(^|\n)not ok - [^\n]*" failed_lines "${out}")
list(LENGTH passed_lines passed)
list(LENGTH failed_lines failed)
message("${passed} passed, ${failed} failed")

set(problems "")
if(NOT code STREQUAL EXIT)
  string(APPEND problems "exit code ${code}, expected ${EXIT}\n")
endif()
if(failed GREATER 0)
  string(APPEND problems "${failed} checks failed\n")
endif()
if(passed EQUAL 0 AND NOT DEFINED STDOUT)
  string(APPEND problems "no check passed\n")
endif()
if(out MATCHES "(^|\n)1\\.\\.([0-9]+)")
  set(planned ${CMAKE_MATCH_2})
  if(NOT passed EQUAL planned)
    string(APPEND problems "planned ${planned} checks, ${passed} passed\n")
  endif()
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  string(APPEND problems "stdout does not match \"${STDOUT}\"\n")
endif()
if(DEFINED WITHIN_MS AND elapsed_ms GREATER WITHIN_MS)
  string(APPEND problems "took ${elapsed_ms} ms, at most ${WITHIN_MS} expected\n")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  string(APPEND problems "stderr does not match \"${STDERR}\"\n")
endif()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
