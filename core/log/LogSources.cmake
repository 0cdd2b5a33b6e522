# The logger's sources, for its archive and for the fuzz targets, which
# compile it themselves (with clang, for coverage).
set(HLV_LOG_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Log.cpp ${CMAKE_CURRENT_LIST_DIR}/LineWriter.cpp ${CMAKE_CURRENT_LIST_DIR}/LogRedirect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WideFormat.cpp ${CMAKE_CURRENT_LIST_DIR}/Utf8.cpp)
