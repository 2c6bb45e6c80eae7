# cmake -DBINARY=... -DNM=... -DOBJCOPY=... -DXZ=... -P MiniDebugInfo.cmake
#
# Gives the executable the names of its functions in a compressed section (.gnu_debugdata) that
# stripping keeps: the installed game exports nothing, so without it a crash report's backtrace
# would name the nearest exported library symbol instead of the game's own functions. libunwind
# reads the section when the symbol table is gone.
set(work ${BINARY}.mini)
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
file(WRITE ${work}.names "${names}")
execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${BINARY} ${work}.debug RESULT_VARIABLE rc1)
execute_process(COMMAND ${OBJCOPY} -S --remove-section .gdb_index --remove-section .comment --keep-symbols=${work}.names ${work}.debug ${work}
                RESULT_VARIABLE rc2)
execute_process(COMMAND ${XZ} -9 -f ${work} RESULT_VARIABLE rc3)
execute_process(COMMAND ${OBJCOPY} --remove-section .gnu_debugdata --add-section .gnu_debugdata=${work}.xz ${BINARY} RESULT_VARIABLE rc4)
file(REMOVE ${work}.names ${work}.debug ${work} ${work}.xz)
if(NOT (rc1 EQUAL 0 AND rc2 EQUAL 0 AND rc3 EQUAL 0 AND rc4 EQUAL 0))
  message(FATAL_ERROR "The function names cannot be added to ${BINARY}")
endif()
