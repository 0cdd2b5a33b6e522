# V8 comes from Debian's libnode. The machine's own Node.js package blocks
# installing libnode-dev, so both packages of one pinned version are
# downloaded with apt-get and unpacked into the build folder; nothing is
# installed system-wide. The unpacked prefix is reused on later configures.
#
# Defines the imported target hlv::libnode (V8 headers of that prefix only,
# -lnode -luv, an rpath to the prefix).

set(HLV_LIBNODE_VERSION "18.20.4+dfsg-1~deb12u3" CACHE STRING
    "Debian version of libnode108 and libnode-dev to unpack")
set(HLV_LIBNODE_PREFIX ${CMAKE_BINARY_DIR}/third_party/libnode)
set(libnode_stamp ${HLV_LIBNODE_PREFIX}/unpacked-${HLV_LIBNODE_VERSION})

if(NOT EXISTS ${libnode_stamp})
  file(REMOVE_RECURSE ${HLV_LIBNODE_PREFIX})
  set(debs ${HLV_LIBNODE_PREFIX}/debs)
  file(MAKE_DIRECTORY ${debs})
  # Tries the pinned version, then the same after refreshing apt's lists,
  # then whatever version apt offers now (the archive drops superseded
  # security builds); fails loudly when none downloads.
  function(hlv_download_libnode version result)
    file(GLOB stale ${debs}/*.deb)
    if(stale)
      file(REMOVE ${stale})
    endif()
    if(version)
      set(packages libnode108=${version} libnode-dev=${version})
    else()
      set(packages libnode108 libnode-dev)
    endif()
    execute_process(COMMAND apt-get download ${packages}
                    WORKING_DIRECTORY ${debs}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    file(GLOB downloaded ${debs}/*.deb)
    list(LENGTH downloaded count)
    if(status EQUAL 0 AND count EQUAL 2)
      set(${result} "" PARENT_SCOPE)
    else()
      set(${result} "${output}" PARENT_SCOPE)
    endif()
  endfunction()

  message(STATUS "Downloading libnode ${HLV_LIBNODE_VERSION}")
  hlv_download_libnode(${HLV_LIBNODE_VERSION} download_error)
  if(download_error)
    message(STATUS "Refreshing apt's package lists for libnode")
    execute_process(COMMAND apt-get update -q OUTPUT_QUIET ERROR_QUIET)
    hlv_download_libnode(${HLV_LIBNODE_VERSION} download_error)
  endif()
  if(download_error)
    message(WARNING "libnode ${HLV_LIBNODE_VERSION} is no longer offered; using apt's candidate version")
    hlv_download_libnode("" download_error)
  endif()
  if(download_error)
    message(FATAL_ERROR
      "Could not download libnode108 and libnode-dev with apt-get download:\n${download_error}\n"
      "Check 'apt-cache policy libnode108'; a version can be chosen with -DHLV_LIBNODE_VERSION=...")
  endif()
  file(GLOB downloaded ${debs}/*.deb)
  foreach(deb ${downloaded})
    execute_process(COMMAND dpkg-deb -x ${deb} ${HLV_LIBNODE_PREFIX}
                    RESULT_VARIABLE unpack_result ERROR_VARIABLE unpack_error)
    if(NOT unpack_result EQUAL 0)
      message(FATAL_ERROR "dpkg-deb -x ${deb} failed: ${unpack_error}")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${debs})
  file(TOUCH ${libnode_stamp})
endif()

set(libnode_include ${HLV_LIBNODE_PREFIX}/usr/include/node)
set(libnode_libdir ${HLV_LIBNODE_PREFIX}/usr/lib/x86_64-linux-gnu)
if(NOT EXISTS ${libnode_include}/v8.h OR NOT EXISTS ${libnode_libdir}/libnode.so)
  message(FATAL_ERROR "The unpacked libnode in ${HLV_LIBNODE_PREFIX} is incomplete; delete it and configure again")
endif()

add_library(hlv_libnode INTERFACE)
add_library(hlv::libnode ALIAS hlv_libnode)
target_include_directories(hlv_libnode SYSTEM INTERFACE ${libnode_include})
target_link_libraries(hlv_libnode INTERFACE ${libnode_libdir}/libnode.so uv)
target_link_options(hlv_libnode INTERFACE "LINKER:-rpath,${libnode_libdir}")
# libnode is built without RTTI: UBSan's vptr check would need V8's type
# information, which the library does not carry.
if(HLV_SANITIZE MATCHES "undefined")
  target_compile_options(hlv_libnode INTERFACE -fno-sanitize=vptr)
endif()
