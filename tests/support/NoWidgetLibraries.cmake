# cmake -DPROGRAM=PATH -P NoWidgetLibraries.cmake: fails when the program loads Qt's widget or GUI library,
# as ldd lists what the program loads. A list without Qt Core means ldd did not list the program's
# libraries at all, and fails too.
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE libraries ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ldd ${PROGRAM} failed (${result}): ${errors}")
endif()
if(NOT libraries MATCHES "libQt6Core")
    message(FATAL_ERROR "ldd lists no Qt Core for ${PROGRAM}:\n${libraries}")
endif()
if(libraries MATCHES "libQt6(Widgets|Gui)[^ \t\n]*")
    message(FATAL_ERROR "${PROGRAM} loads ${CMAKE_MATCH_0}:\n${libraries}")
endif()
message(STATUS "${PROGRAM} loads neither Qt Widgets nor Qt Gui")
