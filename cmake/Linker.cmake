# HANTU_LINKER picks the linker of every program (-fuse-ld=NAME); a machine without it links with
# the default and says so. No preset asks for one: lld links the release build's split hot and
# cold function parts so that an exception thrown from a cold part aborts instead of unwinding
# (the runner's and loaders' error tests abort), so the default linker it is.
if(HANTU_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=${HANTU_LINKER}" HANTU_LINKER_WORKS)
  if(HANTU_LINKER_WORKS)
    add_link_options(-fuse-ld=${HANTU_LINKER})
  else()
    message(STATUS "Linker ${HANTU_LINKER} not found: linking with the compiler's default")
  endif()
endif()
