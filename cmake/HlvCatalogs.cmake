# Message catalogs. Each component keeps its part of a catalog in its own
# po/ folder and names it with hlv_catalog_part(); once every component is
# added, hlv_build_catalogs() joins the parts of each catalog with msgcat and
# compiles the result with msgfmt --check-format into the program folder.
# It also writes build/catalogs.json: every catalog with its parts and the
# source folders whose translated texts it must hold (the catalog tests read it).

find_program(HLV_MSGCAT msgcat REQUIRED)
find_program(HLV_MSGFMT msgfmt REQUIRED)

# hlv_catalog_part(<catalog> <po file>): <catalog> is the compiled file's
# path inside the program folder ("Locales/en/ui.mo"); the texts of the
# calling component's sources belong to it.
function(hlv_catalog_part catalog po)
  string(MAKE_C_IDENTIFIER "${catalog}" key)
  set_property(GLOBAL APPEND PROPERTY HLV_CATALOGS "${catalog}")
  set_property(GLOBAL APPEND PROPERTY HLV_CATALOG_PARTS_${key} ${CMAKE_CURRENT_SOURCE_DIR}/${po})
  set_property(GLOBAL APPEND PROPERTY HLV_CATALOG_SOURCES_${key} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

function(hlv_build_catalogs)
  get_property(catalogs GLOBAL PROPERTY HLV_CATALOGS)
  list(REMOVE_DUPLICATES catalogs)
  set(outputs "")
  set(json "{")
  set(separator "")
  foreach(catalog ${catalogs})
    string(MAKE_C_IDENTIFIER "${catalog}" key)
    get_property(parts GLOBAL PROPERTY HLV_CATALOG_PARTS_${key})
    get_property(sources GLOBAL PROPERTY HLV_CATALOG_SOURCES_${key})
    set(joined ${CMAKE_BINARY_DIR}/catalogs/${key}.po)
    set(compiled ${HLV_PROGRAM_DIR}/${catalog})
    get_filename_component(folder ${compiled} DIRECTORY)
    add_custom_command(OUTPUT ${compiled}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/catalogs ${folder}
      COMMAND ${HLV_MSGCAT} --use-first -o ${joined} ${parts}
      COMMAND ${HLV_MSGFMT} --check-format -o ${compiled} ${joined}
      DEPENDS ${parts}
      COMMENT "Compiling ${catalog}")
    list(APPEND outputs ${compiled})
    list(TRANSFORM parts PREPEND "\"")
    list(TRANSFORM parts APPEND "\"")
    list(JOIN parts ", " parts_json)
    list(TRANSFORM sources PREPEND "\"")
    list(TRANSFORM sources APPEND "\"")
    list(JOIN sources ", " sources_json)
    string(APPEND json "${separator}\n  \"${catalog}\": {\"compiled\": \"${compiled}\", "
                       "\"parts\": [${parts_json}], \"sources\": [${sources_json}]}")
    set(separator ",")
  endforeach()
  string(APPEND json "\n}\n")
  file(WRITE ${CMAKE_BINARY_DIR}/catalogs.json "${json}")
  if(NOT outputs)
    return()
  endif()
  add_custom_target(hlv_catalogs ALL DEPENDS ${outputs})
  if(HLV_BUILD_TESTS)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    foreach(group complete compiled)
      add_test(NAME catalogs.${group}
        COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_SOURCE_DIR}/resources/tests/catalogs_test.py ${group}
                ${CMAKE_BINARY_DIR}/catalogs.json)
      set_tests_properties(catalogs.${group} PROPERTIES LABELS "launcher-assets;resources" TIMEOUT 60)
    endforeach()
  endif()
endfunction()
