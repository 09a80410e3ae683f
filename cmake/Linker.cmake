# HANTU_LINKER picks the linker of every program (-fuse-ld=NAME). The test preset asks for lld,
# which links the many test programs several times faster than the default; a machine without
# it links with the default and says so.
if(HANTU_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=${HANTU_LINKER}" HANTU_LINKER_WORKS)
  if(HANTU_LINKER_WORKS)
    add_link_options(-fuse-ld=${HANTU_LINKER})
  else()
    message(STATUS "Linker ${HANTU_LINKER} not found: linking with the compiler's default")
  endif()
endif()
