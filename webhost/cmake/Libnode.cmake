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
  message(STATUS "Downloading libnode ${HLV_LIBNODE_VERSION}")
  execute_process(
    COMMAND apt-get download
            libnode108=${HLV_LIBNODE_VERSION} libnode-dev=${HLV_LIBNODE_VERSION}
    WORKING_DIRECTORY ${debs}
    RESULT_VARIABLE download_result
    OUTPUT_VARIABLE download_output ERROR_VARIABLE download_output)
  file(GLOB downloaded ${debs}/*.deb)
  list(LENGTH downloaded downloaded_count)
  if(NOT download_result EQUAL 0 OR NOT downloaded_count EQUAL 2)
    message(FATAL_ERROR
      "Could not download libnode108 and libnode-dev ${HLV_LIBNODE_VERSION} "
      "with apt-get download:\n${download_output}\n"
      "Run 'apt-get update' and check 'apt-cache policy libnode108'; another "
      "version can be chosen with -DHLV_LIBNODE_VERSION=...")
  endif()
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
