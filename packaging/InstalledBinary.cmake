# cmake -DBINARY=... -DOUTPUT=... -DNM=... -DOBJCOPY=... -P InstalledBinary.cmake
#
# Makes the copy of the executable that is installed: stripped of its debug information and of
# every symbol but the names of its functions. The game exports nothing, so without these names a
# crash report's backtrace (libunwind reads them from the symbol table, in the crash handler,
# without allocating) would name the nearest exported library symbol instead of the game's own
# function. They cost about 1.3 MB.
execute_process(COMMAND ${NM} --format=posix --defined-only ${BINARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm cannot read ${BINARY}")
endif()
# Functions only (global, local and weak ones: inline and template functions are weak).
string(REGEX MATCHALL "[^\n]+ [TtWw] [^\n]*" functions "${symbols}")
set(names "")
foreach(line IN LISTS functions)
  string(REGEX REPLACE " [TtWw] .*$" "" name "${line}")
  string(APPEND names "${name}\n")
endforeach()
file(WRITE ${OUTPUT}.names "${names}")
execute_process(COMMAND ${OBJCOPY} --strip-all --keep-symbols=${OUTPUT}.names ${BINARY} ${OUTPUT}.part RESULT_VARIABLE rc)
file(REMOVE ${OUTPUT}.names)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "objcopy cannot make ${OUTPUT}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
