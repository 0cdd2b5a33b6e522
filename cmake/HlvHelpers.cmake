# Helpers shared by the component CMakeLists files.

# wxWidgets as an imported target with its compile flags.
function(hlv_link_wx target scope)
  target_include_directories(${target} SYSTEM ${scope} ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} ${scope} ${wxWidgets_DEFINITIONS})
  target_compile_options(${target} ${scope} ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${target} ${scope} ${wxWidgets_LIBRARIES})
endfunction()

# The wxWidgets precompiled header, compiled once per build tree and reused by
# every archive of libHelvar (they share its flags and definitions). A source
# compiled with other code-generation flags (-mavx2, say) is given
# SKIP_PRECOMPILE_HEADERS. ccache caches sources that use the header only with
# -fpch-preprocess and these relaxations.
option(HLV_WX_PCH "Compile libHelvar's archives with a wxWidgets precompiled header" ON)
function(hlv_use_wx_pch target)
  if(NOT HLV_WX_PCH)
    return()
  endif()
  if(NOT TARGET hlv_wx_pch)
    add_library(hlv_wx_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/WxPch.cpp)
    target_compile_definitions(hlv_wx_pch PRIVATE Helvar_EXPORTS)
    target_link_libraries(hlv_wx_pch PUBLIC hlv_headers)
    target_precompile_headers(hlv_wx_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/WxPch.h)
    hlv_cache_with_pch(hlv_wx_pch)
  endif()
  target_precompile_headers(${target} REUSE_FROM hlv_wx_pch)
  hlv_cache_with_pch(${target})
endfunction()

function(hlv_cache_with_pch target)
  target_compile_options(${target} PRIVATE -fpch-preprocess)
  if(CCACHE_PROGRAM)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  endif()
endfunction()

# A static, position-independent archive that becomes part of libHelvar.
# Its exported symbols carry HELVAR_EXPORT (default visibility); tests link
# the archive directly and so see its internals too.
function(hlv_helvar_part name)
  add_library(${name} STATIC ${ARGN})
  target_compile_definitions(${name} PRIVATE Helvar_EXPORTS)
  target_link_libraries(${name} PUBLIC hlv_headers)
  hlv_use_wx_pch(${name})
  # Every object file of the part goes into libHelvar; the archive itself is
  # linked plainly after them, so its members (all defined already) are never
  # pulled a second time, and parts may link each other, even in a cycle.
  target_sources(Helvar PRIVATE $<TARGET_OBJECTS:${name}>)
  target_link_libraries(Helvar PRIVATE ${name})
endfunction()

option(HLV_SANITIZE_DISPLAY_TESTS "Build the tests that need a display in a sanitizer tree too" ON)

# A GoogleTest binary beside the code it tests, labelled per component (LABEL
# takes one or more labels), each test isolated with its own timeout.
function(hlv_add_test name)
  cmake_parse_arguments(T "GUI" "TIMEOUT;XTEST;NOCOMP;DESKTOPS" "LABEL;SOURCES;LIBS" ${ARGN})
  if(NOT HLV_BUILD_TESTS)
    return()
  endif()
  # CI's sanitizer pass runs only the tests that need no display and does not
  # spend its build on the others.
  if(HLV_SANITIZE AND NOT HLV_SANITIZE_DISPLAY_TESTS AND (T_GUI OR DEFINED T_XTEST))
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  # Sanitized code runs several times slower, and the pass runs many at once.
  if(HLV_SANITIZE)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 4")
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock_main)
  # Test helpers are shared by path from the source root ("core/log/tests/...").
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set(labels ${T_LABEL})
  if(T_GUI)
    list(APPEND labels gui)
  endif()
  set(environment "HLV_FACTOR_SCALE=1;HLV_SOURCE_DIR=${CMAKE_SOURCE_DIR};HLV_PROGRAM_DIR=${HLV_PROGRAM_DIR}")
  # XTEST "<xtest flags>": every case runs (and is listed) on a private
  # display of its own; NOCOMP "<gtest filter>" runs the cases it selects
  # again without the compositor, labelled <first label>-nocomp.
  if(DEFINED T_XTEST)
    separate_arguments(xtest_flags UNIX_COMMAND "${T_XTEST}")
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/xtest ${xtest_flags})
    list(APPEND labels gui)
    list(REMOVE_DUPLICATES labels)
    if(T_NOCOMP)
      list(GET T_LABEL 0 first_label)
      gtest_discover_tests(${name}
        NO_PRETTY_VALUES
        TEST_PREFIX "nocomp."
        TEST_FILTER "${T_NOCOMP}"
        TEST_LIST ${name}_NOCOMP_TESTS
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        PROPERTIES TIMEOUT ${T_TIMEOUT}
        DISCOVERY_TIMEOUT 60)
      set(nocomp_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_nocomp_properties.cmake)
      file(WRITE ${nocomp_file}
        "foreach(test IN LISTS ${name}_NOCOMP_TESTS)\n"
        "  set_tests_properties(\"\${test}\" PROPERTIES LABELS [==[${first_label}-nocomp;gui]==] ENVIRONMENT [==[${environment};HLV_XTEST_NO_COMPOSITOR=1]==])\n"
        "endforeach()\n")
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${nocomp_file})
    endif()
  endif()
  # DESKTOPS "<gtest filter>": the cases it selects run only on scaled
  # desktops, each under the prefix of its desktop: Xft.dpi 144 and 192 in
  # the display's resources, and GDK_SCALE=2 beside Xft.dpi 96. The factor is not pinned
  # there: the program computes it, and HLV_TEST_DESKTOP_FACTOR tells the
  # case which one the desktop asks for.
  set(main_filter)
  if(DEFINED T_XTEST AND T_DESKTOPS)
    set(main_filter "-${T_DESKTOPS}")
    set(desktop_environment ${environment})
    list(REMOVE_ITEM desktop_environment "HLV_FACTOR_SCALE=1")
    foreach(desktop IN ITEMS "xft144,HLV_XTEST_XFT_DPI=144,1.5" "xft192,HLV_XTEST_XFT_DPI=192,2"
                             "gdkscale2,GDK_SCALE=2|HLV_XTEST_XFT_DPI=96,2")
      string(REPLACE "," ";" desktop "${desktop}")
      list(GET desktop 0 desktop_name)
      list(GET desktop 1 desktop_setting)
      list(GET desktop 2 desktop_factor)
      string(REPLACE "|" ";" desktop_setting "${desktop_setting}")
      gtest_discover_tests(${name}
        NO_PRETTY_VALUES
        TEST_PREFIX "${desktop_name}."
        TEST_FILTER "${T_DESKTOPS}"
        TEST_LIST ${name}_${desktop_name}_TESTS
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        PROPERTIES TIMEOUT ${T_TIMEOUT}
        DISCOVERY_TIMEOUT 60)
      set(desktop_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_${desktop_name}_properties.cmake)
      file(WRITE ${desktop_file}
        "foreach(test IN LISTS ${name}_${desktop_name}_TESTS)\n"
        "  set_tests_properties(\"\${test}\" PROPERTIES LABELS [==[${labels}]==]\n"
        "    ENVIRONMENT [==[${desktop_environment};${desktop_setting};HLV_TEST_DESKTOP=${desktop_name};HLV_TEST_DESKTOP_FACTOR=${desktop_factor}]==]\n"
        "    ENVIRONMENT_MODIFICATION [==[HLV_FACTOR_SCALE=unset:]==])\n"
        "endforeach()\n")
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${desktop_file})
    endforeach()
  endif()
  # NO_PRETTY_VALUES: parameterised cases are named by their index or
  # generated name, not by a dump of the parameter's bytes.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    TEST_FILTER "${main_filter}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES TIMEOUT ${T_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
  # gtest_discover_tests splits list-valued properties into separate
  # arguments, so the labels and the environment are set on the discovered
  # tests by a file CTest reads after their list.
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${properties_file}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS [==[${labels}]==] ENVIRONMENT [==[${environment}]==])\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()

# A Google Benchmark binary under a bench/ folder; run by scripts/bench.
function(hlv_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT HLV_BUILD_BENCH)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()

# Adds a component folder (relative to the source root) unless the build was
# limited with -DHLV_ONLY_DIRS="core/log;ui/canvas;..." (a folder is kept when
# it lies on the way to, or inside, one of the listed folders).
set(HLV_ONLY_DIRS "" CACHE STRING "Build only these component folders (empty: all)")
function(hlv_add_component_dir dir)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    return()
  endif()
  if(HLV_ONLY_DIRS)
    set(keep FALSE)
    foreach(only ${HLV_ONLY_DIRS})
      string(FIND "${only}/" "${dir}/" to_it)
      string(FIND "${dir}/" "${only}/" inside)
      if(to_it EQUAL 0 OR inside EQUAL 0)
        set(keep TRUE)
      endif()
    endforeach()
    if(NOT keep)
      return()
    endif()
  endif()
  add_subdirectory(${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir})
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt.
function(hlv_add_component_subdirs)
  file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child})
      hlv_add_component_dir(${here}/${child})
    endif()
  endforeach()
endfunction()

# A libFuzzer target built with clang (libFuzzer is clang's) beside the main
# compiler, under ASan and UBSan, from the given sources (not the component
# archives, which the main compiler built without coverage), and a short
# CTest run of it: fixed seed, starting from the seed inputs that
# SEED_COMMAND writes into the folder given as its last argument, so the same
# inputs every time. The run ends after RUNS inputs or HLV_FUZZ_SECONDS,
# whichever comes first: a busy machine runs fewer inputs instead of timing
# out, and the test's timeout leaves room for the seeds and the sanitizers'
# start. WX compiles and links it with wxWidgets, LOG with the logger's
# sources.
#   hlv_add_fuzz_smoke(target TEST name LABEL label RUNS n MAX_LEN n
#                      SEED_COMMAND command args... [SEED_DEPENDS files or targets...]
#                      SOURCES ... [INCLUDES dirs...] [LIBS -lname...] [WX] [LOG])
find_program(HLV_CLANGXX NAMES clang++ clang++-14)
set(HLV_FUZZ_SECONDS 30)
set(HLV_FUZZ_TIMEOUT 300)
function(hlv_add_fuzz_smoke name)
  cmake_parse_arguments(F "WX;LOG" "TEST;LABEL;RUNS;MAX_LEN" "SOURCES;INCLUDES;LIBS;SEED_COMMAND;SEED_DEPENDS" ${ARGN})
  if(NOT HLV_BUILD_TESTS OR NOT HLV_CLANGXX)
    return()
  endif()
  set(fuzz_dir ${CMAKE_BINARY_DIR}/fuzz)
  set(binary ${fuzz_dir}/${name})
  set(seeds ${fuzz_dir}/${name}-seeds)
  set(flags -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
      -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/include -I${CMAKE_BINARY_DIR}/include)
  foreach(dir ${F_INCLUDES})
    list(APPEND flags -I${dir})
  endforeach()
  set(libs ${F_LIBS})
  if(F_WX)
    foreach(dir ${wxWidgets_INCLUDE_DIRS})
      list(APPEND flags -isystem ${dir})
    endforeach()
    foreach(definition ${wxWidgets_DEFINITIONS})
      list(APPEND flags -D${definition})
    endforeach()
    list(APPEND flags ${wxWidgets_CXX_FLAGS})
    list(APPEND libs ${wxWidgets_LIBRARIES})
  endif()
  if(F_LOG)
    include(${CMAKE_SOURCE_DIR}/core/log/LogSources.cmake)
    list(APPEND F_SOURCES ${HLV_LOG_SOURCES})
  endif()
  # One command compiles every source, so there is no depfile: the headers
  # beside the sources and the public ones stand in for it.
  set(sources "")
  set(headers "")
  foreach(source ${F_SOURCES})
    get_filename_component(source ${source} ABSOLUTE)
    get_filename_component(dir ${source} DIRECTORY)
    file(GLOB beside ${dir}/*.h)
    list(APPEND sources ${source})
    list(APPEND headers ${beside})
  endforeach()
  file(GLOB public ${CMAKE_SOURCE_DIR}/include/helvar/*.h)
  list(REMOVE_DUPLICATES headers)
  add_custom_command(OUTPUT ${binary}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fuzz_dir}
    COMMAND ${HLV_CLANGXX} ${flags} ${sources} ${libs} -o ${binary}
    DEPENDS ${sources} ${headers} ${public}
    COMMENT "Building the ${name} fuzz target with clang"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_command(OUTPUT ${seeds}.made
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${seeds}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
    COMMAND ${F_SEED_COMMAND} ${seeds}
    COMMAND ${CMAKE_COMMAND} -E touch ${seeds}.made
    DEPENDS ${F_SEED_DEPENDS}
    COMMENT "Writing the seed inputs of ${name}"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${binary} ${seeds}.made)
  # Seeds are given as inputs, not as a corpus folder, which libFuzzer would
  # add its findings to.
  add_test(NAME ${F_TEST}
    COMMAND sh -c "exec \"$0\" -seed=1 -runs=${F_RUNS} -max_total_time=${HLV_FUZZ_SECONDS} -max_len=${F_MAX_LEN} -artifact_prefix=\"$1\" -seed_inputs=\"$(find \"$2\" -type f | sort | paste -sd,)\""
            ${binary} ${binary}- ${seeds})
  set_tests_properties(${F_TEST} PROPERTIES LABELS "${F_LABEL}" TIMEOUT ${HLV_FUZZ_TIMEOUT})
endfunction()
