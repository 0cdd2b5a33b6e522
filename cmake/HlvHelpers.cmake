# Helpers shared by the component CMakeLists files.

# wxWidgets as an imported target with its compile flags.
function(hlv_link_wx target scope)
  target_include_directories(${target} SYSTEM ${scope} ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} ${scope} ${wxWidgets_DEFINITIONS})
  target_compile_options(${target} ${scope} ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${target} ${scope} ${wxWidgets_LIBRARIES})
endfunction()

# A static, position-independent archive that becomes part of libHelvar.
# Its exported symbols carry HELVAR_EXPORT (default visibility); tests link
# the archive directly and so see its internals too.
function(hlv_helvar_part name)
  add_library(${name} STATIC ${ARGN})
  target_compile_definitions(${name} PRIVATE Helvar_EXPORTS)
  target_link_libraries(${name} PUBLIC hlv_headers)
  target_link_libraries(Helvar PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
endfunction()

# A GoogleTest binary beside the code it tests, labelled per component, each
# test isolated with its own timeout.
function(hlv_add_test name)
  cmake_parse_arguments(T "GUI" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT HLV_BUILD_TESTS)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock_main)
  set(labels ${T_LABEL})
  if(T_GUI)
    list(APPEND labels gui)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES LABELS "${labels}" TIMEOUT ${T_TIMEOUT}
               ENVIRONMENT "HLV_FACTOR_SCALE=1;HLV_SOURCE_DIR=${CMAKE_SOURCE_DIR};HLV_PROGRAM_DIR=${HLV_PROGRAM_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# A Google Benchmark binary under a bench/ folder; run by scripts/bench.
function(hlv_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT HLV_BUILD_BENCH)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
