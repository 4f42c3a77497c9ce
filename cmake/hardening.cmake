# The protections every build of the tool and the engine gets, whatever the build type: the
# program parses what a remote party sends, so a memory error in it should end the process rather
# than hand over control.
#
# Flags a packager passes (dpkg-buildflags in CFLAGS, CXXFLAGS, CPPFLAGS and LDFLAGS) come first
# on the command line and stay in force; the ones here only add what is missing, so the two never
# disagree. Consumers of the installed engine are left to their own choice: nothing here is part
# of a target's interface.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

add_compile_options(-fstack-protector-strong)

check_cxx_compiler_flag(-fstack-clash-protection QUORVANE_HAS_STACK_CLASH_PROTECTION)
if(QUORVANE_HAS_STACK_CLASH_PROTECTION)
  add_compile_options(-fstack-clash-protection)
endif()

# Intel CET (shadow stack and indirect branch tracking) exists on x86 only.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
  check_cxx_compiler_flag(-fcf-protection QUORVANE_HAS_CF_PROTECTION)
  if(QUORVANE_HAS_CF_PROTECTION)
    add_compile_options(-fcf-protection)
  endif()
endif()

# The checked string and memory functions need optimisation (glibc warns without it) and would
# stand in the way of AddressSanitizer's own interceptors, so they are for optimised builds
# without a sanitizer. Level 3 also checks sizes known only at run time; the C library decides
# whether the compiler can give it (it falls back to 2 otherwise).
if(NOT QUORVANE_SANITIZE AND NOT QUORVANE_FUZZ AND NOT "${CMAKE_CXX_FLAGS} ${CMAKE_C_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  set(CMAKE_REQUIRED_FLAGS "-O2")
  set(CMAKE_REQUIRED_DEFINITIONS -D_FORTIFY_SOURCE=3)
  check_cxx_source_compiles([[
    #include <cstdio>
    #if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL < 3
    #error no level 3
    #endif
    int main() { return 0; }]] QUORVANE_HAS_FORTIFY_SOURCE_3)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_DEFINITIONS)
  if(QUORVANE_HAS_FORTIFY_SOURCE_3)
    set(fortify_level 3)
  else()
    set(fortify_level 2)
  endif()
  # Only where the build type optimises: Debug builds without -O would only earn a warning.
  add_compile_definitions(
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=${fortify_level}>)
endif()

# The relocations are resolved at start-up and then made read-only, so no function pointer of
# the dynamic loader's tables can be overwritten later.
add_link_options(LINKER:-z,relro LINKER:-z,now)
